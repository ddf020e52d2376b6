// Shapes given by their centre: the ellipse by radii, walked on a fixed-point circle of the larger radius and
// scaled on the other axis, and the circle by the midpoint method. A shape whose box misses the clip box is not
// walked at all, and a walk ends once what is left of it lies wholly off the box's rows or columns; the circle's
// also begins at the first step that can reach the box, so that its time is bounded by the box whatever the radius.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "box.h"
#include "rectangles.h"

namespace qzv::graphics2d::shapes {

// How near and how far the inclusive range [lo, hi] lies from c: 0 near when c lies in it.
struct Reach {
    std::int64_t nearest, farthest;
};
inline Reach reach(std::int64_t c, std::int64_t lo, std::int64_t hi) {
    const std::int64_t a = lo - c, b = hi - c;
    return {a > 0 ? a : (b < 0 ? -b : 0), std::max(a < 0 ? -a : a, b < 0 ? -b : b)};
}

// The largest r with r * r <= n.
inline std::uint64_t square_root(std::uint64_t n) {
    auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
    while (r > 0 && r > n / r) --r;
    while (r + 1 <= n / (r + 1)) ++r;
    return r;
}

// The four mirror images of (u, v) about the centre, each drawn once.
template <Plotter Plot>
void mirrored_dots(const Box& box, std::int64_t cx, std::int64_t cy, std::int64_t u, std::int64_t v, Plot& plot) {
    dot(box, cx + u, cy + v, plot);
    if (u != 0) dot(box, cx - u, cy + v, plot);
    if (v != 0) dot(box, cx + u, cy - v, plot);
    if (u != 0 && v != 0) dot(box, cx - u, cy - v, plot);
}

// A point of the walk: (ix, iy) on the circle of radius R, and both coordinates scaled by the minor radius over
// the major one.
struct CirclePoint {
    static constexpr std::int64_t none = std::numeric_limits<std::int64_t>::max();  // before the first point
    std::int64_t ix = none, iy = none, scaled_ix = none, scaled_iy = none;
};

// Radii below 1 count as 1. The circle's point X, Y carries 6 fraction bits and steps X += Y / R, then
// Y -= X / R; the walk ends after the first point at or past 45 degrees. The outline draws each point twice over
// (once for each octant of the major axis), skipping a group that repeats the last one; the fill draws each row
// once, from whichever of the two sequences of rows reaches it first.
template <Plotter Plot>
void centred_ellipse(const Box& box, std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry, bool filled,
                     Plot& plot) {
    const std::int64_t radius_x = rx < 1 ? 1 : rx, radius_y = ry < 1 ? 1 : ry;
    if (misses(box, Corners{cx - radius_x, cy - radius_y, cx + radius_x, cy + radius_y})) return;
    const Reach rows = reach(cy, box.y0, box.y1), columns = reach(cx, box.x0, box.x1);
    const bool tall = radius_x <= radius_y;
    const std::int64_t major = tall ? radius_y : radius_x, minor = tall ? radius_x : radius_y;
    constexpr std::int64_t one = 64, half = one / 2;
    std::int64_t x = 0, y = one * major;
    CirclePoint last;
    std::int64_t last_small = -1, last_big = CirclePoint::none;
    for (;;) {
        CirclePoint p;
        p.ix = (x + half) >> 6;
        p.iy = (y + half) >> 6;
        p.scaled_ix = p.ix * minor / major;
        p.scaled_iy = p.iy * minor / major;
        const bool ix_changed = p.ix != last.ix, iy_changed = p.iy != last.iy;
        const bool six_changed = p.scaled_ix != last.scaled_ix, siy_changed = p.scaled_iy != last.scaled_iy;
        if (!filled && tall) {
            if ((six_changed || iy_changed) && p.ix < p.iy) mirrored_dots(box, cx, cy, p.scaled_ix, p.iy, plot);
            if ((siy_changed || ix_changed) && p.ix < last.iy) mirrored_dots(box, cx, cy, p.scaled_iy, p.ix, plot);
        } else if (!filled) {
            if ((ix_changed || siy_changed) && p.ix < last.iy) mirrored_dots(box, cx, cy, p.ix, p.scaled_iy, plot);
            if ((iy_changed || six_changed) && p.ix < p.iy) mirrored_dots(box, cx, cy, p.iy, p.scaled_ix, plot);
        } else {
            // Rows near the middle come from the point's small coordinate, rows near the top and bottom from its
            // big one; each half-width is the other coordinate.
            const std::int64_t small = tall ? p.ix : p.scaled_ix, small_half = tall ? p.scaled_iy : p.iy;
            if (last_small < small && small < last_big) {
                span(box, cx - small_half, cx + small_half, cy + small, plot);
                if (small != 0) span(box, cx - small_half, cx + small_half, cy - small, plot);
            }
            last_small = small;
            const std::int64_t big = tall ? p.iy : p.scaled_iy, big_half = tall ? p.scaled_ix : p.ix;
            if (last_small < big && big < last_big) {
                span(box, cx - big_half, cx + big_half, cy + big, plot);
                span(box, cx - big_half, cx + big_half, cy - big, plot);
            }
            last_big = big;
        }
        last = p;
        if (p.iy <= p.ix) break;
        // Rows to come lie past the first coordinate on the axis of the major radius, and the rows still to be
        // filled between the two sequences: none of them on the box, nothing more is drawn.
        if (!filled && p.ix > (tall ? rows.farthest : columns.farthest)) break;
        if (filled && (last_small >= rows.farthest || last_big <= rows.nearest)) break;
        x += y / major;
        y -= x / major;
    }
}

// The midpoint circle's y at step x, for a radius of at least 0, while x <= y: y stays while the midpoint below
// the next point lies inside the circle, so it is the largest y with (2y - 1)^2 <= 4 (radius^2 - x^2).
inline std::int64_t midpoint_y(std::int64_t radius, std::int64_t x) {
    const auto r = static_cast<std::uint64_t>(radius), u = static_cast<std::uint64_t>(x);
    return static_cast<std::int64_t>((square_root(4 * (r * r - u * u)) + 1) / 2);
}

// The first step whose y is at most t: the smallest x with 4 x^2 > 4 radius^2 - (2t + 1)^2.
inline std::int64_t midpoint_x_below(std::int64_t radius, std::int64_t t) {
    const auto r = static_cast<std::uint64_t>(radius), u = static_cast<std::uint64_t>(2 * t + 1);
    if (u * u > 4 * r * r) return 0;
    return static_cast<std::int64_t>((square_root(4 * r * r - u * u) + 2) / 2);
}

// The midpoint circle: eight points, or four rows, a step, while x <= y. Radius 0 draws the centre. The points and
// rows of step x lie x and y from the centre, y shrinking as x grows: the walk starts at the first step that can
// reach the box, its state worked out at once, and ends once y is nearer than the box on either axis or x is past
// its rows (or, for the outline, its columns).
template <Plotter Plot>
void circle(const Box& box, std::int32_t cx, std::int32_t cy, std::int32_t radius, bool filled, Plot& plot) {
    const std::int64_t reach_of_circle = radius < 0 ? -std::int64_t{radius} : radius;
    if (misses(box, Corners{cx - reach_of_circle, cy - reach_of_circle, cx + reach_of_circle, cy + reach_of_circle}))
        return;
    const Reach rows = reach(cy, box.y0, box.y1), columns = reach(cx, box.x0, box.x1);
    const std::int64_t last = filled ? rows.farthest : std::min(rows.farthest, columns.farthest);
    const std::int64_t least_y = std::max(rows.nearest, columns.nearest);
    std::int64_t x = 0, y = radius, d = 1 - std::int64_t{radius}, east = 3, south_east = 5 - 2 * std::int64_t{radius};
    if (radius >= 0) {
        // A row y from the centre, at columns up to x from it; or a row x from it, at columns up to y.
        const std::int64_t rows_at_y = std::max(columns.nearest, midpoint_x_below(radius, rows.farthest));
        const std::int64_t rows_at_x =
            filled ? rows.nearest : std::max(rows.nearest, midpoint_x_below(radius, columns.farthest));
        if (const std::int64_t first = std::min(rows_at_y, rows_at_x); first > 0) {
            x = first;
            y = midpoint_y(radius, x);
            if (x > y) return;
            d = (x + 1) * (x + 1) - std::int64_t{radius} * radius + (y * y - y);
            east = 2 * x + 3;
            south_east = 2 * (x - y) + 5;
        }
    }
    do {
        if (filled) {
            span(box, cx - y, cx + y, cy - x, plot);
            span(box, cx - y, cx + y, cy + x, plot);
            span(box, cx - x, cx + x, cy - y, plot);
            span(box, cx - x, cx + x, cy + y, plot);
        } else {
            for (const std::int64_t sign : {1, -1}) {
                dot(box, cx + x, cy + sign * y, plot);
                dot(box, cx - x, cy + sign * y, plot);
                dot(box, cx + y, cy + sign * x, plot);
                dot(box, cx - y, cy + sign * x, plot);
            }
        }
        if (d < 0) {
            d += east;
            south_east += 2;
        } else {
            d += south_east;
            south_east += 4;
            --y;
        }
        east += 2;
        ++x;
    } while (x <= y && x <= last && y >= least_y);
}

}  // namespace qzv::graphics2d::shapes
