/*
 * Works out by arithmetic which pixels of a line's walk fall inside a clip box. line_walk turns
 * the box's limits on each axis into ranges of step numbers with steps_within, inverts the
 * minor-axis formula with the two rounding divisions, and intersects the results. It returns the
 * first pixel with its error term, so the loop in line can carry on from there. An empty
 * intersection leaves count at 0, and that loop then draws nothing.
 */
#include "line.h"

namespace qzv::graphics2d::shapes {
namespace {

using Wide = __int128;

// Integer division truncates toward zero, so an inexact negative quotient is one too high: -7 / 4
// gives -1, lowered here to -2.
Wide floor_div(Wide a, Wide b) {  // b > 0
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

Wide ceil_div(Wide a, Wide b) { return -floor_div(-a, b); }

// The steps k at which a coordinate that moves by `step` from `start` lies within [low, high].
void steps_within(std::int64_t start, std::int32_t step, std::int64_t low, std::int64_t high, std::int64_t& first,
                  std::int64_t& last) {
    // Walking backwards swaps the limits: the high edge is reached first. A negative first means
    // the line starts past that edge.
    first = step > 0 ? low - start : start - high;
    last = step > 0 ? high - start : start - low;
}

}  // namespace

LineWalk line_walk(const Box& box, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    const std::int64_t dx = std::abs(std::int64_t{x1} - x0);
    const std::int64_t dy = std::abs(std::int64_t{y1} - y0);
    LineWalk w;
    w.x_major = dx >= dy;
    const std::int64_t du = w.x_major ? dx : dy;
    const std::int64_t dv = w.x_major ? dy : dx;
    const std::int64_t u0 = w.x_major ? x0 : y0;
    const std::int64_t v0 = w.x_major ? y0 : x0;
    w.u_step = (w.x_major ? x0 > x1 : y0 > y1) ? -1 : 1;
    w.v_step = (w.x_major ? y0 > y1 : x0 > x1) ? -1 : 1;
    w.major = 2 * du;
    w.minor = 2 * dv;
    // Must come before the divisions below, since major is 0 here.
    if (du == 0) {  // a single point
        w.count = box.has(x0, y0) ? 1 : 0;
        w.u = u0;
        w.v = v0;
        return w;
    }

    std::int64_t first = 0, last = 0;
    steps_within(u0, w.u_step, w.x_major ? box.x0 : box.y0, w.x_major ? box.x1 : box.y1, first, last);
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, du);
    // The minor coordinate has moved m_k = floor((2 dv k + du) / (2 du)) steps at pixel k.
    std::int64_t m_first = 0, m_last = 0;
    steps_within(v0, w.v_step, w.x_major ? box.y0 : box.x0, w.x_major ? box.y1 : box.x1, m_first, m_last);
    // A level line has minor 0, which cannot be a divisor; its m_k stays 0, so 0 must lie in the
    // range.
    if (dv == 0) {
        if (m_first > 0 || m_last < 0) return w;
    } else {
        // For du = 4, dv = 2 and m from 1 to 1, k runs from ceil(4 / 4) = 1 to floor(11 / 4) = 2.
        // The products can pass 64 bits, hence Wide.
        const Wide k_from = ceil_div(Wide{w.major} * m_first - du, w.minor);
        const Wide k_to = floor_div(Wide{w.major} * (Wide{m_last} + 1) - du - 1, w.minor);
        if (k_from > last || k_to < first) return w;
        first = std::max(first, static_cast<std::int64_t>(k_from));
        last = std::min(last, static_cast<std::int64_t>(k_to));
    }
    if (first > last) return w;

    const Wide walked = Wide{w.minor} * first + du;
    const auto m = static_cast<std::int64_t>(walked / w.major);
    w.count = last - first + 1;
    w.u = u0 + w.u_step * first;
    w.v = v0 + w.v_step * m;
    w.rest = static_cast<std::int64_t>(walked - Wide{w.major} * m);
    return w;
}

}  // namespace qzv::graphics2d::shapes
