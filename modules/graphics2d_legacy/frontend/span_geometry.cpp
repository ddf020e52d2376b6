#include "span_geometry.h"

#include <cmath>
#include <utility>

#include "common/script/arith.h"

namespace qzv::graphics2d {
namespace {

constexpr float fixed_one = 65536.0f;
constexpr float fixed_limit = 1099511627776.0f;  // 2^40: a million times the widest source
constexpr float half_pixel_percent = 50.0f;

// Clockwise on the screen, the source's outline runs top-left, top-right, bottom-right, bottom-left.
constexpr std::array<std::size_t, 4> after = {1, 3, 0, 2};
constexpr std::array<std::size_t, 4> before = {2, 0, 3, 1};
constexpr std::size_t corner_count = 4;

// (span k / dy) truncated toward zero, for 0 <= k <= dy. The sides of a quad lie within the int range, so the
// product's magnitude fits 64 unsigned bits.
std::int64_t share(std::int64_t span, std::int64_t k, std::int64_t dy) {
    const std::uint64_t magnitude = span < 0 ? 0 - static_cast<std::uint64_t>(span) : static_cast<std::uint64_t>(span);
    const std::uint64_t q = magnitude * static_cast<std::uint64_t>(k) / static_cast<std::uint64_t>(dy);
    return span < 0 ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
}

struct EdgePoint {
    std::int64_t x;
    float u, v;
};

// Row k of the edge a -> b on the left chain: from a, k rows on. An edge without height stays at a.
EdgePoint left_at(const Vertex& a, const Vertex& b, std::int64_t k) {
    const std::int64_t dy = b.y - a.y;
    if (dy <= 0) return {a.x, a.u, a.v};
    const float rows = static_cast<float>(dy), ks = static_cast<float>(k);
    const float du = (b.u - a.u) / rows, dv = (b.v - a.v) / rows;
    return {a.x + share(b.x - a.x, k, dy), a.u + ks * du, a.v + ks * dv};
}

// Row k of the edge a -> b on the right chain: from b, dy - k rows back. An edge without height stays at b.
EdgePoint right_at(const Vertex& a, const Vertex& b, std::int64_t k) {
    const std::int64_t dy = b.y - a.y;
    if (dy <= 0) return {b.x, b.u, b.v};
    const float rows = static_cast<float>(dy), back = static_cast<float>(dy - k);
    const float du = (b.u - a.u) / rows, dv = (b.v - a.v) / rows;
    return {b.x - share(b.x - a.x, dy - k, dy), b.u - back * du, b.v - back * dv};
}

// A chain at row y: on its first edge down to the middle corner's row, then on the edge to the opposite corner,
// whose first row is the one after the middle corner's.
template <EdgePoint (*At)(const Vertex&, const Vertex&, std::int64_t)>
EdgePoint chain_at(const Vertex& top, const Vertex& middle, const Vertex& opposite, std::int64_t y) {
    if (y <= middle.y) return At(top, middle, y - top.y);
    return At(middle, opposite, y - middle.y);
}

}  // namespace

std::int32_t to_pixel(float v) { return saturate_to_int(v >= 0.0f ? v + 0.5f : v - 0.5f); }

std::int64_t to_fixed(float v) {
    const float f = v * fixed_one;
    if (std::isnan(f)) return 0;
    if (f <= -fixed_limit) return -static_cast<std::int64_t>(fixed_limit);
    if (f >= fixed_limit) return static_cast<std::int64_t>(fixed_limit);
    return static_cast<std::int64_t>(f);
}

float half_step(std::int32_t percent) { return half_pixel_percent / std::fabs(static_cast<float>(percent)); }

Axis upright_axis(std::int64_t lo, std::int64_t hi, float from, float to, std::int32_t c0, std::int32_t c1) {
    Axis a{lo, hi, from, hi == lo ? 0.0f : (to - from) / static_cast<float>(hi - lo)};
    if (lo < c0) {
        a.first = c0;
        a.start += static_cast<float>(c0 - lo) * a.step;
    }
    if (hi > c1) a.last = c1;
    return a;
}

WalkOrder walk_order(const Corners& c, bool swap_chains) {
    std::size_t top = 0;
    for (std::size_t i = 1; i < corner_count; ++i) {
        if (c[i].y < c[top].y || (c[i].y == c[top].y && c[i].x < c[top].x)) top = i;
    }
    std::size_t left = before[top], right = after[top];
    if (swap_chains) std::swap(left, right);
    return {c[top], c[left], c[right], c[corner_count - 1 - top]};
}

RowEnds row_ends(const WalkOrder& w, std::int64_t y) {
    const EdgePoint l = chain_at<left_at>(w.top, w.left, w.opposite, y);
    const EdgePoint r = chain_at<right_at>(w.top, w.right, w.opposite, y);
    return {l.x, r.x, l.u, l.v, r.u, r.v};
}

std::optional<renderer::AffineSpan> clipped_span(RowEnds e, std::int64_t y, const RegionBox& clip) {
    // An own clip box may be empty, its right edge left of its left one.
    if (e.xr < e.xl || e.xl > clip.x1 || e.xr < clip.x0 || clip.x1 < clip.x0) return std::nullopt;
    if (e.xl < clip.x0) {  // the left end moves on toward the right one
        const float t = static_cast<float>(clip.x0 - e.xl) / static_cast<float>(e.xr - e.xl);
        e.ul += (e.ur - e.ul) * t;
        e.vl += (e.vr - e.vl) * t;
        e.xl = clip.x0;
    }
    if (e.xr > clip.x1) {  // and the right end back toward the left one
        const float t = static_cast<float>(e.xr - clip.x1) / static_cast<float>(e.xr - e.xl);
        e.ur -= (e.ur - e.ul) * t;
        e.vr -= (e.vr - e.vl) * t;
        e.xr = clip.x1;
    }
    const std::int64_t length = e.xr - e.xl;
    renderer::AffineSpan span{.dst_x = static_cast<std::int32_t>(e.xl),
                              .dst_y = static_cast<std::int32_t>(y),
                              .count = static_cast<std::int32_t>(length + 1),
                              .x = to_fixed(e.ul),
                              .y = to_fixed(e.vl)};
    if (length > 0) {  // a span of one pixel never steps
        span.step_x = to_fixed((e.ur - e.ul) / static_cast<float>(length));
        span.step_y = to_fixed((e.vr - e.vl) / static_cast<float>(length));
    }
    return span;
}

}  // namespace qzv::graphics2d
