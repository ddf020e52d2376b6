// Once the render lists have grown to what a game queues each frame, a frame allocates nothing: every operator
// new of the process is counted while frames run.
#include <gtest/gtest.h>

#include "engine_support.h"
#include "failing_allocation.h"

namespace qzv::test::graphics2d {
namespace {

using SteadyFrameTest = Engine;

TEST_F(SteadyFrameTest, AFrameWhoseListsStoppedGrowingAllocatesNothing) {
    graphic(1000, 8, 8, 3);
    for (std::int32_t i = 0; i < 1500; ++i) {  // more than the first capacity of the list, so it grows once
        const ProcessId p = host->spawn(1);
        host->local<std::int32_t>(p, "render.asset.source.graph") = 1000;
        host->local<std::int32_t>(p, "render.transform.position.x") = i % 300;
        host->local<std::int32_t>(p, "render.transform.position.z") = i % 7;
    }
    host->global<std::int32_t>("dump_type") = 0;
    host->global<std::int32_t>("restore_type") = 0;
    const std::size_t start = allocations_made();
    for (int i = 0; i < 3; ++i) host->frame();
    EXPECT_GT(allocations_made() - start, 0u);  // the list grew past its first capacity
    const std::size_t before = allocations_made();
    for (int i = 0; i < 10; ++i) host->frame();
    EXPECT_EQ(allocations_made() - before, 0u);
}

}  // namespace
}  // namespace qzv::test::graphics2d
