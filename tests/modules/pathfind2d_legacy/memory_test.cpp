// Without the memory for its grid, path_find reports it and gives 0; the next search makes the grid anew.
#include <gmock/gmock.h>

#include "path_host.h"
#include "tests/modules/graphics2d_legacy/engine/failing_allocation.h"

namespace qzv::test::pathfind2d {
namespace {

using MemoryTest = PathHost;

TEST_F(MemoryTest, AGridThatCannotBeMadeIsReportedAsOutOfMemory) {
    constexpr std::int32_t side = 37;  // a grid of 37 x 37 ints, a size that nothing else in the call allocates
    const std::int32_t code = map(std::vector<std::string>(side, std::string(side, '.')));
    const Found route{1, {{365, 365}}};
    EXPECT_EQ(find(pf_fast, code, 10, {5, 5}, {365, 365}), route);
    // A map of another size needs another grid.
    const std::int32_t other = map({"...", "..."});
    EXPECT_EQ(find(pf_fast, other, 10, {5, 5}, {25, 15}), (Found{1, {{25, 15}}}));
    fail_allocation_of(std::size_t{side} * side * sizeof(std::int32_t));
    EXPECT_EQ(find(pf_fast, code, 10, {5, 5}, {365, 365}), (Found{0, {}}));
    EXPECT_TRUE(allocation_failed());
    EXPECT_EQ(script_errors(), (std::vector<Reported>{{100, "PATH_FIND", 0, 0}}));
    EXPECT_EQ(find(pf_fast, code, 10, {5, 5}, {365, 365}), route);
    EXPECT_EQ(script_errors(), std::vector<Reported>{});
}

// The route found, without the memory to hold its waypoints: reported the same way, and the next search gives it.
TEST_F(MemoryTest, ARouteThatCannotBeKeptIsReportedAsOutOfMemory) {
    const std::int32_t five = map({"#####", "#...#", "###.#", "#...#", "#.###", "#...#"});
    const Found route{5, {{35, 15}, {35, 35}, {15, 35}, {15, 55}, {35, 55}}};
    // The fifth waypoint moves the list into room for eight.
    fail_allocation_of(std::size_t{8} * 2 * sizeof(std::int32_t));
    EXPECT_EQ(find(pf_accurate_nodiag, five, 10, {15, 15}, {35, 55}), (Found{0, {}}));
    EXPECT_TRUE(allocation_failed());
    EXPECT_EQ(script_errors(), (std::vector<Reported>{{100, "PATH_FIND", 0, 0}}));
    EXPECT_EQ(find(pf_accurate_nodiag, five, 10, {15, 15}, {35, 55}), route);
    EXPECT_EQ(script_errors(), std::vector<Reported>{});
}

}  // namespace
}  // namespace qzv::test::pathfind2d
