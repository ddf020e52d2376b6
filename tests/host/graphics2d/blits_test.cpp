// The blit slots: one textured quad each, placed by the record's position, anchor or its override, scale,
// rotation and mirror, cut by its own clip box or region, weighed by its alpha and tinted by fx_advanced.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "tests/support/gl_host.h"

namespace {

using qzv::GlBitmap;
using qzv::GlRenderRecord;
using qzv::RegionBox;
using qzv::test::GlHost;

// The backdrop is not black, so a weighed pixel shows both of its parts. In the half alpha case
// red comes out as 255 x 128 / 255 + 16 x 127 / 255 = 136 = 0x88, and green and blue as 16 x 127 /
// 255 = 8.
constexpr std::uint32_t backdrop = 0x101010, red = 0xff0000, blue = 0x0000ff, green = 0x00ff00;
// Goes into the first field of a record's fx, with the script address of a TintFx in the second.
constexpr std::int32_t fx_advanced = 0x3fffffff;

// The values index the array of callbacks in the test below, so both must keep the same order.
enum class Slot { rect, scaled, rotated, tiled, block };

// A case states just its difference from the plain record the test fills in, and the picture that
// must follow.
struct BlitCase {
    const char* name;
    Slot slot;
    // Takes the source as well as the record, because the anchor override is a field of the
    // bitmap.
    std::function<void(GlRenderRecord&, GlBitmap&)> set;
    // Both ends are inclusive: four pixels from x = 8 are 8 to 11.
    RegionBox drawn;                                   // x0, x1, y0, y1
    std::vector<std::array<std::uint32_t, 3>> pixels;  // x, y, 0xRRGGBB
};

// The source is 4 x 2: its left half red, its right half blue; control point 0 is (2, 1).
const BlitCase blit_cases[] = {
    {"rect at control point 0",
     Slot::rect,
     [](GlRenderRecord&, GlBitmap&) {},
     {8, 11, 9, 10},
     {{8, 9, red}, {9, 10, red}, {10, 9, blue}, {11, 10, blue}, {7, 9, backdrop}, {12, 9, backdrop}}},
    {"the override anchors once",
     Slot::rect,
     [](GlRenderRecord&, GlBitmap& s) {
         // With the anchor at (0, 0) instead of (2, 1), the source's corner lands on the position
         // itself: x 10 to 13, y 10 to 11. The blit uses the override up, which the test checks by
         // reading it back as 0.
         s.anchor_override = 1;
         s.anchor_x = 0;
         s.anchor_y = 0;
     },
     {10, 13, 10, 11},
     {{10, 10, red}, {13, 11, blue}, {9, 10, backdrop}}},
    {"mirrored",
     Slot::rect,
     [](GlRenderRecord& r, GlBitmap&) { r.entity.transform.set.flags = 1; },
     {8, 11, 9, 10},
     {{8, 9, blue}, {11, 9, red}}},
    {"scaled twice",
     Slot::scaled,
     [](GlRenderRecord& r, GlBitmap&) {
         // Scale is in percent. The 4 x 2 source becomes 8 x 4 and its control point moves to (4,
         // 2), so the box starts at (10 - 4, 10 - 2) = (6, 8).
         r.entity.transform.scale = {200.0f, 200.0f};
     },
     {6, 13, 8, 11},
     {{6, 8, red}, {9, 11, red}, {10, 8, blue}, {13, 11, blue}, {5, 8, backdrop}}},
    {"a quarter turn counter-clockwise",
     Slot::rotated,
     [](GlRenderRecord& r, GlBitmap&) { r.entity.transform.rotation.z = 90000.0f; },
     {9, 10, 8, 11},
     {{9, 8, blue}, {10, 9, blue}, {9, 10, red}, {10, 11, red}, {11, 9, backdrop}}},
    {"cut by its own clip box",
     Slot::rect,
     [](GlRenderRecord& r, GlBitmap&) {
         // The uncut box is x 8 to 11, y 9 to 10; what it shares with the clip box is x 10 to 11
         // in row 9, which is blue.
         r.own_clip = 1;
         r.own_clip_box = {10, 20, 0, 9};
     },
     {10, 11, 9, 9},
     {{10, 9, blue}, {9, 9, backdrop}, {10, 10, backdrop}}},
    {"half alpha",
     Slot::rect,
     [](GlRenderRecord& r, GlBitmap&) { r.entity.fx.alpha = 128; },
     {8, 11, 9, 10},
     {{8, 9, 0x880808}}},
    {"a block",
     Slot::block,
     [](GlRenderRecord& r, GlBitmap&) {
         // Takes 2 x 1 pixels from (2, 0) of the source, its blue half, to (0, 0) of the target.
         // The record's position (10, 10) has no part in it.
         r.entity.transform.block = {1, {2, 0}, {0, 0}, 2, 1};
     },
     {0, 1, 0, 0},
     {{0, 0, blue}, {1, 0, blue}, {2, 0, backdrop}, {0, 1, backdrop}}},
    {"tiled over its region",
     Slot::tiled,
     [](GlRenderRecord& r, GlBitmap&) {
         // The clip box is the area to fill: 8 x 4 pixels hold the 4 x 2 source twice across and
         // twice down.
         r.own_clip = 1;
         r.own_clip_box = {0, 7, 20, 23};
         // The repeats start at the position without the control point: (0, 20) is the source's
         // (0, 0), red, and (7, 23) is its (3, 1), blue.
         r.entity.transform.position = {0.0f, 20.0f, 0.0f};
     },
     {0, 7, 20, 23},
     {{0, 20, red}, {2, 20, blue}, {4, 21, red}, {7, 23, blue}, {0, 19, backdrop}}},
};

TEST(GlBlits, PlaceTheSourceByTheRecord) {
    GlHost gl;
    for (const BlitCase& c : blit_cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case keeps the pixels of the case before out of the checks.
        GlBitmap* target = gl.add_filled(0, 1, 24, 24, backdrop);
        const std::vector<std::uint32_t> pixels{red, red, blue, blue, red, red, blue, blue};
        GlBitmap* source = gl.add(0, 2, 4, 2, pixels);
        qzv::GlGraphicsServices& s = gl.services();
        GlRenderRecord r{};
        r.entity.transform.position = {10.0f, 10.0f, 0.0f};
        r.entity.transform.scale = {100.0f, 100.0f};
        // With -1 here the record names no anchor, and control point 0 places the source: its left
        // edge is 10 - 2 = 8.
        r.entity.transform.set.anchor = -1;
        r.entity.visibility.region = -1;
        // Has to be set: the zeroed record has alpha 0, which a blit refuses.
        r.entity.fx.alpha = 255;
        r.source = source;
        r.destination = target;
        // Comes after the common values, so that a case can replace them.
        c.set(r, *source);
        // In the order of Slot.
        const qzv::GlDrawCallback slots[] = {s.blit_rect, s.blit_scaled, s.blit_rotated, s.blit_tiled, s.blit_block};
        ASSERT_EQ(slots[static_cast<int>(c.slot)](&r), 1);
        EXPECT_EQ(r.drawn, 1);
        EXPECT_EQ(r.drawn_box.x0, c.drawn.x0);
        EXPECT_EQ(r.drawn_box.x1, c.drawn.x1);
        EXPECT_EQ(r.drawn_box.y0, c.drawn.y0);
        EXPECT_EQ(r.drawn_box.y1, c.drawn.y1);
        EXPECT_EQ(source->anchor_override, 0);
        for (const auto& [x, y, rgb] : c.pixels) {
            EXPECT_EQ(gl.rgb(*target, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)), rgb)
                << x << ", " << y;
        }
    }
}

// A tiled blit of a grid draws each tile at each repeat: 32 quads for a grid of two tiles over 8 x 4 pixels; a
// grid of 1-pixel tiles over a million pixels would take a million, and the blit refuses it at once.
TEST(GlBlits, ATiledGridIsDrawnUnlessItTakesTooManyQuads) {
    GlHost gl;
    GlBitmap* target = gl.add_filled(0, 1, 1024, 1024, backdrop);
    // The tile size counts for graphics added after it. The target is made first, since a graphic
    // cut into tiles is refused as a target.
    ASSERT_TRUE(gl.set_tile_size(2));
    const std::vector<std::uint32_t> halves{red, red, blue, blue, red, red, blue, blue};
    GlBitmap* grid = gl.add(0, 2, 4, 2, halves);
    ASSERT_TRUE(gl.set_tile_size(1));
    GlBitmap* fine = gl.add(0, 3, 2, 2, std::vector<std::uint32_t>{red, blue, blue, red});
    // Makes sure that the source really is in tiles; otherwise the test would pass without trying
    // the grid.
    ASSERT_EQ(grid->textures->layout, qzv::GlLayout::grid);
    GlRenderRecord r{};
    r.entity.transform.position = {0.0f, 20.0f, 0.0f};
    r.entity.visibility.region = -1;
    r.entity.fx.alpha = 255;
    r.own_clip = 1;
    r.own_clip_box = {0, 7, 20, 23};
    r.source = grid;
    r.destination = target;
    ASSERT_EQ(gl.services().blit_tiled(&r), 1);
    // The same pixels as the tiled case above: cutting the source into tiles must not change the
    // picture. (8, 20) is one past the clip box.
    for (const auto& [x, y, rgb] : std::vector<std::array<std::uint32_t, 3>>{
             {0, 20, red}, {2, 20, blue}, {4, 21, red}, {7, 23, blue}, {8, 20, backdrop}}) {
        EXPECT_EQ(gl.rgb(*target, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)), rgb) << x << ", " << y;
    }
    // Without its own clip box or a region the blit has the whole target to fill: 1024 x 1024 =
    // 1,048,576 tiles of one pixel.
    r.own_clip = 0;
    r.source = fine;
    EXPECT_EQ(gl.services().blit_tiled(&r), 0);
    EXPECT_EQ(gl.rgb(*target, 500, 500), backdrop);
}

TEST(GlBlits, TintTowardsTheColourOfTheirTintRecordAndRefuseWhatCannotBeDrawn) {
    GlHost gl;
    GlBitmap* target = gl.add_filled(0, 1, 8, 8, backdrop);
    GlBitmap* source = gl.add_filled(0, 2, 2, 2, red);
    // The record refers to its tint by a 32-bit script address, so the tint goes into memory
    // allocated by the host and not on the stack.
    const std::uint32_t tint_at = gl.host().allocate(sizeof(qzv::TintFx));
    const qzv::TintFx tint{0, green, 255};
    std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(tint_at)), &tint, sizeof tint);
    GlRenderRecord r{};
    r.entity.transform.position = {4.0f, 4.0f, 0.0f};
    r.entity.transform.scale = {100.0f, 100.0f};
    r.entity.transform.set.anchor = -1;
    r.entity.visibility.region = -1;
    r.entity.fx = {fx_advanced, qzv::script_ptr<void>::from_address(tint_at), 255, 0};
    r.source = source;
    r.destination = target;
    qzv::GlGraphicsServices& s = gl.services();
    ASSERT_EQ(s.blit_rect(&r), 1);
    // The 2 x 2 source is centred on (4, 4), so (3, 3) is its first pixel; at 255 the tint
    // replaces the red entirely.
    EXPECT_EQ(gl.rgb(*target, 3, 3), green);

    // From here on one field at a time is spoilt and then put right, so that a refusal has a
    // single cause.
    r.entity.fx.alpha = 0;
    EXPECT_EQ(s.blit_rect(&r), 0);
    r.entity.fx.alpha = 255;
    r.own_clip = 1;
    r.own_clip_box = {9, 12, 0, 7};  // off the target
    EXPECT_EQ(s.blit_rect(&r), 0);
    r.own_clip = 0;
    // Converting NaN or infinity to an integer is undefined in C++, hence the check that all four
    // edges are still pixels of the 8 x 8 target.
    r.entity.transform.position = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                   0.0f};
    EXPECT_EQ(s.blit_scaled(&r), 1);  // draws nothing, and its box stays inside the clip
    for (const std::int32_t edge : {r.drawn_box.x0, r.drawn_box.x1, r.drawn_box.y0, r.drawn_box.y1}) {
        EXPECT_GE(edge, 0);
        EXPECT_LE(edge, 7);
    }
    r.destination = nullptr;
    EXPECT_EQ(s.blit_rect(&r), 0);
}

TEST(GlBlits, ANamedRegionClipsAndAnUnloadedSourceIsForgottenByQueuedRecords) {
    GlHost gl;
    // Origin and size: the region covers 0 to 10 both ways. The source would cover 8 to 11, so
    // column 11 stays black.
    ASSERT_TRUE(gl.define_region(2, 0, 0, 11, 11));
    GlBitmap* source = gl.add_filled(0, 2, 4, 4, red);
    GlRenderRecord* r = gl.services().render_list_next_entry(0);
    *r = {};
    r->entity.transform.position = {10.0f, 10.0f, 0.0f};
    r->entity.transform.scale = {100.0f, 100.0f};
    r->entity.transform.set.anchor = -1;
    r->entity.visibility.region = 2;
    r->entity.fx.alpha = 255;
    r->source = source;
    r->destination = gl.screen();
    r->draw = gl.services().blit_rect;
    gl.host().frame();
    EXPECT_EQ(gl.rgb(*gl.screen(), 10, 10), red);
    EXPECT_EQ(gl.rgb(*gl.screen(), 11, 10), 0u);

    // The frame emptied list 0, so a record has to be queued again for the removal to find one
    // that points to the source.
    GlRenderRecord* again = gl.services().render_list_next_entry(0);
    *again = *r;
    EXPECT_TRUE(gl.remove(0, 2));
    // A pointer left here would have the next frame draw from a graphic that is gone.
    EXPECT_EQ(again->source, nullptr);
    gl.write(*gl.screen(), "blit_region");
}

// A scene to look at: a gradient sprite turned, scaled, sheared, tinted and faded across the screen.
TEST(GlBlits, DrawASceneOfSprites) {
    GlHost gl;
    std::vector<std::uint32_t> sprite;
    for (std::uint32_t y = 0; y < 16; ++y) {
        // Row 0 and column 0 are zero and show the screen through; elsewhere the colour tells the
        // coordinates, (12, 8) being 120, 120, 0x80.
        for (std::uint32_t x = 0; x < 24; ++x)
            sprite.push_back(x == 0 || y == 0 ? 0 : (x * 10) << 16 | (y * 15) << 8 | 0x80);
    }
    GlBitmap* source = gl.add(0, 2, 24, 16, sprite);
    qzv::GlGraphicsServices& s = gl.services();
    struct Placed {
        // The angle is in thousandths of a degree, 90000 being a quarter turn, and the scale in
        // percent.
        float x, y, angle, scale, shear;
        std::int32_t alpha;
    };
    const Placed placed[] = {{40, 40, 0, 100, 0, 255},      {100, 40, 45000, 100, 0, 255},
                             {160, 40, 90000, 150, 0, 255}, {230, 40, -30000, 200, 0, 128},
                             {60, 130, 0, 100, 50, 255},    {150, 130, 20000, 300, 25, 200}};
    for (const Placed& p : placed) {
        GlRenderRecord r{};
        r.entity.transform.position = {p.x, p.y, 0.0f};
        r.entity.transform.rotation.z = p.angle;
        r.entity.transform.scale = {p.scale, p.scale};
        r.entity.transform.shear = {p.shear, 0.0f};
        r.entity.transform.set.anchor = -1;
        r.entity.visibility.region = -1;
        r.entity.fx.alpha = p.alpha;
        r.source = source;
        r.destination = gl.screen();
        ASSERT_EQ(s.blit_affine(&r), 1);
    }
    gl.write(*gl.screen(), "blit_scene");
    EXPECT_EQ(gl.rgb(*gl.screen(), 40, 40), 0x787880u);  // the sprite's (12, 8) under the first one's anchor
}

}  // namespace
