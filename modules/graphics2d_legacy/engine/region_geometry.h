// How a graphic's quad stands to a region: whether the two meet, and how much of the graphic lies outside.
//
// A region quad is the axis-aligned box (x0, y0), (x1, y0), (x1, y1), (x0, y1); a graphic quad is any convex quad
// in cyclic order, as bounding_quad gives it. Everything is single precision.
#pragma once

#include <span>

#include "qzv/render.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {

Quad region_quad(const RegionBox& box);

// True when the quads share a point: quads that only touch overlap.
bool region_quad_overlap(const Quad& graphic, const Quad& region);

// The same for any two convex quads: bounding boxes first, then a corner of either inside the other, then the
// separating axes of their edges.
bool quads_overlap(const Quad& a, const Quad& b);

// Whether a ray from the point towards +x crosses an odd number of the quad's edges: an axis-aligned quad keeps
// its first column and row and leaves out its last.
bool quad_contains(const Quad& q, QuadPoint p);

// The percent, 0 to 100, of the graphic's area outside the region. A graphic without area (one pixel wide or
// high) is 0 when it meets the region and 100 when it does not.
float region_out_percent(const Quad& graphic, const Quad& region);

// The area of a simple polygon; 0 below three points.
float polygon_area(std::span<const QuadPoint> points);

}  // namespace qzv::graphics2d
