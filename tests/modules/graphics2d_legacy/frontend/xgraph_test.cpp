// The entry of an angle-indexed graph table, and the flags that it leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "platform/script_memory/script_memory.h"
#include "xgraph.h"

namespace qzv::graphics2d {
namespace {

// A table in script memory, as a game program would hold it.
script_ptr<std::int32_t> table(std::initializer_list<std::int32_t> words) {
    auto* block = static_cast<std::int32_t*>(script_memory::allocate(words.size() * sizeof(std::int32_t)));
    std::memcpy(block, words.begin(), words.size() * sizeof(std::int32_t));
    return script_ptr<std::int32_t>::from(block);
}

TEST(Xgraph, PicksTheEntryOfTheArcThatTheAngleLiesIn) {
    const script_ptr<std::int32_t> four = table({4, 10, -11, 12, 13});
    struct Case {
        std::int32_t angle, flags;
        XgraphChoice expected;
    };
    const Case cases[] = {
        {100000, 0, {100000, 11, 1}},  // entry 1, mirrored
        {350000, 1, {350000, 10, 0}},  // index 4 wraps to entry 0; the mirror bit goes
        {-10000, 0, {350000, 10, 0}},  // written back as 350 degrees
        {44999, 8, {44999, 10, 8}},    // the first arc ends half an arc past 0
        {45000, 8, {45000, 11, 9}},
        {720000 + 180000, 0x1ff, {180000, 12, 0xfe}},  // bits above the low byte are cleared too
    };
    for (const Case& c : cases) {
        const std::optional<XgraphChoice> got = pick_xgraph(four, c.angle, c.flags);
        ASSERT_TRUE(got) << c.angle;
        EXPECT_EQ(got->angle, c.expected.angle) << c.angle;
        EXPECT_EQ(got->graph, c.expected.graph) << c.angle;
        EXPECT_EQ(got->flags, c.expected.flags) << c.angle;
    }
}

TEST(Xgraph, RefusesCountsOutsideTheTableSizesAndTablesOutsideScriptMemory) {
    EXPECT_FALSE(pick_xgraph(table({0, 5}), 0, 0));
    EXPECT_FALSE(pick_xgraph(table({257, 5}), 0, 0));
    EXPECT_FALSE(pick_xgraph(table({-1, 5}), 0, 0));
    EXPECT_FALSE(pick_xgraph(table({7, 5, 6}), 0, 0));  // the block ends before the last entry
    EXPECT_FALSE(pick_xgraph(script_ptr<std::int32_t>::from_address(0x10), 0, 0));
    const std::optional<XgraphChoice> one = pick_xgraph(table({1, -7}), 123456, 0);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->graph, 7);
    EXPECT_EQ(one->flags, 1);
}

TEST(Xgraph, WrapsAnglesIntoOneTurn) {
    EXPECT_EQ(wrap_angle(0), 0);
    EXPECT_EQ(wrap_angle(360000), 0);
    EXPECT_EQ(wrap_angle(-1), 359999);
    EXPECT_EQ(wrap_angle(-2147483647 - 1), 276352);
    EXPECT_EQ(wrap_angle(2147483647), 83647);
}

}  // namespace
}  // namespace qzv::graphics2d
