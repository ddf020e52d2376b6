// The module's service slots when memory runs out in the middle of a report: the slot does what it can and
// throws nothing into the module that called it. One allocation fails on demand, so this program runs alone.
#include <gmock/gmock.h>

#include "input_host.h"
#include "tests/modules/graphics2d_legacy/engine/failing_allocation.h"

namespace qzv::test {
namespace {

// The graphics module attaches the keyboard again after a mode change; a cooperative level that is refused there
// is reported with a fixed text, which takes nothing from the heap.
TEST(InputMemory, AReattachWhoseReportFindsNoMemoryThrowsNothing) {
    InputHost in;
    in.devices().fail(input::Operation::keyboard_system_keys);
    in.host->start();
    in.host->clear_reports();
    fail_allocation_of(sizeof("Error to reset Keyboard Cooperative level"));
    std::int32_t attached = 0;
    ASSERT_NO_THROW(attached = in.services().reattach());
    EXPECT_TRUE(allocation_failed());
    EXPECT_EQ(attached & 0xFF, 1);
    EXPECT_TRUE(in.devices().keyboard_acquired);
    fail_allocation_of(0);
    in.services().reattach();
    EXPECT_THAT(in.engine_errors(), ::testing::ElementsAre("Error to reset Keyboard Cooperative level"));
}

}  // namespace
}  // namespace qzv::test
