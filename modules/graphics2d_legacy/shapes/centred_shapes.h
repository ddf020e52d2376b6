// Shapes given by their centre: the ellipse by radii, walked on a fixed-point circle of the larger radius and
// scaled on the other axis, and the circle by the midpoint method. A shape whose box misses the clip box is not
// walked at all.
#pragma once

#include <cstdint>
#include <limits>

#include "box.h"
#include "rectangles.h"

namespace qzv::graphics2d::shapes {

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
        x += y / major;
        y -= x / major;
    }
}

// The midpoint circle: eight points, or four rows, a step, while x <= y. Radius 0 draws the centre.
template <Plotter Plot>
void circle(const Box& box, std::int32_t cx, std::int32_t cy, std::int32_t radius, bool filled, Plot& plot) {
    const std::int64_t reach = radius < 0 ? -std::int64_t{radius} : radius;
    if (misses(box, Corners{cx - reach, cy - reach, cx + reach, cy + reach})) return;
    std::int64_t x = 0, y = radius, d = 1 - std::int64_t{radius}, east = 3, south_east = 5 - 2 * std::int64_t{radius};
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
    } while (x <= y);
}

}  // namespace qzv::graphics2d::shapes
