// The frame hook: render list 0 drawn highest float z first, equal z in the order queued, through each record's
// callback, and emptied; the clients' frame hooks queue before it draws.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/gl_host.h"

namespace {

using qzv::GlRenderRecord;
using qzv::test::GlHost;

// Global because a draw callback is a plain function whose sole argument is the record. A test
// clears it before the frame it wants to look at.
std::vector<std::int32_t> drawn_order;

// Draws nothing and notes which record was called, by the number the test left in owner_word.
std::int32_t note(GlRenderRecord* r) {
    drawn_order.push_back(r->owner_word);
    return 1;
}

struct Queued {
    std::int32_t owner;
    float z;
};

TEST(GlFrame, DrawsListZeroByFloatZDescendingKeepingQueueOrderAndEmptiesIt) {
    GlHost gl;
    qzv::GlGraphicsServices& s = gl.services();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values catch a sort that goes through integers: 0.25 and 0.5 would both become 0, and
    // 1e30 does not fit 32 bits. -0.0 equals 0.0, so 5 stays before 6.
    const Queued queued[] = {{1, 0.25f}, {2, 0.5f}, {3, 0.25f}, {4, -1.0f}, {5, -0.0f},
                             {6, 0.0f},  {7, 0.5f}, {8, 1e30f}, {9, 0.25f}, {10, -INFINITY}};
    for (const Queued& q : queued) {
        GlRenderRecord* r = s.render_list_next_entry(0);
        ASSERT_NE(r, nullptr);
        r->owner_word = q.owner;
        r->entity.transform.position.z = q.z;
        r->draw = note;
    }
    GlRenderRecord* silent = s.render_list_next_entry(0);
    silent->owner_word = 99;
    // NaN compares false with every number, which can upset a sort; the other records must still
    // come out in order.
    silent->entity.transform.position.z = nan;
    silent->draw = nullptr;  // a record without a callback is passed over
    drawn_order.clear();
    gl.host().frame();
    EXPECT_THAT(drawn_order, ::testing::ElementsAre(8, 2, 7, 1, 3, 9, 5, 6, 4, 10));
    EXPECT_EQ(s.render_list_count(0), 0);
    drawn_order.clear();
    // A second frame with nothing queued shows that the first one emptied the list.
    gl.host().frame();
    EXPECT_TRUE(drawn_order.empty());
}

TEST(GlFrame, DrawsWhatTheClientsQueuedInTheirFrameHooks) {
    GlHost gl({"QZV_test_gl_client"});
    gl.host().frame();
    EXPECT_THAT(gl.reports(), ::testing::Contains(::testing::HasSubstr("client drawn 77")));
}

TEST(GlFrame, TheListServicesAnswerForAnyId) {
    GlHost gl;
    qzv::GlGraphicsServices& s = gl.services();
    EXPECT_EQ(s.render_list_valid(0), 1);
    EXPECT_EQ(s.render_list_valid(-1), 0);
    EXPECT_EQ(s.render_list_next_entry(5), nullptr);
    EXPECT_EQ(s.render_list_descriptor_get(5), nullptr);
    // Room for two records and a step of two: five entries make it grow twice, to 4 and to 6.
    const std::int32_t own = s.render_list_create("OWN", 2, 2);
    ASSERT_GT(own, 0);
    for (int i = 0; i < 5; ++i) ASSERT_NE(s.render_list_next_entry(own), nullptr);  // it grows by its step
    EXPECT_EQ(s.render_list_count(own), 5);
    EXPECT_STREQ(s.render_list_descriptor_get(own)->name, "OWN");
    s.render_list_reset(own);
    EXPECT_EQ(s.render_list_count(own), 0);
    // A list without a name is refused.
    EXPECT_EQ(s.render_list_create(nullptr, 2, 2), -1);
}

}  // namespace
