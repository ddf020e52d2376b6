// Routes through a maze, left in the build folder as pictures for a person to look at: the walls grey, the route
// of each mode drawn from the start through its waypoints.
#include <gmock/gmock.h>

#include <random>

#include "path_host.h"
#include "tests/support/picture_output.h"

namespace qzv::test::pathfind2d {
namespace {

using PictureTest = PathHost;

// A maze on the odd cells, cut by a depth-first walk, with a quarter of its inner walls down.
std::vector<std::string> maze(std::int32_t side, std::uint32_t seed) {
    std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), '#'));
    std::mt19937 random(seed);
    std::vector<Waypoint> path{{1, 1}};
    rows[1][1] = '.';
    constexpr Waypoint steps[] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    while (!path.empty()) {
        const Waypoint at = path.back();
        std::vector<Waypoint> open;
        for (const Waypoint& s : steps) {
            const Waypoint n{at.x + s.x, at.y + s.y};
            if (n.x > 0 && n.y > 0 && n.x < side - 1 && n.y < side - 1 && rows[n.y][n.x] == '#') open.push_back(s);
        }
        if (open.empty()) {
            path.pop_back();
            continue;
        }
        const Waypoint s = open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(random)];
        rows[at.y + s.y / 2][at.x + s.x / 2] = '.';
        rows[at.y + s.y][at.x + s.x] = '.';
        path.push_back({at.x + s.x, at.y + s.y});
    }
    // Some walls inside are taken down, so that there is open ground and more than one way.
    std::bernoulli_distribution down(0.25);
    for (std::int32_t y = 1; y < side - 1; ++y) {
        for (std::int32_t x = 1; x < side - 1; ++x) {
            if (down(random)) rows[y][x] = '.';
        }
    }
    return rows;
}

// Without diagonals, between cell centres, every leg of the route is horizontal or vertical and in sight.
TEST_F(PictureTest, RoutesThroughAMaze) {
    constexpr std::int32_t side = 31, cell = 8, scale = 2;
    const std::vector<std::string> rows = maze(side, 3);
    const std::int32_t code = map(rows);
    const Waypoint from{cell + cell / 2, cell + cell / 2},
        to{(side - 2) * cell + cell / 2, (side - 2) * cell + cell / 2};
    constexpr auto width = static_cast<std::size_t>(side) * cell;
    std::vector<std::uint32_t> picture(width * width, 0xffffff);
    const auto pixel = [&](std::int32_t x, std::int32_t y) -> std::uint32_t& {
        return picture[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    };
    for (std::int32_t y = 0; y < side * cell; ++y) {
        for (std::int32_t x = 0; x < side * cell; ++x) {
            if (rows[y / cell][x / cell] == '#') pixel(x, y) = 0x808080;
        }
    }
    constexpr std::uint32_t colours[] = {0xe00000, 0x0000e0, 0x00a000, 0xe08000};
    for (std::int32_t mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        const Found f = find(mode, code, cell, from, to, 512);
        ASSERT_GT(f.result, 0);
        EXPECT_EQ(f.waypoints.back(), to);
        Waypoint at = from;
        for (const Waypoint& w : f.waypoints) {
            if ((mode & 2) != 0) {
                EXPECT_TRUE(at.x == w.x || at.y == w.y)
                    << ::testing::PrintToString(at) << " to " << ::testing::PrintToString(w);
                EXPECT_EQ(host->call("path_line", 0, code, cell, at.y, at.x, w.x, w.y), 1);
            }
            const std::int32_t n = std::max(std::abs(w.x - at.x), std::abs(w.y - at.y));
            for (std::int32_t i = 0; i <= n; ++i) {
                const std::int32_t x = at.x + (n == 0 ? 0 : (w.x - at.x) * i / n);
                const std::int32_t y = at.y + (n == 0 ? 0 : (w.y - at.y) * i / n);
                pixel(x, y) = colours[mode];
            }
            at = w;
        }
    }
    write_picture(std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "pathfind", "maze_routes", side * cell * scale,
                  side * cell * scale, [&](std::int32_t x, std::int32_t y) { return pixel(x / scale, y / scale); });
}

}  // namespace
}  // namespace qzv::test::pathfind2d
