// The clip box of a shape and the three clipped pieces that every shape is drawn with: a run along a row, a run
// down a column and a single pixel. A shape works in 64 bits, so its far ends never wrap; what reaches a plotter
// lies inside the box.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qzv::graphics2d::shapes {

// Inclusive; empty when x0 > x1 or y0 > y1.
struct Box {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = -1;
    std::int32_t y1 = -1;

    [[nodiscard]] bool has_row(std::int64_t y) const { return y >= y0 && y <= y1; }
    [[nodiscard]] bool has_column(std::int64_t x) const { return x >= x0 && x <= x1; }
    [[nodiscard]] bool has(std::int64_t x, std::int64_t y) const { return has_column(x) && has_row(y); }
};

// A plotter draws what the shapes hand it, already clipped:
//   run(y, x0, x1)  row y from column x0 to x1, x0 <= x1
//   pixel(x, y)     one pixel
template <class Plot>
concept Plotter = requires(Plot& p, std::int32_t v) {
    p.run(v, v, v);
    p.pixel(v, v);
};

// Row y from a to b, ends in either order, clamped to the box's columns; nothing off its rows.
template <Plotter Plot>
void span(const Box& box, std::int64_t a, std::int64_t b, std::int64_t y, Plot& plot) {
    if (!box.has_row(y)) return;
    const std::int64_t from = std::max<std::int64_t>(std::min(a, b), box.x0);
    const std::int64_t to = std::min<std::int64_t>(std::max(a, b), box.x1);
    if (from <= to)
        plot.run(static_cast<std::int32_t>(y), static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
}

// Column x from row a to b, in either order, clamped to the box's rows; nothing off its columns.
template <Plotter Plot>
void column(const Box& box, std::int64_t a, std::int64_t b, std::int64_t x, Plot& plot) {
    if (!box.has_column(x)) return;
    const std::int64_t to = std::min<std::int64_t>(std::max(a, b), box.y1);
    for (std::int64_t y = std::max<std::int64_t>(std::min(a, b), box.y0); y <= to; ++y)
        plot.pixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

template <Plotter Plot>
void dot(const Box& box, std::int64_t x, std::int64_t y, Plot& plot) {
    if (box.has(x, y)) plot.pixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

}  // namespace qzv::graphics2d::shapes
