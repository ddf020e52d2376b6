/*
 * Spawns processes in a host with the probe module and looks at them from two sides: through the
 * functions the probe exports, and through the host's words read straight from memory. The second
 * way works because a process id is the address of its block. Spawning and killing change the
 * chains of a type at once, while a frame puts detached processes back and clears the collision
 * walk.
 */
#include <gtest/gtest.h>

#include "qzv/process.h"
#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

class Processes : public ::testing::Test {
protected:
    std::unique_ptr<host::Host> host = host_with({"QZV_test_probe"});
};

TEST_F(Processes, LocalsFollowTheHostWordsWithTheirDefaults) {
    const ProcessId p = host->spawn(5);
    // The host's words take 100 bytes, and the 8-byte render local is declared before energy.
    EXPECT_EQ(host->call<int>("energy_offset"), 100 + 8);
    EXPECT_EQ(host->local<std::int32_t>(p, "energy"), 50);
    auto* block = script_ptr<HostLocals>::from_address(static_cast<std::uint32_t>(p)).get();
    EXPECT_EQ(block->id, p);
    EXPECT_EQ(block->status, 2);
    // The record and the block lead to each other: the block points at its record, whose locals
    // point back at the block's start.
    EXPECT_EQ(block->record->locals, reinterpret_cast<std::uint8_t*>(block));
    EXPECT_EQ(block->record->type, 5);
}

TEST_F(Processes, ChainsAndLookupsAreSafeForAnyId) {
    const ProcessId a = host->spawn(1);
    const ProcessId b = host->spawn(2);
    const ProcessId c = host->spawn(1);
    // Only b changes its ctype; a and c keep 0, which gives the counts 2 and 1 below.
    host->local<std::int32_t>(b, "render.visibility.ctype") = 1;
    EXPECT_EQ(host->call<int>("of_type", 1), 2);
    EXPECT_EQ(host->call<int>("of_type", -7), 0);
    EXPECT_EQ(host->call<int>("of_ctype", 0), 2);
    EXPECT_EQ(host->call<int>("of_ctype", 1), 1);
    EXPECT_EQ(host->call<int>("all"), 3);
    // None of these is a process: small numbers, both ends of the range, and an address inside the
    // block of a live one. The lowest value is written as a difference because 2147483648 does not
    // fit an int.
    for (std::int32_t id : {0, 1, -1, 2147483647, -2147483647 - 1, a + 4}) EXPECT_EQ(host->call<int>("exists", id), 0);
    host->set_current_process(c);
    EXPECT_EQ(host->call<int>("me"), c);
    // A kill takes effect at once, with no frame in between: lookups and chains no longer find the
    // process.
    host->kill(a);
    EXPECT_EQ(host->call<int>("exists", a), 0);
    EXPECT_EQ(host->call<int>("of_type", 1), 1);
    EXPECT_EQ(host->call<int>("all"), 2);
    host->spawn(1);  // a chain walked before is linked again after a spawn
    EXPECT_EQ(host->call<int>("of_type", 1), 2);
    EXPECT_EQ(host->call<int>("all"), 3);
    EXPECT_EQ(script_ptr<HostLocals>::from_address(static_cast<std::uint32_t>(a))->status, 0);  // still mapped
}

TEST_F(Processes, DetachedProcessesLeaveTheirChainForOneFrame) {
    host->spawn(1);
    host->spawn(1);
    // The call gives the number of processes it took off the chain, here both.
    EXPECT_EQ(host->call<int>("detach", 0), 2);
    EXPECT_EQ(host->call<int>("of_ctype", 0), 0);
    host->frame();
    EXPECT_EQ(host->call<int>("of_ctype", 0), 2);
}

TEST_F(Processes, EveryFrameClearsTheCollisionWalk) {
    const ProcessId p = host->spawn(1);
    // The probe fills the words that a collision walk keeps in the block, so that the frame below
    // has something to clear.
    ASSERT_EQ(host->call<int>("mark_scan", p), 1);
    auto* block = script_ptr<HostLocals>::from_address(static_cast<std::uint32_t>(p)).get();
    EXPECT_EQ(block->scan_cursor, p);
    EXPECT_EQ(block->scan_type, 7);
    host->frame();
    EXPECT_EQ(block->scan_cursor, 0);
    EXPECT_EQ(block->scan_type, 0);
}

}  // namespace
}  // namespace qzv::test
