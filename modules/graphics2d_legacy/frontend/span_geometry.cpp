#include "span_geometry.h"

#include <algorithm>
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
constexpr std::int64_t fetch_ahead = 2;
constexpr std::int64_t fetch_margin = 8;

}  // namespace

std::int32_t to_pixel(float v) { return saturate_to_int(v >= 0.0f ? v + 0.5f : v - 0.5f); }

std::int64_t to_fixed(float v) {
    const float f = v * fixed_one;
    if (std::fabs(f) < fixed_limit) return static_cast<std::int64_t>(f);
    if (std::isnan(f)) return 0;
    return f < 0.0f ? -static_cast<std::int64_t>(fixed_limit) : static_cast<std::int64_t>(fixed_limit);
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

namespace {

// One chain's edge, row by row, reckoned from a for the left chain and from b for the right one.
template <bool Right>
class EdgeWalk {
public:
    EdgeWalk(const Vertex& a, const Vertex& b, std::int64_t k) : end_(Right ? b : a) {
        const std::int64_t dy = b.y - a.y;
        if (dy <= 0) return;  // no steps: it stays at its end
        const float height = static_cast<float>(dy);
        du_ = (b.u - a.u) / height;
        dv_ = (b.v - a.v) / height;
        // The sides of a quad lie within the int range, so the product's magnitude fits 64 unsigned bits.
        const std::int64_t span = b.x - a.x;
        sign_ = span < 0 ? -1 : 1;
        const std::uint64_t magnitude =
            span < 0 ? 0 - static_cast<std::uint64_t>(span) : static_cast<std::uint64_t>(span);
        const auto rows = static_cast<std::uint64_t>(dy);
        rows_ = Right ? dy - k : k;
        dy_ = dy;
        const std::uint64_t product = magnitude * static_cast<std::uint64_t>(rows_);
        quotient_ = static_cast<std::int64_t>(product / rows);
        remainder_ = static_cast<std::int64_t>(product % rows);
        step_ = static_cast<std::int64_t>(magnitude / rows);
        step_remainder_ = static_cast<std::int64_t>(magnitude % rows);
    }

    std::int64_t x() const { return Right ? end_.x - sign_ * quotient_ : end_.x + sign_ * quotient_; }
    float u() const {
        const float n = static_cast<float>(rows_);
        return Right ? end_.u - n * du_ : end_.u + n * du_;
    }
    float v() const {
        const float n = static_cast<float>(rows_);
        return Right ? end_.v - n * dv_ : end_.v + n * dv_;
    }

    // A row down: the left chain's count of rows grows, the right chain's shrinks.
    void next() {
        if constexpr (Right) {
            --rows_;
            quotient_ -= step_;
            remainder_ -= step_remainder_;
            if (remainder_ < 0) {
                remainder_ += dy_;
                --quotient_;
            }
        } else {
            ++rows_;
            quotient_ += step_;
            remainder_ += step_remainder_;
            if (remainder_ >= dy_) {
                remainder_ -= dy_;
                ++quotient_;
            }
        }
    }

private:
    Vertex end_;
    std::int64_t rows_ = 0;  // from that end
    float du_ = 0.0f, dv_ = 0.0f;
    // |b.x - a.x| rows_ / dy as a quotient and a remainder, stepped by |b.x - a.x| / dy a row.
    std::int64_t sign_ = 0, quotient_ = 0, remainder_ = 0, step_ = 0, step_remainder_ = 0, dy_ = 1;
};

template <bool Right>
EdgeWalk<Right> chain_at(const Vertex& top, const Vertex& middle, const Vertex& opposite, std::int64_t y) {
    if (y <= middle.y) return {top, middle, y - top.y};
    return {middle, opposite, y - middle.y};
}

// The span of a row whose ends lie inside the clip box's columns.
[[gnu::always_inline]] inline renderer::AffineSpan whole_span(const RowEnds& e, std::int64_t y) {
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

}  // namespace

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
    return whole_span(e, y);
}

void walk_spans(const WalkOrder& w, const RegionBox& clip, const renderer::AffineSpans& spans) {
    const std::int64_t first = std::max<std::int64_t>(w.top.y, clip.y0);
    const std::int64_t last = std::min<std::int64_t>(w.opposite.y, clip.y1);
    if (last < first) return;
    auto left = chain_at<false>(w.top, w.left, w.opposite, first);
    auto right = chain_at<true>(w.top, w.right, w.opposite, first);
    for (std::int64_t y = first;; ++y) {
        const RowEnds e{left.x(), right.x(), left.u(), left.v(), right.u(), right.v()};
        if (y + fetch_ahead <= last) spans.fetch(y + fetch_ahead, e.xl - fetch_margin, e.xr + fetch_margin);
        if (e.xl >= clip.x0 && e.xr <= clip.x1 && e.xl <= e.xr) {
            spans.draw(whole_span(e, y));
        } else if (const auto span = clipped_span(e, y, clip)) {
            spans.draw(*span);
        }
        if (y == last) return;
        // A chain turns its middle corner on the row after the corner's own.
        if (y == w.left.y) {
            left = {w.left, w.opposite, 1};
        } else {
            left.next();
        }
        if (y == w.right.y) {
            right = {w.right, w.opposite, 1};
        } else {
            right.next();
        }
    }
}

}  // namespace qzv::graphics2d
