// A plane cache that cannot be made: reported under the name of what asked for it, and the scroll left without
// caches. One allocation fails on demand, so this program runs alone.
#include <gmock/gmock.h>

#include <climits>
#include <vector>

#include "scroll_host.h"
#include "tests/modules/graphics2d_legacy/engine/failing_allocation.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::size_t screen_cache = std::size_t{320} * 200 * 4;
constexpr std::size_t window_cache = std::size_t{100} * 50 * 4;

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
              (std::vector<Reported>{{100, "SCROLL_START", 0, static_cast<std::intptr_t>(screen_cache)},
                                     {100, "SCROLL_SET_DESTINATION", 0, 0}}));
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
    EXPECT_EQ(h.script_errors(),
              (std::vector<Reported>{{100, "QZV_mod_scroll2D", 0, static_cast<std::intptr_t>(window_cache)}}));
    h.clear_screen();
    h.host->frame();
    EXPECT_EQ(read_pixel(h.screen(), 5, 5), 0u);
}

}  // namespace
}  // namespace qzv::test::scroll2d
