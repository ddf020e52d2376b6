// The window that a scroll's region gives in its target.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "graphics.h"
#include "scroll.h"

namespace qzv::scroll2d {

// Before it is cut to the target: region -1 is the whole target; any other region starts at its box's corner,
// held at 0, and reaches its far edges. Nothing for a region outside the list.
template <class B>
std::optional<Window> region_window(std::int32_t region, std::int32_t target_width, std::int32_t target_height) {
    if (region == -1) return Window{0, 0, target_width, target_height};
    const std::optional<RegionBox> box = region_box<B>(region);
    if (!box) return std::nullopt;
    const std::int32_t x0 = std::max(box->x0, 0), y0 = std::max(box->y0, 0);
    return Window{x0, y0, saturate(std::int64_t{box->x1} - x0 + 1), saturate(std::int64_t{box->y1} - y0 + 1)};
}

inline bool fits(const Window& w, std::int32_t target_width, std::int32_t target_height) {
    return std::int64_t{w.x0} + w.width <= target_width && std::int64_t{w.y0} + w.height <= target_height;
}

// No wider than the target, and no further right than its edge; the height likewise.
inline Window cut_to(Window w, std::int32_t target_width, std::int32_t target_height) {
    w.width = std::min(w.width, saturate(std::int64_t{target_width} - w.x0));
    w.height = std::min(w.height, saturate(std::int64_t{target_height} - w.y0));
    return w;
}

inline bool empty(const Window& w) { return w.width <= 0 || w.height <= 0; }

}  // namespace qzv::scroll2d
