// Rectangles: by two corners, by corner and size, and the draw objects' box, which clips to its own box and
// never writes a corner twice. Each gives false when it rejected the rectangle before drawing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "box.h"

namespace qzv::graphics2d::shapes {

struct Corners {
    std::int64_t xa, ya, xb, yb;  // xa <= xb, ya <= yb
};

inline Corners ordered(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Whether the rectangle misses the box: both columns left of it, both right, both rows above or both below.
inline bool misses(const Box& box, const Corners& c) {
    return c.xb < box.x0 || c.xa > box.x1 || c.yb < box.y0 || c.ya > box.y1;
}

// A plotter that fills a whole clipped area in one call.
template <class Plot>
concept FillsAreas = requires(Plot& p, std::int32_t v) {
    p.area(v, v, v, v);
};

template <Plotter Plot>
void fill(const Box& box, const Corners& c, Plot& plot) {
    const std::int64_t from = std::max<std::int64_t>(c.ya, box.y0);
    const std::int64_t to = std::min<std::int64_t>(c.yb, box.y1);
    if constexpr (FillsAreas<Plot>) {
        const std::int64_t left = std::max<std::int64_t>(c.xa, box.x0);
        const std::int64_t right = std::min<std::int64_t>(c.xb, box.x1);
        if (from <= to && left <= right) {
            plot.area(static_cast<std::int32_t>(from), static_cast<std::int32_t>(to), static_cast<std::int32_t>(left),
                      static_cast<std::int32_t>(right));
        }
    } else {
        for (std::int64_t y = from; y <= to; ++y) span(box, c.xa, c.xb, y, plot);
    }
}

// An edge off the bitmap is not drawn, so a rectangle that reaches past the border shows no line along it;
// corners are written by both their edges.
template <Plotter Plot>
bool bitmap_rect(const Box& box, const Corners& c, bool filled, Plot& plot) {
    if (misses(box, c)) return false;
    if (filled) {
        fill(box, c, plot);
        return true;
    }
    if (c.ya >= box.y0) span(box, c.xa, c.xb, c.ya, plot);
    if (c.yb <= box.y1) span(box, c.xa, c.xb, c.yb, plot);
    if (c.xa >= box.x0) column(box, c.ya, c.yb, c.xa, plot);
    if (c.xb <= box.x1) column(box, c.ya, c.yb, c.xb, plot);
    return true;
}

// Two corners in any order.
template <Plotter Plot>
bool rect(const Box& box, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool filled, Plot& plot) {
    return bitmap_rect(box, ordered(x0, y0, x1, y1), filled, plot);
}

// Corner and size, the size at least 1 each way.
template <Plotter Plot>
bool sized_rect(const Box& box, std::int64_t x, std::int64_t y, std::int32_t width, std::int32_t height, bool filled,
                Plot& plot) {
    if (width < 1 || height < 1) return false;
    return bitmap_rect(box, Corners{x, y, x + width - 1, y + height - 1}, filled, plot);
}

// By centre: an even size puts the centre on the right (lower) one of the two middle columns (rows).
template <Plotter Plot>
bool centred_rect(const Box& box, std::int32_t cx, std::int32_t cy, std::int32_t width, std::int32_t height,
                  bool filled, Plot& plot) {
    if (width < 1 || height < 1) return false;
    return sized_rect(box, std::int64_t{cx} - (width >> 1), std::int64_t{cy} - (height >> 1), width, height, filled,
                      plot);
}

// The draw objects' box. Each side is drawn only where its row or column lies in the clip box, and the side
// columns leave out the pixels that the top and bottom rows hold. A box one row high has its top and bottom on
// the same row, and one column wide its sides on the same column: those pixels are drawn twice.
template <Plotter Plot>
void draw_box(const Box& box, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool filled,
              Plot& plot) {
    const Corners c = ordered(x0, y0, x1, y1);
    if (misses(box, c)) return;
    if (filled) {
        fill(box, c, plot);
        return;
    }
    span(box, c.xa, c.xb, c.ya, plot);
    span(box, c.xa, c.xb, c.yb, plot);
    const std::int64_t top = box.has_row(c.ya) ? c.ya + 1 : c.ya;
    const std::int64_t bottom = box.has_row(c.yb) ? c.yb - 1 : c.yb;
    if (top <= bottom) {
        column(box, top, bottom, c.xa, plot);
        column(box, top, bottom, c.xb, plot);
    }
}

}  // namespace qzv::graphics2d::shapes
