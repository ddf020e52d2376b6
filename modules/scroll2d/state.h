// A scroll module's state, made by its init hook and gone at its shutdown hook, and what every part of the module
// looks up in it: a scroll's script element, its target and its plane graphics.
//
// The module is one template over its back end, which keeps the plane caches and draws the planes. A back end B
// gives: B::Services, its graphics module's service table, with B::Bitmap, B::Record and B::Locals, the pictures,
// render records and process local blocks of that module; B::Cache, a plane's cache; B::Tables and tables(), what
// it keeps of its graphics module from the init hook on; drawable(bitmap), whether it can draw from or into a
// picture; and the plane operations of planes.h and draw.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "element.h"
#include "graphics.h"
#include "scroll.h"

namespace qzv::scroll2d {

template <class B>
struct State {
    std::array<Scroll<B>, scroll_count> scrolls;
    std::array<std::int32_t, scroll_count> lists{};  // the "SCROLL2D" render list of each scroll
    typename B::Tables tables{};
    std::int32_t element_offset = -1;        // of `scroll` from the global memory base
    ScrollElement spare = element_defaults;  // stands in for the elements while the host has none
};

// Null before init and after shutdown.
template <class B>
inline std::unique_ptr<State<B>> current;

template <class B>
State<B>* state() {
    return current<B>.get();
}

// Found again from the global memory base at every use.
template <class B>
ScrollElement& element(State<B>& st, std::int32_t scroll) {
    if (st.element_offset < 0) return st.spare;
    return reinterpret_cast<ScrollElement*>(host_api->global_memory_base + st.element_offset)[scroll];
}

// The bitmap that the scroll draws into, or null when its graphic has gone or the back end cannot draw into it.
template <class B>
typename B::Bitmap* target_of(const Scroll<B>& s) {
    typename B::Bitmap* t = graphics::target_at(*graphics<B>(), s.target_file, s.target_graph);
    return B::drawable(t) ? t : nullptr;
}

// The graphic at (file, graph) as a plane reads it, or nothing when none stands there that the back end can draw.
template <class B>
std::optional<PlaneGraphic<typename B::Bitmap>> plane_graphic(std::int32_t file, std::int32_t graph) {
    typename B::Bitmap* b = graphics::graphic_at(*graphics<B>(), file, graph);
    if (!B::drawable(b)) return std::nullopt;
    return PlaneGraphic<typename B::Bitmap>{b, b->width, b->height, b->has_alpha != 0};
}

// Takes the plane's graphic from its library again: false when it has gone, and then it is forgotten, so that
// the plane is set anew once it is back. A graphic of another size marks the plane to be set again; the mark
// stays until it is set, so that a caller that gives up first leaves it to the next use.
template <class B>
bool refresh_plane(const Scroll<B>& s, Plane<B>& p) {
    const auto graphic = plane_graphic<B>(s.file, p.graph);
    if (!graphic) {
        p.graphic = {};
        return false;
    }
    if (graphic->width != p.graphic.width || graphic->height != p.graphic.height) p.set_again = true;
    p.graphic = *graphic;
    return true;
}

// Every plane of a running scroll, refreshed; false when one has gone.
template <class B>
bool refresh_planes(Scroll<B>& s) {
    for (int p = 0; p < s.plane_count; ++p) {
        if (!refresh_plane(s, s.planes[p])) return false;
    }
    return true;
}

template <class B>
void reset_list(const State<B>& st, std::int32_t scroll) {
    if (call(graphics<B>()->render_list_valid, st.lists[scroll]) != 0)
        graphics<B>()->render_list_reset(st.lists[scroll]);
}

// A scroll no longer runs: its caches go, its plane graphics are forgotten and what waits in its list is dropped.
template <class B>
void halt(State<B>& st, Scroll<B>& s) {
    for (Plane<B>& p : s.planes) {
        B::release(p.cache);
        p.graphic = {};
    }
    s.active = false;
    reset_list(st, s.index);
}

}  // namespace qzv::scroll2d
