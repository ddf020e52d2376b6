// Restore, clear and fill of the update rectangles, case by case against a per-pixel rule: a screen pixel inside
// the screen and inside some rectangle, or any screen pixel when the whole screen is asked for, takes the
// background; every other byte, the padding of a wide pitch and the rows past the picture included, stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "present_support.h"

namespace qzv::graphics2d::present::check {
namespace {

// Runs the background routines on a small screen canvas and compares every byte of it with a copy
// painted by a plain per-pixel rule. The depth and colour of a case select a pair of routines, its
// kind picks one of the two, and the copy is taken before the routine runs, so both start from the
// same fill. A count of changed pixels and one probed pixel then pin the result to numbers worked
// by hand, which the rule cannot get wrong along with the routine. A second test looks at the
// choice of routines itself.
constexpr std::int32_t width = 9;  // odd, and no multiple of 8
constexpr std::int32_t height = 5;
constexpr std::int32_t pad = 3;  // pixels past each row
constexpr std::int32_t guard = 1;

// Runs from 0x40 to 0x40 + 44 = 0x6c, one value for each screen pixel, so a pixel restored from
// the wrong place shows. The values fit 8 bits and never equal the 0xa5 fill, on which the count
// of changed pixels rests.
std::uint32_t ground_pixel(std::int32_t x, std::int32_t y) { return 0x40u + 9u * static_cast<std::uint32_t>(y) + x; }

enum class Kind { restore, clear };

struct Case {
    const char* what;
    std::int32_t depth;
    Kind kind;
    // Only 1 asks for the whole screen; the cases with -1 and 2 hold the routines to an exact
    // comparison, not a test for non-zero.
    std::int32_t whole;
    bool full_update, fading;
    std::uint32_t colour;
    std::vector<UpdateRect> rects;
    std::int32_t changed;  // screen pixels written
    std::int32_t probe_x, probe_y;
    std::uint32_t probe;  // what the pixel at the probe holds afterwards
};

// Subtracts the origin instead of adding the size to it: 3 + 0x7fffffff would overflow, while 8 -
// 3 = 5 compares cleanly. The corner values in the middle of a rectangle are not read; the case
// with sizes past the range leaves them 0.
bool inside(const std::vector<UpdateRect>& rects, std::int32_t x, std::int32_t y) {
    return std::any_of(rects.begin(), rects.end(), [&](const UpdateRect& r) {
        return x >= r.x0 && x - r.x0 < r.width && y >= r.y0 && y - r.y0 < r.height;
    });
}

// Depth 32 is taken apart because shifting a 32-bit value by 32 is undefined. At 8 bits 0x12345678
// becomes 0x78.
std::uint32_t cut(std::uint32_t v, std::int32_t depth) { return depth == 32 ? v : v & ((1u << depth) - 1); }

TEST(PresentBackground, RestoreClearAndFillTakeTheRectanglesOrTheWholeScreen) {
    const std::uint32_t sentinel_pixel = 0xa5a5a5a5u;
    const Case cases[] = {
        {"complete restore, no rectangles", 32, Kind::restore, 1, false, false, 0, {}, 45, 8, 4, 0x40 + 44},
        {"partial restore, no rectangles", 32, Kind::restore, 0, false, false, 0, {}, 0, 0, 0, sentinel_pixel},
        {"whole -1 is partial", 16, Kind::clear, -1, false, false, 0, {{1, 1, 2, 2, 2, 2}}, 4, 2, 2, 0},
        {"whole 2 is partial", 16, Kind::clear, 2, false, false, 0, {{1, 1, 2, 2, 2, 2}}, 4, 3, 3, 0xa5a5},
        {"a full update", 16, Kind::clear, 0, true, false, 0x1f, {}, 45, 8, 0, 0x001f},
        {"a fade", 8, Kind::restore, -1, false, true, 0, {{0, 0, 0, 0, 1, 1}}, 45, 4, 4, 0x40 + 40},
        {"overlapping rectangles from the ground",
         16,
         Kind::restore,
         0,
         false,
         false,
         0,
         {{0, 0, 3, 2, 4, 3}, {2, 1, 5, 3, 4, 3}},
         20,
         3,
         2,
         0x40 + 21},
        {"a whole odd row", 8, Kind::clear, 0, false, false, 0x12345678, {{0, 4, 8, 4, 9, 1}}, 9, 8, 4, 0x78},
        {"blue at 16 bits", 16, Kind::clear, 0, false, false, 0x1f, {{8, 0, 8, 4, 1, 5}}, 5, 8, 4, 0x001f},
        {"the low 16 bits", 16, Kind::clear, 1, false, false, 0xabcd1234, {}, 45, 0, 0, 0x1234},
        {"the whole word", 32, Kind::clear, 0, false, false, 0xff123456, {{4, 2, 4, 2, 1, 1}}, 1, 4, 2, 0xff123456},
        {"cut at the right and bottom", 32, Kind::clear, 0, false, false, 0, {{7, 3, 11, 6, 5, 4}}, 4, 8, 4, 0},
        {"cut at the left and top", 8, Kind::restore, 0, false, false, 0, {{-2, -1, 1, 1, 4, 3}}, 4, 1, 1, 0x40 + 10},
        {"wholly off the screen", 32, Kind::clear, 0, false, false, 7, {{9, 0, 11, 2, 3, 3}}, 0, 8, 0, sentinel_pixel},
        {"sizes past the int32 range",
         16,
         Kind::restore,
         0,
         false,
         false,
         0,
         {{3, 3, 0, 0, 0x7fffffff, 0x7fffffff}},
         12,
         8,
         4,
         0x40 + 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas screen(width, height, c.depth, pad, guard);
        Canvas ground(width, height, c.depth, pad, guard);
        for (std::int32_t y = 0; y < height; ++y) {
            // The padding of the ground gets a value of its own, so a copy that runs past column 8
            // carries 0x33 into the screen's padding, where the byte comparison finds it.
            for (std::int32_t x = 0; x < width + pad; ++x) ground.set(x, y, x < width ? ground_pixel(x, y) : 0x33);
        }
        const BackgroundRoutines chosen = select_background(c.depth, c.colour);
        const BackgroundRoutine routine = c.kind == Kind::restore ? chosen.restore : chosen.clear;
        ASSERT_NE(routine, nullptr);
        const Background b{.screen = screen.bitmap(),
                           .ground = ground.bitmap(),
                           .update_rects = c.rects,
                           .full_update = c.full_update,
                           .fading = c.fading,
                           .colour = c.colour};
        // Must be copied before the routine runs, while the screen still holds nothing but the
        // fill.
        Canvas expected(screen);
        const bool all = c.whole == 1 || c.full_update || c.fading;
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                if (!all && !inside(c.rects, x, y)) continue;
                expected.set(x, y, c.kind == Kind::restore ? ground_pixel(x, y) : cut(c.colour, c.depth));
            }
        }
        routine(b, c.whole);
        EXPECT_EQ(screen.bytes(), expected.bytes());
        std::int32_t changed = 0;
        for (std::int32_t y = 0; y < height; ++y) {
            // Counts pixels, not writes: the two overlapping 4 x 3 rectangles give 12 + 12 - 4 =
            // 20. It works because no case writes the fill value itself.
            for (std::int32_t x = 0; x < width; ++x) changed += screen.at(x, y) != cut(sentinel_pixel, c.depth);
        }
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(screen.at(c.probe_x, c.probe_y), cut(c.probe, c.depth));
    }
}

TEST(PresentBackground, TheChoiceFollowsTheDepthAndWhetherTheColourIs0) {
    for (std::int32_t depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        EXPECT_NE(select_background(depth, 0).clear, select_background(depth, 5).clear);
        // 0x100 is 0 once cut to 8 bits, yet it shares the routine of 5: the choice looks at the
        // whole colour word, not at the part that fits the depth.
        EXPECT_EQ(select_background(depth, 5).clear, select_background(depth, 0x100).clear);
        EXPECT_EQ(select_background(depth, 0).restore, select_background(depth, 5).restore);
        // The clear writes 0 whatever the colour of the frame.
        Canvas screen(4, 2, depth);
        select_background(depth, 0).clear({.screen = screen.bitmap(), .colour = 0x77}, 1);
        EXPECT_EQ(screen.at(3, 1), 0u);
    }
    EXPECT_NE(select_background(8, 0).restore, select_background(16, 0).restore);
    EXPECT_NE(select_background(16, 0).restore, select_background(32, 0).restore);
    // A fill colour whose low 8 bits are 0 still fills: with 0 at 8 bits.
    Canvas screen(4, 2, 8);
    select_background(8, 0x100).clear({.screen = screen.bitmap(), .colour = 0x100}, 1);
    EXPECT_EQ(screen.at(0, 0), 0u);
    // A depth without routines gives null for both, which a caller has to test before calling.
    EXPECT_EQ(select_background(24, 0).restore, nullptr);
    EXPECT_EQ(select_background(24, 0).clear, nullptr);
}

}  // namespace
}  // namespace qzv::graphics2d::present::check
