// Once the render lists have grown to what a game queues each frame, a frame allocates nothing: every operator
// new of the process is counted while frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine_support.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    const long start = allocations.load();
    for (int i = 0; i < 3; ++i) host->frame();
    EXPECT_GT(allocations.load() - start, 0);  // the list grew past its first capacity
    const long before = allocations.load();
    for (int i = 0; i < 10; ++i) host->frame();
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace qzv::test::graphics2d
