// Regions as a game program uses them: defining, reading, growing and undefining them, and testing how much of a
// process's graphic lies outside one.
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine_support.h"
#include "failing_allocation.h"
#include "qzv/scroll_services.h"

namespace qzv::test::graphics2d {
namespace {

// The edges are inclusive and ordered x0, x1, y0, y1. That differs from region_define, which takes
// x, y, width, height, and from region_get_box, which fills x0, y0, x1, y1, so values can't be
// copied across by position.
struct Box {
    std::int32_t x0, x1, y0, y1;
    friend bool operator==(const Box&, const Box&) = default;
};
// GoogleTest finds this by argument lookup, so a failed comparison prints the four edges instead
// of raw bytes.
void PrintTo(const Box& b, std::ostream* os) {
    *os << "{" << b.x0 << ", " << b.x1 << ", " << b.y0 << ", " << b.y1 << "}";
}

// What one call reported: the code, the name, the position and the value.

class RegionsTest : public Engine {
protected:
    // Reads the published array directly, without a range check, so the region must lie below
    // capacity(). The pointer is fetched anew on each call because growing the list replaces the
    // array.
    Box box(std::int32_t region) {
        const RegionBox& b = services().regions[region];
        return {b.x0, b.x1, b.y0, b.y1};
    }
    std::int32_t capacity() { return services().region_capacity_get(); }
    // Gives 1 on success and INT_MIN when the region is refused or the list can't grow.
    std::int32_t define(std::int32_t region, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return host->call<int>("region_define", region, x, y, w, h);
    }
};

// The far edge is corner + size - 1: x 10 with width 100 ends at 109, and y 20 with height 50 ends
// at 69. Before any call the list holds 32 regions, and region 0 is already the 320 by 200 screen
// without being counted as defined.
TEST_F(RegionsTest, ADefinedRegionKeepsItsInclusiveBox) {
    EXPECT_EQ(capacity(), 32);
    EXPECT_EQ(box(0), (Box{0, 319, 0, 199}));
    EXPECT_EQ(host->call<int>("graphiclib_get_regionsdefined"), 0);

    EXPECT_EQ(define(1, 10, 20, 100, 50), 1);
    EXPECT_EQ(box(1), (Box{10, 109, 20, 69}));
    EXPECT_EQ(host->call<int>("region_get_x0", 1), 10);
    EXPECT_EQ(host->call<int>("region_get_x1", 1), 109);
    EXPECT_EQ(host->call<int>("region_get_y0", 1), 20);
    EXPECT_EQ(host->call<int>("region_get_y1", 1), 69);
    EXPECT_EQ(host->call<int>("region_get_width", 1), 100);
    EXPECT_EQ(host->call<int>("region_get_height", 1), 50);
    EXPECT_EQ(host->call<int>("region_is_defined", 1), 1);
    EXPECT_EQ(services().region_defined_get(1), 1);

    // Script memory is addressed by 32-bit values that are also usable as native addresses, so the
    // same words can be passed as IP arguments and read through out. Each step of ip() moves four
    // bytes, one int.
    const std::uint32_t words = host->allocate(4 * sizeof(std::int32_t));
    auto* out = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(words));
    const auto ip = [&](int i) { return host::Pointer{"IP", words + 4u * static_cast<std::uint32_t>(i)}; };
    EXPECT_EQ(host->call<int>("region_get_box", 1, ip(0), ip(1), ip(2), ip(3)), 1);
    EXPECT_THAT(std::vector<std::int32_t>(out, out + 4), ::testing::ElementsAre(10, 20, 109, 69));
    // The marker 7 differs from both values the call would store here, 10 and 69, so a write
    // through a skipped pointer would show.
    out[0] = out[3] = 7;
    const host::Pointer none{"IP", 0};
    EXPECT_EQ(host->call<int>("region_get_box", 1, none, ip(1), ip(2), none), 1);  // null pointers are skipped
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[3], 7);

    // The old name defines too; a region defined again is counted once.
    EXPECT_EQ(host->call<int>("define_region", 1, 0, 0, 5, 5), 1);
    // Width 0 puts x1 at 5 + 0 - 1 = 4 and height -3 puts y1 at 5 - 3 - 1 = 1. The readers compute
    // far - near + 1, which gives the original 0 and -3 back.
    EXPECT_EQ(define(2, 5, 5, 0, -3), 1);  // an empty box is kept as given
    EXPECT_EQ(box(2), (Box{5, 4, 5, 1}));
    EXPECT_EQ(host->call<int>("region_get_width", 2), 0);
    EXPECT_EQ(host->call<int>("region_get_height", 2), -3);
    EXPECT_EQ(host->call<int>("graphiclib_get_regionsdefined"), 2);
    EXPECT_TRUE(script_errors().empty());
}

// For region 0 the near edge is held between 0 and the screen size and the far edge is only held
// down to the last pixel. With x 500 and width 5, x0 becomes 320 and x1 319; with x -20 and width
// 10, x0 becomes 0 while x1 stays at -11. Region 3 gets the same oversized box as the first case
// and keeps it whole.
TEST_F(RegionsTest, OnlyRegionZeroIsCutToTheScreen) {
    struct Case {
        std::int32_t region, x, y, w, h;
        Box expected;
    };
    const Case cases[] = {
        {0, -10, -10, 400, 400, {0, 319, 0, 199}},     {0, 300, 190, 100, 5, {300, 319, 190, 194}},
        {0, 500, 10, 5, 5, {320, 319, 10, 14}},  // past the edge: an empty box at the edge
        {0, -20, 0, 10, 10, {0, -11, 0, 9}},     // wholly before it: empty too
        {3, -10, -10, 400, 400, {-10, 389, -10, 389}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(define(c.region, c.x, c.y, c.w, c.h), 1);
        EXPECT_EQ(box(c.region), c.expected) << c.region << " " << c.x << " " << c.y << " " << c.w << " " << c.h;
    }
    // The one counted region is 3, although region 0 was defined four times.
    EXPECT_EQ(host->call<int>("graphiclib_get_regionsdefined"), 1);  // region 0 is never counted
}

// The far edge must be computed without int overflow. 2000000000 + 2000000000 - 1 stops at
// INT_MAX, and -2000000000 - 2000000000 - 1 stops at INT_MIN. A size of INT_MAX is shortened
// first: at corner -10 it becomes INT_MAX - 10, so the edge is -10 + INT_MAX - 10 - 1 = INT_MAX -
// 21.
TEST_F(RegionsTest, FarEdgesSaturateInsteadOfWrapping) {
    struct Case {
        std::int32_t x, y, w, h;
        Box expected;
    };
    const Case cases[] = {
        {2000000000, -2000000000, 2000000000, 2000000000, {2000000000, INT_MAX, -2000000000, -1}},
        {-2000000000, 0, -2000000000, 1, {-2000000000, INT_MIN, 0, 0}},
        {10, -10, INT_MAX, INT_MAX, {10, INT_MAX - 1, -10, INT_MAX - 21}},  // cut to INT_MAX - |corner|
        {INT_MIN, INT_MAX, INT_MAX, 0x7ffffffe, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {5, 5, INT_MIN, INT_MIN, {5, INT_MIN + 4, 5, INT_MIN + 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(define(7, c.x, c.y, c.w, c.h), 1);
        EXPECT_EQ(box(7), c.expected) << c.x << " " << c.y << " " << c.w << " " << c.h;
    }
    // Region 7 still holds the last case, so the width is (INT_MIN + 4) - 5 + 1 = INT_MIN. That
    // equals the value given for a bad region, so only the empty error list below tells this valid
    // answer from a failure.
    EXPECT_EQ(host->call<int>("region_get_width", 7), INT_MIN);
    EXPECT_TRUE(script_errors().empty());
}

// The list grows by four, or to region + 1 when four are not enough. From 32, region 34 fits in
// 36; from 36, region 40 does not fit in 40, so the capacity becomes 41. Old boxes are carried
// over and new undefined entries are filled with -1.
TEST_F(RegionsTest, ARegionPastTheListGrowsItAndRepublishesTheBoxes) {
    EXPECT_EQ(define(5, 1, 2, 3, 4), 1);
    const RegionBox* before = services().regions;
    EXPECT_EQ(define(34, 0, 0, 8, 8), 1);
    EXPECT_EQ(capacity(), 36);  // four more
    // The array has moved, so a pointer taken before a growth is stale. Here it is only compared,
    // never read through.
    EXPECT_NE(services().regions, before);
    EXPECT_EQ(box(5), (Box{1, 3, 2, 5}));
    EXPECT_EQ(box(34), (Box{0, 7, 0, 7}));
    EXPECT_EQ(box(35), (Box{-1, -1, -1, -1}));
    EXPECT_EQ(define(40, 0, 0, 8, 8), 1);
    EXPECT_EQ(capacity(), 41);  // as many as the region needs
    EXPECT_EQ(box(38), (Box{-1, -1, -1, -1}));
    EXPECT_EQ(services().region_defined_get(38), 0);
    EXPECT_EQ(services().region_defined_get(40), 1);
    // 41 is one past the list and -1 is before it: this query answers 0 for both and reports
    // nothing, unlike the script functions.
    EXPECT_EQ(services().region_defined_get(41), 0);
    EXPECT_EQ(services().region_defined_get(-1), 0);
    EXPECT_EQ(host->call<int>("graphiclib_get_regionsdefined"), 3);

    // 0x10000 is the highest region number accepted; the next one is refused as a bad region.
    EXPECT_EQ(define(0x10000, 0, 0, 1, 1), 1);
    EXPECT_EQ(capacity(), 0x10001);
    EXPECT_EQ(box(0x10000), (Box{0, 0, 0, 0}));
    EXPECT_TRUE(script_errors().empty());
}

// Region 1000 needs 1001 entries, since four more than 32 would not reach it. The two byte counts
// therefore single out the two arrays that a growth allocates, and each is made to fail in turn.
TEST_F(RegionsTest, AGrowthWithoutMemoryChangesNothing) {
    EXPECT_EQ(define(9, 1, 1, 1, 1), 1);
    const RegionBox* boxes = services().regions;
    // The boxes first, then the flags: either failing leaves the list as it was.
    for (const std::size_t bytes : {1001 * sizeof(RegionBox), 1001 * sizeof(std::int32_t)}) {
        fail_allocation_of(bytes);
        EXPECT_EQ(define(1000, 0, 0, 8, 8), INT_MIN) << bytes;
        // Shows that the chosen allocation was really attempted and refused; otherwise a changed
        // growth size would leave the failure path untested.
        EXPECT_TRUE(allocation_failed()) << bytes;
        ASSERT_EQ(host->reports().size(), 1u) << bytes;
        EXPECT_EQ(host->reports()[0].kind, host::Report::Kind::engine_error);
        EXPECT_EQ(host->reports()[0].text, "ENGINE 2D: Error to Resize REGION list");
        // The next round expects exactly one report again, so this one has to go first.
        host->clear_reports();
        EXPECT_EQ(capacity(), 32);
        // The same address must still be published, even in the round where the boxes were
        // obtained and the flags were not.
        EXPECT_EQ(services().regions, boxes);
        EXPECT_EQ(box(9), (Box{1, 1, 1, 1}));
        EXPECT_EQ(host->call<int>("graphiclib_get_regionsdefined"), 1);
    }
    // With no allocation singled out, the same definition goes through, which shows that the
    // earlier failures left the list able to grow.
    fail_allocation_of(0);
    EXPECT_EQ(define(1000, 0, 0, 8, 8), 1);
    EXPECT_EQ(capacity(), 1001);
    EXPECT_EQ(box(9), (Box{1, 1, 1, 1}));
}

// Only regions 0 and 5 are defined here, so 6 and 31 are in the list but undefined, while 32 is
// the first number past it. region_undefine also refuses region 0. Each refusal gives INT_MIN and
// one error 108 that names argument 1 and the region passed.
TEST_F(RegionsTest, BadRegionsReportWhereTheyStand) {
    EXPECT_EQ(define(5, 0, 0, 4, 4), 1);
    struct Case {
        const char* function;
        std::int32_t region;
    };
    // Negative, past the list, past the limit, or (for the readers) not defined.
    const Case cases[] = {
        {"region_define", 0x10001}, {"region_define", -1},     {"region_get_x0", 6},    {"region_get_x1", -1},
        {"region_get_y0", 32},      {"region_get_y1", 31},     {"region_get_width", 6}, {"region_get_height", 6},
        {"region_is_defined", 32},  {"region_is_defined", -1}, {"region_undefine", 0},  {"region_undefine", 32},
    };
    // Errors carry the function name in capitals, so the expected name is built from the called
    // one. region_define needs five arguments and goes through define(). Each pass expects exactly
    // one error, which relies on script_errors() handing over what has gathered since it was last
    // called.
    for (const Case& c : cases) {
        const std::int32_t result = std::string(c.function) == "region_define" ? define(c.region, 0, 0, 1, 1)
                                                                               : host->call<int>(c.function, c.region);
        EXPECT_EQ(result, INT_MIN) << c.function << " " << c.region;
        std::string name = c.function;
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_THAT(script_errors(), ::testing::ElementsAre(Reported{108, name, 1, c.region}))
            << c.function << " " << c.region;
    }
    const host::Pointer none{"IP", 0};
    EXPECT_EQ(host->call<int>("region_get_box", 6, none, none, none, none), INT_MIN);
    EXPECT_THAT(script_errors(), ::testing::ElementsAre(Reported{108, "REGION_GET_BOX", 1, 6}));
    // The old name reports as REGION_DEFINE, so a script that calls define_region sees the newer
    // name in its error.
    EXPECT_EQ(host->call<int>("define_region", -7, 0, 0, 1, 1), INT_MIN);
    EXPECT_THAT(script_errors(), ::testing::ElementsAre(Reported{108, "REGION_DEFINE", 1, -7}));
    // A refused region number must not have grown the list, not even 0x10001, which is just past
    // the limit.
    EXPECT_EQ(capacity(), 32);
}

// An undefined region inside the list is a plain 0 for region_is_defined and region_undefine, but
// an error for the readers. Undefining puts the box back to -1 on all four edges and takes the
// region out of the count.
TEST_F(RegionsTest, UndefiningForgetsTheBoxAndTheCount) {
    EXPECT_EQ(define(5, 0, 0, 4, 4), 1);
    EXPECT_EQ(host->call<int>("region_is_defined", 6), 0);  // only the range counts here
    EXPECT_EQ(host->call<int>("region_undefine", 6), 0);    // nothing to undefine: no report
    EXPECT_TRUE(script_errors().empty());
    EXPECT_EQ(host->call<int>("region_undefine", 5), 1);
    EXPECT_EQ(box(5), (Box{-1, -1, -1, -1}));
    EXPECT_EQ(host->call<int>("region_is_defined", 5), 0);
    EXPECT_EQ(host->call<int>("graphiclib_get_regionsdefined"), 0);
    EXPECT_EQ(host->call<int>("region_get_x0", 5), INT_MIN);
    EXPECT_EQ(host->call<int>("region_get_width", 5), INT_MIN);
    // One error from each of the two readers above. Asking also empties the list.
    EXPECT_EQ(script_errors().size(), 2u);
    EXPECT_EQ(host->call<int>("region_undefine", 5), 0);
    EXPECT_EQ(host->call<int>("region_is_defined", 0), 1);
}

// region_is_out and region_is_xout are each registered twice: with a process and a region, or with
// a process and a box given as x, y, width, height. The percentage forms return F, the others I.
// Contains lets the module register further functions without failing here.
TEST_F(RegionsTest, TheFunctionsAreRegisteredUnderTheirNames) {
    const std::vector<host::FunctionInfo> functions = host->module(module_name).functions;
    const host::FunctionInfo expected[] = {
        {"define_region(I,I,I,I,I)", "I", false},
        {"out_region(I,I)", "I", false},
        {"region_define(I,I,I,I,I)", "I", false},
        {"region_is_out(I,I)", "I", false},
        {"region_is_out(I,I,I,I,I)", "I", false},
        {"region_get_box(I,IP,IP,IP,IP)", "I", false},
        {"region_get_height(I)", "I", false},
        {"region_get_width(I)", "I", false},
        {"region_get_x0(I)", "I", false},
        {"region_get_x1(I)", "I", false},
        {"region_get_y0(I)", "I", false},
        {"region_get_y1(I)", "I", false},
        {"region_is_defined(I)", "I", false},
        {"region_is_xout(I,I)", "F", false},
        {"region_is_xout(I,I,I,I,I)", "F", false},
        {"region_undefine(I)", "I", false},
        {"graphiclib_get_regionsdefined()", "I", false},
    };
    for (const host::FunctionInfo& f : expected) EXPECT_THAT(functions, ::testing::Contains(f)) << f.signature;
}

// Processes with graphics, tested against region 1 = {100, 149, 100, 149}.
class RegionTestsTest : public RegionsTest {
protected:
    // The base set-up has to run first, because graphic() and define() work on the host it
    // prepares. Region 1 comes out as 100 + 50 - 1 = 149 on both axes.
    void SetUp() override {
        RegionsTest::SetUp();
        graphic(1000, 11, 11);  // spans 10 between its first and last pixel centres
        graphic(1001, 41, 11);
        graphic(1002, 1, 11);  // no width between its centres
        ASSERT_EQ(define(1, 100, 100, 50, 50), 1);
    }

    // Anchor 0 puts the graphic's first pixel at the position, so graph 1000 at x 110 covers 110
    // to 120. Tests that change the anchor, scale or angle do so on the returned process.
    ProcessId process(std::int32_t graph, std::int32_t x, std::int32_t y) {
        const ProcessId p = host->spawn(1);
        host->local<std::int32_t>(p, "render.asset.source.graph") = graph;
        host->local<std::int32_t>(p, "render.transform.set.anchor") = 0;
        host->local<std::int32_t>(p, "render.transform.position.x") = x;
        host->local<std::int32_t>(p, "render.transform.position.y") = y;
        return p;
    }
    // The process id doubles as the script address of the process's locals, which gives typed
    // access to the values the module may have written back.
    GraphicsLocals& locals(ProcessId p) {
        return *script_ptr<GraphicsLocals>::from_address(static_cast<std::uint32_t>(p)).get();
    }
    std::int32_t out(ProcessId p, std::int32_t region) { return host->call<int>("region_is_out", p, region); }
    float xout(ProcessId p, std::int32_t region) { return host->call<float>("region_is_xout", p, region); }
    // The box is the same rectangle as region 1, passed as corner and size, so both forms should
    // agree on a graphic outside the scroll planes.
    std::int32_t out_box(ProcessId p) { return host->call<int>("region_is_out", p, 100, 100, 50, 50); }
    float xout_box(ProcessId p) { return host->call<float>("region_is_xout", p, 100, 100, 50, 50); }
};

// The two answers measure different things. region_is_out is 1 only when the graphic and the
// region share no point, while region_is_xout is the share of the graphic's area outside. At x 149
// the graphic shares just an edge, so it is not out and yet 100 percent outside. At (144, 144) a 5
// by 5 part of the 10 by 10 span is inside, which leaves 75 percent outside.
TEST_F(RegionTestsTest, TouchingIsInsideAndHalfOverTheEdgeIsFiftyPercent) {
    struct Case {
        const char* what;
        std::int32_t graph, x, y;
        std::int32_t out;
        float percent;
    };
    const Case cases[] = {
        {"inside", 1000, 110, 110, 0, 0},
        {"touching the edge from inside", 1000, 139, 110, 0, 0},
        {"half outside", 1000, 144, 110, 0, 50},
        {"a quarter inside", 1000, 144, 144, 0, 75},
        {"outside", 1000, 200, 200, 1, 100},
        {"touching the edge from outside", 1000, 149, 110, 0, 100},
        {"one pixel wide, inside", 1002, 120, 110, 0, 0},
        {"one pixel wide, on the edge", 1002, 149, 110, 0, 0},
        {"one pixel wide, outside", 1002, 150, 110, 1, 100},
    };
    for (const Case& c : cases) {
        const ProcessId p = process(c.graph, c.x, c.y);
        EXPECT_EQ(out(p, 1), c.out) << c.what;
        // The old name must give the same answer as region_is_out.
        EXPECT_EQ(host->call<int>("out_region", p, 1), c.out) << c.what;
        EXPECT_EQ(out_box(p), c.out) << c.what;
        EXPECT_NEAR(xout(p, 1), c.percent, 1e-4) << c.what;
        EXPECT_NEAR(xout_box(p), c.percent, 1e-4) << c.what;
        host->kill(p);
    }
    EXPECT_TRUE(script_errors().empty());
}

// The test must use the same resolution, size, anchor and rotation as drawing does. Each step
// below sets one of these so that ignoring it would change the percentage.
TEST_F(RegionTestsTest, TheGraphicIsPlacedAsTheFrameWouldDrawIt) {
    // Position in tenths of a pixel: (144, 110).
    ProcessId p = process(1000, 1440, 1105);
    // Divided by 10, x is 144, so the graphic runs from 144 to 154 with half of it past 149. Taken
    // as whole pixels, 1440 would be far outside.
    host->local<std::int32_t>(p, "render.transform.set.resolution") = 10;
    EXPECT_NEAR(xout(p, 1), 50, 1e-4);
    // The size local stands for both scales: 21 wide from 130, two of them past 149.
    p = process(1000, 130, 110);
    // Doubled, the graphic is 22 pixels wide and spans 21 between centres, from 130 to 151. The
    // part outside is 2/21, about 9.5 percent. The scale of 50 set next must have no effect while
    // size is in use.
    host->local<std::int32_t>(p, "size") = 200;
    host->local<std::int32_t>(p, "render.transform.scale.x") = 50;
    EXPECT_NEAR(xout(p, 1), 100.0f * (21 * 21 - 19 * 21) / (21 * 21), 1e-3);
    // Turned by the angle local: a 41-wide graphic stood upright fits between rows 100 and 149.
    p = process(1001, 140, 125);
    // Anchor 4 centres the graphic, so it lies from 120 to 160 and sticks out on the right until
    // it is turned.
    host->local<std::int32_t>(p, "render.transform.set.anchor") = 4;
    EXPECT_EQ(out_box(p), 0);
    EXPECT_GT(xout(p, 1), 0.0f);
    // Angles are in thousandths of a degree. After the quarter turn the graphic covers about 135
    // to 145 across and 105 to 145 down, all inside.
    host->local<std::int32_t>(p, "angle") = 90000;
    EXPECT_NEAR(xout(p, 1), 0, 1e-4);
    // At 45 degrees the graphic would reach about 17.7 pixels from its centre, past 149, so a
    // result of 0 shows that this angle was not used.
    host->local<std::int32_t>(p, "render.transform.rotation.z") = 45000;  // the local wins while it is not 0
    EXPECT_NEAR(xout(p, 1), 0, 1e-4);
    // A quad of no area in a region one pixel wide is in it; one with area is all out of it.
    ASSERT_EQ(define(6, 120, 100, 1, 50), 1);
    EXPECT_EQ(xout(process(1002, 120, 110), 6), 0.0f);
    // The graphic covers 115 to 125 and the region is column 120 alone. They overlap, so it is not
    // out, but the shared part has no area, so all of the graphic's area counts as outside.
    const float across = xout(process(1000, 115, 110), 6);
    EXPECT_EQ(across, 100.0f);
    EXPECT_EQ(out(process(1000, 115, 110), 6), 0);
    EXPECT_TRUE(script_errors().empty());
}

// The table starts with its entry count, followed by one graph per slice of the turn; a negative
// graph is drawn mirrored. With two entries, -180000 picks the second and 10000 the first. The
// measurement writes the flags back to the process but leaves its graph and angle as they were.
TEST_F(RegionTestsTest, AnAngleTableChoosesTheGraphAndKeepsOnlyTheFlags) {
    const std::uint32_t table = host->allocate(3 * sizeof(std::int32_t));
    auto* entries = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(table));
    entries[0] = 2;
    entries[1] = 1000;
    entries[2] = -1001;  // 41 wide, mirrored: from x - 41 to x - 1
    const ProcessId p = process(1000, 150, 110);
    host->local<std::uint32_t>(p, "render.asset.xgraph") = table;
    host->local<std::int32_t>(p, "angle") = -180000;
    host->local<std::int32_t>(p, "render.transform.set.flags") = 0x108;
    EXPECT_EQ(out(p, 1), 0);
    EXPECT_NEAR(xout(p, 1), 0, 1e-4);
    // From 0x108 the 8 is kept, the 0x100 is dropped and bit 0 is set for the mirrored entry,
    // which gives 9. With the unmirrored entry further down, bit 0 is cleared again and 8 remains.
    EXPECT_EQ(locals(p).render.transform.set.flags, 9);
    EXPECT_EQ(locals(p).render.asset.source.graph, 1000);
    EXPECT_EQ(locals(p).angle, -180000);
    host->local<std::int32_t>(p, "angle") = 10000;  // entry 0: 1000 unmirrored, right of the region
    EXPECT_EQ(out(p, 1), 1);
    EXPECT_EQ(locals(p).render.transform.set.flags, 8);
    // A count of zero makes the table unusable. Both functions then answer 0 without a report, and
    // do not fall back to the process's own graph.
    entries[0] = 0;  // no usable table: nothing to measure
    EXPECT_EQ(out(p, 1), 0);
    EXPECT_EQ(xout(p, 1), 0.0f);
    EXPECT_TRUE(script_errors().empty());
}

// Bad regions and boxes are reported by argument position, and a process that is gone gives a
// silent 0. Either way the result keeps the function's own type.
TEST_F(RegionTestsTest, BadArgumentsReportAndGiveZero) {
    const ProcessId p = process(1000, 110, 110);
    const ProcessId gone = process(1000, 500, 500);
    host->kill(gone);
    for (const char* name : {"region_is_out", "region_is_xout"}) {
        std::string report = name;
        for (char& ch : report) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // Calls either form, depending on the number of arguments, and checks that even a failed
        // call returns the declared kind, float for region_is_xout and int for region_is_out. The
        // value is widened to float so that one comparison serves both.
        const auto call = [&](auto... arguments) {
            const host::CallResult r = host->call<host::CallResult>(name, arguments...);
            const bool is_float = std::string(name) == "region_is_xout";
            EXPECT_EQ(r.kind, is_float ? host::CallResult::Kind::float_ : host::CallResult::Kind::int_);
            return is_float ? r.float_value : static_cast<float>(r.int_value);
        };
        EXPECT_EQ(call(p, 5), 0.0f);  // not defined
        EXPECT_THAT(script_errors(), ::testing::ElementsAre(Reported{108, report, 2, 5}));
        EXPECT_EQ(call(gone, 32), 0.0f);  // the region first, whether or not the process lives
        EXPECT_THAT(script_errors(), ::testing::ElementsAre(Reported{108, report, 2, 32}));
        // In the box form the width is argument 4 and the height argument 5; a negative one is
        // error 120, not a bad region.
        EXPECT_EQ(call(p, 100, 100, -1, 5), 0.0f);
        EXPECT_THAT(script_errors(), ::testing::ElementsAre(Reported{120, report, 4, -1}));
        EXPECT_EQ(call(p, 100, 100, 5, -1), 0.0f);
        EXPECT_THAT(script_errors(), ::testing::ElementsAre(Reported{120, report, 5, -1}));
        EXPECT_EQ(call(gone, 1), 0.0f);
        EXPECT_EQ(call(0, 1), 0.0f);
        EXPECT_EQ(call(gone, 100, 100, 50, 50), 0.0f);
        EXPECT_TRUE(script_errors().empty()) << name;  // a process that is gone is not an error
    }

    struct Case {
        const char* what;
        std::int32_t ctype, file, graph;
        Reported report;
    };
    // The order of checks shows in the two cases for library 1, which is not loaded: graph 1000 is
    // refused for its number (110) before loading is considered, while graph 5 gets as far as the
    // missing library (111).
    const Case cases[] = {
        {"mode-7 plane", 2, 0, 1000, {137, "REGION_IS_OUT", 1, 0}},
        {"library past the list", 0, 4, 1, {109, "REGION_IS_OUT", 0, 4}},
        {"negative library", 0, -1, 1, {109, "REGION_IS_OUT", 0, -1}},
        {"graph 0", 0, 0, 0, {110, "REGION_IS_OUT", 0, 0}},
        {"graph past library 0", 0, 0, 1256, {110, "REGION_IS_OUT", 0, 1256}},
        {"graph past another library", 0, 1, 1000, {110, "REGION_IS_OUT", 0, 1000}},
        {"library not loaded", 0, 1, 5, {111, "REGION_IS_OUT", 0, 1}},
        {"no graphic", 0, 0, 1003, {121, "REGION_IS_OUT", 0, 1003}},
    };
    for (const Case& c : cases) {
        const ProcessId q = process(c.graph, 110, 110);
        host->local<std::int32_t>(q, "render.visibility.ctype") = c.ctype;
        host->local<std::int32_t>(q, "render.asset.source.file") = c.file;
        Reported want = c.report;
        // The mode-7 error carries the process id, which is known only once the process has been
        // spawned, so the table holds 0 in its place.
        if (want.code == 137) want.value = q;
        EXPECT_EQ(out(q, 1), 0) << c.what;
        EXPECT_THAT(script_errors(), ::testing::ElementsAre(want)) << c.what;
        // The box form of the other function must report the same error, differing only in the
        // name.
        EXPECT_EQ(host->call<float>("region_is_xout", q, 100, 100, 50, 50), 0.0f) << c.what;
        want.name = "REGION_IS_XOUT";
        EXPECT_THAT(script_errors(), ::testing::ElementsAre(want)) << c.what;
        host->kill(q);
    }
}

// A scroll module with plane 3 alone active: it moves plane rectangles by (+1000, 0) and remembers what it got.
struct FakeScrolls {
    // Static because the service table holds a plain function pointer with no object behind it. It
    // outlives a test step, so it must be cleared before calls are counted.
    static inline std::vector<std::vector<std::int32_t>> asked;
    static std::int32_t rect_to_screen(std::int32_t scroll, std::int32_t cnumber, std::int32_t x, std::int32_t y,
                                       std::int32_t width, std::int32_t height, RegionBox* box) {
        // Recorded before the plane is checked, so inactive planes count as asked too.
        asked.push_back({scroll, cnumber, x, y, width, height});
        if (scroll != 3) return 0;
        // Sums are made in 64 bits and then clamped, because x may be INT_MAX and adding 1000 to
        // it in int would overflow.
        const auto at = [](std::int64_t v) {
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
        };
        *box = {at(std::int64_t{x} + 1000), at(std::int64_t{x} + 1000 + width - 1), y,
                at(std::int64_t{y} + height - 1)};
        return 1;
    }
    // The remaining entries stay zero, so rect_to_screen is the one service a test may rely on.
    static ScrollServices table() {
        ScrollServices t{};
        t.rect_to_screen = rect_to_screen;
        return t;
    }
};

// Planes are asked in ascending order, and the search ends at the first one that gives a result
// other than 0. Without a scroll module both functions answer 0 and report nothing.
TEST_F(RegionTestsTest, InTheScrollPlanesTheGraphicIsComparedWhereEachPlaneShowsIt) {
    const ProcessId p = process(1000, -856, 110);  // shown at 144 .. 154
    host->local<std::int32_t>(p, "render.visibility.ctype") = 1;
    host->local<std::int32_t>(p, "render.visibility.cnumber") = 12;
    EXPECT_EQ(out(p, 1), 0);  // no scroll module
    EXPECT_EQ(xout(p, 1), 0.0f);

    ScrollServices scrolls = FakeScrolls::table();
    // The module now holds the address of a local variable, so it has to be taken back before this
    // test returns.
    services().scroll_services = &scrolls;
    FakeScrolls::asked.clear();
    EXPECT_NEAR(xout(p, 1), 50, 1e-4);
    ASSERT_EQ(FakeScrolls::asked.size(), 4u);  // planes 0 .. 3, then a result
    // The plane receives the graphic's rectangle in plane coordinates with its size in pixels: a
    // span of 10 between centres is 11 wide.
    EXPECT_THAT(FakeScrolls::asked[3], ::testing::ElementsAre(3, 12, -856, 110, 11, 11));
    EXPECT_EQ(out(p, 1), 0);
    // Compared by its raw position of -856, the graphic is far to the left of the box.
    EXPECT_EQ(out_box(p), 1);  // the box forms ignore the planes
    host->local<std::int32_t>(p, "render.transform.position.x") = -800;
    EXPECT_EQ(out(p, 1), 1);
    // Now shown at 120 to 130, wholly inside. The 0 from plane 3 does not end the search, so all
    // ten planes are asked.
    host->local<std::int32_t>(p, "render.transform.position.x") = -880;
    FakeScrolls::asked.clear();
    EXPECT_EQ(xout(p, 1), 0.0f);  // inside in plane 3, and no plane gives more
    EXPECT_EQ(FakeScrolls::asked.size(), 10u);

    // The quad's corners are cut into ints without overflowing.
    host->local<std::int32_t>(p, "render.transform.position.x") = INT_MAX;
    host->local<std::int32_t>(p, "render.transform.position.y") = INT_MIN;
    FakeScrolls::asked.clear();
    EXPECT_EQ(out(p, 0), 1);
    ASSERT_FALSE(FakeScrolls::asked.empty());
    EXPECT_THAT(FakeScrolls::asked[0], ::testing::ElementsAre(0, 12, INT_MAX, INT_MIN, 1, 1));
    services().scroll_services = nullptr;
    EXPECT_TRUE(script_errors().empty());
}

}  // namespace
}  // namespace qzv::test::graphics2d
