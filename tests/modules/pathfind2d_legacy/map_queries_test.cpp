// path_line and path_free through the host, and the forms of path_find and path_line that take their points
// from processes.
#include <gmock/gmock.h>

#include "path_host.h"

namespace qzv::test::pathfind2d {
namespace {

using MapQueriesTest = PathHost;

constexpr std::int32_t cell = 10;
const std::vector<std::string> rows = {
    "......",
    "..#...",
    "......",
    ".#.#..",
};

TEST_F(MapQueriesTest, LinesTestEveryPointButTheFirst) {
    const std::int32_t code = map(rows);
    const std::int32_t fine = map({"#..", ".#.", "#.."});
    struct Case {
        const char* name;
        std::int32_t graph_of_fine;  // 1: the map of cell size 1
        Waypoint from, to;
        std::int32_t free;
    };
    const std::vector<Case> cases = {
        {"one point, inside a wall", 0, {25, 15}, {25, 15}, 1},
        {"along a free row", 0, {0, 5}, {59, 5}, 1},
        {"ending in a wall", 0, {5, 15}, {25, 15}, 0},
        {"ending in a wall, walked back from it", 0, {55, 15}, {29, 19}, 0},
        {"crossing a wall", 0, {5, 15}, {55, 15}, 0},
        {"starting in a wall, still in it after one step", 0, {25, 15}, {55, 15}, 0},
        {"starting in a wall and leaving it at once", 1, {0, 0}, {2, 0}, 1},
        {"between two walls that meet at a corner", 1, {0, 1}, {1, 0}, 1},
        {"between two walls that meet at a corner, back", 1, {1, 0}, {0, 1}, 1},
        {"through a wall's corner pixel", 0, {10, 0}, {30, 20}, 0},
        {"steep, down past a wall", 0, {15, 0}, {15, 39}, 0},
        {"steep, up past a wall", 0, {15, 39}, {15, 0}, 0},
        {"steep and free", 0, {5, 0}, {9, 29}, 1},
        {"off the map", 0, {5, 5}, {60, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t graph = c.graph_of_fine != 0 ? fine : code;
        const std::int32_t cs = c.graph_of_fine != 0 ? 1 : cell;
        // The 7-argument form takes the first point's y before its x.
        EXPECT_EQ(host->call("path_line", 0, graph, cs, c.from.y, c.from.x, c.to.x, c.to.y), c.free);
    }
    EXPECT_EQ(script_errors(), std::vector<Reported>{});
}

// Both ends free: a line and its reverse test the same pixels between them.
TEST_F(MapQueriesTest, ALineAndItsReverseAgreeBetweenFreeEnds) {
    const std::int32_t code = map(rows);
    for (const auto& [a, b] : std::vector<std::pair<Waypoint, Waypoint>>{
             {{5, 5}, {55, 25}}, {{0, 39}, {59, 0}}, {{45, 35}, {5, 25}}, {{15, 5}, {25, 39}}, {{40, 39}, {19, 0}}}) {
        SCOPED_TRACE(::testing::PrintToString(a) + " and " + ::testing::PrintToString(b));
        EXPECT_EQ(host->call("path_line", 0, code, cell, a.y, a.x, b.x, b.y),
                  host->call("path_line", 0, code, cell, b.y, b.x, a.x, a.y));
    }
}

// The first point is (y0, x0): read the other way round, the same numbers would start off the map.
TEST_F(MapQueriesTest, TheFirstPointOfSevenArgumentsIsItsYThenItsX) {
    const std::int32_t code = map(rows);
    EXPECT_EQ(host->call("path_line", 0, code, cell, 5, 45, 45, 35), 1);  // from (45, 5) down a free column
    EXPECT_EQ(host->call("path_line", 0, code, cell, 45, 5, 45, 35), 0);  // from (5, 45), below the map
    EXPECT_EQ(host->call("path_line", 0, code, cell, 0, 59, 0, 0), 1);    // from (59, 0) along the top row
    EXPECT_EQ(host->call("path_line", 0, code, cell, 59, 0, 0, 0), 0);
}

TEST_F(MapQueriesTest, AFreeCellIsAZeroPixelOnTheMap) {
    for (const std::int32_t depth : {8, 16, 32}) {
        screen(depth);
        const std::int32_t code = map(rows);
        struct Case {
            Waypoint point;
            std::int32_t free;
        };
        for (const Case& c :
             {Case{{0, 0}, 1}, Case{{59, 39}, 1}, Case{{25, 15}, 0}, Case{{20, 10}, 0}, Case{{19, 10}, 1},
              Case{{60, 0}, 0}, Case{{0, 40}, 0}, Case{{-1, 0}, 0}, Case{{0, int_min}, 0}}) {
            SCOPED_TRACE(::testing::PrintToString(c.point) + " at " + std::to_string(depth));
            EXPECT_EQ(host->call("path_free", 0, code, cell, c.point.x, c.point.y), c.free);
        }
    }
    EXPECT_EQ(script_errors(), std::vector<Reported>{});
}

// The forms that name a process start or end at its render position; the others start at the calling
// process's. A process that does not live, or a call that no process makes, gives INT_MIN without a report.
TEST_F(MapQueriesTest, ProcessesAsEnds) {
    const std::int32_t code = map(rows);
    const auto place = [&](ProcessId p, Waypoint w) {
        host->local<std::int32_t>(p, "render.transform.position.x") = w.x;
        host->local<std::int32_t>(p, "render.transform.position.y") = w.y;
    };
    const ProcessId caller = host->spawn(1), other = host->spawn(2), gone = host->spawn(2);
    place(caller, {5, 35});
    place(other, {55, 5});
    host->kill(gone);
    const host::Pointer array = int_array(16);
    const auto route = [&](std::int32_t r) { return read(r, array); };

    host->set_current_process(caller);
    EXPECT_EQ(route(host->call("path_find", pf_accurate, 0, code, cell, other, 5, 5, array, 16)), (Found{1, {{5, 5}}}));
    EXPECT_EQ(route(host->call("path_find", pf_accurate, 0, code, cell, 55, 35, array, 16)),
              (Found{3, {{5, 25}, {35, 25}, {55, 35}}}));
    EXPECT_EQ(route(host->call("path_find", pf_accurate_nodiag, 0, code, cell, other, array, 16)),
              (Found{3, {{5, 25}, {55, 25}, {55, 5}}}));
    EXPECT_EQ(host->call("path_line", 0, code, cell, other, 5, 5), 1);
    EXPECT_EQ(host->call("path_line", 0, code, cell, 25, 15), 0);
    EXPECT_EQ(host->call("path_line", 0, code, cell, other), 0);
    EXPECT_EQ(host->call("path_find", pf_fast, 0, code, cell, gone, 5, 5, array, 16), int_min);
    EXPECT_EQ(host->call("path_find", pf_fast, 0, code, cell, gone, array, 16), int_min);
    EXPECT_EQ(host->call("path_line", 0, code, cell, gone, 5, 5), int_min);
    EXPECT_EQ(host->call("path_line", 0, code, cell, gone), int_min);
    // A dead process is found out before the map is checked.
    EXPECT_EQ(host->call("path_line", 0, code + 10, 0, gone), int_min);

    host->set_current_process(0);
    EXPECT_EQ(host->call("path_find", pf_fast, 0, code, cell, 55, 35, array, 16), int_min);
    EXPECT_EQ(host->call("path_find", pf_fast, 0, code, cell, other, array, 16), int_min);
    EXPECT_EQ(host->call("path_line", 0, code, cell, 25, 15), int_min);
    EXPECT_EQ(host->call("path_line", 0, code, cell, other), int_min);
    EXPECT_EQ(script_errors(), std::vector<Reported>{});
}

}  // namespace
}  // namespace qzv::test::pathfind2d
