// Placing and moving a scroll's planes. An axis whose wrap bit is clear stops at the graphic's edges; the back end
// brings the plane's cache up to date: a whole refill when the plane is set, only what a move uncovers otherwise.
//
// The back end gives fill(scroll, plane), which shows the graphic at the plane's position, and shift(scroll,
// plane, old x, old y), called once the plane has moved by at most half the window on each axis.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "element.h"
#include "scroll.h"

namespace qzv::scroll2d {

// A position below 0 becomes 0; otherwise one that shows past the far edge shows up to it.
inline std::int32_t clamp_axis(std::int64_t position, std::int32_t window, std::int32_t size, bool wraps) {
    if (wraps) return saturate(position);
    if (position < 0) return 0;
    if (position + window >= size) return size - window;
    return static_cast<std::int32_t>(position);
}

template <class B>
void write_position(const Scroll<B>& s, int plane, ScrollElement& e) {
    const Plane<B>& p = s.planes[plane];
    if (plane == foreground) {
        e.x0 = p.x;
        e.y0 = p.y;
    } else {
        e.x1 = p.x;
        e.y1 = p.y;
    }
}

template <class B>
void write_positions(const Scroll<B>& s, ScrollElement& e) {
    write_position(s, foreground, e);
    write_position(s, background, e);
}

// The plane setter: the position held by the wrap bits, and the cache filled anew.
template <class B>
void plane_set(Scroll<B>& s, int plane, std::int64_t x, std::int64_t y) {
    Plane<B>& p = s.planes[plane];
    p.x = clamp_axis(x, s.window.width, p.graphic.width, s.wraps(plane, 0));
    p.y = clamp_axis(y, s.window.height, p.graphic.height, s.wraps(plane, 1));
    B::fill(s, p);
    p.set_again = false;
}

// Set, and both positions written to the script element.
template <class B>
void plane_place(Scroll<B>& s, int plane, std::int64_t x, std::int64_t y, ScrollElement& e) {
    plane_set(s, plane, x, y);
    write_positions(s, e);
}

// Each plane marked to be set again, set where it stands.
template <class B>
void set_marked_planes(Scroll<B>& s, ScrollElement& e) {
    for (int plane = 0; plane < s.plane_count; ++plane) {
        const Plane<B>& p = s.planes[plane];
        if (p.set_again) plane_place(s, plane, p.x, p.y, e);
    }
}

// A move by more than half the window on either axis sets the plane again and writes both positions; a shorter
// one only uncovers its columns and rows and writes this plane's.
template <class B>
void plane_move(Scroll<B>& s, int plane, std::int64_t dx, std::int64_t dy, ScrollElement& e) {
    Plane<B>& p = s.planes[plane];
    const std::int32_t nx = clamp_axis(p.x + dx, s.window.width, p.graphic.width, s.wraps(plane, 0));
    const std::int32_t ny = clamp_axis(p.y + dy, s.window.height, p.graphic.height, s.wraps(plane, 1));
    const std::int64_t ddx = std::int64_t{nx} - p.x, ddy = std::int64_t{ny} - p.y;
    if (std::abs(ddx) > (s.window.width >> 1) || std::abs(ddy) > (s.window.height >> 1)) {
        plane_place(s, plane, nx, ny, e);
        return;
    }
    const std::int32_t old_x = p.x, old_y = p.y;
    p.x = nx;
    p.y = ny;
    B::shift(s, p, old_x, old_y);
    write_position(s, plane, e);
}

}  // namespace qzv::scroll2d
