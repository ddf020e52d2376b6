// The script functions over the OpenGL ES graphics module: their reports, a target graphic drawn into, and a change
// of mode, which stops every scroll.
#include <gmock/gmock.h>

#include <climits>
#include <vector>

#include "gl_scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

// The low byte holds x and the next one y, so for coordinates below 256 a colour tells which pixel
// it came from: (7, 9) gives 0x400907. No result is 0, the colour of an empty target.
std::uint32_t numbered(std::int32_t x, std::int32_t y) { return 0x400000u + static_cast<std::uint32_t>(x + 256 * y); }

class GlScrollFunctions : public ::testing::Test, protected GlScrollHost {
protected:
    GlScrollFunctions() { plane = graphic(first_loose_code, 100, 80, numbered); }
    std::int32_t plane = 0;
};

TEST_F(GlScrollFunctions, ReportWhatTheyRefuse) {
    const std::int32_t target = graphic(first_loose_code + 1, 50, 50, numbered);
    ASSERT_TRUE(gl.define_region(1, 100, 100, 20, 20));
    struct Call {
        std::vector<host::Argument> arguments;
        const char* function;
        std::int32_t result;
        std::vector<Reported> reported;
    };
    // One code is in range but holds no graphic, which reports 112; the other is the first past
    // the range, which reports 110.
    const std::int32_t nothing = first_loose_code + 2;
    const std::int32_t past_the_codes = services().primary_capacity_get();
    // The order counts: the last start fails only because the call before it made the 50 x 50
    // graphic the target of scroll 0. A mode of 4 is refused without a report.
    const std::vector<Call> calls = {
        {{10, 0, plane, 0, -1, 0}, "scroll_start", INT_MIN, {{107, "SCROLL_START", 1, 10}}},
        {{0, -1, plane, 0, -1, 0}, "scroll_start", INT_MIN, {{109, "SCROLL_START", 2, -1}}},
        {{0, 0, past_the_codes, 0, -1, 0}, "scroll_start", INT_MIN, {{110, "SCROLL_START", 3, past_the_codes}}},
        {{0, 0, nothing, 0, -1, 0}, "scroll_start", INT_MIN, {{112, "SCROLL_START", 3, nothing}}},
        {{0, 0, plane, 0, 7, 0}, "scroll_start", INT_MIN, {{108, "SCROLL_START", 5, 7}}},
        {{0, 0, plane, 0, -1, 0, 4}, "scroll_start", INT_MIN, {}},
        {{11, 0, target, -1}, "scroll_set_target", INT_MIN, {{131, "SCROLL_SET_TARGET", 1, 11}}},
        {{-2}, "scroll_stop", INT_MIN, {{107, "SCROLL_STOP", 1, -2}}},
        {{0, 0, target, -1}, "scroll_set_target", 1, {}},
        {{0, 0, plane, 0, 1, 0},
         "scroll_start",
         INT_MIN,
         {{146, "SCROLL_START", 5, 1}}},  // (100, 100) lies past the target
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(host().call_with(c.function, c.arguments).int_value, c.result);
        // Reading the errors also clears them, so each comparison sees the reports of its own
        // call.
        EXPECT_EQ(script_errors(), c.reported);
    }
}

// A graphic of one texture is a target like the screen; the window of its region lies in its pixels.
TEST_F(GlScrollFunctions, AScrollDrawsIntoATargetGraphic) {
    const std::int32_t target = graphic(first_loose_code + 1, 60, 40, [](std::int32_t, std::int32_t) { return 0u; });
    ASSERT_TRUE(gl.define_region(1, 10, 5, 30, 20));
    // The target is set while the scroll is stopped, and the start that follows makes its window
    // there.
    ASSERT_EQ(host().call("scroll_set_target", 0, 0, target, 1), 1);
    ASSERT_EQ(host().call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
    element(0).x0 = 7;
    element(0).y0 = 9;
    host().frame();
    // The window covers x 10 to 39 and y 5 to 24. Its first and last pixels must show (7, 9) and
    // (36, 28) of the plane, while the pixel just above it and the one just right of it stay 0.
    // The screen must stay empty at the same place.
    const std::vector<std::uint32_t> t = rgb(bitmap(0, target));
    EXPECT_EQ(t[5 * 60 + 10], numbered(7, 9));
    EXPECT_EQ(t[24 * 60 + 39], numbered(7 + 29, 9 + 19));
    EXPECT_EQ(t[4 * 60 + 10], 0u);
    EXPECT_EQ(t[5 * 60 + 40], 0u);
    EXPECT_EQ(rgb(10, 5), 0u);
}

TEST_F(GlScrollFunctions, AChangeOfModeStopsEveryScroll) {
    ASSERT_EQ(host().call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    ASSERT_EQ(host().call("scroll_start", 3, 0, plane, 0, -1, 0), 3);
    // A value other than the default shows that the stop resets the element too.
    element(3).z = 7;
    ASSERT_TRUE(gl.set_mode(400, 300));
    EXPECT_EQ(element(3), defaults);
    // With -1 the call counts the scrolls that run, so 0 means that neither survived the change.
    EXPECT_EQ(host().call("scroll_move", -1), 0);
    EXPECT_EQ(scrolls().is_selected(0, 0), 0);
    host().frame();
    EXPECT_EQ(rgb(0, 0), 0u);
}

}  // namespace
}  // namespace qzv::test::scroll2d
