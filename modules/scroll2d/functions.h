// The script functions of the scrolls: start, stop, move, refresh and retarget, each for one scroll or, where it
// takes -1, for all ten.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/script/result.h"
#include "draw.h"

namespace qzv::scroll2d {

inline constexpr std::int32_t all_scrolls = -1;

// The scrolls that a number names: one, or all ten for -1.
struct Range {
    std::int32_t first, last;
};
inline Range range_of(std::int32_t number) {
    return number == all_scrolls ? Range{0, scroll_count - 1} : Range{number, number};
}
inline bool valid_or_all(std::int32_t number) { return number == all_scrolls || valid_index(number); }

// Where a plane starts: its graphic's control point 0 when it has control points, else its corner.
template <class Bitmap>
std::array<std::int32_t, 2> start_point(const Bitmap& g) {
    if (g.control_point_count > 0 && g.control_points != nullptr) return {g.control_points[0].x, g.control_points[0].y};
    return {0, 0};
}

// Makes the plane's cache and sets it at its start, its axes forced to repeat where the window is wider or taller
// than its graphic. The error reports a cache that cannot be made.
template <class B>
std::optional<ScriptError> start_plane(Scroll<B>& s, int plane, ScrollElement& e) {
    Plane<B>& p = s.planes[plane];
    if (!B::allocate(s, plane)) {
        return ScriptError{ErrorCode::out_of_memory, 0, plane == foreground ? saturate(B::report_bytes(s.window)) : 0};
    }
    if (s.window.width > p.graphic.width) s.wrap |= wrap_bits[plane][0];
    if (s.window.height > p.graphic.height) s.wrap |= wrap_bits[plane][1];
    const auto [x, y] = start_point(*p.graphic.bitmap);
    plane_place(s, plane, x, y, e);
    return std::nullopt;
}

// The planes that the two graphs give: the first that has a graphic is the foreground, the second the background
// when both have one.
template <class B>
struct Choice {
    std::int32_t graphs[2] = {0, 0};
    PlaneGraphic<typename B::Bitmap> graphics[2];
};
template <class B>
std::optional<Choice<B>> choose_planes(std::int32_t file, std::int32_t graph, std::int32_t backgraph) {
    const auto front = plane_graphic<B>(file, graph);
    const auto back = plane_graphic<B>(file, backgraph);
    Choice<B> c;
    if (front) {
        c = {{graph, back ? backgraph : 0}, {*front, back ? *back : PlaneGraphic<typename B::Bitmap>{}}};
    } else if (back) {
        c = {{backgraph, 0}, {*back, {}}};
    } else {
        return std::nullopt;
    }
    return c;
}

template <class B>
std::optional<ScriptError> start_checks(std::int32_t number, std::int32_t file, std::int32_t graph,
                                        std::int32_t backgraph, std::int32_t region) {
    if (!valid_index(number)) return ScriptError{ErrorCode::bad_scroll, 1, number};
    return planes::start_checks(*graphics<B>(), file, graph, backgraph, region);
}

template <class B>
Result<std::int32_t> start(std::int32_t number, std::int32_t file, std::int32_t graph, std::int32_t backgraph,
                           std::int32_t region, std::int32_t flags, std::int32_t mode) {
    State<B>* st = state<B>();
    if (st == nullptr) return refused;
    if (auto error = start_checks<B>(number, file, graph, backgraph, region)) return *error;
    if (static_cast<std::uint32_t>(mode) > last_mode) return refused;
    const std::optional<Choice<B>> choice = choose_planes<B>(file, graph, backgraph);
    if (!choice) return ScriptError{ErrorCode::no_plane_graphic, 3, graph};

    Scroll<B>& s = st->scrolls[number];
    if (s.active) {
        halt(*st, s);
        scroll_process_walk(*st);
    }
    s.wrap = flags;
    s.file = file;
    s.region = region;
    s.mode = static_cast<Mode>(mode);
    const typename B::Bitmap* target = target_of(s);
    std::optional<Window> w =
        target != nullptr ? region_window<B>(region, target->width, target->height) : std::nullopt;
    if (w) {
        w->width = std::max(w->width, 1);
        w->height = std::max(w->height, 1);
        w = cut_to(*w, target->width, target->height);
    }
    if (!w || empty(*w)) return ScriptError{ErrorCode::empty_scroll_window, 5, region};
    s.window = *w;
    s.plane_count = choice->graphs[background] != 0 ? 2 : 1;
    ScrollElement& e = element(*st, number);
    for (int plane = 0; plane < s.plane_count; ++plane) {
        s.planes[plane].graph = choice->graphs[plane];
        s.planes[plane].graphic = choice->graphics[plane];
        if (auto error = start_plane(s, plane, e)) {
            halt(*st, s);
            return *error;
        }
    }
    s.planes[background].graph = choice->graphs[background];
    s.active = true;
    e.file = file;
    e.graph1 = s.planes[foreground].graph;
    e.graph2 = s.planes[background].graph;
    return number;
}

template <class B>
Result<std::int32_t> scroll_start(std::int32_t number, std::int32_t file, std::int32_t graph, std::int32_t backgraph,
                                  std::int32_t region, std::int32_t flags) {
    return start<B>(number, file, graph, backgraph, region, flags, static_cast<std::int32_t>(Mode::normal));
}

template <class B>
Result<std::int32_t> scroll_start_in_mode(std::int32_t number, std::int32_t file, std::int32_t graph,
                                          std::int32_t backgraph, std::int32_t region, std::int32_t flags,
                                          std::int32_t mode) {
    return start<B>(number, file, graph, backgraph, region, flags, mode);
}

// Stops the scrolls of the range that run and resets every element of it: the number stopped. The caller runs
// the process walk.
template <class B>
std::int32_t stop_range(State<B>& st, Range r) {
    std::int32_t stopped = 0;
    for (std::int32_t i = r.first; i <= r.last; ++i) {
        if (st.scrolls[i].active) {
            halt(st, st.scrolls[i]);
            ++stopped;
        }
        element(st, i) = element_defaults;
    }
    return stopped;
}

template <class B>
Result<std::int32_t> scroll_stop(std::int32_t number) {
    State<B>* st = state<B>();
    if (st == nullptr) return 0;
    if (!valid_or_all(number)) return ScriptError{ErrorCode::bad_scroll, 1, number};
    const std::int32_t stopped = stop_range(*st, range_of(number));
    if (stopped > 0) scroll_process_walk(*st);
    return stopped;
}

// Runs `each(scroll, element)` on the running scrolls that the number names: how many it took, or 0 at once when
// one of them gives false (those before it stay as they were left).
template <class B, class Each>
Result<std::int32_t> over_running(std::int32_t number, Each each) {
    State<B>* st = state<B>();
    if (st == nullptr) return 0;
    if (!valid_or_all(number)) return ScriptError{ErrorCode::bad_scroll, 1, number};
    std::int32_t taken = 0;
    const Range r = range_of(number);
    for (std::int32_t i = r.first; i <= r.last; ++i) {
        Scroll<B>& s = st->scrolls[i];
        if (!s.active) continue;
        if (!each(s, element(*st, i))) return 0;
        ++taken;
    }
    return taken;
}

// A scroll whose plane graphics or target have gone is not moved; a plane marked to be set again is set first.
template <class B>
Result<std::int32_t> scroll_move(std::int32_t number) {
    return over_running<B>(number, [](Scroll<B>& s, ScrollElement& e) {
        if (!refresh_planes(s)) return false;
        const typename B::Bitmap* target = target_of(s);
        if (target == nullptr) return false;
        set_marked_planes(s, e);
        camera_step(s, e, target->width, target->height);
        return true;
    });
}

// A plane takes the graph that the element names, when it names a new one, and is set again where it stands.
template <class B>
bool refresh_from_element(Scroll<B>& s, int plane, ScrollElement& e) {
    std::int32_t& named = plane == foreground ? e.graph1 : e.graph2;
    Plane<B>& p = s.planes[plane];
    if (named > 0 && named != p.graph) p.graph = named;
    if (!refresh_plane(s, p)) return false;
    plane_place(s, plane, p.x, p.y, e);
    named = p.graph;
    return true;
}

// The element's file, when it names another library that is there, and its graphs are taken; a library or
// graphic that is missing gives 0.
template <class B>
Result<std::int32_t> scroll_refresh(std::int32_t number) {
    return over_running<B>(number, [](Scroll<B>& s, ScrollElement& e) {
        if (e.file != s.file) {
            if (e.file < 0 || call(graphics<B>()->fpg_record_get, e.file) == nullptr) return false;
            s.file = e.file;
        }
        for (int plane = 0; plane < s.plane_count; ++plane) {
            if (!refresh_from_element(s, plane, e)) return false;
        }
        return true;
    });
}

template <class B>
std::optional<ScriptError> target_checks(std::int32_t number, std::int32_t file, std::int32_t graph,
                                         std::int32_t region) {
    if (!valid_or_all(number)) return ScriptError{ErrorCode::bad_target_scroll, 1, number};
    return planes::target_checks(*graphics<B>(), file, graph, region);
}

template <class B>
Result<std::int32_t> scroll_set_target(std::int32_t number, std::int32_t file, std::int32_t graph,
                                       std::int32_t region) {
    State<B>* st = state<B>();
    if (st == nullptr) return 0;
    if (auto error = target_checks<B>(number, file, graph, region)) return *error;
    if (graph == 0 && file != 0) return 0;
    typename B::Bitmap* target = graphics::target_at(*graphics<B>(), file, graph);
    if (!B::drawable(target)) return 0;
    std::int32_t retargeted = 0;
    const Range r = range_of(number);
    for (std::int32_t i = r.first; i <= r.last; ++i) {
        Scroll<B>& s = st->scrolls[i];
        const std::optional<Window> w = region_window<B>(region, target->width, target->height);
        const Window cut = w ? cut_to(*w, target->width, target->height) : Window{};
        if (empty(cut)) continue;
        s.target_file = file;
        s.target_graph = graph;
        s.region = region;
        s.window = cut;
        ++retargeted;
        if (!s.active) continue;
        if (remake_caches(s)) {
            binding::report("SCROLL_SET_DESTINATION", ScriptError{ErrorCode::out_of_memory, 0, 0});
            return refused;
        }
        if (refresh_planes(s)) set_marked_planes(s, element(*st, i));
    }
    return retargeted;
}

}  // namespace qzv::scroll2d
