// The view of a plane: the rectangle of its target that its region gives, and the same rectangle as the inclusive
// clip box of its sprites.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "common/planes/plane_rules.h"
#include "common/script/arith.h"
#include "state.h"

namespace qzv::mode7 {

struct PlaneView {
    View view;
    RegionBox clip{};
};

// Region -1 is the whole target. Any other region's box is cut to the target; a corner at or beyond the target's
// far edge is moved onto it, and the size is held to the target's, so that a region beside the target gives a
// view of no or negative size.
inline std::optional<PlaneView> view_in(std::int32_t region, std::int32_t width, std::int32_t height) {
    if (region == -1) return PlaneView{{0, 0, width, height}, {0, width - 1, 0, height - 1}};
    const std::optional<RegionBox> box = planes::region_box(*graphics(), region);
    if (!box) return std::nullopt;
    std::int32_t x0 = std::max(box->x0, 0), y0 = std::max(box->y0, 0);
    const std::int32_t x1 = std::min(box->x1, width - 1), y1 = std::min(box->y1, height - 1);
    const std::int32_t w = std::min(saturate(std::int64_t{x1} - x0 + 1), width);
    const std::int32_t h = std::min(saturate(std::int64_t{y1} - y0 + 1), height);
    if (x0 >= width) x0 = width - 1;
    if (y0 >= height) y0 = height - 1;
    return PlaneView{{x0, y0, w, h}, {x0, x1, y0, y1}};
}

// The picture that the plane draws into now, or null when its graphic has gone.
inline GlBitmap* target_of(const Plane& p) { return graphics::target_at(*graphics(), p.target_file, p.target_graph); }

// The plane's view in its target as it stands now; an empty view when the target has gone.
inline void refresh_view(Plane& p) {
    const GlBitmap* target = target_of(p);
    const std::optional<PlaneView> v =
        target != nullptr ? view_in(p.region, target->width, target->height) : std::nullopt;
    p.view = v ? v->view : View{};
    p.clip = v ? v->clip : RegionBox{};
}

}  // namespace qzv::mode7
