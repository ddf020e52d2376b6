// A map keeps its own depth when the screen changes to another: every function reads it at that depth, neither
// past its end nor a part of each pixel.
#include <gmock/gmock.h>

#include "path_host.h"

namespace qzv::test::pathfind2d {
namespace {

using DepthTest = PathHost;

TEST_F(DepthTest, EachMapIsReadAtItsOwnDepthOnEveryScreen) {
    const std::vector<std::string> rows = {"........", "..####..", "..#..#..", "..#..#..", "........"};
    std::vector<std::pair<std::int32_t, std::int32_t>> maps;  // depth, graph
    for (const std::int32_t depth : {8, 16, 32}) {
        screen(depth);
        maps.emplace_back(depth, map(rows));
    }
    for (const std::int32_t screen_depth : {8, 16, 32}) {
        screen(screen_depth);
        for (const auto& [depth, code] : maps) {
            SCOPED_TRACE("a map of " + std::to_string(depth) + " bits on a screen of " + std::to_string(screen_depth));
            EXPECT_EQ(find(pf_fast, code, 10, {5, 25}, {75, 25}), (Found{3, {{15, 45}, {55, 45}, {75, 25}}}));
            EXPECT_EQ(host->call("path_line", 0, code, 10, 25, 5, 75, 25), 0);
            EXPECT_EQ(host->call("path_line", 0, code, 10, 5, 0, 79, 5), 1);
            EXPECT_EQ(host->call("path_free", 0, code, 10, 25, 15), 0);
            EXPECT_EQ(host->call("path_free", 0, code, 10, 75, 45), 1);
        }
    }
    EXPECT_EQ(script_errors(), std::vector<Reported>{});
}

}  // namespace
}  // namespace qzv::test::pathfind2d
