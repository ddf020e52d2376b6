// Where a transformed graphic lands: the four destination corners of a source bitmap placed with an anchor, a
// size per axis, a shear, a rotation, mirror flags and a transform order.
//
// Corners are single-precision floats and run between pixel centres: an unscaled w-wide source spans w - 1. The
// scaled and transformed front-ends each take the builder they need; the collision and region tests take
// bounding_quad, which picks the builder for any transform. Every builder anchors the source by anchor_point and
// so consumes a pending anchor override of the source.
#pragma once

#include <array>
#include <cstdint>

#include "common/render/anchors.h"
#include "common/render/units.h"
#include "qzv/bitmap.h"
#include "qzv/render.h"

namespace qzv::graphics2d {

// Transform orders: the three transforms in the order they are applied (h shear, s scale, r rotation), numbered
// as the rows of the quad builders' table of steps: hsr, hrs, shr, srh, rhs, rsh.
inline constexpr std::int32_t transform_order_hsr = 0;
inline constexpr std::int32_t transform_order_hrs = 1;

inline constexpr std::int32_t transform_anchor_cpoint0 = -1;
inline constexpr std::int32_t horizontal_mirror = 1;  // bits of the transform flags
inline constexpr std::int32_t vertical_mirror = 2;

struct QuadPoint {
    float x, y;
    friend bool operator==(const QuadPoint&, const QuadPoint&) = default;
};
using Quad = std::array<QuadPoint, 4>;

// How a source is placed. Each builder reads only the members that it names.
struct QuadTransform {
    IntPair position{0, 0};
    IntPair size{unscaled, unscaled};  // percent; a negative size mirrors that axis
    IntPair shear{0, 0};               // percent
    std::int32_t angle = 0;            // thousandths of a degree; positive turns counter-clockwise on the screen
    std::int32_t order = transform_order_hsr;  // an order outside 0 .. 5 is taken as hsr
    std::int32_t anchor = transform_anchor_cpoint0;
    std::int32_t flags = 0;  // bit 0 horizontal, bit 1 vertical mirror
};

// The three transforms, as the factors that an offset from the anchor takes: the turn's cosine and sine, the
// size and the shear.
enum class TransformStep : std::uint8_t { shear, scale, rotate };
struct TransformFactors {
    float c = 1.0f, s = 0.0f;    // rotation
    float kx = 1.0f, ky = 1.0f;  // size
    float hx = 0.0f, hy = 0.0f;  // shear
};
inline constexpr std::int32_t transform_orders = 6;

// An angle in radians as the turn takes it: screen y grows downwards, hence the minus.
double transform_theta(std::int32_t angle);
// Size and shear in percent; the turn by `theta`, whose cosine and sine are taken in double precision and rounded.
TransformFactors transform_factors(double theta, IntPair size, IntPair shear);
// The steps of an order, first applied first; an order outside 0 .. 5 is hsr.
const std::array<TransformStep, 3>& transform_steps(std::int32_t order);
QuadPoint transform_step(TransformStep step, const TransformFactors& f, QuadPoint p);

// The source pixel that lands on the position without an override: anchors 0 .. 8 name the corners, edge middles
// and centre of the source's box, and any other value names control point 0.
[[gnu::always_inline]] inline IntPair plain_anchor(const Bitmap& source, std::int32_t anchor) {
    if (!is_box_anchor(anchor)) {
        // Every bitmap has control point 0; a record without points is placed by its centre all the same.
        if (source.control_points == nullptr) return {source.width >> 1, source.height >> 1};
        return {source.control_points[0].x, source.control_points[0].y};
    }
    return box_anchor(source.width, source.height, anchor);
}

// The source pixel that lands on the position: the anchor override when the source has one pending (clearing
// it), else the plain anchor.
IntPair anchor_point(Bitmap& source, std::int32_t anchor);
// The source pixel that an unscaled, unturned blit places at the position, in 64 bits: a control point may lie
// anywhere in the int range. Without an override a mirror turns ax into w - ax; the override's point is mirrored
// within the picture. Takes a pending override, as anchor_point does.
struct RectAnchor {
    std::int64_t x, y;
};
[[gnu::always_inline]] inline RectAnchor rect_anchor(Bitmap& source, std::int32_t anchor, bool hmirror, bool vmirror) {
    const std::int64_t w = source.width, h = source.height;
    const bool overridden = source.anchor_override != 0;
    const IntPair p = overridden ? anchor_point(source, anchor) : plain_anchor(source, anchor);
    const std::int64_t far_x = overridden ? w - 1 : w, far_y = overridden ? h - 1 : h;
    return {hmirror ? far_x - p.x : p.x, vmirror ? far_y - p.y : p.y};
}

// Two opposite corners (x0, y0) and (x1, y1) of the scaled source, x0 <= x1 and y0 <= y1 for any size. Reads
// position, size, anchor and flags.
std::array<QuadPoint, 2> quad_scale(Bitmap& source, const QuadTransform& transform);

// The four-corner builders give the images of the source's top-left, top-right, bottom-left and bottom-right
// corners, in that order.
Quad quad_rotate(Bitmap& source, const QuadTransform& transform);              // position, angle, anchor, flags
Quad quad_rotate_scale(Bitmap& source, const QuadTransform& transform);        // and size, order
Quad quad_scale_shear(Bitmap& source, const QuadTransform& transform);         // position, size, shear, order, ...
Quad quad_rotate_scale_shear(Bitmap& source, const QuadTransform& transform);  // every member

// The corners by the builder that the transform needs, in cyclic order: the images of the source's top-left,
// top-right, bottom-right and bottom-left corners. The angle is taken modulo a full turn first.
Quad bounding_quad(Bitmap& source, const QuadTransform& transform);

// The integer box {x0, x1, y0, y1} around bounding_quad, each corner rounded half away from zero.
RegionBox render_record_quad(Bitmap& source, const QuadTransform& transform);

}  // namespace qzv::graphics2d
