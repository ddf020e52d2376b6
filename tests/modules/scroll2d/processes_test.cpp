// What a scroll draws after its planes: the processes of the scroll planes that it shows, in plane coordinates
// and clipped to its window, the records of other modules, the layered foreground among the processes; and the
// graphics module's drawings, region tests and collisions that reach the scrolls through the service table.
#include <gmock/gmock.h>

#include <vector>

#include "scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::uint32_t plane_colour = 0x000040u;
constexpr std::uint32_t sprite_colour = 0xFF8000u;

class ScrollProcesses : public ::testing::Test, protected ScrollHost {
protected:
    ScrollProcesses() {
        plane = graphic(640, 480, [](std::int32_t, std::int32_t) { return plane_colour; });
        sprite = graphic(8, 8, [](std::int32_t, std::int32_t) { return sprite_colour; });
    }

    // A process of the scroll planes showing the sprite with its top-left corner at (x, y) of the plane.
    ProcessId process(std::int32_t x, std::int32_t y, std::int32_t cnumber = 0, std::int32_t z = 0) {
        const ProcessId p = host->spawn(1);
        RenderEntity& r = entity(p);
        r.visibility.ctype = 1;
        r.visibility.cnumber = cnumber;
        r.asset.source.graph = sprite;
        r.transform.set.anchor = 0;
        r.transform.position = {x, y, z};
        return p;
    }
    static RenderEntity& entity(ProcessId p) {
        return reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(p))->render;
    }
    static HostLocals& words(ProcessId p) { return reinterpret_cast<HostLocals*>(static_cast<std::uintptr_t>(p))[0]; }
    std::uint32_t at(std::int32_t x, std::int32_t y) { return read_pixel(screen(), x, y) & 0xFFFFFFu; }

    std::int32_t plane = 0, sprite = 0;
};

TEST_F(ScrollProcesses, AProcessIsDrawnAtItsPlacePlusTheScrollsOffset) {
    region(1, 0, 100, 320, 100);
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
    element(0).x0 = 200;
    const ProcessId p = process(300, 40);
    host->frame();
    EXPECT_EQ(at(100, 140), sprite_colour);
    EXPECT_EQ(at(107, 147), sprite_colour);
    EXPECT_EQ(at(99, 140), plane_colour);
    EXPECT_EQ(at(108, 147), plane_colour);
    EXPECT_EQ(words(p).plane_mark, 1);
    EXPECT_EQ((std::vector{words(p).drawn_x0, words(p).drawn_y0}), (std::vector{100, 140}));
    std::int32_t offset[2] = {};
    ASSERT_EQ(scrolls().offset_get(0, 0, offset), 1);
    EXPECT_EQ((std::vector{offset[0], offset[1]}), (std::vector{-200, 100}));
}

// Mask 0 shows a process in every running scroll, mask 2 only in scroll 1; once scroll 1 stops, the walk hands the
// second process back to the host.
TEST_F(ScrollProcesses, TheMaskChoosesTheScrolls) {
    region(1, 0, 0, 160, 200);
    region(2, 160, 0, 160, 200);
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
    ASSERT_EQ(host->call("scroll_start", 1, 0, plane, 0, 2, 0), 1);
    process(10, 10);
    process(10, 50, 2);
    host->frame();
    EXPECT_EQ((std::vector{at(10, 10), at(170, 10)}), (std::vector{sprite_colour, sprite_colour}));
    EXPECT_EQ((std::vector{at(10, 50), at(170, 50)}), (std::vector{plane_colour, sprite_colour}));
    const auto chain = [&] {
        std::int32_t n = 0;
        for (ProcessRecord* r = host->api().process_table->first_of_ctype(1); r != nullptr; r = r->next_of_ctype) ++n;
        return n;
    };
    EXPECT_EQ(chain(), 2);
    EXPECT_EQ(host->call("scroll_stop", 1), 1);
    EXPECT_EQ(chain(), 1);
}

TEST_F(ScrollProcesses, AnAngleTablePicksTheGraphAndIsWrittenBack) {
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    const std::int32_t other = graphic(8, 8, [](std::int32_t, std::int32_t) { return 0x00FF00u; });
    const std::uint32_t table = host->allocate(5 * sizeof(std::int32_t));
    auto* words = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(table));
    words[0] = 4;
    words[1] = sprite;
    words[2] = -other;  // mirrored
    words[3] = sprite;
    words[4] = sprite;
    const ProcessId p = process(20, 20);
    entity(p).asset.xgraph = script_ptr<std::int32_t>::from_address(table);
    entity(p).transform.rotation.z = 100000 + 360000;
    host->frame();
    EXPECT_EQ((std::vector{at(11, 20), at(12, 20), at(19, 20), at(20, 20)}),
              (std::vector{plane_colour, 0x00FF00u, 0x00FF00u, plane_colour}));  // mirrored about its anchor
    EXPECT_EQ(entity(p).asset.source.graph, other);
    EXPECT_EQ(entity(p).transform.set.flags & 1, 1);
    EXPECT_EQ(entity(p).transform.rotation.z, 100000);
}

// In the layer mode the foreground is sorted among the processes by the scroll's z: one behind it (higher z) is
// covered, one in front of it is drawn over it.
TEST_F(ScrollProcesses, ALayeredForegroundLiesAmongTheProcesses) {
    const std::int32_t keyed =
        graphic(640, 480, [](std::int32_t x, std::int32_t) { return x < 100 ? plane_colour : 0u; });
    ASSERT_EQ(host->call("scroll_start", 0, 0, keyed, 0, -1, 0, 1), 0);
    process(10, 10, 0, 600);
    process(10, 50, 0, 100);
    process(150, 10, 0, 600);
    host->frame();
    EXPECT_EQ(at(10, 10), plane_colour);
    EXPECT_EQ(at(10, 50), sprite_colour);
    EXPECT_EQ(at(150, 10), sprite_colour);  // where the foreground is the key
}

TEST_F(ScrollProcesses, OtherModulesRecordsAreMovedIntoTheWindow) {
    region(1, 40, 30, 200, 120);
    ASSERT_EQ(host->call("scroll_start", 2, 0, plane, 0, 1, 0), 2);
    element(2).x0 = 5;
    element(2).y0 = 7;
    host->frame();
    RenderRecord* r = scrolls().list_next_entry(2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(scrolls().list_next_entry(-1), nullptr);
    EXPECT_EQ(scrolls().list_next_entry(3), nullptr);
    *r = {};
    r->entity.transform.position = {10, 10, 0};
    r->entity.transform.scale = {100, 100};
    r->entity.fx.alpha = 255;
    r->entity.visibility.region = 0;
    r->own_clip = 1;
    r->own_clip_box = {40, 239, 30, 149};
    r->source = &bitmap(0, sprite);
    r->destination = &screen();
    r->draw = graphics().blit_rect;
    host->frame();
    EXPECT_EQ(at(10 + 40 - 5, 10 + 30 - 7), sprite_colour);
    RegionBox box{};
    EXPECT_EQ(scrolls().rect_to_screen(2, 0, 150, 0, 10, 10, &box), 1);
    EXPECT_EQ((std::vector{box.x0, box.x1, box.y0, box.y1}), (std::vector{185, 194, 23, 32}));
}

// A region clips a process inside the window, moved by the offset; region -1 clips it to the whole target.
TEST_F(ScrollProcesses, RegionsClipInsideTheWindowButRegionMinusOneDoesNot) {
    region(1, 100, 50, 100, 100);
    region(2, 0, 0, 110, 200);
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
    const ProcessId clipped = process(-4, 10);  // at (96, 60): the window cuts its first four columns
    const ProcessId wide = process(-8, 40);     // at (92, 90)
    entity(clipped).visibility.region = 2;      // {100, 209, 50, 249} on the screen, cut to the window
    entity(wide).visibility.region = -1;
    host->frame();
    EXPECT_EQ((std::vector{at(99, 60), at(100, 60)}), (std::vector{0u, sprite_colour}));
    EXPECT_EQ((std::vector{at(92, 90), at(99, 90)}), (std::vector{sprite_colour, sprite_colour}));
    RegionBox box{};
    EXPECT_EQ(scrolls().region_clip(0, 0, 2, &box), 1);
    EXPECT_EQ((std::vector{box.x0, box.x1, box.y0, box.y1}), (std::vector{100, 199, 50, 149}));
    EXPECT_EQ(scrolls().region_clip(0, 0, -1, &box), 0);
    EXPECT_EQ(scrolls().region_clip(0, 1, 0, &box), 1);
    EXPECT_EQ(scrolls().region_clip(0, 2, 0, &box), 0);
}

TEST_F(ScrollProcesses, TheSelectionSlots) {
    ASSERT_EQ(host->call("scroll_start", 3, 0, plane, 0, -1, 0), 3);
    EXPECT_EQ(scrolls().is_selected(3, 0), 1);
    EXPECT_EQ(scrolls().is_selected(3, 4), 0);
    EXPECT_EQ(scrolls().is_selected(3, 8), 1);
    EXPECT_EQ(scrolls().is_excluded(3, 4), 1);
    EXPECT_EQ(scrolls().is_excluded(4, 4), 1);  // whether or not it runs
    EXPECT_EQ(scrolls().is_excluded(3, 0), 0);
    EXPECT_EQ(scrolls().is_excluded(10, 4), 0);
    EXPECT_EQ(scrolls().is_selected(-1, 0), 0);
    std::int32_t out[2] = {7, 7};
    EXPECT_EQ(scrolls().offset_get(4, 0, out), 0);
    EXPECT_EQ(scrolls().positions_get(3, 0, nullptr, nullptr), 0);
    EXPECT_EQ((std::vector{out[0], out[1]}), (std::vector{7, 7}));
    scrolls().stop_one(3);
    EXPECT_EQ(scrolls().is_selected(3, 0), 0);
    scrolls().stop_one(11);
}

// render_graphic with the scroll planes queues into every scroll that its mask selects, drawn with them.
TEST_F(ScrollProcesses, RenderGraphicReachesTheSelectedScrolls) {
    region(1, 0, 0, 100, 200);
    region(2, 100, 0, 100, 200);
    region(3, 200, 0, 100, 200);
    for (std::int32_t i = 0; i < 3; ++i) ASSERT_EQ(host->call("scroll_start", i, 0, plane, 0, i + 1, 0), i);
    RenderEntity e{};
    e.asset.source = {-1, 0, sprite};
    e.visibility = {1, 5, 0, 1};
    e.transform.set.anchor = 0;
    e.transform.position = {20, 20, 0};
    e.transform.scale = {100, 100};
    e.fx.alpha = 255;
    const std::uint32_t address = host->allocate(sizeof e);
    *reinterpret_cast<RenderEntity*>(static_cast<std::uintptr_t>(address)) = e;
    EXPECT_EQ(host->call("render_graphic", host::Pointer{"TP(render_entity)", address, 0}), 0);
    host->frame();
    EXPECT_EQ((std::vector{at(20, 20), at(120, 20), at(220, 20)}),
              (std::vector{sprite_colour, plane_colour, sprite_colour}));
}

// A process on the screen meets a process of a scroll where the scroll shows it, and region tests see a scroll
// process where it is drawn.
TEST_F(ScrollProcesses, CollisionsAndRegionTestsMeetScrollProcessesOnTheScreen) {
    region(1, 0, 100, 320, 100);
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
    element(0).x0 = 200;
    const ProcessId inside = process(300, 40);  // on the screen at (100, 140)
    host->frame();
    const ProcessId on_screen = host->spawn(2);
    entity(on_screen).asset.source.graph = sprite;
    entity(on_screen).transform.set.anchor = 0;
    entity(on_screen).transform.position = {104, 144, 0};
    EXPECT_EQ(host->call("collision", on_screen, 1), inside);
    entity(on_screen).transform.position = {140, 144, 0};
    EXPECT_EQ(host->call("collision", on_screen, 1), 0);
    region(5, 0, 0, 104, 320);
    EXPECT_EQ(host->call("region_is_out", inside, 5), 0);
    region(5, 0, 0, 99, 320);
    EXPECT_EQ(host->call("region_is_out", inside, 5), 1);
}

}  // namespace
}  // namespace qzv::test::scroll2d
