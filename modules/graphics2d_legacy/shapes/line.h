// A line from (x0, y0) to (x1, y1), both ends included, in the steps of an integer Bresenham walk: the major axis
// is x when dx >= dy, and a tie of the error term steps diagonally. The path does not depend on the clip box; the
// box only decides which of its pixels are drawn. Pixel k of the walk lies k steps along the major axis and
// floor((2 dv k + du) / (2 du)) along the minor one, so the walk starts at the box's edge in closed form and stops
// where it leaves the box: its time is bounded by the box, not by the line's length.
#pragma once

#include <algorithm>
#include <cstdint>

#include "box.h"

namespace qzv::graphics2d::shapes {

// The part of a line's walk that lies in a box: `count` pixels from (u, v), u on the major axis.
struct LineWalk {
    bool x_major = true;
    std::int64_t count = 0;
    std::int64_t u = 0;
    std::int64_t v = 0;
    std::int32_t u_step = 1;  // +1 or -1
    std::int32_t v_step = 1;
    std::int64_t rest = 0;   // the error term, 0 <= rest < 2 du
    std::int64_t major = 0;  // 2 du
    std::int64_t minor = 0;  // 2 dv
};

LineWalk line_walk(const Box& box, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

// Hands an x-major line to the plotter as one run per row, a y-major one pixel by pixel.
template <Plotter Plot>
void line(const Box& box, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, Plot& plot) {
    LineWalk w = line_walk(box, x0, y0, x1, y1);
    std::int64_t run_start = w.u;
    for (std::int64_t left = w.count; left > 0; --left) {
        // Whether the step after this pixel is diagonal, which ends a row's run.
        w.rest += w.minor;
        const bool diagonal = w.rest >= w.major;
        if (diagonal) w.rest -= w.major;
        const auto u = static_cast<std::int32_t>(w.u);
        const auto v = static_cast<std::int32_t>(w.v);
        if (!w.x_major) {
            plot.pixel(v, u);
        } else if (diagonal || left == 1) {
            plot.run(v, static_cast<std::int32_t>(std::min(run_start, w.u)),
                     static_cast<std::int32_t>(std::max(run_start, w.u)));
            run_start = w.u + w.u_step;
        }
        w.u += w.u_step;
        if (diagonal) w.v += w.v_step;
    }
}

}  // namespace qzv::graphics2d::shapes
