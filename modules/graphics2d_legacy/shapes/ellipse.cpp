#include "ellipse.h"

#include <algorithm>
#include <cmath>

namespace qzv::graphics2d::shapes {

bool ellipse_rows(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, EllipseRows& out) {
    const std::int64_t xa = std::min(x0, x1), xb = std::max(x0, x1);
    const std::int64_t ya = std::min(y0, y1), yb = std::max(y0, y1);
    const std::int64_t width = xb - xa + 1, height = yb - ya + 1;
    if (height > ellipse_max_height) return false;

    // The right end of row k, sampled at its middle, is a x sqrt(1 - t^2) right of the centre, with
    // t = 1 - (k + 0.5) / b, and rounded to the nearest column, halves up.
    const double a = static_cast<double>(width - 1) * 0.5;
    const double centre = static_cast<double>(xa) + a + 0.5;
    const double stop = static_cast<double>(ya + yb + 1) * 0.5;  // the middle of the box
    const double b = stop - static_cast<double>(ya);             // half the height
    out.count = 0;
    double p = 0;
    for (std::int64_t k = 0; k == 0 || p < stop; ++k) {
        p = static_cast<double>(ya) + 0.5 + static_cast<double>(k);
        const double right = std::floor(a * std::cos(std::asin(1 - (p - static_cast<double>(ya)) / b)) + centre);
        const std::int64_t xr = std::clamp(static_cast<std::int64_t>(right), xa, xb);
        const std::int64_t row = ya + k;
        out.rows[out.count++] = {static_cast<std::int32_t>(xa + xb - xr), static_cast<std::int32_t>(xr),
                                 static_cast<std::int32_t>(row), static_cast<std::int32_t>(ya + yb - row)};
    }
    // An even height samples the crossing row twice: once as the last upper row, once as the mirror of the one
    // before it.
    if (out.count > 1 && out.rows[out.count - 1].mirror_row == out.rows[out.count - 2].row) --out.count;

    EllipseRow& first = out.rows[0];
    if (height > 2 && width > 2 && first.x_left == out.rows[1].x_left &&
        std::int64_t{first.x_left} + 1 < first.x_right) {
        // The top and bottom rows would be as wide as the next: narrow them by one pixel at each end.
        first.x_left = out.rows[1].x_left + 1;
        first.x_right = out.rows[1].x_right - 1;
    }
    if (height == 2) {
        first.x_left = static_cast<std::int32_t>(xa);
        first.x_right = static_cast<std::int32_t>(xb);
    }
    return true;
}

}  // namespace qzv::graphics2d::shapes
