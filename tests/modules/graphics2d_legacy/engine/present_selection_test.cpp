// The virtual resolution: its tables and stretched picture, the geometry that stays in force until it is
// applied, switching it off under a 2x filter, and the sizes that are refused.
#include <gmock/gmock.h>

#include <vector>

#include "video_support.h"

namespace qzv::test::graphics2d {
namespace {

class VirtualResolution : public Video {
protected:
    void SetUp() override {
        Video::SetUp();
        ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    }
    std::vector<std::int32_t> rows() {
        return {mode().row_index_table, mode().row_index_table + mode().virtual_height};
    }
    std::vector<std::int32_t> columns() {
        return {mode().column_index_table, mode().column_index_table + mode().virtual_width};
    }
};

// 640 x 480 over 320 x 200 keeping the aspect: 200 x 640 / 320 = 400 rows of picture, borders above and below.
TEST_F(VirtualResolution, TheWorkedExampleCentresThePictureBetweenBorders) {
    EXPECT_EQ(call("virtualresolution_set", 640, 480, 1, 1), 1);
    EXPECT_EQ(display().settings(), (display::Settings{640, 480, false, false, 0}));
    EXPECT_EQ(call("virtualresolution_get_width"), 640);
    EXPECT_EQ(call("virtualresolution_get_height"), 480);
    EXPECT_EQ(call("virtualresolution_get_aspectratio"), 1);
    EXPECT_EQ(call("virtualresolution_is_emulated"), 1);
    EXPECT_EQ(call("virtualresolution_get_ratiowidth"), 640);
    EXPECT_EQ(call("virtualresolution_get_ratioheight"), 400);
    EXPECT_EQ(call("virtualresolution_get_xoffset"), 0);
    EXPECT_EQ(call("virtualresolution_get_yoffset"), 40);
    EXPECT_EQ(call("mode_get_width"), 320);  // the screen keeps its size
    EXPECT_EQ(services().screen->width, 320);
    const std::vector<std::int32_t> r = rows();
    EXPECT_EQ(r[0], -1);
    EXPECT_EQ(r[39], -1);
    EXPECT_EQ(r[40], 0);
    EXPECT_EQ(r[41], 0);
    EXPECT_EQ(r[42], 320);
    EXPECT_EQ(r[439], 199 * 320);
    EXPECT_EQ(r[440], -1);
    EXPECT_EQ(r[479], -1);
    EXPECT_EQ(columns()[639], 319);
    paint_screen();
    host->frame();
    EXPECT_EQ(picture_mismatch(0, 40, 2), "");
    write_shown("virtual-640x480-aspect");
}

TEST_F(VirtualResolution, WithoutTheAspectBothAxesStretch) {
    EXPECT_EQ(call("virtualresolution_set", 640, 480, 0, 1), 1);
    EXPECT_EQ(call("virtualresolution_get_ratiowidth"), 640);
    EXPECT_EQ(call("virtualresolution_get_ratioheight"), 480);
    EXPECT_EQ(call("virtualresolution_get_yoffset"), 0);
    const std::vector<std::int32_t> r = rows();
    EXPECT_THAT(r, ::testing::Each(::testing::Ge(0)));
    EXPECT_THAT(columns(), ::testing::Each(::testing::Ge(0)));
    EXPECT_EQ(r[479], 199 * 320);
}

// Asked for without apply, the getters give the new values at once, while the display keeps the geometry in
// force until the next mode_set; the selections that happen meanwhile keep presenting that geometry.
TEST_F(VirtualResolution, NotAppliedItWaitsForTheNextModeSet) {
    EXPECT_EQ(call("virtualresolution_set", 640, 480, 1, 0), 1);
    EXPECT_EQ(call("virtualresolution_get_width"), 640);
    EXPECT_EQ(call("virtualresolution_is_emulated"), 1);
    EXPECT_EQ(mode().mode_is_virtual, 0);
    EXPECT_EQ(display().settings().width, 320);
    EXPECT_EQ(call("mode_set_renderer", 1), 1);
    EXPECT_EQ(call("mode_change", mode_bufferflip), 1);
    paint_screen();
    host->frame();
    EXPECT_EQ(picture_mismatch(0, 0), "");

    EXPECT_EQ(call("mode_set", 320, 200), 1);
    EXPECT_EQ(mode().mode_is_virtual, 1);
    EXPECT_EQ(display().settings().width, 640);
    paint_screen();
    host->frame();
    EXPECT_EQ(picture_mismatch(0, 40, 2), "");
}

// Switched off under a 2x filter, the display is doubled again and the filter's converter fits it; switched on,
// the filter no longer doubles anything.
TEST_F(VirtualResolution, OffAndOnFollowTheScaleInForce) {
    ASSERT_EQ(call("mode_set_filter", 1), 1);
    EXPECT_EQ(call("virtualresolution_set", 400, 300, 0, 1), 1);
    EXPECT_EQ(mode().filter_doubled, 0);
    EXPECT_EQ(display().settings().width, 400);
    EXPECT_EQ(call("mode_set_filter", 0), 0);  // nothing changes while a virtual resolution is in force
    EXPECT_EQ(call("virtualresolution_set", 0, 0, 0, 0), 1);
    EXPECT_EQ(call("virtualresolution_is_emulated"), 0);
    EXPECT_EQ(mode().filter_doubled, 1);
    EXPECT_EQ(mode().filter_width, 640);
    EXPECT_EQ(display().settings(), (display::Settings{640, 400, false, false, 0}));
    EXPECT_EQ(mode().row_index_table, nullptr);
    paint_screen();
    host->frame();
    EXPECT_EQ(picture_mismatch(0, 0, 2), "");
    write_shown("virtual-off-normal2x");
}

TEST_F(VirtualResolution, SizesThatCannotBeShownAreRefused) {
    const std::vector<std::vector<std::int32_t>> refused = {
        {0, 200, 0, 1},   {640, 0, 0, 1},   {-1, 200, 0, 1},   {640, -1, 0, 1},
        {640, 480, 2, 1}, {640, 480, 0, 2}, {65536, 10, 0, 1}, {40000, 40000, 0, 0},
    };
    for (const auto& a : refused) {
        SCOPED_TRACE(::testing::PrintToString(a));
        EXPECT_EQ(call("virtualresolution_set", a[0], a[1], a[2], a[3]), int_min);
    }
    EXPECT_EQ(call("virtualresolution_is_emulated"), 0);
    EXPECT_EQ(call("virtualresolution_get_width"), 0);
    EXPECT_EQ(display().settings().width, 320);
}

}  // namespace
}  // namespace qzv::test::graphics2d
