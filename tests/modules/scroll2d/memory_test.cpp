// A plane cache that cannot be made: reported under the name of what asked for it, and the scroll left without
// caches, drawing nothing of its own until they are made again. One allocation fails on demand, so this program
// runs alone.
#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <vector>

#include "scroll_host.h"
#include "tests/modules/graphics2d_legacy/engine/failing_allocation.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::size_t screen_cache = std::size_t{320} * 200 * 4;
constexpr std::size_t window_cache = std::size_t{100} * 50 * 4;
// What the report gives for those: a plane buffer as game programs count it, the window's rows and a spare row.
constexpr std::intptr_t screen_buffer = std::intptr_t{201} * 320 * 4;
constexpr std::intptr_t window_buffer = std::intptr_t{51} * 100 * 4;

TEST(ScrollMemory, ACacheThatCannotBeMadeIsReported) {
    ScrollHost h;
    const std::int32_t plane = h.graphic(400, 300, [](std::int32_t, std::int32_t) { return 0x123456u; });
    fail_allocation_of(screen_cache);
    EXPECT_EQ(h.host->call("scroll_start", 0, 0, plane, 0, -1, 0), INT_MIN);
    EXPECT_TRUE(allocation_failed());
    EXPECT_EQ(h.scrolls().is_selected(0, 0), 0);
    ASSERT_EQ(h.host->call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    fail_allocation_of(screen_cache);
    EXPECT_EQ(h.host->call("scroll_set_target", 0, 0, 0, -1), INT_MIN);
    EXPECT_EQ(h.script_errors(),
              (std::vector<Reported>{{100, "SCROLL_START", 0, screen_buffer}, {100, "SCROLL_SET_DESTINATION", 0, 0}}));
    // The scroll runs on without caches: nothing of its planes is drawn until they are made again.
    h.host->frame();
    EXPECT_EQ(read_pixel(h.screen(), 5, 5), 0u);
    h.region(1, 0, 0, 100, 100);
    EXPECT_EQ(h.host->call("scroll_set_target", 0, 0, 0, 1), 1);
    h.host->frame();
    EXPECT_EQ(read_pixel(h.screen(), 5, 5), 0x123456u);
    fail_allocation_of(window_cache);
    h.region(1, 0, 0, 100, 50);
    h.host->frame();
    EXPECT_EQ(h.script_errors(), (std::vector<Reported>{{100, "QZV_mod_scroll2D", 0, window_buffer}}));
    h.clear_screen();
    h.host->frame();
    EXPECT_EQ(read_pixel(h.screen(), 5, 5), 0u);
}

// The cache holds the window's rows of the screen's pixels; the report counts one row more, at every depth.
TEST(ScrollMemory, TheReportCountsTheWindowsRowsAndASpareRowAtEachDepth) {
    struct Case {
        std::int32_t depth;
        std::size_t cache;
        std::intptr_t reported;
    };
    for (const Case c : {Case{8, 5000, 5100}, Case{16, 10000, 10200}, Case{32, 20000, 20400}}) {
        ScrollHost h(320, 200, c.depth);
        const std::int32_t plane = h.graphic(400, 300, [](std::int32_t, std::int32_t) { return 1u; });
        h.region(1, 0, 0, 100, 50);
        fail_allocation_of(c.cache);
        EXPECT_EQ(h.host->call("scroll_start", 0, 0, plane, 0, 1, 0), INT_MIN) << c.depth;
        EXPECT_TRUE(allocation_failed()) << c.depth;
        EXPECT_EQ(h.script_errors(), (std::vector<Reported>{{100, "SCROLL_START", 0, c.reported}})) << c.depth;
    }
}

std::int32_t list_draws = 0;
std::int32_t count_list_draw(RenderRecord*) {
    ++list_draws;
    return 0;
}

// Without its caches a scroll draws neither its planes nor its list, whether a retarget or a drawing lost them,
// and its draw gives 0; a new window size makes them again.
TEST(ScrollMemory, AScrollWithoutCachesDrawsNothingOfItsOwn) {
    constexpr std::uint32_t plane_colour = 0x123456u, sprite_colour = 0xFF8000u;
    struct Case {
        const char* what;
        std::function<void(ScrollHost&)> lose;
    };
    const Case cases[] = {
        {"a retarget",
         [](ScrollHost& h) {
             fail_allocation_of(window_cache);
             EXPECT_EQ(h.host->call("scroll_set_target", 0, 0, 0, 2), INT_MIN);
         }},
        {"a drawing",
         [](ScrollHost& h) {
             fail_allocation_of(window_cache);
             h.region(1, 0, 0, 100, 50);
             h.host->frame();
         }},
    };
    for (const Case& c : cases) {
        ScrollHost h;
        const std::int32_t plane = h.graphic(400, 300, [](std::int32_t, std::int32_t) { return plane_colour; });
        const std::int32_t sprite = h.graphic(8, 8, [](std::int32_t, std::int32_t) { return sprite_colour; });
        h.region(1, 0, 0, 100, 100);
        h.region(2, 0, 0, 100, 50);
        ASSERT_EQ(h.host->call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
        RenderEntity& e = reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(h.host->spawn(1)))->render;
        e.visibility.ctype = 1;
        e.asset.source.graph = sprite;
        e.transform.set.anchor = 0;
        e.transform.position = {20, 20, 0};
        c.lose(h);
        EXPECT_TRUE(allocation_failed()) << c.what;
        h.clear_screen();
        const auto queue = [&] {
            RenderRecord* r = h.scrolls().list_next_entry(0);
            ASSERT_NE(r, nullptr);
            r->owner_process = 0;
            r->draw = count_list_draw;
        };
        list_draws = 0;
        queue();
        h.host->frame();
        EXPECT_EQ((std::vector{read_pixel(h.screen(), 5, 5), read_pixel(h.screen(), 20, 20)}), (std::vector{0u, 0u}))
            << c.what;
        RenderRecord record{};
        EXPECT_EQ(h.scrolls().draw(&record), 0) << c.what;
        EXPECT_EQ(list_draws, 0) << c.what;
        h.region(1, 0, 0, 90, 90);
        EXPECT_EQ(h.host->call("scroll_set_target", 0, 0, 0, 1), 1);
        queue();
        h.host->frame();
        EXPECT_EQ((std::vector{read_pixel(h.screen(), 5, 5), read_pixel(h.screen(), 20, 20)}),
                  (std::vector{plane_colour, sprite_colour}))
            << c.what;
        EXPECT_EQ(list_draws, 1) << c.what;
    }
}

// A bitmap whose header claims 65535 x 65535 pixels, which no constructor makes: the cache of its whole window is
// asked for whole, its 17 GB worked in 64 bits, and the report holds the byte count to the int range.
TEST(ScrollMemory, ACacheOfMoreBytesThanAnIntHoldsIsAskedForWhole) {
    std::uint32_t pixel = 0;
    ScrollHost h;
    const std::int32_t plane = h.graphic(64, 64, [](std::int32_t, std::int32_t) { return 1u; });
    Bitmap* huge = h.graphics().bitmap_new_view(1, 1, 32);
    ASSERT_NE(huge, nullptr);
    huge->pixels = &pixel;
    huge->width = huge->height = bitmap_max_side;
    huge->pitch = bitmap_max_side * 4;
    const std::int32_t code = h.graphics().primary_free_code_find(0);
    ASSERT_EQ(h.graphics().primary_map_store(0, code, huge), 1);
    ASSERT_EQ(h.host->call("scroll_set_target", 0, 0, code, -1), 1);
    fail_allocation_of(std::size_t{bitmap_max_side} * bitmap_max_side * 4);
    EXPECT_EQ(h.host->call("scroll_start", 0, 0, plane, 0, -1, 0), INT_MIN);
    EXPECT_TRUE(allocation_failed());
    EXPECT_EQ(h.script_errors(), (std::vector<Reported>{{100, "SCROLL_START", 0, INT_MAX}}));
}

}  // namespace
}  // namespace qzv::test::scroll2d
