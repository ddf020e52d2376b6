// Pictures as textures: the exact size of the graphic, repeating at any size, a grid of tiles above the tile
// size, and the pixels read back as they were given.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gl_host.h"

namespace {

using qzv::GlBitmap;
using qzv::GlLayout;
using qzv::GlRect;
using qzv::GlTexture;
using qzv::test::GlHost;

// A pixel that tells its place: red the column, green the row, blue a mark.
std::uint32_t marked(std::int32_t x, std::int32_t y) {
    // Each place is scaled by 20 so that neighbours differ clearly: (2, 1) gives red 40 and green
    // 20, so 0xff281433. Columns and rows must stay at 12 or below, since 13 * 20 = 260 no longer
    // fits one channel and would spill into the next.
    return 0xff000000u | static_cast<std::uint32_t>(x * 20) << 16 | static_cast<std::uint32_t>(y * 20) << 8 | 0x33u;
}

std::vector<std::uint32_t> marked_pixels(std::int32_t width, std::int32_t height) {
    std::vector<std::uint32_t> p;
    // Rows run from the top down and each row from left to right, so pixel (x, y) lies at y *
    // width + x, the index the repeat test computes by hand.
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) p.push_back(marked(x, y));
    }
    return p;
}

TEST(GlTextures, AGraphicUpToTheTileSizeIsOneTextureOfItsExactSize) {
    GlHost gl;
    const GlBitmap* b = gl.add(0, 1, 3, 5, marked_pixels(3, 5));
    ASSERT_NE(b, nullptr);
    const qzv::GlTextureSet& set = *b->textures;
    EXPECT_EQ(set.layout, GlLayout::single);
    EXPECT_EQ(set.width, 3);
    EXPECT_EQ(set.height, 5);
    const GlTexture& t = set.textures[0];
    EXPECT_NE(t.name, 0u);
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 5);
    EXPECT_EQ(t.wrap_s, 0x812f);  // the caches tell the texture's parameters from its creation
    EXPECT_EQ(t.wrap_t, 0x812f);
    EXPECT_EQ(t.filter, 0);
    // No control points were set, yet entry 0 is filled with the middle of the picture, each side
    // halved and rounded down: 3 / 2 = 1 and 5 / 2 = 2.
    EXPECT_EQ(b->control_point_count, 0);
    EXPECT_EQ(b->control_points[0].x, 1);
    EXPECT_EQ(b->control_points[0].y, 2);
    EXPECT_EQ(gl.pixels(*b), marked_pixels(3, 5));
}

// The clients divide by the texture's size and repeat: a 3 x 5 texture repeats over a 9 x 10 quad.
TEST(GlTextures, ATextureOfAnySizeRepeats) {
    GlHost gl;
    GlBitmap* source = gl.add(0, 1, 3, 5, marked_pixels(3, 5));
    GlBitmap* target = gl.add_filled(0, 2, 9, 10, 0);
    const GlRect rect{0, 0, 9, 10};
    ASSERT_EQ(gl.support().gl_quad_prepare(target, source, 0, 0, 255, 1, &rect), 1);
    GlTexture& t = source->textures->textures[0];
    const qzv::gl::Functions& f = gl.gl();
    f.glBindTexture(qzv::gl::texture_2d, t.name);
    f.glTexParameteri(qzv::gl::texture_2d, qzv::gl::texture_wrap_s, qzv::gl::repeat);
    f.glTexParameteri(qzv::gl::texture_2d, qzv::gl::texture_wrap_t, qzv::gl::repeat);
    // The calls above changed the texture behind the back of its record, so the record is brought
    // in step; otherwise it would still tell the wrap modes from the texture's creation.
    t.wrap_s = t.wrap_t = qzv::gl::repeat;
    // The texture coordinates run past 1 to give the repeats: 9 / 3 = 3 across and 10 / 5 = 2
    // down.
    gl.draw_quad(*source, {0, 0, 9, 10}, {0, 0, 3, 2});
    gl.write(*target, "repeat_3x5");
    const std::vector<std::uint32_t> p = gl.pixels(*target);
    for (std::int32_t y = 0; y < 10; ++y) {
        for (std::int32_t x = 0; x < 9; ++x) {
            // The remainders lead back to the source pixel: (7, 8) must show marked(1, 3), which
            // is 0x143c33 in its colours. The mask leaves alpha out of the comparison.
            EXPECT_EQ(p[static_cast<std::size_t>(y * 9 + x)] & 0xffffffu, marked(x % 3, y % 5) & 0xffffffu)
                << x << ", " << y;
        }
    }
}

TEST(GlTextures, AGraphicAboveTheTileSizeIsAGridOfTiles) {
    GlHost gl;
    // The tile size is set before the graphic is added, because the layout is already fixed in the
    // set that add returns.
    ASSERT_TRUE(gl.set_tile_size(4));
    EXPECT_EQ(gl.support().gl_tile_size_get(), 4);
    const GlBitmap* b = gl.add(0, 1, 10, 6, marked_pixels(10, 6));
    ASSERT_NE(b, nullptr);
    const qzv::GlTextureSet& set = *b->textures;
    EXPECT_EQ(set.layout, GlLayout::grid);
    EXPECT_EQ(set.tile_size, 4);
    // Ten columns split as 4 + 4 + 2 and six rows as 4 + 2, so there are three tiles in a row and
    // two rows.
    EXPECT_EQ(set.tiles_per_row, 3);
    EXPECT_EQ(set.tile_rows, 2);
    struct Tile {
        std::int32_t x, y, width, height;
    };
    // Tiles go row by row, at index row * 3 + column. Those at the right and bottom edges keep
    // only what is left, 10 - 8 = 2 columns and 6 - 4 = 2 rows, with no padding.
    const Tile tiles[] = {{0, 0, 4, 4}, {4, 0, 4, 4}, {8, 0, 2, 4}, {0, 4, 4, 2}, {4, 4, 4, 2}, {8, 4, 2, 2}};
    for (std::size_t i = 0; i < std::size(tiles); ++i) {
        const GlTexture& t = set.textures[i];
        EXPECT_EQ(t.x, tiles[i].x) << i;
        EXPECT_EQ(t.y, tiles[i].y) << i;
        EXPECT_EQ(t.width, tiles[i].width) << i;
        EXPECT_EQ(t.height, tiles[i].height) << i;
    }
    EXPECT_EQ(gl.pixels(*b), marked_pixels(10, 6));
    // A side equal to the tile size still fits one texture; only a larger one makes a grid.
    const GlBitmap* exact = gl.add(0, 2, 4, 4, marked_pixels(4, 4));
    EXPECT_EQ(exact->textures->layout, GlLayout::single);
    // A refused size must leave the earlier one in force.
    EXPECT_FALSE(gl.set_tile_size(0));
    EXPECT_EQ(gl.support().gl_tile_size_get(), 4);
}

TEST(GlTextures, WithoutAnAlphaChannelOnlyAPixelOfZeroIsClear) {
    GlHost gl;
    // The middle pixel has zero alpha but a colour that is not zero, which tells a test of the
    // whole word from a test of alpha alone.
    const std::vector<std::uint32_t> pixels{0, 0x00000001u, 0x7f123456u};
    const GlBitmap* plain = gl.add(0, 1, 3, 1, pixels);
    const std::vector<std::uint32_t> read = gl.pixels(*plain);
    EXPECT_EQ(read[0], 0u);
    EXPECT_EQ(read[1], 0xff000001u);
    EXPECT_EQ(read[2], 0xff123456u);
    const GlBitmap* alpha = gl.add(0, 2, 3, 1, pixels, true);
    EXPECT_EQ(alpha->has_alpha, 1);
    EXPECT_EQ(gl.pixels(*alpha)[2], 0x7f123456u);
}

TEST(GlTextures, ReadsRefuseARectangleOutsideThePicture) {
    GlHost gl;
    const GlBitmap* b = gl.add_filled(0, 1, 4, 4, 0x010203);
    std::uint32_t out[4] = {};
    const qzv::GlSupport& s = gl.support();
    // Columns 3 and 4 are asked for, but the last one is 3. The next two calls try a negative
    // start and an empty width.
    EXPECT_EQ(s.pixels_read(b, 3, 3, 2, 1, out), 0);
    EXPECT_EQ(s.pixels_read(b, -1, 0, 1, 1, out), 0);
    EXPECT_EQ(s.pixels_read(b, 0, 0, 0, 1, out), 0);
    // This one ends exactly on the edge, 2 + 2 = 4 in the last row, and must be accepted.
    EXPECT_EQ(s.pixels_read(b, 2, 3, 2, 1, out), 1);
}

}  // namespace
