// The scroll service table: how the graphics module, the text module and the input module reach the scrolls.
#pragma once

#include <cstdint>

#include "functions.h"
#include "qzv/scroll_services.h"

namespace qzv::scroll2d {

// The scroll when the index is valid, it runs and the mask takes it; else null.
template <class B>
const Scroll<B>* selected(std::int32_t scroll, std::int32_t mask) {
    State<B>* st = state<B>();
    if (st == nullptr || !valid_index(scroll)) return nullptr;
    const Scroll<B>& s = st->scrolls[scroll];
    // The result points into the state's own array, so it serves the current call and should not
    // be kept beyond the life of the state.
    return s.active && mask_takes(mask, scroll) ? &s : nullptr;
}

// No record joins a list while it is drawn: it would be dropped with the list unseen.
template <class B>
typename B::Record* service_list_next_entry(std::int32_t scroll) {
    State<B>* st = state<B>();
    if (st == nullptr || !valid_index(scroll) || !st->scrolls[scroll].active) return nullptr;
    if (st->scrolls[scroll].drawing_list) return nullptr;
    const std::int32_t list = st->lists[scroll];
    if (call(graphics<B>()->render_list_valid, list) == 0) return nullptr;
    return graphics<B>()->render_list_next_entry(list);
}

// The corner is moved by the offset, then the far edges are counted from the moved corner; they
// are inclusive. With the window at x 100 and the foreground at 30 the offset is 70, so x 50 and
// width 20 give 120 to 139. The box is not clipped to the window.
template <class B>
std::int32_t service_rect_to_screen(std::int32_t scroll, std::int32_t mask, std::int32_t x, std::int32_t y,
                                    std::int32_t width, std::int32_t height, RegionBox* box) {
    const Scroll<B>* s = box != nullptr ? selected<B>(scroll, mask) : nullptr;
    if (s == nullptr) return 0;
    const Offset o = offset_of(*s);
    const std::int32_t x0 = moved(x, o.x), y0 = moved(y, o.y);
    *box = {x0, moved(x0, std::int64_t{width} - 1), y0, moved(y0, std::int64_t{height} - 1)};
    return 1;
}

template <class B>
std::int32_t service_offset_get(std::int32_t scroll, std::int32_t mask, std::int32_t* out) {
    const Scroll<B>* s = out != nullptr ? selected<B>(scroll, mask) : nullptr;
    if (s == nullptr) return 0;
    const Offset o = offset_of(*s);
    out[0] = saturate(o.x);
    out[1] = saturate(o.y);
    return 1;
}

// Either pointer may be null and that plane is skipped; with both null there is nothing to answer
// and the result is 0.
template <class B>
std::int32_t service_positions_get(std::int32_t scroll, std::int32_t mask, std::int32_t* front, std::int32_t* back) {
    const Scroll<B>* s = front != nullptr || back != nullptr ? selected<B>(scroll, mask) : nullptr;
    if (s == nullptr) return 0;
    std::int32_t* out[2] = {front, back};
    for (int plane = 0; plane < 2; ++plane) {
        if (out[plane] == nullptr) continue;
        out[plane][0] = s->planes[plane].x;
        out[plane][1] = s->planes[plane].y;
    }
    return 1;
}

// The box is in target coordinates, and region 0 yields the whole window. A region wholly outside
// the window still returns 1, with a box whose low edge lies beyond its high edge.
template <class B>
std::int32_t service_region_clip(std::int32_t scroll, std::int32_t mask, std::int32_t region, RegionBox* box) {
    if (box == nullptr || region < 0 || region >= call(graphics<B>()->region_capacity_get)) return 0;
    const Scroll<B>* s = selected<B>(scroll, mask);
    if (s == nullptr) return 0;
    *box = process_clip(*s, region);
    return 1;
}

template <class B>
std::int32_t service_is_selected(std::int32_t scroll, std::int32_t mask) {
    return selected<B>(scroll, mask) != nullptr ? 1 : 0;
}

// Not the negation of service_is_selected: a mask of 0 or an invalid index gives 0 here, and
// whether the scroll runs is not asked.
inline std::int32_t service_is_excluded(std::int32_t scroll, std::int32_t mask) {
    return valid_index(scroll) && mask != 0 && !mask_takes(mask, scroll) ? 1 : 0;
}

template <class B>
void service_stop_one(std::int32_t scroll) {
    State<B>* st = state<B>();
    if (st != nullptr && valid_index(scroll)) {
        // The stop comes before the walk, because the walk keeps every process that a scroll still
        // marked active takes by its mask.
        stop_range(*st, {scroll, scroll});
        scroll_process_walk(*st);
    }
}

// One walk at the end, after every scroll has stopped.
template <class B>
void service_stop_all() {
    State<B>* st = state<B>();
    if (st == nullptr) return;
    stop_range(*st, range_of(all_scrolls));
    scroll_process_walk(*st);
}

// One table for each back end. The designated initializers must stay in the order in which
// BasicScrollServices declares its members, or this does not compile.
template <class B>
inline BasicScrollServices<typename B::Record> scroll_services = {
    .draw = scroll_draw<B>,
    .list_next_entry = service_list_next_entry<B>,
    .rect_to_screen = service_rect_to_screen<B>,
    .offset_get = service_offset_get<B>,
    .positions_get = service_positions_get<B>,
    .region_clip = service_region_clip<B>,
    .is_selected = service_is_selected<B>,
    .is_excluded = service_is_excluded,
    .stop_one = service_stop_one<B>,
    .stop_all = service_stop_all<B>,
};

}  // namespace qzv::scroll2d
