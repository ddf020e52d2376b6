// The ellipse inscribed in a box, built as a table of the rows of its upper half: each row's first and last
// column, sampled at the row's middle, and the row of the lower half that mirrors it. The bitmap's ellipse and the
// draw objects' circle are both drawn from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "box.h"

namespace qzv::graphics2d::shapes {

inline constexpr std::int64_t ellipse_max_height = 4096;

struct EllipseRow {
    std::int32_t x_left;
    std::int32_t x_right;
    std::int32_t row;
    std::int32_t mirror_row;
};

struct EllipseRows {
    // Half the greatest height, and the crossing row of an even height, which is built and then dropped again.
    std::array<EllipseRow, ellipse_max_height / 2 + 1> rows;
    std::size_t count = 0;
};

// The rows of the ellipse in the box with corners (x0, y0) and (x1, y1) in any order; false for a box more than
// `ellipse_max_height` rows high, which is not drawn.
bool ellipse_rows(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, EllipseRows& out);

// Each row once, from the middle out: the table's rows and their mirrors.
// Calls draw(y) on the record's row and, when it differs, on its mirror.
template <class Draw>
void on_rows(const EllipseRow& r, Draw draw) {
    draw(r.row);
    if (r.mirror_row != r.row) draw(r.mirror_row);
}

// Each row once, from the middle out: the table's rows and their mirrors.
template <Plotter Plot>
void fill_ellipse(const Box& box, const EllipseRows& t, Plot& plot) {
    for (std::size_t j = t.count; j-- > 0;) {
        const EllipseRow& r = t.rows[j];
        on_rows(r, [&](std::int32_t y) { span(box, r.x_left, r.x_right, y, plot); });
    }
}

// Each row draws the part of its width that the row above does not cover: two runs where the row above is at
// least two pixels narrower on each side, else its two end pixels; the top row is drawn whole. No pixel is drawn
// twice.
template <Plotter Plot>
void outline_ellipse(const Box& box, const EllipseRows& t, Plot& plot) {
    for (std::size_t j = t.count; j-- > 1;) {
        const EllipseRow& r = t.rows[j];
        const EllipseRow& above = t.rows[j - 1];
        if (std::int64_t{above.x_right} + 1 < r.x_right) {
            on_rows(r, [&](std::int32_t y) {
                span(box, r.x_left, above.x_left, y, plot);
                span(box, std::int64_t{above.x_right} + 1, r.x_right, y, plot);
            });
        } else {
            on_rows(r, [&](std::int32_t y) {
                dot(box, r.x_left, y, plot);
                if (r.x_right != r.x_left) dot(box, r.x_right, y, plot);
            });
        }
    }
    const EllipseRow& top = t.rows[0];
    on_rows(top, [&](std::int32_t y) { span(box, top.x_left, top.x_right, y, plot); });
}

// False only for a box too high to draw.
template <Plotter Plot>
bool ellipse(const Box& box, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool filled,
             Plot& plot) {
    EllipseRows table;
    if (!ellipse_rows(x0, y0, x1, y1, table)) return false;
    if (filled) {
        fill_ellipse(box, table, plot);
    } else {
        outline_ellipse(box, table, plot);
    }
    return true;
}

}  // namespace qzv::graphics2d::shapes
