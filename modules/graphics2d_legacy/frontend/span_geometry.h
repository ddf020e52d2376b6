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

// Row y cut to the clip box as a span of 16.16 source positions, or nothing when none of it lies inside.
std::optional<renderer::AffineSpan> clipped_span(RowEnds ends, std::int64_t y, const RegionBox& clip);

// Draws the quad's rows inside the clip box, each cut to it as clipped_span cuts it. Row k of the edge a -> b lies,
// on the left chain, at a + (b - a) k / dy, and on the right chain at b - (b - a) (dy - k) / dy, x truncated toward
// zero and the source point taken that many steps of (b - a) / dy from that end; an edge without height stays at
// that end. A chain runs on its first edge down to its middle corner's row, then on the edge to the opposite
// corner, whose first row is the one after the middle corner's.
void walk_spans(const WalkOrder& order, const RegionBox& clip, const renderer::AffineSpans& spans);

}  // namespace qzv::graphics2d
