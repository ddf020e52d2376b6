// A scroll's own list through the frames: what waits in it is drawn with the scroll, or dropped with a frame in
// which the scroll is not drawn.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

class ScrollLists : public ::testing::Test, protected ScrollHost {
protected:
    ScrollLists() {
        plane = graphic(256, 256, [](std::int32_t x, std::int32_t y) { return 0x10000u + x + 256u * y; });
    }
    std::int32_t plane = 0;
};

std::int32_t stale_draws = 0;
std::int32_t count_draw(RenderRecord*) {
    ++stale_draws;
    return 0;
}

// What waits in the list of a scroll that is not drawn in a frame is dropped with that frame, as the frame's own
// list is.
TEST_F(ScrollLists, ARecordOfAScrollThatIsNotDrawnIsDropped) {
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    const auto queue = [&] {
        RenderRecord* r = scrolls().list_next_entry(0);
        ASSERT_NE(r, nullptr);
        r->owner_process = 0;
        r->draw = count_draw;
    };
    stale_draws = 0;
    element(0).visible = 0;
    for (int i = 0; i < 100; ++i) {
        queue();
        host->frame();
    }
    element(0).visible = 1;
    host->frame();
    EXPECT_EQ(stale_draws, 0);
    queue();
    EXPECT_EQ(host->call("scroll_stop", 0), 1);
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    host->frame();
    EXPECT_EQ(stale_draws, 0);
    queue();
    ASSERT_EQ(host->call("map_unload", plane), 1);  // drawn without its plane: nothing of it is drawn
    host->frame();
    ASSERT_EQ(graphic(256, 256, [](std::int32_t, std::int32_t) { return 1u; }), plane);
    host->frame();
    EXPECT_EQ(stale_draws, 0);
    queue();
    host->frame();
    EXPECT_EQ(stale_draws, 1);
}

// Callbacks of records in scroll 0's list: one asks for a record of the list being drawn, one draws the scroll
// again, going no deeper than three calls, where a recursion would go on.
ScrollServices* services = nullptr;
RenderRecord* queued_while_drawn = nullptr;
std::int32_t depth = 0, deepest = 0, drawn_again = -1;
std::int32_t queue_into_own_list(RenderRecord*) {
    queued_while_drawn = services->list_next_entry(0);
    return 0;
}
std::int32_t draw_own_scroll(RenderRecord* r) {
    deepest = std::max(deepest, ++depth);
    if (depth < 3) drawn_again = services->draw(r);
    --depth;
    return 0;
}

// While a scroll's list is drawn, no record joins it and the scroll is not drawn again from inside it; once it is
// drawn the list takes records again.
TEST_F(ScrollLists, TheListBeingDrawnTakesNoRecordAndDrawsNotItsScroll) {
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    services = &scrolls();
    for (const DrawCallback draw : {queue_into_own_list, draw_own_scroll}) {
        RenderRecord* r = scrolls().list_next_entry(0);
        ASSERT_NE(r, nullptr);
        *r = {};
        r->draw = draw;
    }
    queued_while_drawn = nullptr;
    depth = deepest = 0;
    drawn_again = -1;
    host->frame();
    EXPECT_EQ(queued_while_drawn, nullptr);
    EXPECT_EQ((std::vector{deepest, drawn_again}), (std::vector{1, 0}));
    EXPECT_NE(scrolls().list_next_entry(0), nullptr);
}

}  // namespace
}  // namespace qzv::test::scroll2d
