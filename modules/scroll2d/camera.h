// The camera step of a scroll: the planes follow the script's positions, or a camera process through the
// scroll's two camera regions, and the background follows the foreground by the ratio.
//
// The back end gives Wide, the type in which the camera's window position, the regions' tests and the steps are
// worked (64-bit ints, so that no script value overflows, or the floats of a render entity that counts in them),
// and step(wide), a step as a whole number of pixels, toward zero.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "common/script/processes.h"
#include "element.h"
#include "graphics.h"
#include "planes.h"
#include "scroll.h"

namespace qzv::scroll2d {

inline constexpr std::int32_t opaque = 255;
inline constexpr std::int64_t percent = 100;

// A camera region's extent on one axis, cut to the target.
template <class W>
struct Extent {
    W low, high;
};

// The region's box cut to the target, for a region number of the list; an undefined region's box is used as
// it stands.
template <class B, class W = typename B::Wide>
std::optional<std::array<Extent<W>, 2>> camera_region(std::int32_t region, std::int32_t target_width,
                                                      std::int32_t target_height) {
    const std::optional<RegionBox> box = region_box<B>(region);
    if (!box) return std::nullopt;
    return std::array<Extent<W>, 2>{Extent<W>{W(std::max(box->x0, 0)), W(std::min(box->x1, target_width - 1))},
                                    Extent<W>{W(std::max(box->y0, 0)), W(std::min(box->y1, target_height - 1))}};
}

// How far the camera at window position `at` lies outside the extent, 0 inside it.
template <class W>
W outside(W at, const Extent<W>& e) {
    if (at < e.low) return at - e.low;
    if (at > e.high) return at - e.high;
    return W(0);
}

// One axis of the step: into the inner region, or to the window's centre without one; then limited by the outer
// region, which the planes may cross at `speed` pixels a frame while the camera stays inside it.
template <class W>
W axis_step(W at, W centre_gap, const std::optional<Extent<W>>& inner, const std::optional<Extent<W>>& outer,
            std::int32_t speed) {
    W d = inner ? outside(at, *inner) : centre_gap;
    if (!outer) return d;
    if (at < outer->low || at > outer->high) return outside(at, *outer);
    if (speed > 0) d = std::clamp(d, W(-speed), W(speed));
    return d;
}

// Where the camera process stands, in whole pixels: its position divided by its resolution when that is above 0.
template <class B>
std::array<typename B::Wide, 2> camera_point(const typename B::Locals& camera) {
    using W = typename B::Wide;
    const auto& t = camera.render.transform;
    std::array<W, 2> at{W(t.position.x), W(t.position.y)};
    if (t.set.resolution > 0) {
        for (W& v : at) v /= W(t.set.resolution);
    }
    return at;
}

template <class B>
void follow_camera(Scroll<B>& s, ScrollElement& e, std::int32_t target_width, std::int32_t target_height) {
    using W = typename B::Wide;
    const typename B::Locals* process = live_locals<typename B::Locals>(e.camera);
    if (process == nullptr) return;
    const auto camera = camera_point<B>(*process);
    Plane<B>& f = s.planes[foreground];
    const W at[2] = {W(s.window.x0) + camera[0] - W(f.x), W(s.window.y0) + camera[1] - W(f.y)};
    const W gap[2] = {camera[0] - (W(f.x) + W(s.window.width >> 1)), camera[1] - (W(f.y) + W(s.window.height >> 1))};
    const auto inner = camera_region<B>(e.region1, target_width, target_height);
    const auto outer = camera_region<B>(e.region2, target_width, target_height);
    std::int64_t d[2];
    for (int axis = 0; axis < 2; ++axis) {
        const std::optional<Extent<W>> in = inner ? std::optional((*inner)[axis]) : std::nullopt;
        const std::optional<Extent<W>> out = outer ? std::optional((*outer)[axis]) : std::nullopt;
        d[axis] = B::step(axis_step(at[axis], gap[axis], in, out, e.speed));
    }
    const std::int32_t old_x = f.x, old_y = f.y;
    plane_move(s, foreground, d[0], d[1], e);
    if (s.plane_count == 2 && e.ratio != 0) {
        const auto follow = [&](std::int32_t now, std::int32_t before) {
            return B::step(W(std::int64_t{now} - before) * W(percent) / W(e.ratio));
        };
        plane_move(s, background, follow(f.x, old_x), follow(f.y, old_y), e);
    }
}

// The step of the current frame, or of scroll_move. The alpha is held to 0 .. 255 first.
template <class B>
void camera_step(Scroll<B>& s, ScrollElement& e, std::int32_t target_width, std::int32_t target_height) {
    e.alpha = std::clamp(e.alpha, 0, opaque);
    s.alpha = e.alpha;
    if (e.camera != 0) {
        follow_camera(s, e, target_width, target_height);
        return;
    }
    // All four are read before any move, since a jump of the foreground writes both planes' positions.
    const std::int32_t wanted[2][2] = {{e.x0, e.y0}, {e.x1, e.y1}};
    for (int plane = 0; plane < s.plane_count; ++plane) {
        const Plane<B>& p = s.planes[plane];
        if (wanted[plane][0] == p.x && wanted[plane][1] == p.y) continue;
        plane_move(s, plane, std::int64_t{wanted[plane][0]} - p.x, std::int64_t{wanted[plane][1]} - p.y, e);
    }
}

}  // namespace qzv::scroll2d
