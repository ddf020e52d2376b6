// path_find through the host: routes in every mode, the walled-in destination, the arrays that take a route and
// the arguments that are refused.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <optional>

#include "path_host.h"

namespace qzv::test::pathfind2d {
namespace {

using FindTest = PathHost;
using ByMode = std::array<Found, 4>;  // pf_fast, pf_accurate, pf_fast_nodiag, pf_accurate_nodiag

ByMode every_mode(const Found& f) { return {f, f, f, f}; }

struct RouteCase {
    const char* name;
    std::vector<std::string> rows;
    std::int32_t cell_size;
    Waypoint from, to;
    ByMode expected;
};

const std::vector<RouteCase>& route_cases() {
    static const std::vector<RouteCase> cases = {
        // A wall with the start and the destination on its axis: equal keys go newest first, so the fast modes
        // go below it, where the last side was listed.
        {"around a box",
         {"........", "..####..", "..#..#..", "..#..#..", "........"},
         10,
         {5, 25},
         {75, 25},
         {{{3, {{15, 45}, {55, 45}, {75, 25}}},
           {3, {{15, 45}, {55, 45}, {75, 25}}},
           {4, {{15, 25}, {15, 45}, {75, 45}, {75, 25}}},
           {4, {{15, 25}, {15, 45}, {75, 45}, {75, 25}}}}}},
        // An L-shaped corridor between cell centres: the corner and the destination.
        {"L corridor",
         {"#####", "#...#", "###.#", "###.#"},
         10,
         {15, 15},
         {35, 35},
         every_mode({2, {{35, 15}, {35, 35}}})},
        // Open ground: one straight segment with diagonals; without them a staircase where the search goes by
        // its guess, and one corner where it goes by cost, since the descent takes the later of equal cells.
        {"open ground",
         {"..........", "..........", "..........", "..........", "..........", ".........."},
         10,
         {5, 5},
         {95, 55},
         {{{1, {{95, 55}}},
           {1, {{95, 55}}},
           {8, {{55, 5}, {55, 25}, {75, 25}, {75, 35}, {85, 35}, {85, 45}, {95, 45}, {95, 55}}},
           {2, {{95, 5}, {95, 55}}}}}},
        {"open ground, cells of 3",
         {"..........", "..........", "..........", "..........", "..........", ".........."},
         3,
         {1, 1},
         {28, 16},
         {{{1, {{28, 16}}},
           {1, {{28, 16}}},
           {8, {{16, 1}, {16, 7}, {22, 7}, {22, 10}, {25, 10}, {25, 13}, {28, 13}, {28, 16}}},
           {2, {{28, 1}, {28, 16}}}}}},
        {"rooms",
         {".......#........", ".#####.#.######.", ".#.....#......#.", ".#.####.#####.#.", ".#...........##.",
          ".###########...."},
         8,
         {20, 20},
         {120, 36},
         {{{4, {{20, 36}, {76, 36}, {124, 44}, {120, 36}}},
           {4, {{20, 36}, {76, 36}, {124, 44}, {120, 36}}},
           {6, {{20, 36}, {100, 36}, {100, 44}, {124, 44}, {124, 36}, {120, 36}}},
           {6, {{20, 36}, {100, 36}, {100, 44}, {124, 44}, {124, 36}, {120, 36}}}}}},
        // Around one wall cell: the fast modes list the left side of the start first.
        {"one wall",
         {"...", ".#.", "..."},
         10,
         {5, 5},
         {25, 25},
         {{{2, {{5, 25}, {25, 25}}}, {2, {{25, 5}, {25, 25}}}, {2, {{5, 25}, {25, 25}}}, {2, {{25, 5}, {25, 25}}}}}},
        // Two cells that meet only at a corner between two walls: no step cuts a corner.
        {"corner between walls", {".#", "#."}, 10, {5, 5}, {15, 15}, every_mode({0, {}})},
        // The descent from the destination, whose cost is 139, reaches the start after six of its eight steps
        // ahead; the last two stay there.
        {"look-ahead past the start",
         {"......", "D#...#", "#.....", "..#..S", "#....#"},
         10,
         {55, 35},
         {5, 15},
         {{{3, {{25, 5}, {5, 5}, {5, 15}}},
           {3, {{25, 5}, {5, 5}, {5, 15}}},
           {6, {{35, 35}, {35, 25}, {25, 25}, {25, 5}, {5, 5}, {5, 15}}},
           {6, {{35, 35}, {35, 25}, {25, 25}, {25, 5}, {5, 5}, {5, 15}}}}}},
        // Here the descent reaches the start before its eight steps ahead end, and the line to where they end is
        // free: they end on the start's centre, not beyond it. Without diagonals, an end point off its cell's
        // centre gives a slanted last segment.
        {"look-ahead onto the start",
         {"#........", "...#...#.", "...#.....", ".........", ".......#.", "....#....", ".#.......", ".........",
          ".........", "...#.....", "#.....#.."},
         10,
         {65, 45},
         {1, 59},
         {{{3, {{55, 65}, {25, 55}, {1, 59}}},
           {2, {{55, 45}, {1, 59}}},
           {3, {{5, 45}, {5, 55}, {1, 59}}},
           {3, {{5, 45}, {5, 55}, {1, 59}}}}}},
        // The start is never moved out of a wall, and the first line, toward the wall, is blocked at once.
        {"start in a wall",
         {".....", ".....", "..#..", ".....", "....."},
         10,
         {25, 25},
         {25, 25},
         every_mode({2, {{35, 25}, {30, 25}}})},
        // Start and destination in one cell: the destination point alone.
        {"same cell", {"...", "...", "..."}, 10, {11, 12}, {18, 17}, every_mode({1, {{18, 17}}})},
    };
    return cases;
}

TEST_F(FindTest, RoutesInEveryModeAtEveryDepth) {
    for (const std::int32_t depth : {8, 16, 32}) {
        screen(depth);
        for (const RouteCase& c : route_cases()) {
            const std::int32_t code = map(c.rows);
            for (std::int32_t mode = 0; mode < 4; ++mode) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth) + ", mode " + std::to_string(mode));
                EXPECT_EQ(find(mode, code, c.cell_size, c.from, c.to), c.expected[mode]);
            }
        }
    }
    EXPECT_EQ(script_errors(), std::vector<Reported>{});
}

// The destination cell (2, 2) is a wall; the sides of it that are walls too are listed. It moves to the first
// free side in the order of the start's quarter, onto the pixel next to the wall on the wall's middle line.
TEST_F(FindTest, AWalledInDestinationMovesToAFreeSideInTheOrderOfTheStartsQuarter) {
    constexpr Waypoint left{19, 25}, up{25, 19}, right{30, 25}, down{25, 30};
    struct Case {
        Waypoint from;
        const char* walls;  // of the sides: l, u, r, d
        std::optional<Waypoint> moved;
    };
    constexpr Waypoint up_left{5, 5}, down_left{5, 45}, down_right{45, 45}, up_right{45, 5};
    const std::vector<Case> cases = {
        {up_left, "", left},     {up_left, "l", up},      {up_left, "lu", right},   {up_left, "lur", down},
        {down_left, "", left},   {down_left, "l", down},  {down_left, "ld", up},    {down_left, "ldu", right},
        {down_right, "", right}, {down_right, "r", down}, {down_right, "rd", left}, {down_right, "rdl", up},
        {up_right, "", right},   {up_right, "r", up},     {up_right, "ru", down},   {up_right, "rud", left},
        {{25, 5}, "", right},    {{5, 25}, "", left},     {{25, 25}, "", right},    {up_left, "lurd", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " with walls " + c.walls);
        std::vector<std::string> rows = {".....", ".....", "..#..", ".....", "....."};
        for (const char* w = c.walls; *w != 0; ++w) {
            const Waypoint side = *w == 'l'   ? Waypoint{1, 2}
                                  : *w == 'u' ? Waypoint{2, 1}
                                  : *w == 'r' ? Waypoint{3, 2}
                                              : Waypoint{2, 3};
            rows[side.y][side.x] = '#';
        }
        const std::int32_t code = map(rows);
        const Found f = find(pf_accurate, code, 10, c.from, {21, 27});
        if (c.moved) {
            ASSERT_GE(f.result, 1);
            EXPECT_EQ(f.waypoints.back(), *c.moved);
        } else {
            EXPECT_EQ(f.result, 0);
        }
        host->call("map_unload", code);
    }
}

// A route of eight waypoints into arrays of every element size: the size counts elements, and a waypoint takes
// eight bytes.
TEST_F(FindTest, TheArrayHoldsSizeTimesItsElementSizeOverEightWaypoints) {
    const std::int32_t code = map({"..........", "..........", "..........", "..........", "..........", ".........."});
    struct Case {
        std::int32_t element_size, size, result;
    };
    for (const Case& c : {Case{1, 64, 8}, Case{1, 63, 0}, Case{2, 32, 8}, Case{2, 31, 0}, Case{4, 16, 8},
                          Case{4, 15, 0}, Case{8, 8, 8}, Case{8, 7, 0}, Case{4, 1000, 8}}) {
        SCOPED_TRACE(std::to_string(c.element_size) + " x " + std::to_string(c.size));
        const host::Pointer array{"VP", host->allocate(64), c.element_size};
        const std::int32_t r = host->call("path_find", pf_fast_nodiag, 0, code, 10, 5, 5, 95, 55, array, c.size);
        EXPECT_EQ(r, c.result);
        if (r > 0) {
            EXPECT_EQ(read(r, array).waypoints.back(), (Waypoint{95, 55}));
        }
    }
    // Five waypoints in 40 bytes or ten ints.
    const std::int32_t five = map({"#####", "#...#", "###.#", "#...#", "#.###", "#...#"});
    for (const Case& c : {Case{1, 40, 5}, Case{4, 10, 5}, Case{1, 39, 0}, Case{4, 9, 0}}) {
        const host::Pointer array{"VP", host->allocate(64), c.element_size};
        EXPECT_EQ(host->call("path_find", pf_accurate_nodiag, 0, five, 10, 15, 15, 35, 55, array, c.size), c.result);
    }
}

// The size times the element size is worked in 64 bits; a size that gives no room, or an array that is not
// there, gives 0 and nothing is written, however near the points are. A route is written only into the memory
// of the game program that the array lies in.
TEST_F(FindTest, ASizeThatGivesNoRoomOrANullArrayWritesNothing) {
    const std::int32_t code = map({"..........", "..........", "..........", "..........", "..........", ".........."});
    struct Case {
        const char* name;
        Waypoint to;
        std::int32_t element_size, size;
        bool null_array;
        std::int32_t result;
    };
    constexpr Waypoint same_cell{6, 7}, far{95, 55};
    const std::vector<Case> cases = {
        {"negative size, one cell", same_cell, 4, -2, false, 0},
        {"negative size", far, 4, -2, false, 0},
        {"size 0, one cell", same_cell, 4, 0, false, 0},
        {"null array, one cell", same_cell, 4, 16, true, 0},
        {"null array", far, 4, 16, true, 0},
        {"a product of 2^32", far, 4, 0x40000000, false, 8},
        {"a product past INT_MAX", far, 4, 0x20000001, false, 8},
        {"a product past INT_MAX, one cell", same_cell, 8, 0x10000001, false, 1},
        {"a product below INT_MIN", far, 8, -0x10000001, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const host::Pointer array = int_array(16);
        auto* words = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(array.address));
        std::fill_n(words, 16, -1);
        const host::Pointer passed{"VP", c.null_array ? 0u : array.address, c.element_size};
        EXPECT_EQ(host->call("path_find", pf_fast_nodiag, 0, code, 10, 5, 5, c.to.x, c.to.y, passed, c.size), c.result);
        if (c.result == 0) {
            EXPECT_EQ(std::count(words, words + 16, -1), 16);
        } else {
            EXPECT_EQ(read(c.result, array).waypoints.back(), c.to);
        }
    }
    // An array of two ints whose size says 100 has no room for eight waypoints; the memory after it is untouched.
    const std::uint32_t block = host->allocate(64);
    auto* words = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(block));
    const std::uint32_t next = host->allocate(64);
    auto* after = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(next));
    std::fill_n(after, 16, -1);
    EXPECT_EQ(
        host->call("path_find", pf_fast_nodiag, 0, code, 10, 5, 5, 95, 55, host::Pointer{"VP", block + 56, 4}, 100), 0);
    EXPECT_EQ(words[14], 0);
    EXPECT_EQ(std::count(after, after + 16, -1), 16);
    EXPECT_EQ(script_errors(), std::vector<Reported>{});
}

}  // namespace
}  // namespace qzv::test::pathfind2d
