// What a scroll over the OpenGL ES graphics module draws after its planes: processes at their float positions in
// plane coordinates, divided by their resolution as floats, their angle tables chosen by a float rotation that is
// written back, records that other modules put into the scroll's list, the layered foreground among the
// processes, and a text, for which this graphics module has no glyphs.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "gl_scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::uint32_t plane_colour = 0x000040u;
constexpr std::uint32_t sprite_colour = 0xFF8000u;
constexpr std::uint32_t frame_colours[] = {0x10E010u, 0xE01010u, 0x1010E0u, 0xE0E010u};

class GlScrollProcesses : public ::testing::Test, protected GlScrollHost {
protected:
    GlScrollProcesses() {
        plane = graphic(first_loose_code, 640, 480, [](std::int32_t, std::int32_t) { return plane_colour; });
        sprite = graphic(first_loose_code + 1, 8, 8, [](std::int32_t, std::int32_t) { return sprite_colour; });
        for (std::uint32_t c : frame_colours) {
            frames.push_back(graphic(first_loose_code + 2 + static_cast<std::int32_t>(frames.size()), 8, 8,
                                     [c](std::int32_t, std::int32_t) { return c; }));
        }
    }

    // A process of the scroll planes showing the sprite with its top-left corner at (x, y) of the plane.
    ProcessId process(float x, float y, float z = 0.0f) {
        const ProcessId p = host().spawn(1);
        GlRenderEntity& r = locals(p).render;
        r.visibility.ctype = 1;
        r.asset.source = {-1, 0, sprite};
        r.transform.set.anchor = 0;
        r.transform.position = {x, y, z};
        return p;
    }

    std::int32_t plane = 0, sprite = 0;
    std::vector<std::int32_t> frames;
};

TEST_F(GlScrollProcesses, AProcessIsDrawnAtItsPlacePlusTheScrollsOffset) {
    ASSERT_TRUE(gl.define_region(1, 0, 100, 320, 100));
    ASSERT_EQ(host().call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
    element(0).x0 = 200;
    process(300, 40);
    const ProcessId fine = process(0, 0);
    GlRenderEntity::Transform& t = locals(fine).render.transform;
    t.set.resolution = 4;  // (300.75, 20.75): its pixels start on the next whole ones
    t.position = {1203.0f, 83.0f, 0.0f};
    host().frame();
    EXPECT_EQ(rgb(100, 140), sprite_colour);
    EXPECT_EQ(rgb(107, 147), sprite_colour);
    EXPECT_EQ(rgb(99, 140), plane_colour);
    EXPECT_EQ(rgb(108, 147), plane_colour);
    EXPECT_EQ(rgb(100, 120), plane_colour);
    EXPECT_EQ(rgb(101, 121), sprite_colour);
    EXPECT_EQ(rgb(108, 128), sprite_colour);
    EXPECT_EQ(locals(fine).host.plane_mark, 1);
}

struct TableCase {
    const char* name;
    float rotation;
    std::size_t frame;      // of the four, by the rotation
    float written;          // the rotation left in the process
    std::int32_t mirrored;  // bit 0 of the flags left in the process
};

// Four frames, each a quarter turn centred on its angle; the third is drawn mirrored.
const TableCase table_cases[] = {
    {"a rotation of 100000 picks the second", 100000.0f, 1, 100000.0f, 0},
    {"a turn and a half back is half a turn, mirrored", -540000.0f, 2, 180000.0f, 1},
    {"no number counts as 0", std::numeric_limits<float>::quiet_NaN(), 0, 0.0f, 0},
    {"nor does an infinite one", -std::numeric_limits<float>::infinity(), 0, 0.0f, 0},
    {"a small negative rotation rounds up to a whole turn, which is the first", -0.001f, 0, 360000.0f, 0},
};

TEST_F(GlScrollProcesses, AnAngleTableChoosesByTheFloatRotation) {
    ASSERT_EQ(host().call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    const std::uint32_t table = host().allocate(5 * sizeof(std::int32_t));
    auto* words = script_ptr<std::int32_t>::from_address(table).get();
    const std::array<std::int32_t, 5> entries{4, frames[0], frames[1], -frames[2], frames[3]};
    std::copy(entries.begin(), entries.end(), words);
    for (const TableCase& c : table_cases) {
        SCOPED_TRACE(c.name);
        const ProcessId p = process(20, 20);
        GlRenderEntity& r = locals(p).render;
        r.asset.xgraph = script_ptr<std::int32_t>::from_address(table);
        r.transform.rotation.z = c.rotation;
        r.transform.set.flags = 1;
        host().frame();
        EXPECT_EQ(rgb(c.mirrored != 0 ? 16 : 23, 23), frame_colours[c.frame]);  // mirrored about its corner
        EXPECT_EQ(r.transform.rotation.z, c.written);
        EXPECT_EQ(r.transform.set.flags & 1, c.mirrored);
        EXPECT_EQ(r.asset.source.graph, frames[c.frame]);
        host().kill(p);
    }
}

// A record that another module puts into the scroll's list at plane position (10, 10) is drawn at the window's
// corner less the plane's position, plus (10, 10).
TEST_F(GlScrollProcesses, ARecordOfAnotherModuleIsMovedIntoTheWindow) {
    ASSERT_TRUE(gl.define_region(1, 30, 20, 200, 150));
    ASSERT_EQ(host().call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
    element(0).x0 = 5;
    element(0).y0 = 3;
    host().frame();
    GlRenderRecord* r = scrolls().list_next_entry(0);
    ASSERT_NE(r, nullptr);
    *r = {};
    r->entity.transform.set.anchor = 0;
    r->entity.transform.scale = {100.0f, 100.0f};
    r->entity.transform.position = {10.0f, 10.0f, 0.0f};
    r->entity.fx.alpha = 255;
    r->source = &bitmap(0, sprite);
    r->destination = &screen();
    r->draw = services().blit_rect;
    host().frame();
    EXPECT_EQ(rgb(35, 27), sprite_colour);
    EXPECT_EQ(rgb(34, 26), plane_colour);
    EXPECT_EQ(rgb(42, 34), sprite_colour);
}

// In the layer mode the keyed foreground is sorted at the scroll's depth among its processes: a process deeper
// than 512 lies under it, one less deep over it. The foreground here is a band of colour with the key above it.
TEST_F(GlScrollProcesses, ALayeredForegroundLiesAmongTheProcesses) {
    const std::int32_t band =
        graphic(first_loose_code + 9, 640, 480, [](std::int32_t, std::int32_t y) { return y >= 50 ? 0x30C030u : 0u; });
    ASSERT_EQ(host().call("scroll_start", 0, 0, band, plane, -1, 0, 1), 0);
    process(40, 60, 600);
    process(80, 60, 100);
    process(120, 30, 600);
    host().frame();
    EXPECT_EQ(rgb(42, 62), 0x30C030u);
    EXPECT_EQ(rgb(82, 62), sprite_colour);
    EXPECT_EQ(rgb(122, 32), sprite_colour);
    EXPECT_EQ(rgb(0, 0), plane_colour);
    write(screen(), "layered_processes");
}

// This graphics module has no glyph getter: a text's process is not drawn, and is handled all the same.
TEST_F(GlScrollProcesses, ATextIsNotDrawnWithoutGlyphs) {
    ASSERT_EQ(services().glyph_get, nullptr);
    ASSERT_EQ(host().call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    const ProcessId p = process(20, 20);
    locals(p).render.asset.source = {0, 0, 'A'};
    host().frame();
    EXPECT_EQ(locals(p).host.plane_mark, 1);
    EXPECT_EQ(rgb(21, 21), plane_colour);
}

}  // namespace
}  // namespace qzv::test::scroll2d
