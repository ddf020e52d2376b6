// The quad builders: corner offsets around the anchor, the transforms in their order, the mirror, the position.
#include "transform_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "common/script/arith.h"

namespace qzv::graphics2d {
namespace {

using Step = TransformStep;

// The row index is the order value, and row 0 also serves values outside the table. Each row names
// all three steps, so a builder that leaves one out keeps the relative order of the others.
constexpr std::array<std::array<Step, 3>, transform_orders> step_orders = {{
    {Step::shear, Step::scale, Step::rotate},  // hsr
    {Step::shear, Step::rotate, Step::scale},  // hrs
    {Step::scale, Step::shear, Step::rotate},  // shr
    {Step::scale, Step::rotate, Step::shear},  // srh
    {Step::rotate, Step::shear, Step::scale},  // rhs
    {Step::rotate, Step::scale, Step::shear},  // rsh
}};

// Which transforms a builder applies.
struct Steps {
    bool shear = false, scale = false, rotate = false;
    bool has(Step s) const { return s == Step::shear ? shear : s == Step::scale ? scale : rotate; }
};

constexpr float percent = 100.0f;
// Angles count thousandths of a degree, so this is 180 degrees.
constexpr double half_turn = 180000.0;

// The builders' shared frame: the anchor, the source's size and the factors, read once.
struct Frame {
    float ax, ay, w, h;
    TransformFactors k;
};

// Takes the anchor through anchor_point, which clears a pending override, so one quad must build
// its frame once only. Without rotation the angle is ignored: theta 0 gives cosine 1 and sine 0.
Frame frame_of(Bitmap& source, const QuadTransform& t, bool rotates) {
    const IntPair a = anchor_point(source, t.anchor);
    return {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(source.width),
            static_cast<float>(source.height),
            transform_factors(rotates ? transform_theta(t.angle) : 0.0, t.size, t.shear)};
}

// The four corners, top-left, top-right, bottom-left, bottom-right. When the scale is the first transform applied,
// the offsets are scaled at once and the far edges lose their pixel after scaling, so that a doubled source spans
// 2w - 1 rather than 2(w - 1).
Quad four_corners(Bitmap& source, const QuadTransform& t, Steps present) {
    const Frame f = frame_of(source, t, present.rotate);
    const std::array<Step, 3>& order = transform_steps(t.order);
    // Steps this builder lacks are passed over. For rotate and scale under hsr the absent shear is
    // skipped and scale counts as first; under hrs rotate comes first and the scale waits for the
    // loop below.
    const Step* first = std::find_if(order.begin(), order.end(), [&](Step s) { return present.has(s); });
    const bool scale_first = first != order.end() && *first == Step::scale;

    // The far edges are the last pixel itself, not the edge behind it: width 10 with anchor 4 runs
    // from -4 to 5. Scaled first by 200 percent it runs from -8 to 11, twenty pixels.
    float left = -f.ax, top = -f.ay, right = f.w - f.ax - 1.0f, bottom = f.h - f.ay - 1.0f;
    if (scale_first) {
        left = -f.ax * f.k.kx;
        top = -f.ay * f.k.ky;
        right = (f.w - f.ax) * f.k.kx - 1.0f;
        bottom = (f.h - f.ay) * f.k.ky - 1.0f;
        // The offsets already carry the scale, so the loop must not apply it again; `present` is a
        // copy, and the caller's value stays as it was.
        present.scale = false;
    }

    Quad q = {{{left, top}, {right, top}, {left, bottom}, {right, bottom}}};
    const float x = static_cast<float>(t.position.x);
    const float y = static_cast<float>(t.position.y);
    for (QuadPoint& p : q) {
        for (Step step : order) {
            if (present.has(step)) p = transform_step(step, f.k, p);
        }
        // The mirror flips the transformed offsets, not the source, so a rotated picture also
        // appears to turn the other way.
        if ((t.flags & horizontal_mirror) != 0) p.x = -p.x;
        if ((t.flags & vertical_mirror) != 0) p.y = -p.y;
        // The position comes last because the steps and the mirror work about the origin, which is
        // the anchor until here.
        p = {x + p.x, y + p.y};
    }
    return q;
}

}  // namespace

// The negative divisor makes positive angles turn counterclockwise with y growing downward: 90000
// gives -pi/2, sine -1, and the offset (1, 0) lands on (0, -1), straight up.
double transform_theta(std::int32_t angle) { return static_cast<double>(angle) * std::numbers::pi / -half_turn; }

// Sizes and shears are percentages, 100 being factor 1. The shear is negated, so a horizontal
// shear of 50 moves a point 10 rows above the anchor 5 pixels to the right.
TransformFactors transform_factors(double theta, IntPair size, IntPair shear) {
    return {static_cast<float>(std::cos(theta)),    static_cast<float>(std::sin(theta)),
            static_cast<float>(size.x) / percent,   static_cast<float>(size.y) / percent,
            -static_cast<float>(shear.x) / percent, -static_cast<float>(shear.y) / percent};
}

const std::array<TransformStep, 3>& transform_steps(std::int32_t order) {
    const bool known = order >= 0 && order < transform_orders;
    return step_orders[known ? static_cast<std::size_t>(order) : 0];
}

QuadPoint transform_step(TransformStep step, const TransformFactors& f, QuadPoint p) {
    switch (step) {
        case Step::scale:
            return {p.x * f.kx, p.y * f.ky};
        case Step::shear:
            // Both sums read the old point, so neither axis sees the other's shear: (1, 1) with
            // factors of 0.5 becomes (1.5, 1.5), where shearing in turn would give y = 1.75.
            return {p.x + p.y * f.hx, p.y + p.x * f.hy};
        case Step::rotate:
            return {p.x * f.c - p.y * f.s, p.x * f.s + p.y * f.c};
    }
    return p;
}

// The override holds for one call: reading it clears it in the bitmap, and the next call falls
// back to the plain anchor. Ask once per picture and pass the result on.
IntPair anchor_point(Bitmap& source, std::int32_t anchor) {
    if (source.anchor_override != 0) {
        source.anchor_override = 0;
        return {source.anchor_x, source.anchor_y};
    }
    return plain_anchor(source, anchor);
}

// The result doesn't show whether an axis was mirrored; blit_scaled works that out again from the
// sign of the size and the flag.
std::array<QuadPoint, 2> quad_scale(Bitmap& source, const QuadTransform& t) {
    const IntPair a = anchor_point(source, t.anchor);
    // A mirror flag acts as a negative size; either way the corners come out ordered.
    const auto axis = [](float at, float anchor, float side, std::int32_t size, bool mirrored) {
        float k = static_cast<float>(size) / percent;
        if (mirrored) k = -k;
        // Both ends are inclusive pixels. Side 10, anchor 0, position 100: 200 percent covers 100
        // to 119, and -200 percent covers 80 to 99, so the two pictures meet at the position
        // without overlapping.
        if (k > 0.0f) return std::pair{at - anchor * k, at + (side - anchor) * k - 1.0f};
        return std::pair{at + (side - anchor) * k, at - anchor * k - 1.0f};
    };
    const auto [x0, x1] = axis(static_cast<float>(t.position.x), static_cast<float>(a.x),
                               static_cast<float>(source.width), t.size.x, (t.flags & horizontal_mirror) != 0);
    const auto [y0, y1] = axis(static_cast<float>(t.position.y), static_cast<float>(a.y),
                               static_cast<float>(source.height), t.size.y, (t.flags & vertical_mirror) != 0);
    return {{{x0, y0}, {x1, y1}}};
}

Quad quad_rotate(Bitmap& source, const QuadTransform& t) { return four_corners(source, t, {.rotate = true}); }

Quad quad_rotate_scale(Bitmap& source, const QuadTransform& t) {
    return four_corners(source, t, {.scale = true, .rotate = true});
}

Quad quad_scale_shear(Bitmap& source, const QuadTransform& t) {
    return four_corners(source, t, {.shear = true, .scale = true});
}

Quad quad_rotate_scale_shear(Bitmap& source, const QuadTransform& t) {
    return four_corners(source, t, {.shear = true, .scale = true, .rotate = true});
}

// Runs exactly one builder on every path, since each takes the anchor and with it a pending
// override. The corners come back in order around the outline.
Quad bounding_quad(Bitmap& source, const QuadTransform& transform) {
    QuadTransform t = transform;
    t.angle %= full_turn;  // keeps the sign: -90000 and 270000 turn alike
    const bool sheared = t.shear.x != 0 || t.shear.y != 0;
    const bool scaled = t.size.x != unscaled || t.size.y != unscaled;
    if (t.angle == 0 && !sheared) {
        const auto [p0, p1] = quad_scale(source, t);
        return {{{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}}};
    }
    // At angle 0 only a sheared picture gets this far. The size has to be tested because
    // quad_rotate ignores it, while the shearing builders apply it anyway, 100 percent changing
    // nothing.
    Quad q = t.angle == 0 ? quad_scale_shear(source, t)
             : sheared    ? quad_rotate_scale_shear(source, t)
             : scaled     ? quad_rotate_scale(source, t)
                          : quad_rotate(source, t);
    std::swap(q[2], q[3]);  // the builders' walk order, made cyclic
    return q;
}

RegionBox render_record_quad(Bitmap& source, const QuadTransform& transform) {
    const Quad q = bounding_quad(source, transform);
    const auto round = [](float v) { return saturate_to_int(std::round(v)); };
    // Starts as a box around the first corner, in the field order x0, x1, y0, y1, and grows over
    // the rest, because after a turn or a mirror any corner may be the outermost. The edges are
    // inclusive.
    RegionBox box{round(q[0].x), round(q[0].x), round(q[0].y), round(q[0].y)};
    for (const QuadPoint& p : q) {
        box.x0 = std::min(box.x0, round(p.x));
        box.x1 = std::max(box.x1, round(p.x));
        box.y0 = std::min(box.y0, round(p.y));
        box.y1 = std::max(box.y1, round(p.y));
    }
    return box;
}

}  // namespace qzv::graphics2d
