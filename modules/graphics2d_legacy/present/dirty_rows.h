// The walk over the screen rows that a frame refreshes, shared by the restores, clears and fills and by the
// converters' partial path.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "present.h"

namespace qzv::graphics2d::present {

// Calls fn(y, x0, count) for every segment to refresh on a w x h screen: each whole row, top to bottom, when
// `whole`; else the rows of the update rectangles, the last rectangle first, each cut to the screen here, once,
// so that no rectangle reaches past the pictures whatever the list holds. An empty cut gives no call; a pixel in
// several rectangles is visited once for each.
template <class Fn>
void for_each_dirty_row(std::span<const UpdateRect> rects, std::int32_t w, std::int32_t h, bool whole, Fn&& fn) {
    if (whole) {
        for (std::int32_t y = 0; y < h; ++y) fn(y, 0, w);
        return;
    }
    for (auto r = rects.rbegin(); r != rects.rend(); ++r) {
        // In 64 bits: a corner plus a size may pass the int32 range.
        const std::int64_t x0 = std::max<std::int64_t>(r->x0, 0);
        const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{r->x0} + r->width, w);
        const std::int64_t y0 = std::max<std::int64_t>(r->y0, 0);
        const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{r->y0} + r->height, h);
        if (x0 >= x1) continue;
        for (auto y = y0; y < y1; ++y) {
            fn(static_cast<std::int32_t>(y), static_cast<std::int32_t>(x0), static_cast<std::int32_t>(x1 - x0));
        }
    }
}

}  // namespace qzv::graphics2d::present
