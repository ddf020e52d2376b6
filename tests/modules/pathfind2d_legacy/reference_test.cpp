// The module against the plain reference, on random maps at every depth: every mode, cell sizes from 1 to 256,
// points anywhere on the map, arrays from one waypoint up.
#include <random>

#include "reference.h"

namespace qzv::test::pathfind2d {
namespace {

using ReferenceTest = PathHost;

std::vector<std::string> random_rows(std::mt19937& random, std::int32_t width, std::int32_t height, double walls) {
    std::bernoulli_distribution wall(walls);
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    for (std::string& row : rows) {
        for (char& c : row) c = wall(random) ? '#' : '.';
    }
    return rows;
}

Waypoint random_point(std::mt19937& random, const ReferenceMap& map) {
    // Both bounds are included, so the last pixel of the last cell can come up: 40 cells of 256
    // give 0 to 10239. The points may lie in walls, which also tries the moved destination.
    std::uniform_int_distribution<std::int32_t> x(0, map.width * map.cell_size - 1);
    std::uniform_int_distribution<std::int32_t> y(0, map.height * map.cell_size - 1);
    return {x(random), y(random)};
}

TEST_F(ReferenceTest, RoutesAndLinesAsTheReferenceGivesThem) {
    // A fixed seed, so that a failing case comes back on the next run with the same standard
    // library.
    std::mt19937 random(20240611);
    constexpr std::int32_t cell_sizes[] = {1, 2, 3, 10, 16, 256};
    std::int64_t routes = 0, lines = 0, blocked = 0, unfit = 0;
    for (const std::int32_t depth : {8, 16, 32}) {
        screen(depth);
        for (std::int32_t trial = 0; trial < 150; ++trial) {
            const std::int32_t width = std::uniform_int_distribution<std::int32_t>(1, 40)(random);
            const std::int32_t height = std::uniform_int_distribution<std::int32_t>(1, 40)(random);
            const double walls = std::uniform_real_distribution<double>(0.0, 0.45)(random);
            // Six sizes over 150 trials: each is used 25 times at every depth.
            const std::int32_t cell_size = cell_sizes[trial % std::size(cell_sizes)];
            const ReferenceMap reference{width, height, cell_size, random_rows(random, width, height, walls)};
            const std::int32_t code = map(reference.rows);
            for (std::int32_t pair = 0; pair < 12; ++pair) {
                const Waypoint from = random_point(random, reference), to = random_point(random, reference);
                // Pairs 0, 3, 6 and 9 get little room. With the modes below, their low bits are 0,
                // 3, 2 and 1, so each mode meets a short array once on every map.
                const std::int32_t room =
                    pair % 3 == 0 ? std::uniform_int_distribution<std::int32_t>(1, 4)(random) : 64;
                const std::int32_t mode = pair % 4 + (pair >= 8 ? 4 : 0);  // the two low bits count, and only they
                SCOPED_TRACE("depth " + std::to_string(depth) + " trial " + std::to_string(trial) + " mode " +
                             std::to_string(mode) + " from " + ::testing::PrintToString(from) + " to " +
                             ::testing::PrintToString(to) + " room " + std::to_string(room));
                const Found expected = reference_find(reference, mode & 3, from, to, room);
                ASSERT_EQ(find(mode, code, cell_size, from, to, room), expected);
                routes += expected.result > 1;
                // A 0 alone could also mean no way through, so a second search with room for 4096
                // tells a short array from a closed map.
                unfit += expected.result == 0 && reference_find(reference, mode & 3, from, to, 4096).result > 0;
                const std::int32_t free = reference_line(reference, from.x, from.y, to.x, to.y);
                // The start goes in as y, x but the end as x, y.
                ASSERT_EQ(host->call("path_line", 0, code, cell_size, from.y, from.x, to.x, to.y), free);
                ++lines;
                blocked += free == 0;
            }
            host->call("map_unload", code);
        }
    }
    // Also shows that a route without room gives 0 and reports no script error.
    EXPECT_EQ(script_errors(), std::vector<Reported>{});
    // The cases reach what they are for: long routes, routes that do not fit, lines both ways.
    EXPECT_GT(routes, 1000);
    EXPECT_GT(unfit, 200);
    // 450 maps with 12 pairs make 5400 lines, so more than 540 and fewer than 4860 must be
    // blocked.
    EXPECT_GT(blocked, lines / 10);
    EXPECT_LT(blocked, lines * 9 / 10);
}

}  // namespace
}  // namespace qzv::test::pathfind2d
