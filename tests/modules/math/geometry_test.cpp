// Geometric functions, boxes and vectors.
#include <cmath>

#include "math_support.h"

namespace qzv::test::math {
namespace {

using bbox = B<float>;
using ibbox = B<std::int32_t>;
using dbbox = B<double>;

using Geometry = MathTest;

// With a scalar on the right the 2D cross gives (s * y, -s * x), so (1, 2) and 3 give (6, -3);
// with the scalar on the left both signs flip. Two 2D vectors give a single number, x0 * y1 - y0 *
// x1.
TEST_F(Geometry, DotAndCross) {
    EXPECT_EQ(host->call<std::int32_t>("dot", arg("ivec2", ivec2{{1, 2}}), arg("ivec2", ivec2{{3, 4}})), 11);
    EXPECT_EQ(host->call<float>("dot", 2.0f, 3.0f), 6.0f);
    EXPECT_EQ(host->call<double>("dot", arg("dvec4", dvec4{{1, 2, 3, 4}}), arg("dvec4", dvec4{{1, 1, 1, 1}})), 10.0);
    EXPECT_EQ(host->call<vec3>("cross", arg("vec3", vec3{{1, 0, 0}}), arg("vec3", vec3{{0, 1, 0}})), (vec3{{0, 0, 1}}));
    EXPECT_EQ(host->call<float>("cross", arg("vec2", vec2{{1, 0}}), arg("vec2", vec2{{0, 1}})), 1.0f);
    EXPECT_EQ(host->call<ivec2>("cross", arg("ivec2", ivec2{{1, 2}}), 3), (ivec2{{6, -3}}));
    EXPECT_EQ(host->call<ivec2>("cross", 3, arg("ivec2", ivec2{{1, 2}})), (ivec2{{-6, 3}}));
    EXPECT_EQ(host->call<vec2>("cross", arg("vec2", vec2{{1, 2}}), 3.0f), (vec2{{6, -3}}));
    EXPECT_EQ(host->call<vec2>("cross", 3.0f, arg("vec2", vec2{{1, 2}})), (vec2{{-6, 3}}));
    EXPECT_EQ(host->call<dvec2>("cross", arg("dvec2", dvec2{{1, 2}}), 3.0), (dvec2{{6, -3}}));
    EXPECT_EQ(host->call<dvec2>("cross", 3.0, arg("dvec2", dvec2{{1, 2}})), (dvec2{{-6, 3}}));
}

TEST_F(Geometry, LengthsAndDistances) {
    EXPECT_EQ(host->call<float>("length", arg("vec2", vec2{{3, 4}})), 5.0f);
    EXPECT_EQ(host->call<float>("lengthsq", arg("vec2", vec2{{3, 4}})), 25.0f);
    // A scalar counts as a vector of one component, so its length is its absolute value.
    EXPECT_EQ(host->call<double>("length", -2.5), 2.5);
    EXPECT_EQ(host->call<float>("distance", arg("vec4", vec4{{1, 1, 1, 1}}), arg("vec4", vec4{{2, 2, 2, 2}})), 2.0f);
    EXPECT_EQ(host->call<double>("distancesq", 1.0, 4.0), 9.0);
    // A zero vector is not special-cased to zero: both components come out NaN. They are tested
    // with isnan because NaN compares unequal even to itself.
    const vec2 zero = host->call<vec2>("normalize", arg("vec2", vec2{{0, 0}}));
    EXPECT_TRUE(std::isnan(zero.c[0]) && std::isnan(zero.c[1]));
    EXPECT_EQ(host->call<float>("normalize", -2.5f), -1.0f);
    // The expected value multiplies by the reciprocal of the length, as 3 * (1 / 5.0) differs from
    // 3 / 5.0 in the last bit and the comparison is exact.
    EXPECT_EQ(host->call<dvec2>("normalize", arg("dvec2", dvec2{{3, 4}})), (dvec2{{3 * (1 / 5.0), 4 * (1 / 5.0)}}));
}

TEST_F(Geometry, ReflectRefractFaceforward) {
    // i - 2 * dot(n, i) * n: the dot product is -1, so (1, -1) becomes (1, -1 + 2) = (1, 1).
    EXPECT_EQ(host->call<vec2>("reflect", arg("vec2", vec2{{1, -1}}), arg("vec2", vec2{{0, 1}})), (vec2{{1, 1}}));
    EXPECT_EQ(host->call<float>("reflect", 1.0f, 1.0f), -1.0f);
    // Total internal reflection: 1 - eta² * (1 - dot²) is 1 - 4 * (1 - 0) = -3, and a negative
    // value gives the zero vector.
    EXPECT_EQ(host->call<vec2>("refract", arg("vec2", vec2{{1, 0}}), arg("vec2", vec2{{0, 1}}), 2.0f), (vec2{{0, 0}}));
    // Head-on with a ratio of 1, the ray passes through unchanged.
    EXPECT_EQ(host->call<dvec3>("refract", arg("dvec3", dvec3{{0, -1, 0}}), arg("dvec3", dvec3{{0, 1, 0}}), 1.0),
              (dvec3{{0, -1, 0}}));
    // The arguments are n, i and the reference normal. Here the dot product of the last two is -1,
    // and a negative one keeps n.
    EXPECT_EQ(host->call<vec2>("faceforward", arg("vec2", vec2{{0, 1}}), arg("vec2", vec2{{0, -1}}),
                               arg("vec2", vec2{{0, 1}})),
              (vec2{{0, 1}}));
    // The dot product is 1, not negative, so n comes back negated.
    EXPECT_EQ(host->call<vec2>("faceforward", arg("vec2", vec2{{0, 1}}), arg("vec2", vec2{{0, 1}}),
                               arg("vec2", vec2{{0, 1}})),
              (vec2{{-0.0f, -1}}));
    // On a NaN the scalar forms give -n, the vector forms n.
    EXPECT_EQ(host->call<float>("faceforward", 2.0f, nan_f, 1.0f), -2.0f);
    EXPECT_EQ(host->call<vec2>("faceforward", arg("vec2", vec2{{2, 2}}), arg("vec2", vec2{{nan_f, 0}}),
                               arg("vec2", vec2{{1, 1}})),
              (vec2{{2, 2}}));
    // The dot product is positive, so n is negated, and the negation of int_min wraps to int_min
    // itself.
    EXPECT_EQ(host->call<std::int32_t>("faceforward", int_min, 1, 1), int_min);
}

TEST_F(Geometry, IntDistancesAndAngles) {
    // In the last case the squares sum to 20000000000, beyond an int, yet the distance is right:
    // 141421.36 without its fraction.
    const std::pair<std::array<std::int32_t, 4>, std::int32_t> dist[] = {
        {{0, 0, 3, 4}, 5}, {{0, 0, 46000, 0}, 46000}, {{0, 0, 100000, 100000}, 141421}};
    for (const auto& [p, d] : dist) EXPECT_EQ(host->call<std::int32_t>("fget_dist", p[0], p[1], p[2], p[3]), d);
    EXPECT_EQ(host->call<std::int32_t>("fget_distsq", 0, 0, 3, 4), 25);
    // Angles are in thousandths of a degree and y grows downwards, so a point above the origin, at
    // y = -10, lies at 90000. Results below the axis are negative, and straight left is +180000.
    const std::pair<std::array<std::int32_t, 2>, std::int32_t> angles[] = {
        {{10, 0}, 0},       {{0, -10}, 90000},  {{0, 10}, -90000},
        {{-10, 0}, 180000}, {{10, -10}, 45000}, {{-10, 10}, -135000},
    };
    for (const auto& [to, a] : angles) EXPECT_EQ(host->call<std::int32_t>("fget_angle", 0, 0, to[0], to[1]), a);
    // Two equal points have no direction; the answer is 0.
    EXPECT_EQ(host->call<std::int32_t>("fget_angle", 5, 5, 5, 5), 0);
    EXPECT_EQ(host->call<std::int32_t>("get_distx", 0, 100), 100);
    EXPECT_EQ(host->call<std::int32_t>("get_disty", 0, 100), 0);
    EXPECT_EQ(host->call<std::int32_t>("get_disty", 90000, 100), -100);
    // The exact value is 70.71, cut to 70; the next line cuts -70.71 to -70, so the fraction is
    // dropped towards zero, neither rounded nor floored.
    EXPECT_EQ(host->call<std::int32_t>("get_distx", 45000, 100), 70);
    EXPECT_EQ(host->call<std::int32_t>("get_disty", 45000, 100), -70);
    EXPECT_EQ(host->call<std::int32_t>("get_distx", 180000, 10), -10);
    // Turns the short way round: 350000 is the same direction as -10000, and one step of 5000
    // towards 10000 gives -5000, not 355000.
    EXPECT_EQ(host->call<std::int32_t>("near_angle", 350000, 10000, 5000), -5000);
    // The step is larger than the 90000 still to go, so the result stops at the target instead of
    // passing it.
    EXPECT_EQ(host->call<std::int32_t>("near_angle", 0, 90000, 100000), 90000);
    EXPECT_EQ(host->call<std::int32_t>("near_angle", 90000, 90000, 5), 90000);
    // Three turns of 360000 are added first, and then the step of 10 goes down towards 0.
    EXPECT_EQ(host->call<std::int32_t>("near_angle", -1000000, 0, 10), 79990);  // -1000000 is 80000 a turn on
}

TEST_F(Geometry, BoxesAreMadeAsGiven) {
    EXPECT_EQ(host->call<bbox>("bbox_new", 0.0f, 0.0f, 10.0f, 20.0f), (bbox{0, 0, 10, 20}));
    // The three-number form takes a centre and a half size: 5 - 2 = 3 and 5 + 2 = 7 on both axes.
    EXPECT_EQ(host->call<ibbox>("bbox_new", 5, 5, 2), (ibbox{3, 3, 7, 7}));
    // The corners are stored in the order given, even where the first is the larger; nothing sorts
    // them.
    EXPECT_EQ(host->call<dbbox>("bbox_new", arg("dvec2", dvec2{{10, 10}}), arg("dvec2", dvec2{{0, 0}})),
              (dbbox{10, 10, 0, 0}));
    EXPECT_EQ(host->call<ibbox>("bbox_new", arg("ivec2", ivec2{{1, 2}}), 1), (ibbox{0, 1, 2, 3}));
    // Such a reversed box holds no point: 5 would have to be at least 10 and at most 0.
    EXPECT_EQ(host->call<std::int32_t>("bbox_contains", arg("ibbox", ibbox{10, 10, 0, 0}), arg("ivec2", ivec2{{5, 5}})),
              0);
}

TEST_F(Geometry, BoxTests) {
    const auto box = arg("bbox", bbox{0, 0, 10, 10});
    // The edges belong to the box, corners included.
    for (const vec2 p : {vec2{{0, 0}}, vec2{{10, 10}}, vec2{{10, 0}}}) {
        EXPECT_EQ(host->call<std::int32_t>("bbox_contains", box, arg("vec2", p)), 1);
    }
    EXPECT_EQ(host->call<std::int32_t>("bbox_contains", box, arg("vec2", vec2{{10.5f, 5}})), 0);
    // Each comparison with NaN is false, so a NaN coordinate is never inside.
    EXPECT_EQ(host->call<std::int32_t>("bbox_contains", box, arg("vec2", vec2{{nan_f, 5}})), 0);
    EXPECT_EQ(host->call<std::int32_t>("bbox_contains", box, box), 1);
    EXPECT_EQ(host->call<std::int32_t>("bbox_contains", box, arg("bbox", bbox{2, 2, 3, 3})), 1);
    // Touching in a single corner already counts as intersecting.
    EXPECT_EQ(host->call<std::int32_t>("bbox_intersects", box, arg("bbox", bbox{10, 10, 20, 20})), 1);
    EXPECT_EQ(host->call<std::int32_t>("bbox_intersects", box, arg("bbox", bbox{10.5f, 0, 20, 10})), 0);
    EXPECT_EQ(host->call<std::int32_t>("bbox_intersects", arg("dbbox", dbbox{0, 0, 10, 10}),
                                       arg("dbbox", dbbox{nan_d, 0, 20, 10})),
              0);
    EXPECT_EQ(host->call<bbox>("bbox_merge", box, arg("bbox", bbox{5, 5, 20, 20})), (bbox{0, 0, 20, 20}));
    // With two boxes the area is that of their merged box, 20 * 20, not of their overlap.
    EXPECT_EQ(host->call<float>("bbox_get_area", box, arg("bbox", bbox{5, 5, 20, 20})), 400.0f);
    EXPECT_EQ(host->call<bbox>("bbox_expand", box, arg("vec2", vec2{{-5, 15}})), (bbox{-5, 0, 10, 15}));
    // 65536 * 65536 is 2 to the 32nd, which wraps to 0 in 32 bits.
    EXPECT_EQ(host->call<std::int32_t>("bbox_get_area", arg("ibbox", ibbox{0, 0, 65536, 65536})), 0);
    EXPECT_EQ(host->call<double>("bbox_get_area", arg("dbbox", dbbox{0, 0, 2, 3})), 6.0);
}

// One case for the segment test: `fraction` is how far along the way from p0 to p1 the segment
// first lies in the box, 0 if it starts there.
struct Segment {
    vec2 p0, p1;
    float fraction;  // +infinity for a miss
};

TEST_F(Geometry, SegmentsAgainstABox) {
    // All cases use the box from 0 to 10. From x = -5 to 5 the left edge is met after 5 of 10
    // units, so 0.5; from -5 to -1 it would be met at 5 / 4, past the end, so a miss. Equal end
    // points act as a point test, and running along an edge is a hit at 0.
    const Segment cases[] = {
        {{{-5, 5}}, {{5, 5}}, 0.5f},   {{{5, 5}}, {{20, 5}}, 0.0f},     {{{-5, 5}}, {{-1, 5}}, inf_f},
        {{{0, 5}}, {{0, 8}}, 0.0f},    {{{5, 5}}, {{5, 5}}, 0.0f},      {{{20, 5}}, {{20, 5}}, inf_f},
        {{{5, -10}}, {{5, 10}}, 0.5f}, {{{nan_f, 5}}, {{5, 5}}, inf_f},
    };
    for (const Segment& s : cases) {
        const auto box = arg("bbox", bbox{0, 0, 10, 10});
        EXPECT_EQ(host->call<float>("bbox_get_fraction", box, arg("vec2", s.p0), arg("vec2", s.p1)), s.fraction)
            << s.p0.c[0] << "," << s.p0.c[1] << " to " << s.p1.c[0] << "," << s.p1.c[1];
        // The yes-or-no form must agree with the fraction: 0 exactly where the fraction is
        // infinite.
        EXPECT_EQ(host->call<std::int32_t>("bbox_intersects", box, arg("vec2", s.p0), arg("vec2", s.p1)),
                  s.fraction == inf_f ? 0 : 1);
        const auto dbox = arg("dbbox", dbbox{0, 0, 10, 10});
        const dvec2 d0{{s.p0.c[0], s.p0.c[1]}};
        const dvec2 d1{{s.p1.c[0], s.p1.c[1]}};
        // The expected fractions are 0, 0.5 and infinity, all exact in float and double, so one
        // table serves both.
        EXPECT_EQ(host->call<double>("bbox_get_fraction", dbox, arg("dvec2", d0), arg("dvec2", d1)),
                  static_cast<double>(s.fraction));
    }
}

TEST_F(Geometry, VectorArithmetic) {
    EXPECT_EQ(host->call<ivec3>("vec_new", 1, 2, 3), (ivec3{{1, 2, 3}}));
    EXPECT_EQ(host->call<vec2>("vec_new", 1.5f, 2.5f), (vec2{{1.5f, 2.5f}}));
    EXPECT_EQ(host->call<dvec4>("vec_new", 1.0, 2.0, 3.0, 4.0), (dvec4{{1, 2, 3, 4}}));
    EXPECT_EQ(host->call<ivec2>("vec_sub", arg("ivec2", ivec2{{5, 7}}), arg("ivec2", ivec2{{2, 3}})), (ivec2{{3, 4}}));
    EXPECT_EQ(host->call<vec4>("vec_add", arg("vec4", vec4{{1, 2, 3, 4}}), arg("vec4", vec4{{1, 1, 1, 1}})),
              (vec4{{2, 3, 4, 5}}));
    EXPECT_EQ(host->call<ivec3>("vec_mul", arg("ivec3", ivec3{{1, -2, 3}}), -2), (ivec3{{-2, 4, -6}}));
    const vec2 neg = host->call<vec2>("vec_neg", arg("vec2", vec2{{0, 1}}));
    // Compared by bits because -0.0 == 0.0: this tells a true negation from 0 - x, which would
    // give a positive zero.
    EXPECT_EQ(bits(neg.c[0]), bits(-0.0f));
    EXPECT_EQ(neg.c[1], -1.0f);
    // int_min has no positive counterpart in 32 bits, so it stays as it is.
    EXPECT_EQ(host->call<ivec2>("vec_neg", arg("ivec2", ivec2{{int_min, 1}})), (ivec2{{int_min, -1}}));
}

TEST_F(Geometry, VectorComparisons) {
    const auto v = [](float x, float y) { return arg("vec2", vec2{{x, y}}); };
    EXPECT_EQ(host->call<std::int32_t>("vec_eq", v(1, 2), v(1, 2)), 1);
    // Every component must satisfy the relation, so `vec_ne` is not the opposite of `vec_eq`: for
    // (1, 2) and (1, 3) both are false, as the first components are equal.
    EXPECT_EQ(host->call<std::int32_t>("vec_ne", v(1, 2), v(1, 3)), 0);
    EXPECT_EQ(host->call<std::int32_t>("vec_ne", v(1, 2), v(3, 4)), 1);
    EXPECT_EQ(host->call<std::int32_t>("vec_lt", v(1, 2), v(2, 3)), 1);
    // The second components are equal, which fails "less" but passes the "less or equal" of the
    // next line.
    EXPECT_EQ(host->call<std::int32_t>("vec_lt", v(1, 2), v(2, 2)), 0);
    EXPECT_EQ(host->call<std::int32_t>("vec_le", v(1, 2), v(2, 2)), 1);
    EXPECT_EQ(host->call<std::int32_t>("vec_gt", v(3, 3), v(2, 2)), 1);
    EXPECT_EQ(host->call<std::int32_t>("vec_ge", v(2, 1), v(2, 2)), 0);
    EXPECT_EQ(host->call<std::int32_t>("vec_eq", v(nan_f, 1), v(nan_f, 1)), 0);
    // NaN differs from itself and 1 from 2, so both components differ.
    EXPECT_EQ(host->call<std::int32_t>("vec_ne", v(nan_f, 1), v(nan_f, 2)), 1);
    EXPECT_EQ(host->call<std::int32_t>("vec_lt", arg("ivec2", ivec2{{-5, -5}}), arg("ivec2", ivec2{{-1, -1}})), 1);
    // The two values differ by about 1e-10, which would vanish if they were narrowed to float.
    EXPECT_EQ(
        host->call<std::int32_t>("vec_eq", arg("dvec2", dvec2{{1.0, 2.0}}), arg("dvec2", dvec2{{1.0, 2.0000000001}})),
        0);
    // The limit is exclusive: a distance of exactly 5 is not near for a limit of 5.
    EXPECT_EQ(host->call<std::int32_t>("vec_near", v(0, 0), v(3, 4), 5.0f), 0);
    EXPECT_EQ(host->call<std::int32_t>("vec_near", v(0, 0), v(3, 4), 5.01f), 1);
    EXPECT_EQ(host->call<std::int32_t>("vec_near", v(10, 10), v(13, 14), 5.01f), 1);
    EXPECT_EQ(host->call<std::int32_t>("vec_near", v(10, 10), v(13, 14), 4.99f), 0);
    EXPECT_EQ(host->call<std::int32_t>("vec_near", arg("ivec2", ivec2{{0, 0}}), arg("ivec2", ivec2{{3, 4}}), 6), 1);
}

TEST_F(Geometry, PlaneOperations) {
    EXPECT_EQ(host->call<ivec2>("vec_perp", arg("ivec2", ivec2{{1, 0}})), (ivec2{{0, 1}}));
    EXPECT_EQ(host->call<ivec2>("vec_rperp", arg("ivec2", ivec2{{1, 0}})), (ivec2{{0, -1}}));
    EXPECT_EQ(host->call<vec2>("vec_project", arg("vec2", vec2{{2, 3}}), arg("vec2", vec2{{1, 0}})), (vec2{{2, 0}}));
    // The integer factor is divided before it is multiplied: dot 10 over squared length 4 is 2,
    // and 2 * 2 = 4, where exact arithmetic would give 5.
    EXPECT_EQ(host->call<ivec2>("vec_project", arg("ivec2", ivec2{{5, 5}}), arg("ivec2", ivec2{{2, 0}})),
              (ivec2{{4, 0}}));
    // The angle becomes the unit vector (cos, sin), and `vec_rotate` turns by that vector instead
    // of by an angle; a quarter turn takes (1, 0) to about (0, 1).
    const vec2 unit = host->call<vec2>("vec_forangle", 1.5707963f);
    const vec2 turned = host->call<vec2>("vec_rotate", arg("vec2", vec2{{1, 0}}), arg("vec2", unit));
    EXPECT_NEAR(turned.c[0], 0.0f, 1e-6);
    EXPECT_NEAR(turned.c[1], 1.0f, 1e-6);
    // The inverse of `vec_rotate`; with whole-number components no rounding enters, so the
    // comparison can be exact.
    EXPECT_EQ(host->call<vec2>("vec_unrotate", arg("vec2", vec2{{0, 1}}), arg("vec2", vec2{{0, 1}})), (vec2{{1, 0}}));
    EXPECT_EQ(host->call<float>("vec_toangle", arg("vec2", vec2{{0, 1}})), 1.5707964f);
    EXPECT_EQ(host->call<double>("vec_toangle", arg("dvec2", dvec2{{-1, 0}})), 3.141592653589793);
    // The zero vector has no direction and gives 0, not NaN.
    EXPECT_EQ(host->call<float>("vec_toangle", arg("vec2", vec2{{0, 0}})), 0.0f);
    EXPECT_EQ(host->call<vec2>("vec_forangle", 0.0f), (vec2{{1, 0}}));
    // The unit must be set before the call below, which still has to read its argument as radians
    // and give half a turn.
    EXPECT_EQ(host->call<std::int32_t>("mathlib_set_angleunit", 0), 1);  // radians whatever the unit
    const dvec2 back = host->call<dvec2>("vec_forangle", 3.141592653589793);
    EXPECT_NEAR(back.c[0], -1.0, 1e-12);
    // A double cannot hold pi exactly, so the sine is a tiny non-zero number and needs a
    // tolerance.
    EXPECT_NEAR(back.c[1], 0.0, 1e-12);
}

}  // namespace
}  // namespace qzv::test::math
