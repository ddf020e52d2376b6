// The geometry that the span front-ends share: corners rounded to pixels, source coordinates in 16.16, the axes of
// an upright picture, and the edge walk that cuts a transformed quad into one span per destination row.
//
// Source coordinates are single-precision floats that run between pixel centres; a span takes them as 16.16
// positions truncated toward zero, held in 64 bits so that a source side of 65535 still fits. Destination rows and
// columns are 64-bit from the rounded corners on, so no script value can overflow them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "qzv/render.h"
#include "span_walk.h"

namespace qzv::graphics2d {

// A corner coordinate as a pixel: half away from zero (0.5 added, or taken off below 0, then truncated), held in
// the int range.
std::int32_t to_pixel(float v);

// A source coordinate as a 16.16 position, truncated toward zero and held far outside any source.
std::int64_t to_fixed(float v);

// The inset of the first and last source sample from the edge, for a size in percent: half a destination pixel
// in source pixels.
float half_step(std::int32_t percent);

// One axis of an upright picture: destination pixels lo .. hi sample a source coordinate from `from` to `to`;
// cut to the clip range c0 .. c1, it starts at `first` with the coordinate `start` and ends at `last`. A picture
// one pixel long steps by 0.
struct Axis {
    std::int64_t first, last;
    float start, step;
};
Axis upright_axis(std::int64_t lo, std::int64_t hi, float from, float to, std::int32_t c0, std::int32_t c1);

// A corner of a transformed quad: where it lands and the source point drawn there.
struct Vertex {
    std::int64_t x, y;
    float u, v;
};

// The corners in the builders' order: the images of the source's top-left, top-right, bottom-left and
// bottom-right corners.
using Corners = std::array<Vertex, 4>;

// The corners in walk order. The top corner is the one with the least y, of two the one with the least x; its
// neighbours before and after it on the source's outline, clockwise on the screen, start the left and the right
// chain, which `swap_chains` exchanges; the chains meet at the opposite corner.
struct WalkOrder {
    Vertex top, left, right, opposite;
};
WalkOrder walk_order(const Corners& corners, bool swap_chains);

// The two chains at a row: x and source point of the left and the right end.
struct RowEnds {
    std::int64_t xl, xr;
    float ul, vl, ur, vr;
};

// One chain's edge, row by row: k rows down the edge a -> b, the left chain is at a + (b - a) k / dy and the right
// chain at b - (b - a) (dy - k) / dy, x truncated toward zero and the source point by a step per row from that end.
// An edge without height stays at that end.
class EdgeWalk {
public:
    EdgeWalk() = default;
    EdgeWalk(const Vertex& a, const Vertex& b, bool right, std::int64_t k);
    std::int64_t x() const { return x_; }
    float u() const { return u_; }
    float v() const { return v_; }
    void next();

private:
    void place();
    Vertex end_{};             // the end that the chain is reckoned from
    std::int64_t rows_ = 0;    // from that end, counted toward the other end for the left chain, back for the right
    std::int64_t toward_ = 1;  // +1 or -1: how a row down changes rows_
    float du_ = 0.0f, dv_ = 0.0f;
    // |b.x - a.x| rows_ / dy as a quotient and a remainder, stepped by |b.x - a.x| / dy a row.
    std::int64_t sign_ = 0, quotient_ = 0, remainder_ = 0, step_ = 0, step_remainder_ = 0, dy_ = 1;
    std::int64_t x_ = 0;
    float u_ = 0.0f, v_ = 0.0f;
};

// The rows of a walk from its first row down, each row's ends worked out from the last: on a chain's first edge
// down to its middle corner's row, then on the edge to the opposite corner, whose first row is the one after the
// middle corner's.
class RowWalk {
public:
    // Starts at row `first`, top.y <= first <= opposite.y.
    RowWalk(const WalkOrder& order, std::int64_t first);
    RowEnds ends() const { return {left_.x(), right_.x(), left_.u(), left_.v(), right_.u(), right_.v()}; }
    void next();

private:
    WalkOrder order_;
    std::int64_t y_;
    EdgeWalk left_, right_;
};

// Row y cut to the clip box as a span of 16.16 source positions, or nothing when none of it lies inside.
std::optional<renderer::AffineSpan> clipped_span(RowEnds ends, std::int64_t y, const RegionBox& clip);

}  // namespace qzv::graphics2d
