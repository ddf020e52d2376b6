// The library lists when memory runs out while they grow: they stay as they were, and what they hold stays where
// their users find it.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine_support.h"
#include "failing_allocation.h"

namespace qzv::test::graphics2d {
namespace {

using LibrariesGrowthTest = Engine;

TEST_F(LibrariesGrowthTest, AFailedGrowthOfTheLibraryListLeavesItAsItWas) {
    for (std::int32_t i = 0; i < 4; ++i) ASSERT_EQ(host->call("fpg_new"), i);
    // The second of the two lists that grow together: one slot table pointer for each of 8 records.
    fail_allocation_of(8 * sizeof(void*));
    EXPECT_EQ(host->call("fpg_new"), INT32_MIN);
    ASSERT_TRUE(allocation_failed());
    EXPECT_EQ(script_errors(), (std::vector<Reported>{{104, "FPG_NEW", 0, 0}}));
    EXPECT_EQ(services().fpg_capacity_get(), 4);
    EXPECT_EQ(host->call("fpg_new"), 4);
    EXPECT_EQ(host->call("fpg_new_map", 4, 1, 8, 8), 1);
    EXPECT_EQ(services().fpg_capacity_get(), 8);
}

TEST_F(LibrariesGrowthTest, AFailedGrowthOfLibraryZeroKeepsItsGraphicsReachable) {
    GraphicsServices& s = services();
    for (std::int32_t code = 1000; code < 1256; ++code) ASSERT_NE(graphic(code, 1, 1, 7), nullptr);
    // The free-code array of 512 entries, after the slots have found their new room.
    fail_allocation_of(512 * sizeof(std::int32_t));
    EXPECT_EQ(s.primary_free_code_find(0), 0);
    ASSERT_TRUE(allocation_failed());
    EXPECT_EQ(s.primary_capacity_get(), 1256);
    ASSERT_NE(s.map_slot_get(0, 1000), nullptr);
    EXPECT_EQ(s.map_slot_get(0, 1000)->bitmap->width, 1);
    EXPECT_EQ(s.map_slot_get(0, 1255)->bitmap->width, 1);
    EXPECT_EQ(s.primary_free_code_find(0), 1256);
}

// Where memory has run out, it has for the report too: the slot still refuses and throws nothing into its caller,
// another module. The host cannot keep the report either, and drops it.
TEST_F(LibrariesGrowthTest, AGrowthOfLibraryZeroWhoseReportCannotBeHadEitherThrowsNothing) {
    GraphicsServices& s = services();
    for (std::int32_t code = 1000; code < 1256; ++code) ASSERT_NE(graphic(code, 1, 1, 7), nullptr);
    fail_allocation_of(512 * sizeof(std::int32_t));
    also_fail_allocation_of(sizeof("ENGINE 2D: Error to Resize FPGMAP list"));
    std::int32_t code = -1;
    ASSERT_NO_THROW(code = s.primary_free_code_find(0));
    ASSERT_TRUE(allocation_failed());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(s.primary_capacity_get(), 1256);
    EXPECT_EQ(s.primary_free_code_find(0), 1256);
}

}  // namespace
}  // namespace qzv::test::graphics2d
