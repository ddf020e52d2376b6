// The script functions through the host: their errors, the planes that a start chooses and the wrap bits it forces,
// stopping, restarting, retargeting and refreshing.
#include <gmock/gmock.h>

#include <climits>
#include <vector>

#include "scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::int32_t int_min = INT_MIN;

class ScrollFunctions : public ::testing::Test, protected ScrollHost {
protected:
    ScrollFunctions() {
        plane = graphic(400, 300, [](std::int32_t x, std::int32_t y) { return 0x10000u + x + y * 7; });
        back = graphic(64, 64, [](std::int32_t x, std::int32_t) { return 0x200u + x; });
        region(1, 10, 20, 100, 50);
    }
    std::int32_t plane = 0, back = 0;
};

TEST_F(ScrollFunctions, ArgumentsAreCheckedInOrder) {
    struct Case {
        const char* function;
        std::vector<std::int32_t> arguments;
        Reported report;
    };
    const std::int32_t no_graph = 1200;  // below the primary capacity, with no graphic there
    const Case cases[] = {
        {"scroll_start", {10, 0, plane, 0, -1, 0}, {107, "SCROLL_START", 1, 10}},
        {"scroll_start", {-1, 0, plane, 0, -1, 0}, {107, "SCROLL_START", 1, -1}},
        {"scroll_start", {0, -1, plane, 0, -1, 0}, {109, "SCROLL_START", 2, -1}},
        {"scroll_start", {0, 1, 1000, 0, -1, 0}, {110, "SCROLL_START", 3, 1000}},
        {"scroll_start", {0, 0, plane, -2, -1, 0}, {110, "SCROLL_START", 4, -2}},
        {"scroll_start", {0, 1, 5, 0, -1, 0}, {111, "SCROLL_START", 2, 1}},
        {"scroll_start", {0, 0, plane, 0, -2, 0}, {108, "SCROLL_START", 5, -2}},
        {"scroll_start", {0, 0, plane, 0, 7, 0}, {108, "SCROLL_START", 5, 7}},  // not defined
        {"scroll_start", {0, 0, no_graph, 0, -1, 0}, {112, "SCROLL_START", 3, no_graph}},
        {"start_scroll", {0, 0, 0, 0, -1, 0}, {112, "SCROLL_START", 3, 0}},
        {"scroll_stop", {-2}, {107, "SCROLL_STOP", 1, -2}},
        {"scroll_move", {10}, {107, "SCROLL_MOVE", 1, 10}},
        {"move_scroll", {10}, {107, "SCROLL_MOVE", 1, 10}},
        {"scroll_refresh", {-5}, {107, "SCROLL_REFRESH", 1, -5}},
        {"scroll_set_target", {10, 0, 0, -1}, {131, "SCROLL_SET_TARGET", 1, 10}},
        {"scroll_set_target", {0, 99, 0, -1}, {109, "SCROLL_SET_TARGET", 2, 99}},
        {"scroll_set_target", {0, 0, -1, -1}, {110, "SCROLL_SET_TARGET", 3, -1}},
        {"scroll_set_target", {0, 0, 0, 9}, {108, "SCROLL_SET_TARGET", 4, 9}},
    };
    for (const Case& c : cases) {
        std::vector<host::Argument> arguments(c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(host->call_with(c.function, arguments).int_value, int_min) << c.function;
        EXPECT_EQ(script_errors(), std::vector<Reported>{c.report}) << c.function << " " << c.report.value;
    }
}

TEST_F(ScrollFunctions, AModeOutsideTheFourIsRefusedSilently) {
    for (const std::int32_t mode : {4, -1}) {
        EXPECT_EQ(host->call("scroll_start", 0, 0, plane, 0, -1, 0, mode), int_min);
        EXPECT_TRUE(script_errors().empty());
    }
    EXPECT_EQ(scrolls().is_selected(0, 0), 0);
}

TEST_F(ScrollFunctions, TheFirstGraphWithAGraphicIsTheForeground) {
    EXPECT_EQ(host->call("scroll_start", 0, 0, 0, back, -1, 0), 0);
    EXPECT_EQ(element(0).graph1, back);
    EXPECT_EQ(element(0).graph2, 0);
    EXPECT_EQ(host->call("scroll_start", 1, 0, plane, 1200, -1, 0), 1);
    EXPECT_EQ((std::vector{element(1).graph1, element(1).graph2}), (std::vector{plane, 0}));
    EXPECT_EQ(host->call("start_scroll", 2, 0, plane, back, 1, 0, 3), 2);
    EXPECT_EQ((std::vector{element(2).graph1, element(2).graph2}), (std::vector{plane, back}));
    EXPECT_TRUE(script_errors().empty());
}

// The 64-pixel background repeats in a 100-pixel window whatever the flags; the 400-pixel foreground stops at its
// edges without its bits: x0 = -50 is held at 0 and x0 = 390 at 300.
TEST_F(ScrollFunctions, AGraphicSmallerThanTheWindowIsMadeToRepeat) {
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, back, 1, 0), 0);
    element(0).x0 = -50;
    element(0).x1 = -641;
    ASSERT_EQ(host->call("scroll_move", 0), 1);
    EXPECT_EQ((std::vector{element(0).x0, element(0).x1}), (std::vector{0, -641}));
    element(0).x0 = 390;
    ASSERT_EQ(host->call("scroll_move", 0), 1);
    EXPECT_EQ(element(0).x0, 300);
    std::int32_t front[2] = {}, back_position[2] = {};
    EXPECT_EQ(scrolls().positions_get(0, 0, front, back_position), 1);
    EXPECT_EQ((std::vector{front[0], back_position[0]}), (std::vector{300, -641}));
}

// Each stop counts the scrolls that ran and resets every element of its range.
TEST_F(ScrollFunctions, StoppingResetsTheElements) {
    EXPECT_EQ(host->call("scroll_stop", -1), 0);
    ASSERT_EQ(host->call("scroll_start", 3, 0, plane, 0, -1, 0), 3);
    ASSERT_EQ(host->call("scroll_start", 7, 0, plane, back, 1, 0), 7);
    for (std::int32_t i = 0; i < 10; ++i) element(i).z = 5;
    EXPECT_EQ(host->call("scroll_stop", 4), 0);
    EXPECT_EQ(element(4), defaults);
    EXPECT_EQ(element(3).z, 5);
    EXPECT_EQ(host->call("stop_scroll", -1), 2);
    for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(element(i), defaults) << i;
    EXPECT_EQ(host->call("scroll_move", -1), 0);
}

TEST_F(ScrollFunctions, RetargetingGivesEveryScrollItsWindow) {
    ASSERT_EQ(host->call("scroll_start", 2, 0, plane, 0, -1, 0), 2);
    EXPECT_EQ(host->call("scroll_set_target", -1, 0, 0, 1), 10);
    RegionBox box{};
    ASSERT_EQ(scrolls().region_clip(2, 0, 0, &box), 1);
    EXPECT_EQ((std::vector{box.x0, box.x1, box.y0, box.y1}), (std::vector{10, 109, 20, 69}));
    EXPECT_EQ(host->call("scroll_set_target", 2, 1, 0, -1), 0);  // graph 0 of another library
    EXPECT_EQ(host->call("scroll_set_target", 2, 0, 1200, -1), 0);
    ASSERT_EQ(scrolls().region_clip(2, 0, 0, &box), 1);
    EXPECT_EQ(box.x1, 109);
    const std::int32_t small = graphic(50, 40, [](std::int32_t, std::int32_t) { return 1u; });
    EXPECT_EQ(host->call("scroll_set_target", 2, 0, small, -1), 1);
    ASSERT_EQ(scrolls().region_clip(2, 0, 0, &box), 1);
    EXPECT_EQ((std::vector{box.x0, box.x1, box.y0, box.y1}), (std::vector{0, 49, 0, 39}));
    // A stopped scroll keeps its target for its next start, which makes its own window there.
    EXPECT_EQ(host->call("scroll_set_target", 5, 0, small, -1), 1);
    EXPECT_EQ(host->call("scroll_start", 5, 0, plane, 0, 1, 0), 5);  // region 1 lies past the small target
    EXPECT_EQ(scrolls().region_clip(5, 0, 0, &box), 1);
    EXPECT_EQ((std::vector{box.x0, box.x1, box.y0, box.y1}), (std::vector{10, 49, 20, 39}));
    EXPECT_TRUE(script_errors().empty());
}

// A refresh takes the element's file before it looks for the graphics there: a library that was never loaded
// keeps it, and the scroll draws nothing until a refresh finds its graphics.
TEST_F(ScrollFunctions, ARefreshWithAMissingLibraryGivesNoneAndKeepsTheFile) {
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, back, -1, 0), 0);
    const std::int32_t other = graphic(400, 300, [](std::int32_t, std::int32_t) { return 0x123456u; });
    element(0).graph1 = other;
    EXPECT_EQ(host->call("scroll_refresh", -1), 1);
    host->frame();
    EXPECT_EQ(read_pixel(screen(), 5, 5), 0x123456u);
    element(0).file = 3;
    EXPECT_EQ(host->call("refresh_scroll", 0), 0);
    EXPECT_EQ(host->call("scroll_move", 0), 0);
    clear_screen();
    host->frame();
    EXPECT_EQ(read_pixel(screen(), 5, 5), 0u);
    element(0).file = 0;
    EXPECT_EQ(host->call("scroll_refresh", 0), 1);
    host->frame();
    EXPECT_EQ(read_pixel(screen(), 5, 5), 0x123456u);
    EXPECT_TRUE(script_errors().empty());
}

// Only a start forces the repeat bits of a graphic narrower or shorter than the window: a refresh onto one keeps
// the flags, so its axes stop at its edges, which hold the window's corner at size - window.
TEST_F(ScrollFunctions, ARefreshForcesNoRepeatBits) {
    const std::int32_t narrow = graphic(64, 32, [](std::int32_t x, std::int32_t) { return 1u + x; });
    struct Case {
        const char* what;
        std::int32_t started_on;  // then refreshed onto the narrow graphic when it is another one
        std::vector<std::int32_t> position;
    };
    const Case cases[] = {{"a start", narrow, {10, 5}}, {"a refresh", plane, {64 - 100, 32 - 50}}};
    for (const Case& c : cases) {
        ASSERT_EQ(host->call("scroll_start", 0, 0, c.started_on, 0, 1, 0), 0);
        element(0).graph1 = narrow;
        ASSERT_EQ(host->call("scroll_refresh", 0), 1);
        element(0).x0 = 10;
        element(0).y0 = 5;
        ASSERT_EQ(host->call("scroll_move", 0), 1);
        EXPECT_EQ((std::vector{element(0).x0, element(0).y0}), c.position) << c.what;
    }
}

// A start of a running scroll stops it first: the processes that only it showed go back to the host, and its
// element keeps what the program wrote there but for what the start writes.
TEST_F(ScrollFunctions, ARestartDetachesItsProcessesAndKeepsTheElement) {
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, back, 1, 0), 0);
    ASSERT_EQ(host->call("scroll_start", 1, 0, plane, 0, -1, 0), 1);
    ProcessId shown[2] = {};
    for (std::int32_t scroll = 0; scroll < 2; ++scroll) {
        shown[scroll] = host->spawn(1);
        RenderEntity& r = reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(shown[scroll]))->render;
        r.visibility.ctype = 1;
        r.visibility.cnumber = 1 << scroll;
    }
    element(0) = {0, 50, 0, plane, back, 1, 2, 3, 40, 30, 20, 10, 5, 100, 2};
    ASSERT_EQ(host->call("scroll_start", 0, 0, back, 0, -1, 0), 0);
    EXPECT_EQ(element(0), (Element{0, 50, 0, back, 0, 1, 2, 3, 0, 0, 0, 0, 5, 100, 2}));
    std::vector<ProcessId> chain;
    for (ProcessRecord* r = host->api().process_table->first_of_ctype(1); r != nullptr; r = r->next_of_ctype)
        chain.push_back(static_cast<ProcessId>(script_ptr<std::uint8_t>::from(r->locals).address()));
    EXPECT_EQ(chain, std::vector<ProcessId>{shown[1]});
}

}  // namespace
}  // namespace qzv::test::scroll2d
