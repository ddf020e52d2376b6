// A scroll's frame: one record in render list 0 for each visible running scroll, and its draw callback, which
// brings the window up to date, runs the camera step, composes the planes into the target and draws the
// scroll's own list.
//
// The back end gives allocate(scroll, plane), which makes the plane's cache for the window (false when memory
// runs out), made(cache), whether a plane's cache is there, report_bytes(window), the byte count that the report
// of a cache that cannot be made gives, and compose(role, scroll, target), which draws by the routines of the screen's
// depth and driver as they stand.
#pragma once

#include <cstdint>

#include "camera.h"
#include "common/script/binding.h"
#include "processes.h"
#include "window.h"

namespace qzv::scroll2d {

inline constexpr std::int32_t frame_list = 0;

// New caches for the window, the old ones gone first, and every plane marked to be set again into them. A failure
// leaves the scroll without caches and gives the report: the byte count of the foreground's cache, or 0 for the
// background's.
template <class B>
std::optional<ScriptError> remake_caches(Scroll<B>& s) {
    for (Plane<B>& p : s.planes) {
        B::release(p.cache);
        p.set_again = true;
    }
    for (int plane = 0; plane < s.plane_count; ++plane) {
        if (B::allocate(s, plane)) continue;
        for (Plane<B>& p : s.planes) B::release(p.cache);
        const std::int64_t bytes = plane == foreground ? B::report_bytes(s.window) : 0;
        return ScriptError{ErrorCode::out_of_memory, 0, saturate(bytes)};
    }
    return std::nullopt;
}

// A scroll whose caches could not be made draws nothing, its list included, until a start, a retarget or a new
// window size makes them again.
template <class B>
bool cached(const Scroll<B>& s) {
    for (int plane = 0; plane < s.plane_count; ++plane) {
        if (!B::made(s.planes[plane].cache)) return false;
    }
    return true;
}

// The camera step, then the planes that the count and the mode draw here; a layered foreground waits for the list.
template <class B>
void scroll_compose(Scroll<B>& s, ScrollElement& e, typename B::Bitmap& target) {
    camera_step(s, e, target.width, target.height);
    if (s.plane_count == 2) {
        B::compose(s.layered() ? Role::back : Role::both, s, target);
    } else if (!s.layered()) {
        B::compose(s.keyed() ? Role::front : Role::single, s, target);
    }
}

// The window again from the region. Its origin alone is taken while its size stays and it fits the target;
// otherwise it is cut to the target and the caches are made anew, for the planes to be set again into them.
// The size compared is the region's own, before the cut: a region that reaches past the target's edge never
// matches the window cut from it, so that while it lies there every frame makes both caches anew and fills them
// whole, a window of each plane's graphic read in place of the few columns and rows that a move uncovers. That is
// the rule; what it costs is two caches freed and made and two whole windows read, every frame.
template <class B>
bool update_window(Scroll<B>& s, const typename B::Bitmap& target) {
    const std::optional<Window> w = region_window<B>(s.region, target.width, target.height);
    if (!w || empty(*w)) return false;
    const bool same_size = w->width == s.window.width && w->height == s.window.height;
    if (same_size && fits(*w, target.width, target.height)) {
        s.window = *w;
        return true;
    }
    const Window cut = cut_to(*w, target.width, target.height);
    if (empty(cut)) return false;
    s.window = cut;
    if (const std::optional<ScriptError> failed = remake_caches(s)) {
        binding::report("QZV_mod_scroll2D", *failed);
        return false;
    }
    return true;
}

template <class B>
bool draw_scroll(State<B>& st, Scroll<B>& s, const typename B::Record& record) {
    if (!s.active || !refresh_planes(s)) return false;
    typename B::Bitmap* target = target_of(s);
    if (target == nullptr || !update_window(s, *target) || !cached(s)) return false;
    ScrollElement& e = element(st, s.index);
    set_marked_planes(s, e);
    scroll_compose(s, e, *target);
    scroll_list_draw(st, s, record, *target);
    return true;
}

// The draw callback of a scroll's record; what waits in the list of a scroll that is not drawn is dropped. A
// record of the scroll's own list that names the scroll draws nothing, and leaves the list being drawn as it is.
template <class B>
std::int32_t scroll_draw(typename B::Record* record) {
    State<B>* st = state<B>();
    if (st == nullptr || record == nullptr || !valid_index(record->owner_word)) return 0;
    Scroll<B>& s = st->scrolls[record->owner_word];
    if (s.drawing_list) return 0;
    if (!draw_scroll(*st, s, *record)) {
        reset_list(*st, s.index);
        return 0;
    }
    record->drawn = 1;
    return 1;
}

// The record takes the scroll's number, depth (in the graphics module's own number type), box and callback and
// nothing else; its drawn flag is the callback's to set.
template <class B>
bool queue_scroll(State<B>& st, const Scroll<B>& s) {
    const ScrollElement& e = element(st, s.index);
    if (e.visible <= 0 || !s.active || target_of(s) == nullptr) return false;
    typename B::Record* r = call(graphics<B>()->render_list_next_entry, frame_list);
    if (r == nullptr) return false;
    r->owner_word = s.index;
    r->owner_process = 0;
    r->entity.transform.position.z = static_cast<decltype(r->entity.transform.position.z)>(e.z);
    r->drawn_box = s.window.box();
    r->own_clip = 0;
    r->draw = scroll_draw<B>;
    return true;
}

// Scroll 9 first. A scroll that is not queued, or every scroll in a frame that is not drawn, drops what waits in
// its list, as the frame's own list does.
template <class B>
void scroll_queue_all(State<B>& st, bool frame_skipped) {
    const bool drawing = !frame_skipped && call(graphics<B>()->render_list_valid, frame_list) != 0;
    for (std::int32_t i = scroll_count - 1; i >= 0; --i) {
        if (!drawing || !queue_scroll(st, st.scrolls[i])) reset_list(st, i);
    }
}

}  // namespace qzv::scroll2d
