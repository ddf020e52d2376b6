// A scroll's own list through the frames: what waits in it is drawn with the scroll, or dropped with a frame in
// which the scroll is not drawn; while it is drawn it takes no record, and none of its records draws the scroll.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

class ScrollLists : public OnePlane {};

std::int32_t draws[2] = {};  // of the records queued into scrolls 0 and 1, by the owner word
std::int32_t count_draw(RenderRecord* r) {
    ++draws[r->owner_word];
    return 0;
}

// What waits in the list of a scroll that is not drawn in a frame is dropped with that frame, as the frame's own
// list is; the list of a scroll that is drawn keeps its records for it. In a skipped frame every list drops them.
TEST_F(ScrollLists, ARecordOfAScrollThatIsNotDrawnIsDropped) {
    const std::int32_t other = graphic(64, 64, [](std::int32_t, std::int32_t) { return 2u; });
    const auto queue = [&] {
        for (std::int32_t scroll = 0; scroll < 2; ++scroll) {
            RenderRecord* r = scrolls().list_next_entry(scroll);
            ASSERT_NE(r, nullptr);
            *r = {};
            r->owner_word = scroll;
            r->draw = count_draw;
        }
    };
    struct Case {
        const char* what;
        std::function<void()> miss;  // a frame, or what stands for it, in which scroll 0 is not drawn
        std::int32_t drawn_in_scroll_1;
    };
    const Case cases[] = {
        {"not visible", [&] { frame_hiding(0); }, 1},
        {"stopped and started again",
         [&] {
             EXPECT_EQ(host->call("scroll_stop", 0), 1);
             ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
             host->frame();
         },
         1},
        {"drawn without its plane",
         [&] {
             ASSERT_EQ(host->call("map_unload", plane), 1);
             host->frame();
             ASSERT_EQ(graphic(256, 256, [](std::int32_t, std::int32_t) { return 1u; }), plane);
         },
         1},
        {"in a skipped frame", [&] { skipped_frame(); }, 0},
    };
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    ASSERT_EQ(host->call("scroll_start", 1, 0, other, 0, -1, 0), 1);
    for (const Case& c : cases) {
        draws[0] = draws[1] = 0;
        queue();
        c.miss();
        host->frame();
        EXPECT_EQ((std::vector{draws[0], draws[1]}), (std::vector{0, c.drawn_in_scroll_1})) << c.what;
        queue();
        host->frame();
        EXPECT_EQ((std::vector{draws[0], draws[1]}), (std::vector{1, c.drawn_in_scroll_1 + 1})) << c.what;
    }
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
