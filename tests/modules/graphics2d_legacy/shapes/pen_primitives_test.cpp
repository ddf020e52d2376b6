// The draw objects' pens: the three blends by their formulas, the GHOST walk with its fall-backs, and how often
// each pixel of a translucent shape is blended.
#include "pen_primitives.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "canvas.h"
#include "plotters.h"

namespace qzv::graphics2d::shapes::test {
namespace {

TEST(PenBlends, FollowTheirFormulas) {
    EXPECT_EQ((Mix565{0xF800, 128})(0x001F), 0x780F);  // 31 + floor(-3968 / 256) = 15 on blue
    EXPECT_EQ((Mix565{0xF800, 0})(0x001F), 0x001F);
    EXPECT_EQ((Mix565{0x1F800, 255})(0x0000), 0xF000);  // red 63 from a deeper screen, only 16 bits stored
    EXPECT_EQ((Mix888{0xFF0000FF, 128})(0xFF000000), 0x0000007Fu);
    EXPECT_EQ((Mix888{0x00FFFFFF, 255})(0x00000000), 0x00FEFEFEu);
}

// A GHOST table whose midpoint is the mean index, with one pair that lands back on the destination.
struct GhostFixture : testing::Test {
    std::vector<std::uint8_t> table = std::vector<std::uint8_t>(std::size_t{256} * 256);
    GhostFixture() {
        for (int u = 0; u < 256; ++u)
            for (int v = 0; v < 256; ++v)
                table[static_cast<std::size_t>(u) * 256 + v] = static_cast<std::uint8_t>((u + v) / 2);
        table[std::size_t{10} * 256 + 105] = table[std::size_t{105} * 256 + 10] = 10;
    }
    std::uint8_t mix(std::uint8_t d, std::uint32_t colour, std::uint32_t level) const {
        return GhostMix{table.data(), static_cast<std::uint8_t>(colour), level}(d);
    }
};

TEST_F(GhostFixture, WalksTowardTheColourBySixteenths) {
    struct Case {
        std::uint8_t d;
        std::uint32_t colour, level;
        std::uint8_t expected;
    };
    const std::vector<Case> cases = {
        {0, 160, 7, 80},    // one halving
        {0, 160, 3, 40},    // two
        {0, 160, 11, 120},  // two, toward the colour
        {0, 160, 2, 30},    // four: G(G(G(0, 80), 40) ... ) aims at 3/16
        {0, 160, 14, 150},  // 15/16
        {0, 160, 0, 10},    // 1/16
        {0, 160, 15, 0},    // above 14: left alone
        {7, 7, 5, 7},       // the colour itself
        {0, 0x1A0, 7, 80},  // a colour from a deeper screen by its low byte
        {10, 200, 2, 105},  // the midpoints after the first land on the destination: the first counts
        {1, 2, 7, 2},       // no index between: the colour
    };
    for (const Case& c : cases) EXPECT_EQ(mix(c.d, c.colour, c.level), c.expected) << int(c.d) << " " << c.level;
}

// Blue 31 blended into 0 at alpha 128 once gives 15, twice 23.
struct Counted : testing::Test {
    Canvas canvas{40, 30, 16};
    Pen pen{{0, 0, 39, 29}, 0x001F, 128, true, nullptr};
    std::map<std::uint32_t, std::size_t> values() const {
        std::map<std::uint32_t, std::size_t> out;
        for (const auto& [x, y] : canvas.drawn()) ++out[canvas.at(x, y)];
        return out;
    }
};

TEST_F(Counted, TranslucentShapesBlendEachPixelOnceButThinBoxes) {
    pen_box(&canvas.bitmap, pen, 10, 10, 20, 15, false);
    EXPECT_EQ(values(), (std::map<std::uint32_t, std::size_t>{{15, 30}}));
    canvas.fill(0);
    pen_box(&canvas.bitmap, pen, 20, 10, 10, 10, false);
    EXPECT_EQ(values(), (std::map<std::uint32_t, std::size_t>{{23, 11}}));
    canvas.fill(0);
    pen_box(&canvas.bitmap, pen, 5, 5, 5, 9, false);
    EXPECT_EQ(values(), (std::map<std::uint32_t, std::size_t>{{15, 2}, {23, 3}}));  // ends once, sides twice
    canvas.fill(0);
    pen_box(&canvas.bitmap, pen, 0, 0, 3, 2, true);
    EXPECT_EQ(values(), (std::map<std::uint32_t, std::size_t>{{15, 12}}));
    canvas.fill(0);
    pen_line(&canvas.bitmap, pen, 0, 0, 3, 3);
    EXPECT_EQ(values(), (std::map<std::uint32_t, std::size_t>{{15, 4}}));
    canvas.fill(0);
    pen_circle(&canvas.bitmap, pen, 0, 0, 2, 2, true);
    EXPECT_EQ(canvas.drawn(), (std::set<Point>{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}));
    EXPECT_EQ(values(), (std::map<std::uint32_t, std::size_t>{{15, 5}}));
    for (const bool filled : {false, true}) {
        canvas.fill(0);
        pen_circle(&canvas.bitmap, pen, 3, 2, 36, 27, filled);
        EXPECT_EQ(values().size(), 1u) << filled;
    }
}

TEST_F(Counted, DrawOnlyInsideTheClipBox) {
    pen.clip = {10, 5, 19, 14};
    pen.translucent = false;
    pen.colour = 1;
    pen_box(&canvas.bitmap, pen, 0, 0, 39, 29, false);  // every side outside the clip box
    EXPECT_TRUE(canvas.drawn().empty());
    pen_box(&canvas.bitmap, pen, 12, 0, 39, 29, false);  // only the left side inside
    EXPECT_EQ(canvas.drawn().size(), 10u);
    canvas.fill(0);
    pen_box(&canvas.bitmap, pen, 0, 0, 9, 29, true);  // both columns left of it
    pen_line(&canvas.bitmap, pen, 0, 0, 29, 29);      // diagonal through it
    EXPECT_EQ(canvas.drawn().size(), 5u);
    for (const auto& [x, y] : canvas.drawn()) EXPECT_EQ(x, y);
    canvas.fill(0);
    pen.clip = {20, 0, 10, 29};  // a region outside the bitmap clamps to an empty box
    pen_box(&canvas.bitmap, pen, 0, 0, 39, 29, true);
    EXPECT_TRUE(canvas.drawn().empty());
}

TEST(PenPrimitives, StoreOpaqueColoursAtTheBitmapsDepth) {
    for (const std::int32_t depth : {8, 16, 32}) {
        Canvas c(6, 4, depth);
        const Pen pen{{0, 0, 100, 100}, 0x12345678, 255, false, nullptr};  // a clip box past the bitmap is cut
        pen_box(&c.bitmap, pen, -3, -3, 50, 50, true);
        EXPECT_EQ(c.drawn().size(), 24u);
        EXPECT_EQ(c.at(5, 3), depth == 32 ? 0x12345678u : 0x12345678u & ((1u << depth) - 1));
    }
    Canvas eight(4, 4, 8);
    pen_box(&eight.bitmap, Pen{{0, 0, 3, 3}, 1, 7, true, nullptr}, 0, 0, 3, 3, true);  // no GHOST table
    EXPECT_TRUE(eight.drawn().empty());
}

}  // namespace
}  // namespace qzv::graphics2d::shapes::test
