// Where a transformed graphic lands: worked values, and the corners against a plain matrix formula.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "transform_geometry.h"

namespace qzv::graphics2d {
namespace {

// A source of the given size with its control point 0 where a new bitmap has it, or where asked.
struct Source {
    // bitmap.control_points points at this member, so a Source has to stay where it was built: a
    // copy's bitmap would still point at the first one's centre.
    ControlPoint centre;
    Bitmap bitmap{};

    // The point is the size halved and rounded down, so 17 x 9 gives (8, 4). No pixels are set,
    // which is enough for tests that ask just for geometry.
    Source(std::int32_t w, std::int32_t h) : centre{w >> 1, h >> 1, 0} {
        bitmap.width = w;
        bitmap.height = h;
        bitmap.depth = 32;
        bitmap.control_points = &centre;
    }
};

// Puts a box into one comparable value, in the order x0, x1, y0, y1 and not as two points.
std::array<std::int32_t, 4> corners(const RegionBox& b) { return {b.x0, b.x1, b.y0, b.y1}; }

// Sets the position alone. The tests rely on the other fields keeping QuadTransform's defaults
// until they change them.
QuadTransform at(std::int32_t x, std::int32_t y) {
    QuadTransform t;
    t.position = {x, y};
    return t;
}

// Compares corner by corner, so the walking order counts as well as the places. EXPECT_FLOAT_EQ
// allows 4 units in the last place, about 0.00003 at a coordinate of 100.
void expect_quad(const Quad& got, const Quad& want, const std::string& what) {
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(got[i].x, want[i].x) << what << " corner " << i;
        EXPECT_FLOAT_EQ(got[i].y, want[i].y) << what << " corner " << i;
    }
}

TEST(TransformGeometry, AQuarterTurnPointsTheTopEdgeUp) {
    Source s(10, 10);
    QuadTransform t = at(100, 100);
    t.anchor = 0;
    t.angle = 90000;
    // The far corners lie 9 pixels from the anchor. The top-right one at offset (9, 0) turns to
    // (0, -9), hence (100, 91), and the bottom-left one at (0, 9) turns to (9, 0), hence (109,
    // 100).
    expect_quad(bounding_quad(s.bitmap, t), {{{100, 100}, {100, 91}, {109, 91}, {109, 100}}}, "cyclic");
    // The builder itself walks top-left, top-right, bottom-left, bottom-right.
    expect_quad(quad_rotate(s.bitmap, t), {{{100, 100}, {100, 91}, {109, 100}, {109, 91}}}, "builder");
}

TEST(TransformGeometry, TakesTheAngleModuloAFullTurnKeepingItsSign) {
    Source s(17, 9);
    QuadTransform t = at(40, 30);
    t.size = {150, 80};
    const Quad flat = bounding_quad(s.bitmap, t);
    t.angle = 360000;
    expect_quad(bounding_quad(s.bitmap, t), flat, "a full turn");
    t.angle = -720000;
    expect_quad(bounding_quad(s.bitmap, t), flat, "two turns back");

    t.angle = -90000;
    const Quad back = bounding_quad(s.bitmap, t);
    t.angle = 270000;
    const Quad forth = bounding_quad(s.bitmap, t);
    // -90000 and 270000 are the same turn but not the same number, so the corners are compared
    // with a tolerance, where whole turns above must match the flat quad.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(back[i].x, forth[i].x, 1e-4) << i;
        EXPECT_NEAR(back[i].y, forth[i].y, 1e-4) << i;
    }
}

TEST(TransformGeometry, TheOrderDecidesWhetherTheScaleOrTheTurnComesFirst) {
    Source s(10, 10);
    QuadTransform t = at(100, 100);
    t.anchor = 0;
    t.angle = 90000;
    t.size = {200, 100};
    t.order = transform_order_hsr;  // scaled first: 20 columns, then turned upright
    // Scaling first makes 20 columns, so the far one is at 19 and turns up to y 100 - 19 = 81.
    EXPECT_EQ(corners(render_record_quad(s.bitmap, t)), (std::array{100, 109, 81, 100}));
    t.order = transform_order_hrs;  // turned first, then the turned x doubled
    // Here the turned x runs from 0 to 9 and doubles to 18, without the extra pixel that a scale
    // in first place adds, so the box ends at 118.
    EXPECT_EQ(corners(render_record_quad(s.bitmap, t)), (std::array{100, 118, 91, 100}));
}

TEST(TransformGeometry, RecordBoxesRoundHalfAwayFromZeroAndTheOverrideIsUsedOnce) {
    Source s(15, 15);
    s.bitmap.anchor_override = 1;
    s.bitmap.anchor_x = 7;
    s.bitmap.anchor_y = -7;
    QuadTransform t = at(0, 0);
    // With the anchor at (7, -7), x runs from -7 * 1.5 = -10.5 to 7 * 1.5 + 0.5 = 11, and y from
    // 10.5 to 21 * 1.5 + 0.5 = 32.
    t.size = {150, 150};
    // Corners at x -10.5 and 11, y 10.5 and 32.
    EXPECT_EQ(corners(render_record_quad(s.bitmap, t)), (std::array{-11, 11, 11, 32}));
    EXPECT_EQ(s.bitmap.anchor_override, 0);
    EXPECT_EQ(corners(render_record_quad(s.bitmap, t)), (std::array{-11, 11, -11, 11}));  // control point 0, (7, 7)
}

TEST(TransformGeometry, ScaleCornersComeOutOrderedForMirrorsAndNegativeSizes) {
    struct Case {
        IntPair size;
        std::int32_t flags;
        // The expected corners, both inside the graphic. At height -200 the 6 rows become 12 that
        // end just above y 20, so they run from 8 to 19.
        QuadPoint p0, p1;
    };
    // A 10 x 6 source with anchor 0 at (50, 20).
    const Case cases[] = {
        {{100, 100}, 0, {50, 20}, {59, 25}},
        {{-100, 100}, 0, {40, 20}, {49, 25}},
        {{100, 100}, horizontal_mirror, {40, 20}, {49, 25}},
        {{-100, 100}, horizontal_mirror, {50, 20}, {59, 25}},
        {{100, -200}, 0, {50, 8}, {59, 19}},
        {{250, 50}, vertical_mirror, {50, 17}, {74, 19}},
        {{0, 100}, 0, {50, 20}, {49, 25}},  // no width: the far corner falls one short
    };
    for (const Case& c : cases) {
        Source s(10, 6);
        QuadTransform t = at(50, 20);
        t.anchor = 0;
        t.size = c.size;
        t.flags = c.flags;
        const auto [p0, p1] = quad_scale(s.bitmap, t);
        const std::string what =
            std::to_string(c.size.x) + "/" + std::to_string(c.size.y) + " flags " + std::to_string(c.flags);
        EXPECT_EQ(p0, c.p0) << what;
        EXPECT_EQ(p1, c.p1) << what;
        // Without a turn or shear, bounding_quad has to walk the same two points round the box:
        // top-left, top-right, bottom-right, bottom-left.
        expect_quad(bounding_quad(s.bitmap, t), {{c.p0, {c.p1.x, c.p0.y}, c.p1, {c.p0.x, c.p1.y}}}, what);
    }
}

TEST(TransformGeometry, AnchorsNameTheBoxPointsAndElseControlPointZero) {
    Source s(10, 6);
    // Moved off the middle, so that falling back to the control point, (3, 2), can't be mistaken
    // for anchor 4, (5, 3).
    s.centre = {3, 2, 1};
    // Three by three, row by row: the near edge is 0, the middle is the size halved, and the far
    // edge is the size less one.
    const IntPair expected[] = {{0, 0}, {5, 0}, {9, 0}, {0, 3}, {5, 3}, {9, 3}, {0, 5}, {5, 5}, {9, 5}};
    for (std::int32_t a = 0; a < 9; ++a) EXPECT_EQ(anchor_point(s.bitmap, a).x, expected[a].x) << a;
    for (std::int32_t a = 0; a < 9; ++a) EXPECT_EQ(anchor_point(s.bitmap, a).y, expected[a].y) << a;
    // The last value is the smallest 32-bit integer, written as a difference because 2147483648
    // doesn't fit an int before the minus is applied.
    for (std::int32_t a : {-1, 9, -2147483647 - 1}) {
        EXPECT_EQ(anchor_point(s.bitmap, a).x, 3) << a;
        EXPECT_EQ(anchor_point(s.bitmap, a).y, 2) << a;
    }
}

// The plain formula: each corner's offset from the anchor, through the 2 x 2 matrices of the transforms present in
// the order named, in double precision. When the scale comes first the far edges keep their whole scaled pixel
// less one, which is the same as adding k - 1 to the scaled offset.
struct Matrix {
    double a, b, c, d;  // [a b; c d]
};

Quad reference(std::int32_t w, std::int32_t h, double ax, double ay, const QuadTransform& t) {
    const double kx = t.size.x / 100.0, ky = t.size.y / 100.0;
    const std::int32_t angle = t.angle % 360000;
    // Negated because y grows downwards: a turn of 90000 has to take (9, 0) to (0, -9), which is
    // up on the screen.
    const double theta = -angle * std::numbers::pi / 180000.0;
    const Matrix scale{kx, 0, 0, ky};
    const Matrix shear{1, -t.shear.x / 100.0, -t.shear.y / 100.0, 1};
    const Matrix turn{std::cos(theta), -std::sin(theta), std::sin(theta), std::cos(theta)};
    // Transforms that change nothing are left out of the steps, which decides what comes first:
    // order hsr without a shear begins with the scale.
    const bool has_scale = kx != 1 || ky != 1, has_shear = t.shear.x != 0 || t.shear.y != 0, has_turn = angle != 0;

    const char* names[] = {"hsr", "hrs", "shr", "srh", "rhs", "rsh"};
    std::vector<char> steps;
    for (const char* n = names[t.order]; *n != 0; ++n) {
        if ((*n == 's' && has_scale) || (*n == 'h' && has_shear) || (*n == 'r' && has_turn)) steps.push_back(*n);
    }
    const bool scale_first = !steps.empty() && steps.front() == 's';

    const double corners[4][2] = {{0, 0}, {w - 1.0, 0}, {w - 1.0, h - 1.0}, {0, h - 1.0}};
    Quad q{};
    for (std::size_t i = 0; i < 4; ++i) {
        double u = corners[i][0] - ax, v = corners[i][1] - ay;
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const Matrix& m = steps[k] == 's' ? scale : steps[k] == 'h' ? shear : turn;
            const double nu = m.a * u + m.b * v, nv = m.c * u + m.d * v;
            u = nu;
            v = nv;
            // A 23-pixel width at scale 200 has its far corner at 22 * 2 = 44; adding k - 1 = 1
            // gives 45, the last of 46 columns. The near edges stay where they are.
            if (k == 0 && scale_first) {
                if (corners[i][0] > 0) u += kx - 1;
                if (corners[i][1] > 0) v += ky - 1;
            }
        }
        // The mirrors come after the matrices and flip the offset from the anchor, so the anchor
        // itself stays in place.
        if ((t.flags & 1) != 0) u = -u;
        if ((t.flags & 2) != 0) v = -v;
        q[i] = {static_cast<float>(t.position.x + u), static_cast<float>(t.position.y + v)};
    }
    return q;
}

TEST(TransformGeometry, TurnedShearedAndScaledCornersFollowTheMatrices) {
    const IntPair sizes[] = {{100, 100}, {200, 100}, {-150, 50}, {37, 410}};
    const IntPair shears[] = {{0, 0}, {20, -10}, {0, 75}};
    // 400000 goes past a full turn and has to land where 40000 would.
    const std::int32_t angles[] = {0, 30000, -90000, 400000, 123457};
    const std::int32_t anchors[] = {-1, 0, 4, 8};
    Source s(23, 14);
    s.centre = {6, 11, 1};
    int compared = 0;
    for (const IntPair size : sizes) {
        for (const IntPair shear : shears) {
            for (const std::int32_t angle : angles) {
                if (angle == 0 && shear.x == 0 && shear.y == 0) continue;  // the scale builder: its own cases
                for (std::int32_t order = 0; order < 6; ++order) {
                    for (const std::int32_t anchor : anchors) {
                        for (std::int32_t flags = 0; flags < 4; ++flags) {
                            QuadTransform t = at(300, -120);
                            t.size = size;
                            t.shear = shear;
                            t.angle = angle;
                            t.order = order;
                            t.anchor = anchor;
                            t.flags = flags;
                            const IntPair a = anchor_point(s.bitmap, anchor);
                            const Quad want = reference(23, 14, a.x, a.y, t);
                            const Quad got = bounding_quad(s.bitmap, t);
                            for (std::size_t i = 0; i < 4; ++i) {
                                const std::string what = "size " + std::to_string(size.x) + "/" +
                                                         std::to_string(size.y) + " shear " + std::to_string(shear.x) +
                                                         "/" + std::to_string(shear.y) + " angle " +
                                                         std::to_string(angle) + " order " + std::to_string(order) +
                                                         " anchor " + std::to_string(anchor) + " flags " +
                                                         std::to_string(flags) + " corner " + std::to_string(i);
                                // The wanted corners are computed in double and then stored as
                                // float, so the tolerance leaves room for single-precision
                                // rounding while staying far below a pixel.
                                ASSERT_NEAR(got[i].x, want[i].x, 2e-3) << what;
                                ASSERT_NEAR(got[i].y, want[i].y, 2e-3) << what;
                            }
                            ++compared;
                        }
                    }
                }
            }
        }
    }
    // Guards against a loop or a skip that quietly drops cases: 5760 combinations less the 384
    // with neither turn nor shear leave 5376.
    EXPECT_EQ(compared, 4 * 3 * 5 * 6 * 4 * 4 - 4 * 6 * 4 * 4);
}

TEST(TransformGeometry, AnUnknownOrderIsTheDefaultOne) {
    Source s(10, 10);
    QuadTransform t = at(0, 0);
    t.angle = 45000;
    t.size = {300, 50};
    // Turn, scale and shear are all present and the scale is uneven, so that another order would
    // move the corners and be noticed.
    t.shear = {10, 0};
    // at() leaves the order untouched, so this quad is the default's own.
    const Quad hsr = bounding_quad(s.bitmap, t);
    for (std::int32_t order : {6, -1, 1000}) {
        t.order = order;
        expect_quad(bounding_quad(s.bitmap, t), hsr, "order " + std::to_string(order));
    }
}

}  // namespace
}  // namespace qzv::graphics2d
