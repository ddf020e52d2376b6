// The tables of each screen depth: the PALETTE table exists at 8 bits only and comes back as the default palette.
#include <gmock/gmock.h>

#include "palette_support.h"

namespace qzv::test::graphics2d {
namespace {

using DepthTables = Palettes;

TEST_F(DepthTables, ThePaletteFollowsTheDepth) {
    struct Step {
        std::int32_t depth;
        bool palette;
    };
    const Step steps[] = {{16, false}, {32, false}, {16, false}, {8, true}, {32, false}, {8, true}, {8, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.depth);
        ASSERT_EQ(call("mode_set", 320, 200, step.depth), 1);
        std::uint8_t* p = nullptr;
        EXPECT_EQ(services().palette_get(&p), step.palette ? 1 : 0);
        if (step.palette) {
            EXPECT_EQ(entry(112), (std::array<std::uint8_t, 3>{24, 14, 0}));
        }
    }
}

// The palette comes back with the 8-bit screen, and a frame shows it.
TEST_F(DepthTables, AScreenBackAtEightBitsShowsTheDefaultPalette) {
    ASSERT_EQ(call("mode_set", 320, 200, 16), 1);
    ASSERT_EQ(call("mode_set", 320, 200, 8), 1);
    settle();
    paint_screen8(112);
    host->frame();
    EXPECT_EQ(shown(), 0x180e00u);
}

}  // namespace
}  // namespace qzv::test::graphics2d
