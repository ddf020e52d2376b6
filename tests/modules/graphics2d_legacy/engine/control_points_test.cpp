// The control point script functions as a game program calls them: points set, created, deleted, tested and
// read on graphics of the libraries, and where a point of a process's graphic lands on the screen.
#include <gmock/gmock.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int32_t sprite = 1000;  // a loose graphic of library 0
// No test puts a graphic under this number. It lies within library 0's range, so calls report 121
// (no graphic there) and not 110 (graph number out of range).
constexpr std::int32_t missing = 1001;
// The code reported when the graphic is found but the point number is refused for that function.
constexpr std::int32_t bad_point = 133;

// Holds script memory for two output variables. Tests pass them with ip(), fill them with preset()
// and read them with outs(), so a call that writes nothing can be told from one that writes zero.
class ControlPoints : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        // Graphics are made after this call, on a 32-bit screen of 320 x 200.
        ASSERT_EQ(host->call("mode_set", 320, 200, 32, mode_donotfade), 1);
        words_ = host->allocate(2 * sizeof(std::int32_t));
        // Anything reported during set-up is dropped, since the tests compare the whole list of
        // reports and a leftover would fail the first comparison.
        host->clear_reports();
    }

    // Two int variables of the script, preset so that a test sees whether a call wrote them.
    std::int32_t* out() { return reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(words_)); }
    // The address steps by 4 bytes, the size of one int32: ip(0) is the x variable and ip(1) the y
    // variable, matching out()[0] and out()[1].
    host::Pointer ip(std::uint32_t i) const { return {"IP", words_ + 4 * i}; }
    std::vector<std::int32_t> outs() { return {out(), out() + 2}; }
    void preset() { out()[0] = out()[1] = 7777; }

    // Reads a point that must be readable: the call has to return 1. The preset runs first, so a
    // coordinate left unwritten shows up as 7777 and not as the value of an earlier read.
    std::vector<std::int32_t> point(std::int32_t file, std::int32_t graph, std::int32_t p) {
        preset();
        EXPECT_EQ(host->call("map_get_cpoint", file, graph, p, ip(0), ip(1)), 1) << p;
        return outs();
    }
    // Counts defined points in library 0, not the length of the array: a lone point 5 gives 1
    // although the array reaches index 5.
    std::int32_t count(std::int32_t graph) { return host->call("map_get_numcpoints", 0, graph); }

    // A 32-bit script address, which out() widens to a native pointer. It is 0 until SetUp
    // allocates, so out() and ip() are of use only after that.
    std::uint32_t words_ = 0;
};

// Point 0 can be read before it is defined and then gives half the size, 64 / 2 = 32 and 48 / 2 =
// 24, while exists and the count still answer 0. Setting it is what defines it.
TEST_F(ControlPoints, ANewGraphicHasItsCentreWithoutDefiningIt) {
    ASSERT_NE(graphic(sprite, 64, 48), nullptr);
    EXPECT_EQ(host->call("map_cpoint_exists", 0, sprite, 0), 0);
    EXPECT_THAT(point(0, sprite, 0), ElementsAre(32, 24));
    EXPECT_EQ(host->call("map_get_xcenter", 0, sprite), 32);
    EXPECT_EQ(host->call("map_get_ycenter", 0, sprite), 24);
    EXPECT_EQ(count(sprite), 0);

    // The centre functions and point 0 share one storage: the value set here is read back through
    // map_get_cpoint, and the later map_set_cpoint on point 0 shows in map_get_xcenter.
    EXPECT_EQ(host->call("map_set_center", 0, sprite, 10, 12), 1);
    EXPECT_EQ(count(sprite), 1);
    EXPECT_EQ(host->call("map_cpoint_exists", 0, sprite, 0), 1);
    EXPECT_THAT(point(0, sprite, 0), ElementsAre(10, 12));
    // Setting a defined point again does not count it twice.
    EXPECT_EQ(host->call("map_set_cpoint", 0, sprite, 0, 3, 4), 1);
    EXPECT_EQ(count(sprite), 1);
    EXPECT_EQ(host->call("map_get_xcenter", 0, sprite), 3);
    EXPECT_THAT(script_errors(), IsEmpty());
}

// Coordinates outside the graphic are accepted, not refused: the call returns 1 and the nearest
// pixel is stored. For 64 x 48 the range is 0 to 63 and 0 to 47, so (64, 47) becomes (63, 47).
TEST_F(ControlPoints, StoredCoordinatesAreClampedIntoTheGraphic) {
    ASSERT_NE(graphic(sprite, 64, 48), nullptr);
    struct Case {
        std::int32_t x, y, stored_x, stored_y;
    };
    // The INT_MIN and INT_MAX rows make sure that the limit is applied without the value wrapping
    // round to the other edge.
    for (const Case& c : {Case{-5, 3, 0, 3}, Case{64, 47, 63, 47}, Case{10, 48, 10, 47}, Case{INT_MIN, INT_MAX, 0, 47},
                          Case{INT_MAX, INT_MIN, 63, 0}}) {
        EXPECT_EQ(host->call("map_set_center", 0, sprite, c.x, c.y), 1);
        EXPECT_THAT(point(0, sprite, 0), ElementsAre(c.stored_x, c.stored_y)) << c.x << ", " << c.y;
        EXPECT_EQ(host->call("map_new_cpoint", 0, sprite, 1, c.x, c.y), 1);
        EXPECT_THAT(point(0, sprite, 1), ElementsAre(c.stored_x, c.stored_y)) << c.x << ", " << c.y;
        // Point 1 has to go before the next round, because map_new_cpoint answers 0 for a point
        // that is already defined and would keep the old coordinates.
        EXPECT_EQ(host->call("map_delete_cpoint", 0, sprite, 1), 1);
    }
}

// Set and new differ in reach: set works only up to the highest index, while new may lengthen the
// array. The indexes skipped on the way become gaps, which exist in memory but not for the script.
TEST_F(ControlPoints, ANewPointGrowsTheArrayWithGapsThatAreNotDefined) {
    Bitmap* b = graphic(sprite, 64, 48);
    ASSERT_NE(b, nullptr);
    // The array ends at point 0 here, so 5 is beyond it. The refusal reports parameter 3, the
    // point, with its value.
    EXPECT_EQ(host->call("map_set_cpoint", 0, sprite, 5, 1, 2), INT_MIN);
    EXPECT_THAT(script_errors(), ElementsAre(Reported{bad_point, "MAP_SET_CPOINT", 3, 5}));

    // Growing to index 5 moves the highest index at once, but the count rises by one only, for the
    // point that was asked for.
    EXPECT_EQ(host->call("map_new_cpoint", 0, sprite, 5, 1, 2), 1);
    EXPECT_EQ(b->highest_control_point, 5);
    EXPECT_EQ(count(sprite), 1);
    for (std::int32_t gap = 1; gap <= 4; ++gap) {
        // The array is reached through the bitmap again on each round, so no pointer from before a
        // growth is kept.
        const ControlPoint& p = b->control_points[gap];
        EXPECT_THAT((std::vector{p.x, p.y, p.defined}), ElementsAre(-1, -1, 0)) << gap;
        EXPECT_EQ(host->call("map_cpoint_exists", 0, sprite, gap), 0) << gap;
    }
    EXPECT_THAT(point(0, sprite, 5), ElementsAre(1, 2));
    EXPECT_THAT(point(0, sprite, 0), ElementsAre(32, 24));  // the centre is kept, still undefined
    EXPECT_EQ(host->call("map_cpoint_exists", 0, sprite, 0), 0);

    // A defined point is not made again; a gap is filled without growing; set now reaches the whole array.
    EXPECT_EQ(host->call("map_new_cpoint", 0, sprite, 5, 9, 9), 0);
    EXPECT_THAT(point(0, sprite, 5), ElementsAre(1, 2));
    EXPECT_EQ(host->call("map_new_cpoint", 0, sprite, 2, 7, 8), 1);
    EXPECT_EQ(b->highest_control_point, 5);
    EXPECT_EQ(host->call("map_set_cpoint", 0, sprite, 4, 3, 3), 1);
    // Points 5, 2 and 4 are defined by now. Point 4 was a gap, so setting it defined and counted
    // it, just as creating point 2 did.
    EXPECT_EQ(count(sprite), 3);

    // A delete leaves the array as long as it was.
    EXPECT_EQ(host->call("map_delete_cpoint", 0, sprite, 5), 1);
    EXPECT_EQ(b->highest_control_point, 5);
    EXPECT_EQ(count(sprite), 2);
    EXPECT_EQ(host->call("map_cpoint_exists", 0, sprite, 5), 0);
    EXPECT_THAT(script_errors(), IsEmpty());
}

// Usage moves by 12 bytes for each point created or deleted, in the graphic's figure and in the
// library's alike. It follows the calls, not the real length of the array.
TEST_F(ControlPoints, OnlyCreatingAndDeletingCountInTheMemoryUsage) {
    const std::int32_t file = host->call("fpg_new");
    ASSERT_GE(file, 0);
    ASSERT_EQ(host->call("fpg_new_map", file, 7, 16, 16), 7);
    const auto slot_usage = [&] { return host->call<std::uint32_t>("map_get_memoryusage", file, 7); };
    const auto library_usage = [&] { return host->call<std::uint32_t>("fpg_get_memoryusage", file); };
    const std::uint32_t slot = slot_usage(), library = library_usage();

    EXPECT_EQ(host->call("map_new_cpoint", file, 7, 1, 0, 0), 1);
    // Creating point 9 also brings in the gaps 2 to 8, yet they are not charged: points 1 and 9
    // together make 2 x 12 = 24.
    EXPECT_EQ(host->call("map_new_cpoint", file, 7, 9, 0, 0), 1);
    EXPECT_EQ(slot_usage(), slot + 24);
    EXPECT_EQ(library_usage(), library + 24);
    EXPECT_EQ(host->call("map_new_cpoint", file, 7, 9, 0, 0), 0);  // already there
    // Point 5 is a gap that becomes defined here, and the centre becomes defined on the next line.
    // Neither changes the usage, because both go through a set.
    EXPECT_EQ(host->call("map_set_cpoint", file, 7, 5, 1, 1), 1);
    EXPECT_EQ(host->call("map_set_center", file, 7, 1, 1), 1);
    EXPECT_EQ(slot_usage(), slot + 24);
    EXPECT_EQ(host->call("map_delete_cpoint", file, 7, 1), 1);
    EXPECT_EQ(slot_usage(), slot + 12);
    EXPECT_EQ(library_usage(), library + 12);
    EXPECT_THAT(script_errors(), IsEmpty());
}

// The limit is on defined points: point 0 and points 1 to 999 make 1000. A full graphic answers -1
// and reports nothing, unlike a bad point number, which gives INT_MIN and a report.
TEST_F(ControlPoints, AGraphicWithAThousandPointsTakesNoMore) {
    Bitmap* b = graphic(sprite, 8, 8);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(host->call("map_set_center", 0, sprite, 1, 1), 1);
    for (std::int32_t p = 1; p <= 999; ++p) ASSERT_EQ(host->call("map_new_cpoint", 0, sprite, p, 2, 2), 1) << p;
    EXPECT_EQ(count(sprite), 1000);
    EXPECT_EQ(host->call("map_new_cpoint", 0, sprite, 999, 2, 2), 0);  // defined comes before full
    // A file may bring points beyond those that a script can make: with a thousand of them defined, a gap
    // stays one.
    EXPECT_EQ(host->call("map_delete_cpoint", 0, sprite, 600), 1);
    // The delete has just brought the count down to 999, so it is put back by hand. That gives a
    // gap at 600 together with a full count, a state these script calls alone do not reach.
    b->control_point_count = 1000;
    EXPECT_EQ(host->call("map_new_cpoint", 0, sprite, 600, 2, 2), -1);
    EXPECT_EQ(host->call("map_cpoint_exists", 0, sprite, 600), 0);
    EXPECT_EQ(b->control_point_count, 1000);
    EXPECT_THAT(script_errors(), IsEmpty());
}

// Each refused call must return INT_MIN, give exactly one report and leave both the output
// variables and the graphic's points as they were.
TEST_F(ControlPoints, BadGraphicsAndPointsAreReportedAndChangeNothing) {
    Bitmap* b = graphic(sprite, 64, 48);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(host->call("map_new_cpoint", 0, sprite, 2, 5, 6), 1);  // points 0 (undefined), 1 (a gap) and 2
    struct Case {
        const char* function;
        std::int32_t file, graph, point;
        Reported report;
    };
    // A report holds the code, the function, the number of the parameter at fault counted from 1,
    // and its value. The rows give 109 for a negative library, 110 for a graph number out of
    // range, 111 for a library not loaded and 121 for an empty slot. New and delete refuse point
    // 0, which set and get accept. Get_point reports under the name MAP_GET_CPOINT.
    const Case cases[] = {
        {"map_set_cpoint", -1, sprite, 0, {109, "MAP_SET_CPOINT", 1, -1}},
        {"map_set_cpoint", 0, 0, 0, {110, "MAP_SET_CPOINT", 2, 0}},
        {"map_set_cpoint", 3, 1, 0, {111, "MAP_SET_CPOINT", 1, 3}},
        {"map_set_cpoint", 0, missing, 0, {121, "MAP_SET_CPOINT", 2, missing}},
        {"map_set_cpoint", 0, sprite, -1, {bad_point, "MAP_SET_CPOINT", 3, -1}},
        {"map_set_cpoint", 0, sprite, 3, {bad_point, "MAP_SET_CPOINT", 3, 3}},
        {"map_new_cpoint", 0, missing, 1, {121, "MAP_NEW_CPOINT", 2, missing}},
        {"map_new_cpoint", 0, sprite, 0, {bad_point, "MAP_NEW_CPOINT", 3, 0}},
        {"map_new_cpoint", 0, sprite, 1000, {bad_point, "MAP_NEW_CPOINT", 3, 1000}},
        {"map_delete_cpoint", 0, missing, 2, {121, "MAP_DELETE_CPOINT", 2, missing}},
        {"map_delete_cpoint", 0, sprite, 0, {bad_point, "MAP_DELETE_CPOINT", 3, 0}},
        {"map_delete_cpoint", 0, sprite, 1, {bad_point, "MAP_DELETE_CPOINT", 3, 1}},
        {"map_delete_cpoint", 0, sprite, 3, {bad_point, "MAP_DELETE_CPOINT", 3, 3}},
        {"map_get_cpoint", 0, missing, 0, {121, "MAP_GET_CPOINT", 2, missing}},
        {"map_get_cpoint", 0, sprite, 1, {bad_point, "MAP_GET_CPOINT", 3, 1}},
        {"map_get_cpoint", 0, sprite, 3, {bad_point, "MAP_GET_CPOINT", 3, 3}},
        {"map_get_cpoint", 0, sprite, INT_MIN, {bad_point, "MAP_GET_CPOINT", 3, INT_MIN}},
        {"get_point", 0, sprite, 1, {bad_point, "MAP_GET_CPOINT", 3, 1}},
    };
    for (const Case& c : cases) {
        const std::string function = c.function;
        preset();
        std::int32_t result = 0;
        // The functions take different arguments: delete takes the point alone, the readers take
        // two variables, and set and new take two coordinates.
        if (function == "map_delete_cpoint") {
            result = host->call(function, c.file, c.graph, c.point);
        } else if (function == "map_get_cpoint" || function == "get_point") {
            result = host->call(function, c.file, c.graph, c.point, ip(0), ip(1));
        } else {
            result = host->call(function, c.file, c.graph, c.point, 1, 1);
        }
        EXPECT_EQ(result, INT_MIN) << function << " " << c.point;
        // Reading the reports also empties them, so each round sees only its own.
        EXPECT_THAT(script_errors(), ElementsAre(c.report)) << function << " " << c.point;
        // No row names a point that is defined on the graphic it names, so exists must answer 0
        // throughout. A new or set that created the point in spite of its error would be caught
        // here.
        EXPECT_EQ(host->call("map_cpoint_exists", c.file, c.graph, c.point), 0) << function << " " << c.point;
        EXPECT_THAT(outs(), ElementsAre(7777, 7777)) << function;
    }
    // After the whole table the graphic is as it was set up: highest index 2, only point 2
    // defined, and the centre still the computed one.
    EXPECT_EQ(b->highest_control_point, 2);
    EXPECT_EQ(count(sprite), 1);
    EXPECT_THAT(point(0, sprite, 0), ElementsAre(32, 24));
    EXPECT_THAT(point(0, sprite, 2), ElementsAre(5, 6));

    // The centre functions check only the graphic; exists reports nothing at all.
    EXPECT_EQ(host->call("map_set_center", 0, missing, 1, 1), INT_MIN);
    EXPECT_EQ(host->call("map_get_xcenter", -1, sprite), INT_MIN);
    EXPECT_EQ(host->call("map_get_ycenter", 0, 0), INT_MIN);
    EXPECT_THAT(script_errors(),
                ElementsAre(Reported{121, "MAP_SET_CENTER", 2, missing}, Reported{109, "MAP_GET_XCENTER", 1, -1},
                            Reported{110, "MAP_GET_YCENTER", 2, 0}));
    // A point number that the other functions report as bad is simply a point that does not exist
    // here.
    EXPECT_EQ(host->call("map_cpoint_exists", 0, sprite, -1), 0);
    EXPECT_THAT(script_errors(), IsEmpty());
}

// Library 0 takes graph numbers up to its capacity less one, while a loaded library stops at 999.
// So 1000 is valid for library 0 and out of range for the other file.
TEST_F(ControlPoints, TheGraphLimitComesFromTheFileOfTheCall) {
    ASSERT_NE(graphic(sprite, 8, 8), nullptr);
    const std::int32_t last_loose = services().primary_capacity_get() - 1;
    ASSERT_NE(graphic(last_loose, 8, 8), nullptr);
    std::int32_t file = host->call("fpg_new");
    // Library 0 may be the first one handed out. The test needs a file with the other limit, so it
    // then asks for a second.
    if (file == 0) file = host->call("fpg_new");
    ASSERT_GT(file, 0);
    ASSERT_EQ(host->call("fpg_new_map", file, 999, 8, 8), 999);
    EXPECT_EQ(host->call("map_get_xcenter", 0, last_loose), 4);
    EXPECT_EQ(host->call("map_get_xcenter", file, 999), 4);
    EXPECT_EQ(host->call("map_get_xcenter", 0, last_loose + 1), INT_MIN);
    EXPECT_EQ(host->call("map_get_ycenter", file, sprite), INT_MIN);
    EXPECT_THAT(script_errors(), ElementsAre(Reported{110, "MAP_GET_XCENTER", 2, last_loose + 1},
                                             Reported{110, "MAP_GET_YCENTER", 2, sprite}));
}

// Reading a point cuts each coordinate to a signed 16-bit value, so 40000 comes back as 40000 -
// 65536 = -25536. The centre functions return the stored number unchanged.
TEST_F(ControlPoints, PointsAreReadAsSixteenBitsAndTheCentreAsStored) {
    // At this width 40000 is the last column, so it is stored without being clamped.
    ASSERT_NE(graphic(sprite, 40001, 1), nullptr);
    EXPECT_EQ(host->call("map_set_center", 0, sprite, 40000, 0), 1);
    EXPECT_THAT(point(0, sprite, 0), ElementsAre(-25536, 0));
    EXPECT_EQ(host->call("map_get_xcenter", 0, sprite), 40000);
    EXPECT_EQ(host->call("get_point", 0, sprite, 0, ip(0), ip(1)), 1);
    EXPECT_THAT(outs(), ElementsAre(-25536, 0));
    // Either variable may be missing.
    const host::Pointer none{"IP", 0};
    preset();
    EXPECT_EQ(host->call("map_get_cpoint", 0, sprite, 0, none, ip(1)), 1);
    EXPECT_EQ(host->call("map_get_cpoint", 0, sprite, 0, none, none), 1);
    // The first call wrote only y, which is 0, and the second wrote neither; x still holds the
    // preset.
    EXPECT_THAT(outs(), ElementsAre(7777, 0));
}

// A process at (100, 50) whose 32 x 32 graphic has point 0 at (16, 16) and point 1 at (20, 30).
class RealPoints : public ControlPoints {
protected:
    // Point 1 lies 4 right of and 14 below point 0. The expected positions in the tests below are
    // built from that offset.
    void SetUp() override {
        ControlPoints::SetUp();
        ASSERT_NE(graphic(sprite, 32, 32), nullptr);
        ASSERT_EQ(host->call("map_set_center", 0, sprite, 16, 16), 1);
        ASSERT_EQ(host->call("map_new_cpoint", 0, sprite, 1, 20, 30), 1);
        // The process has to exist before set() is used, since set() writes into the locals of
        // this id.
        process = host->spawn(1);
        set("render.asset.source.file", 0);
        set("render.asset.source.graph", sprite);
        set("render.transform.position.x", 100);
        set("render.transform.position.y", 50);
        // The form of map_get_realcpoint without a process argument works on the current process.
        host->set_current_process(process);
        host->clear_reports();
    }
    void set(const char* local, std::int32_t value) { host->local<std::int32_t>(process, local) = value; }

    ProcessId process = 0;
};

// Each row changes a few locals and checks the call both for the current process and with the
// process named. The two must agree.
TEST_F(RealPoints, APointLandsWhereTheProcessPlacesItsGraphic) {
    // An angle table that would name a graphic that is not there.
    const std::uint32_t xgraph = host->allocate(2 * sizeof(std::int32_t));
    reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(xgraph))[0] = 1;
    // Graphic 1001 does not exist, so a call that followed this table would have no graphic to
    // place the point on.
    reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(xgraph))[1] = missing;
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::int32_t>> locals;
        std::int32_t point;
        // With a resolution the position is brought to whole units, the offset added, and the sum
        // multiplied back with half a unit on top. For -1009 at 10 the unit is -101, so (-101 + 4)
        // x 10 + 5 = -965; cutting towards zero would give -955.
        std::int32_t x, y;
    };
    // The offset (4, 14) runs through the rows. Anchor 8 is the last pixel (31, 31), so 20 - 31 =
    // -11 gives 89. A quarter turn maps (4, 14) to (14, -4), hence (114, 46). Size 200 replaces
    // the scale of 50: (8, 28). Shear takes 14 from x, leaving -10; scaling afterwards gives -20
    // and x = 80, while scaling first gives 8 - 14 = -6 and x = 94.
    const Case cases[] = {
        {"plain", {}, 1, 104, 64},
        {"point 0 on the anchor", {}, 0, 100, 50},
        {"horizontal mirror", {{"render.transform.set.flags", 1}}, 1, 96, 64},
        {"both mirrors", {{"render.transform.set.flags", 3}}, 1, 96, 36},
        {"anchor top-left", {{"render.transform.set.anchor", 0}}, 1, 120, 80},
        {"anchor centre", {{"render.transform.set.anchor", 4}}, 1, 104, 64},
        {"anchor bottom-right", {{"render.transform.set.anchor", 8}}, 1, 89, 49},
        {"anchor 9 is point 0", {{"render.transform.set.anchor", 9}}, 1, 104, 64},
        {"turned a quarter: right becomes up", {{"render.transform.rotation.z", 90000}}, 1, 114, 46},
        {"the angle local first", {{"angle", 90000}, {"render.transform.rotation.z", 180000}}, 1, 114, 46},
        {"half a turn", {{"render.transform.rotation.z", 180000}}, 1, 96, 36},
        {"size local on both axes", {{"size", 200}, {"render.transform.scale.x", 50}}, 1, 108, 78},
        {"scale per axis", {{"render.transform.scale.x", 300}, {"render.transform.scale.y", 50}}, 1, 112, 57},
        {"shear", {{"render.transform.shear.x", 100}}, 1, 90, 64},
        {"shear then scale", {{"render.transform.shear.x", 100}, {"render.transform.scale.x", 200}}, 1, 80, 64},
        {"scale then shear",
         {{"render.transform.shear.x", 100}, {"render.transform.scale.x", 200}, {"render.transform.set.order", 2}},
         1,
         94,
         64},
        {"an unknown order leaves the point alone",
         {{"render.transform.set.order", 7}, {"render.transform.rotation.z", 90000}, {"size", 300}},
         1,
         104,
         64},
        {"resolution adds half a unit",
         {{"render.transform.set.resolution", 10},
          {"render.transform.position.x", 1000},
          {"render.transform.position.y", 500}},
         0,
         1005,
         505},
        {"resolution with an offset",
         {{"render.transform.set.resolution", 10},
          {"render.transform.position.x", -1009},
          {"render.transform.position.y", 500}},
         1,
         -965,
         645},
        {"a negative resolution is none", {{"render.transform.set.resolution", -3}}, 1, 104, 64},
        {"the angle table is not followed", {{"render.asset.xgraph", static_cast<std::int32_t>(xgraph)}}, 1, 104, 64},
    };
    for (const Case& c : cases) {
        for (const auto& [local, value] : c.locals) set(local, value);
        preset();
        EXPECT_EQ(host->call("map_get_realcpoint", c.point, ip(0), ip(1)), 1) << c.what;
        EXPECT_THAT(outs(), ElementsAre(c.x, c.y)) << c.what;
        preset();
        EXPECT_EQ(host->call("map_get_realcpoint", process, c.point, ip(0), ip(1)), 1) << c.what;
        EXPECT_THAT(outs(), ElementsAre(c.x, c.y)) << c.what;
        EXPECT_THAT(script_errors(), IsEmpty()) << c.what;
        // Back to the plain process.
        for (const auto& [local, value] : c.locals) {
            // The name decides the neutral value: size and the scales are percentages and go back
            // to 100, the other locals to 0. The anchor and the position have their own plain
            // values, set after the loop.
            const std::string name = local;
            const bool hundred = name == "size" || name.starts_with("render.transform.scale");
            set(local, hundred ? 100 : 0);
        }
        set("render.transform.set.anchor", -1);
        set("render.transform.position.x", 100);
        set("render.transform.position.y", 50);
    }
}

// The coordinate is judged after the 16-bit read: 40000 turns negative, and the point then lands
// on the process position itself, its y of 3 being dropped as well.
TEST_F(RealPoints, APointReadAsNegativeSitsOnTheAnchor) {
    constexpr std::int32_t wide = 1002, blank = 1003;
    ASSERT_NE(graphic(wide, 40001, 4), nullptr);
    ASSERT_EQ(host->call("map_new_cpoint", 0, wide, 1, 40000, 3), 1);
    set("render.asset.source.graph", wide);
    EXPECT_EQ(host->call("get_real_point", 1, ip(0), ip(1)), 1);
    EXPECT_THAT(outs(), ElementsAre(100, 50));
    // Point 0 of a graphic without defined points is its centre all the same.
    ASSERT_NE(graphic(blank, 32, 32), nullptr);
    set("render.asset.source.graph", blank);
    set("render.transform.set.anchor", 0);
    // Anchor 0 is the top-left corner, so the computed centre (16, 16) is added in full: (100 +
    // 16, 50 + 16).
    EXPECT_EQ(host->call("map_get_realcpoint", 0, ip(0), ip(1)), 1);
    EXPECT_THAT(outs(), ElementsAre(116, 66));
}

// Results stop at the ends of the int range and do not wrap, and each axis is limited on its own:
// in the second row only x is clamped.
TEST_F(RealPoints, AResultOutsideTheIntRangeIsClamped) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::int32_t>> locals;
        std::int32_t x, y;
    };
    // In the second row x is (2147483 + 4) x 1000 + 500 = 2147487500, just above INT_MAX. Its y is
    // 50 / 1000 = 0 units, plus 14, which gives 14 x 1000 + 500 = 14500. Flag 2 in the last row
    // mirrors vertically and so sends y to the lower end.
    const Case cases[] = {
        {"position at the top",
         {{"render.transform.position.x", INT_MAX}, {"render.transform.position.y", INT_MAX}},
         INT_MAX,
         INT_MAX},
        {"in units of a resolution",
         {{"render.transform.set.resolution", 1000}, {"render.transform.position.x", INT_MAX}},
         INT_MAX,
         14500},
        {"scaled far out",
         {{"size", INT_MAX}, {"render.transform.set.resolution", 100}, {"render.transform.set.flags", 2}},
         INT_MAX,
         INT_MIN},
    };
    for (const Case& c : cases) {
        for (const auto& [local, value] : c.locals) set(local, value);
        preset();
        EXPECT_EQ(host->call("map_get_realcpoint", process, 1, ip(0), ip(1)), 1) << c.what;
        EXPECT_THAT(outs(), ElementsAre(c.x, c.y)) << c.what;
        // Of the locals these rows touch, only size has 100 as its plain value. The position is
        // put back separately.
        for (const auto& [local, value] : c.locals) set(local, std::string(local) == "size" ? 100 : 0);
        set("render.transform.position.x", 100);
        set("render.transform.position.y", 50);
    }
}

// Errors in the graphic or the point are reported, but a process that cannot be found gives only
// INT_MIN. In neither case are the variables written.
TEST_F(RealPoints, FailuresGiveIntMinAndWriteNothing) {
    const ProcessId dead = host->spawn(1);
    host->kill(dead);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::int32_t>> locals;
        std::int32_t point;
        // A bad point is parameter 1 in the form without a process and 2 in the form with one.
        // Faults of the graphic carry parameter 0 in both forms, as the graphic comes from the
        // process's locals and not from an argument.
        std::vector<Reported> three, four;  // reported by each form
    };
    const Case cases[] = {
        {"point above the highest",
         {},
         2,
         {{bad_point, "MAP_GET_REALCPOINT", 1, 2}},
         {{bad_point, "MAP_GET_REALCPOINT", 2, 2}}},
        {"negative point",
         {},
         -1,
         {{bad_point, "MAP_GET_REALCPOINT", 1, -1}},
         {{bad_point, "MAP_GET_REALCPOINT", 2, -1}}},
        {"no such library",
         {{"render.asset.source.file", -1}},
         0,
         {{109, "MAP_GET_REALCPOINT", 0, -1}},
         {{109, "MAP_GET_REALCPOINT", 0, -1}}},
        {"graph 0",
         {{"render.asset.source.graph", 0}},
         0,
         {{110, "MAP_GET_REALCPOINT", 0, 0}},
         {{110, "MAP_GET_REALCPOINT", 0, 0}}},
        {"library not loaded",
         {{"render.asset.source.file", 2}, {"render.asset.source.graph", 1}},
         0,
         {{111, "MAP_GET_REALCPOINT", 0, 2}},
         {{111, "MAP_GET_REALCPOINT", 0, 2}}},
        {"no graphic",
         {{"render.asset.source.graph", missing}},
         0,
         {{121, "MAP_GET_REALCPOINT", 0, missing}},
         {{121, "MAP_GET_REALCPOINT", 0, missing}}},
    };
    for (const Case& c : cases) {
        for (const auto& [local, value] : c.locals) set(local, value);
        preset();
        EXPECT_EQ(host->call("map_get_realcpoint", c.point, ip(0), ip(1)), INT_MIN) << c.what;
        EXPECT_THAT(script_errors(), ::testing::ElementsAreArray(c.three)) << c.what;
        EXPECT_EQ(host->call("map_get_realcpoint", process, c.point, ip(0), ip(1)), INT_MIN) << c.what;
        EXPECT_THAT(script_errors(), ::testing::ElementsAreArray(c.four)) << c.what;
        EXPECT_THAT(outs(), ElementsAre(7777, 7777)) << c.what;
        set("render.asset.source.file", 0);
        set("render.asset.source.graph", sprite);
    }
    // A process that is gone, or none running, is no error of the script's.
    EXPECT_EQ(host->call("map_get_realcpoint", dead, 0, ip(0), ip(1)), INT_MIN);
    EXPECT_EQ(host->call("map_get_realcpoint", 12345, 0, ip(0), ip(1)), INT_MIN);
    // With no current process the short form has nothing to work on, so it fails as quietly as the
    // calls with a dead or unknown id.
    host->set_current_process(0);
    EXPECT_EQ(host->call("map_get_realcpoint", 0, ip(0), ip(1)), INT_MIN);
    EXPECT_THAT(script_errors(), IsEmpty());
    // The last preset was in the loop, so this covers the three quiet failures above too.
    EXPECT_THAT(outs(), ElementsAre(7777, 7777));
    // Either variable may be missing.
    host->set_current_process(process);
    const host::Pointer none{"IP", 0};
    EXPECT_EQ(host->call("map_get_realcpoint", 1, none, ip(1)), 1);
    // Only y is written, 50 + 14 = 64; x keeps the preset because its pointer was null.
    EXPECT_THAT(outs(), ElementsAre(7777, 64));
}

}  // namespace
}  // namespace qzv::test::graphics2d
