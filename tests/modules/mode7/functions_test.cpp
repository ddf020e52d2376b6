// Starting, retargeting and stopping planes as a game calls them: results, errors, and what a plane keeps.
#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <optional>
#include <vector>

#include "mode7_host.h"

namespace qzv::test::mode7 {
namespace {

constexpr std::int32_t world = 300;
constexpr std::int32_t exterior = 301;
constexpr std::int32_t target = 302;

struct Fixture : ::testing::Test {
    Fixture() {
        m.graphic(0, world, 64, 64, checker(8, 0xff0000, 0x0000ff));
        m.graphic(0, exterior, 128, 64, checker(4, 0x00ff00, 0xffff00));
        m.graphic(0, 303, 100, 64, checker(4, 0x00ff00, 0xffff00));
        // The lower half of the screen, as a view that does not start at the top row.
        EXPECT_TRUE(m.gl.define_region(1, 0, 100, 320, 100));
        EXPECT_TRUE(m.gl.define_region(2, 400, 10, 50, 50));  // wholly to the right of the screen
        // Reports left by the setup would otherwise show up in the tests' exact comparisons of the
        // error list.
        m.host().clear_reports();
    }
    template <class... A>
    std::int32_t call(const char* f, A... a) {
        return m.host().call(f, a...);
    }
    Mode7Host m;
};

// One call with its result and the complete list of errors it must raise. The arguments are a
// vector because the functions differ in how many they take and of what type.
struct Call {
    const char* function;
    std::vector<host::Argument> arguments;
    std::int32_t result;
    std::vector<Reported> errors;
};

// A zero pointer for the output arguments. The calls that use it name a plane out of range, so the
// expected error is the one for argument 1.
const host::Pointer null_int{"IP", 0};

std::int32_t run(Mode7Host& m, const Call& c) { return m.host().call_with(c.function, c.arguments).int_value; }

TEST_F(Fixture, ArgumentErrors) {
    // An expected error holds the code, the function's name, the argument's position counted from
    // 1 and the offending value. Where -1 has a meaning, as all planes or as no particular region,
    // the first refused value is -2; mode7_start takes a single plane, so there -1 is refused too.
    // With both 304 and 305 empty, the error names the world, argument 3, and not the exterior.
    const Call calls[] = {
        {"mode7_start", {10, 0, world, 0, -1, 0}, INT_MIN, {{131, "MODE7_START", 1, 10}}},
        {"mode7_start", {-1, 0, world, 0, -1, 0}, INT_MIN, {{131, "MODE7_START", 1, -1}}},
        {"mode7_start", {0, -1, world, 0, -1, 0}, INT_MIN, {{109, "MODE7_START", 2, -1}}},
        {"mode7_start", {0, 0, 5000, 0, -1, 0}, INT_MIN, {{110, "MODE7_START", 3, 5000}}},
        {"mode7_start", {0, 0, world, -2, -1, 0}, INT_MIN, {{110, "MODE7_START", 4, -2}}},
        {"mode7_start", {0, 3, world, 0, -1, 0}, INT_MIN, {{111, "MODE7_START", 2, 3}}},
        {"mode7_start", {0, 0, world, 0, 7, 0}, INT_MIN, {{108, "MODE7_START", 5, 7}}},
        {"mode7_start", {0, 0, world, 0, -2, 0}, INT_MIN, {{108, "MODE7_START", 5, -2}}},
        {"mode7_start", {0, 0, 304, 305, -1, 0}, INT_MIN, {{132, "MODE7_START", 3, 304}}},
        {"mode7_set_target", {10, 0, 0, -1}, INT_MIN, {{131, "MODE7_SET_TARGET", 1, 10}}},
        {"mode7_set_target", {-2, 0, 0, -1}, INT_MIN, {{131, "MODE7_SET_TARGET", 1, -2}}},
        {"mode7_set_target", {0, -1, 0, -1}, INT_MIN, {{109, "MODE7_SET_TARGET", 2, -1}}},
        {"mode7_set_target", {0, 0, 1256, -1}, INT_MIN, {{110, "MODE7_SET_TARGET", 3, 1256}}},
        {"mode7_set_target", {0, 0, 0, 9}, INT_MIN, {{108, "MODE7_SET_TARGET", 4, 9}}},
        {"mode7_stop", {10}, INT_MIN, {{131, "MODE7_STOP", 1, 10}}},
        {"mode7_stop", {-2}, INT_MIN, {{131, "MODE7_STOP", 1, -2}}},
        {"mode7_get_scalefactor", {10, 0, 0, 0, 0}, INT_MIN, {{131, "MODE7_GET_SCALEFACTOR", 1, 10}}},
        {"mode7_to_screen", {-1, 0, 0, 0, null_int, null_int}, INT_MIN, {{131, "MODE7_TO_SCREEN", 1, -1}}},
        {"screen_to_mode7", {11, 0, 0, null_int, null_int}, INT_MIN, {{131, "SCREEN_TO_MODE7", 1, 11}}},
    };
    for (const Call& c : calls) {
        EXPECT_EQ(run(m, c), c.result) << c.function << " " << c.arguments[0].word;
        // The whole list is compared with the errors of this one call, so those of earlier rows
        // must be gone by now.
        EXPECT_EQ(m.script_errors(), c.errors) << c.function;
    }
}

TEST_F(Fixture, StartTakesTheExteriorAsTheWorldWhenTheWorldIsMissing) {
    // Code 304 holds no graphic, yet there is no error 132, since the exterior exists. The result
    // of a start is the plane's number.
    EXPECT_EQ(call("mode7_start", 4, 0, 304, exterior, -1, 25), 4);
    EXPECT_EQ(m.element(4).horizon, 25);
    EXPECT_TRUE(m.script_errors().empty());
}

TEST_F(Fixture, AViewOfNoSizeIsAnErrorAndOneBesideTheScreenStartsButIsNeverDrawn) {
    ASSERT_TRUE(m.gl.define_region(3, 0, 200, 320, 20));  // below the screen: y0 at the last row, no height
    // The view's size is checked when the plane starts, and the error blames the region, argument
    // 5.
    EXPECT_EQ(call("mode7_start", 0, 0, world, 0, 3, 0), INT_MIN);
    EXPECT_EQ(m.script_errors(), (std::vector<Reported>{{146, "MODE7_START", 5, 3}}));
    // Here 0 is success, being the plane's number; failure is INT_MIN.
    EXPECT_EQ(call("mode7_start", 0, 0, world, 0, 2, 0), 0);
    m.camera(0, 32.0f, 100.0f, 90000.0f);
    m.frame(0x102030);
    // The screen's last column is the one nearest to region 2, and row 50 lies within the region's
    // rows 10 to 59.
    EXPECT_EQ(m.rgb(319, 50), 0x102030u);
}

TEST_F(Fixture, SetTargetForAllPlanesAndTheCasesThatChangeNothing) {
    // For a single plane, success returns its number plus one, 4 for plane 3 below, which leaves 0
    // free to mean that nothing changed. All ten planes together give 10.
    EXPECT_EQ(call("mode7_set_target", -1, 0, 0, -1), 10);
    EXPECT_EQ(call("mode7_set_target", 3, 1, 0, -1), 0);
    // A code within range that holds no graphic is no error, unlike 1256 in the table of errors,
    // which is refused with 110.
    EXPECT_EQ(call("mode7_set_target", 3, 0, 999, -1), 0);  // no graphic there
    m.graphic(0, target, 80, 60, checker(80, 0x112233, 0x112233));
    EXPECT_EQ(call("mode7_set_target", 3, 0, target, 1), 4);
    EXPECT_TRUE(m.script_errors().empty());
}

TEST_F(Fixture, StopCountsTheRunningPlanesAndKeepsTheElements) {
    EXPECT_EQ(call("mode7_start", 2, 0, world, 0, -1, 17), 2);
    EXPECT_EQ(call("mode7_start", 7, 0, world, exterior, 1, 0), 7);
    // Stopping a plane that is not running counts 0 and is no error.
    EXPECT_EQ(call("mode7_stop", 5), 0);
    EXPECT_EQ(call("mode7_stop", -1), 2);
    EXPECT_EQ(call("mode7_stop", -1), 0);
    // The element outlives the stop, so a game can still read the horizon it started with.
    EXPECT_EQ(m.element(2).horizon, 17);
}

// A world point with what both functions must answer for it. An empty screen means that
// mode7_to_screen gives no point.
struct Projected {
    bool running;
    std::int32_t x, y;
    std::optional<std::array<std::int32_t, 2>> screen;
    std::int32_t factor;
};

// The camera at (100, 100) facing along x puts the eye at (36, 100), 576 x 1600 in 1/16 pixel; F = 4096 and the
// horizon is row 40. (38, 100) lies at depth 32, where mode7_to_screen gives nothing and the scale factor is
// row(1032) - row(32) = 33024 - 1024 = 32000; (39, 100) at depth 48, in row (32 + 2698) / 4 - 60 + 100 = 722,
// with the factor 22016 - 682 = 21334. A stopped plane projects by its last view all the same, and scales nothing.
TEST_F(Fixture, ToScreenAtTheNearestDepthAndOnAStoppedPlane) {
    ASSERT_EQ(call("mode7_start", 0, 0, world, 0, -1, 40), 0);
    m.camera(0, 100.0f, 100.0f, 0.0f);
    // Depth counts sixteenths of a pixel from the eye: (38 - 36) x 16 = 32 and (39 - 36) x 16 =
    // 48. Both points lie straight ahead, hence the middle column, 160. Row 722 is far below the
    // screen and is returned all the same, so results are not clipped to the view. The running
    // cases must come first, because nothing starts the plane again.
    const Projected cases[] = {
        {true, 38, 100, std::nullopt, 32000},
        {true, 39, 100, std::array{160, 722}, 21334},
        {false, 38, 100, std::nullopt, 0},
        {false, 39, 100, std::array{160, 722}, 0},
    };
    for (const Projected& c : cases) {
        SCOPED_TRACE(testing::Message() << c.running << " " << c.x);
        if (!c.running) call("mode7_stop", 0);
        EXPECT_EQ(m.screen_point(0, c.x, c.y), c.screen);
        // The scale factor takes y before x, the reverse of screen_point.
        EXPECT_EQ(call("mode7_get_scalefactor", 0, c.y, c.x, 0, 0), c.factor);
    }
}

// A target graphic that was unloaded is an empty view; one that was replaced is drawn into anew.
TEST_F(Fixture, TheTargetIsFoundAgainAtEachUse) {
    m.graphic(0, target, 80, 60, checker(80, 0x112233, 0x112233));
    ASSERT_EQ(call("mode7_set_target", 0, 0, target, -1), 1);
    ASSERT_TRUE(m.gl.remove(0, target));
    // The plane still refers to the removed graphic, so its view has no size and the start fails
    // as it does for an empty region, naming region -1.
    EXPECT_EQ(call("mode7_start", 0, 0, world, 0, -1, 0), INT_MIN);
    EXPECT_EQ(m.script_errors(), (std::vector<Reported>{{146, "MODE7_START", 5, -1}}));

    GlBitmap* first = m.graphic(0, target, 80, 60, checker(80, 0x112233, 0x112233));
    ASSERT_EQ(call("mode7_start", 0, 0, world, 0, -1, 0), 0);
    m.camera(0, 32.0f, 70.0f, 90000.0f);
    ASSERT_TRUE(m.gl.remove(0, target));
    // Drawing while the target is missing has to pass without harm and leave the plane able to
    // draw later.
    m.frame();
    EXPECT_EQ(call("mode7_get_scalefactor", 0, 40, 32, 0, 0), 0);
    // The new graphic has another size, and the plane is not started again, so the view must be
    // measured afresh. The pixel read is at the middle of the bottom row, below the horizon at 0.
    GlBitmap* second = m.graphic(0, target, 40, 30, checker(40, 0x112233, 0x112233));
    m.frame();
    EXPECT_NE(m.gl.rgb(*second, 20, 29), 0x112233u);  // the floor is there
    (void)first;
}

TEST_F(Fixture, AModeChangeStopsEveryPlane) {
    EXPECT_EQ(call("mode7_start", 1, 0, world, 0, -1, 0), 1);
    EXPECT_EQ(call("mode7_start", 8, 0, world, 0, -1, 0), 8);
    EXPECT_TRUE(m.gl.set_mode(200, 100));
    // A count of 0 shows that the mode change itself had already stopped both planes.
    EXPECT_EQ(call("mode7_stop", -1), 0);
}

// The graphics module's way in: a plane's draw by its record's owner word, and the two stops.
TEST_F(Fixture, TheCallbackTableInGraphicsSlot0x180) {
    GlMode7Callbacks* table = m.services().mode7_callbacks;
    // A fatal check, because the table is dereferenced below.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(call("mode7_start", 2, 0, world, 0, -1, 40), 2);
    EXPECT_EQ(call("mode7_start", 5, 0, world, 0, -1, 40), 5);
    m.camera(2, 32.0f, 100.0f, 90000.0f);
    GlRenderRecord record{};
    // Two owners outside the range of planes and one plane that was not started: each draws
    // nothing and returns 0.
    for (const std::int32_t owner : {-1, 10, 3}) {
        record.owner_word = owner;
        EXPECT_EQ(table->draw(&record), 0) << owner;
    }
    record.owner_word = 2;
    EXPECT_EQ(table->draw(&record), 1);
    // Besides returning 1, a draw marks the record, which began zeroed.
    EXPECT_EQ(record.drawn, 1);
    // Numbers outside the range must be harmless here, as the callback has no result to report
    // them by.
    table->plane_stop(-1);
    table->plane_stop(10);
    table->plane_stop(2);
    EXPECT_EQ(table->draw(&record), 0);
    // Plane 5 was not stopped by its number, so stop_all has to reach it for the count below to be
    // 0.
    table->stop_all();
    EXPECT_EQ(call("mode7_stop", -1), 0);
}

}  // namespace
}  // namespace qzv::test::mode7
