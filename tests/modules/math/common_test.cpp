// Common functions, interpolation, random numbers, fixed point and exponentials, driven as a game calls them.

#include <cmath>

#include "math_support.h"

namespace qzv::test::math {
namespace {

using Common = MathTest;

TEST_F(Common, MinAndMaxFollowTheirComparisons) {
    // Two arguments behave like a < b ? a : b. Any comparison with NaN is false, so the second
    // argument comes back: NaN here, 1.0 on the next line.
    EXPECT_TRUE(std::isnan(host->call<double>("min", 1.0, nan_d)));
    EXPECT_EQ(host->call<double>("min", nan_d, 1.0), 1.0);
    // Equal zeros also give the second argument. Only the bits tell -0.0 from 0.0, as == holds
    // them equal.
    EXPECT_EQ(bits(host->call<double>("max", 0.0, -0.0)), bits(-0.0));
    // Three arguments keep the first unless a later one is smaller, so a leading NaN stays.
    // Nesting the form with two arguments would give 1.0 here.
    EXPECT_TRUE(std::isnan(host->call<double>("min", nan_d, 1.0, 2.0)));
    EXPECT_EQ(host->call<double>("min", 1.0, nan_d, 2.0), 1.0);
    EXPECT_EQ(host->call<std::int32_t>("max", 3, 9, 5), 9);
    EXPECT_EQ(host->call<std::int32_t>("min", -3, 9, -5), -5);
    // A scalar is set against each component: 1, 5 and -2 against 2 give 2, 5 and 2.
    EXPECT_EQ(host->call<ivec3>("max", arg("ivec3", ivec3{{1, 5, -2}}), 2), (ivec3{{2, 5, 2}}));
    EXPECT_EQ(host->call<vec2>("min", arg("vec2", vec2{{1, 5}}), arg("vec2", vec2{{3, 4}})), (vec2{{1, 4}}));
    EXPECT_EQ(host->call<dvec4>("max", arg("dvec4", dvec4{{1, 5, 0, 0}}), arg("dvec4", dvec4{{3, 4, 0, 0}}),
                                arg("dvec4", dvec4{{0, 9, 0, 1}})),
              (dvec4{{3, 9, 0, 1}}));
}

TEST_F(Common, MidIsTheMedian) {
    EXPECT_EQ(host->call<std::int32_t>("mid", 3, 1, 2), 2);
    EXPECT_EQ(host->call<std::int32_t>("mid", 2, 2, 2), 2);
    EXPECT_EQ(host->call<float>("mid", 1.0f, 5.0f, 3.0f), 3.0f);
    // Only NaN differs from itself, so this inequality holds exactly when the result is NaN.
    EXPECT_EQ(host->call<float>("mid", nan_f, 5.0f, 3.0f) != host->call<float>("mid", nan_f, 5.0f, 3.0f), true);
    EXPECT_EQ(host->call<double>("mid", 4.0, nan_d, 3.0), 4.0);
    // The median is taken per component: 3, 1, 2 give 2, and 0, 10, 5 give 5. The result need not
    // be one of the three vectors in general.
    EXPECT_EQ(host->call<ivec2>("mid", arg("ivec2", ivec2{{3, 0}}), arg("ivec2", ivec2{{1, 10}}),
                                arg("ivec2", ivec2{{2, 5}})),
              (ivec2{{2, 5}}));
}

TEST_F(Common, ClampKeepsItsBoundsAsGiven) {
    // With the bounds reversed the upper one wins: 5 is raised to 10 and then lowered to 0.
    // Applying the bounds in the other order would give 10.
    EXPECT_EQ(host->call<std::int32_t>("clamp", 5, 10, 0), 0);
    EXPECT_EQ(host->call<float>("clamp", nan_f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(host->call<double>("clamp", 7.5, 0.0, 5.0), 5.0);
    // A vector with one number limits the length, not the components: (3, 4) has length 5 and is
    // scaled to length 1. The full signature selects this overload.
    const vec2 limited = host->call<vec2>("clamp(T(vec2),F)", arg("vec2", vec2{{3, 4}}), 1.0f);
    EXPECT_FLOAT_EQ(limited.c[0], 0.6f);
    EXPECT_FLOAT_EQ(limited.c[1], 0.8f);
    const vec2 inside{{0.1f, 0.2f}};
    // A vector already within the limit comes back unchanged, so exact equality is required;
    // rescaling it could alter the last bits.
    EXPECT_EQ(host->call<vec2>("clamp(T(vec2),F)", arg("vec2", inside), 1.0f), inside);
    const dvec2 d = host->call<dvec2>("clamp(T(dvec2),D)", arg("dvec2", dvec2{{3, 4}}), 10.0);
    EXPECT_EQ(d, (dvec2{{3, 4}}));
    // The box gives the limits for each axis, 0 to 10 for x and 0 to 20 for y, so (-5, 50) becomes
    // (0, 20).
    EXPECT_EQ(host->call<ivec2>("clamp", arg("ivec2", ivec2{{-5, 50}}), arg("ibbox", B<std::int32_t>{0, 0, 10, 20})),
              (ivec2{{0, 20}}));
    EXPECT_EQ(host->call<vec3>("clamp", arg("vec3", vec3{{-1, 0.5f, 3}}), arg("vec3", vec3{{0, 0, 0}}),
                               arg("vec3", vec3{{1, 1, 1}})),
              (vec3{{0, 0.5f, 1}}));
}

TEST_F(Common, NearValueStepsTowardTheTarget) {
    EXPECT_EQ(host->call<std::int32_t>("near_value", 0, 10, 3), 3);
    // 9 + 3 would pass the target, so the result stops at 10.
    EXPECT_EQ(host->call<std::int32_t>("near_value", 9, 10, 3), 10);
    EXPECT_EQ(host->call<std::int32_t>("near_value", 10, 0, -3), 7);
    EXPECT_EQ(host->call<float>("near_value", 1.0f, 1.0f, 0.5f), 1.0f);
    // With NaN as the target the value goes down by the step, 1.0 - 0.5, and never arrives.
    EXPECT_EQ(host->call<double>("near_value", 1.0, nan_d, 0.5), 0.5);
}

TEST_F(Common, AbsAndCopysign) {
    // The magnitude of the smallest int does not fit in an int, so the value stays negative.
    EXPECT_EQ(host->call<std::int32_t>("abs", int_min), int_min);
    EXPECT_EQ(host->call<double>("abs", -0.1), 0.1);
    EXPECT_EQ(host->call<double>("abs", -1.5), 1.5);
    EXPECT_EQ(host->call<ivec2>("abs", arg("ivec2", ivec2{{-3, 4}})), (ivec2{{3, 4}}));
    // The sign bit decides for floats, so -0.0f makes the result negative. An int has no negative
    // zero, and 0 counts as positive below.
    EXPECT_EQ(bits(host->call<float>("copysign", 2.0f, -0.0f)), bits(-2.0f));
    EXPECT_EQ(host->call<std::int32_t>("copysign", -5, 0), 5);
    EXPECT_EQ(host->call<std::int32_t>("copysign", 5, -1), -5);
}

TEST_F(Common, RoundingFunctions) {
    EXPECT_EQ(host->call<float>("round", 2.5f), 3.0f);
    EXPECT_EQ(host->call<float>("round", -2.5f), -3.0f);
    EXPECT_EQ(host->call<float>("round", 0.49999997f), 1.0f);  // 0.5 is added in float
    // A negative value that rounds to zero gives positive zero, whereas trunc below keeps the
    // sign. The comparison by bits is what shows this.
    EXPECT_EQ(bits(host->call<float>("round", -0.3f)), bits(0.0f));
    // NaN comes out as the smallest int, the value that an x86 conversion to int yields for it.
    EXPECT_EQ(host->call<double>("round", nan_d), -2147483648.0);
    // Ties go to the even neighbour, so 0.5 and 2.5 go down while 1.5 and 3.5 go up; round would
    // take each of them up.
    EXPECT_EQ(host->call<vec4>("roundeven", arg("vec4", vec4{{0.5f, 1.5f, 2.5f, 3.5f}})), (vec4{{0, 2, 2, 4}}));
    EXPECT_EQ(host->call<double>("roundeven", -2.5), -2.0);
    EXPECT_EQ(host->call<double>("roundeven", -3.5), -4.0);
    EXPECT_EQ(host->call<double>("roundeven", 2.6), 3.0);
    EXPECT_EQ(bits(host->call<float>("trunc", -0.5f)), bits(-0.0f));
    EXPECT_EQ(host->call<float>("trunc", -1.7f), -1.0f);
    EXPECT_EQ(host->call<dvec4>("trunc", arg("dvec4", dvec4{{1.5, -1.5, 2.7, -2.7}})), (dvec4{{1, -1, 2, -2}}));
    // The fraction is measured from the floor: -0.25 - (-1) and -1.25 - (-2) both give 0.75, so
    // negative input has no negative fraction here.
    EXPECT_EQ(host->call<float>("fract", -0.25f), 0.75f);
    EXPECT_EQ(host->call<float>("fract", -1.25f), 0.75f);
    EXPECT_EQ(host->call<vec4>("fract", arg("vec4", vec4{{0.25f, 1.5f, -0.75f, 2.125f}})),
              (vec4{{0.25f, 0.5f, 0.25f, 0.125f}}));
    EXPECT_EQ(host->call<vec3>("fract", arg("vec3", vec3{{0.25f, 1.5f, -0.75f}})), (vec3{{0.25f, 0.5f, 0.25f}}));
    EXPECT_EQ(host->call<double>("floor", -0.5), -1.0);
    EXPECT_EQ(host->call<vec2>("ceil", arg("vec2", vec2{{0.5f, -0.5f}})).c[0], 1.0f);
}

TEST_F(Common, LibraryStyleFunctions) {
    // The remainder takes the sign of the dividend: -7 = -2 * 3 - 1. imod below follows the same
    // rule for ints.
    EXPECT_EQ(host->call<double>("fmod", -7.0, 3.0), -1.0);
    EXPECT_TRUE(std::isnan(host->call<float>("fmod", 1.0f, 0.0f)));
    // The second result is written through a pointer into memory allocated by the host, sized for
    // its type: 4 bytes for an int or float, 8 for a double. Here 8 = 0.5 * 2^4.
    const host::Pointer exponent{"IP", host->allocate(4)};
    EXPECT_EQ(host->call<double>("frexp", 8.0, exponent), 0.5);
    EXPECT_EQ(read<std::int32_t>(exponent), 4);
    const host::Pointer whole{"DP", host->allocate(8)};
    // Both parts carry the sign of the input: -2.75 splits into -2 and -0.75.
    EXPECT_EQ(host->call<double>("modf", -2.75, whole), -0.75);
    EXPECT_EQ(read<double>(whole), -2.0);
    const host::Pointer whole_f{"FP", host->allocate(4)};
    EXPECT_EQ(host->call<float>("modf", 3.5f, whole_f), 0.5f);
    EXPECT_EQ(read<float>(whole_f), 3.0f);
    EXPECT_EQ(host->call<float>("ldexp", 3.0f, 4), 48.0f);
    EXPECT_EQ(host->call<std::int32_t>("isinfinite", -inf_d), 1);
    EXPECT_EQ(host->call<std::int32_t>("isinfinite", nan_f), 0);
    EXPECT_EQ(host->call<std::int32_t>("isfinite", nan_d), 0);
    EXPECT_EQ(host->call<std::int32_t>("isfinite", 1.0f), 1);
    EXPECT_EQ(host->call<std::int32_t>("isnan", nan_f), 1);
    EXPECT_EQ(host->call<std::int32_t>("imod", -7, 3), -1);
    EXPECT_EQ(host->call<std::int32_t>("imod", 7, -3), 1);
}

TEST_F(Common, Interpolation) {
    // The weight is not limited to 0 to 1, so 1.5 goes past the end point.
    EXPECT_EQ(host->call<double>("lerp", 0.0, 10.0, 1.5), 15.0);
    const vec3 a{{1.1f, -2.3f, 7.7f}};
    // At weight 0 the start must come back exactly, without rounding from the other end's term.
    EXPECT_EQ(host->call<vec3>("lerp", arg("vec3", a), arg("vec3", vec3{{5, 6, 7}}), 0.0f), a);
    // The last argument is a distance and not a weight. It stops at the target when that is
    // nearer, and a negative distance moves away from it.
    EXPECT_EQ(host->call<double>("lerpconst", 0.0, 10.0, 3.0), 3.0);
    EXPECT_EQ(host->call<double>("lerpconst", 0.0, 2.0, 3.0), 2.0);
    EXPECT_EQ(host->call<double>("lerpconst", 0.0, 10.0, -3.0), -3.0);
    // The distance is measured along the line: (3, 4) is 5 away, so one unit gives (0.6, 0.8). The
    // next target is only 0.5 away and is returned itself.
    const vec2 step = host->call<vec2>("lerpconst", arg("vec2", vec2{{0, 0}}), arg("vec2", vec2{{3, 4}}), 1.0f);
    EXPECT_FLOAT_EQ(step.c[0], 0.6f);
    EXPECT_FLOAT_EQ(step.c[1], 0.8f);
    EXPECT_EQ(host->call<vec2>("lerpconst", arg("vec2", vec2{{0, 0}}), arg("vec2", vec2{{0.3f, 0.4f}}), 1.0f),
              (vec2{{0.3f, 0.4f}}));
    const vec2 half = host->call<vec2>("slerp", arg("vec2", vec2{{1, 0}}), arg("vec2", vec2{{0, 1}}), 0.5f);
    EXPECT_EQ(half, (vec2{{0.70710677f, 0.70710677f}}));
    // The lengths take part in the blend: at half of a right angle both weights are about 0.7071,
    // so the vector of length 2 contributes 1.4142. The result is not normalised.
    const vec2 longer = host->call<vec2>("slerp", arg("vec2", vec2{{2, 0}}), arg("vec2", vec2{{0, 1}}), 0.5f);
    EXPECT_NEAR(longer.c[0], 1.4142, 1e-4);
    EXPECT_NEAR(longer.c[1], 0.7071, 1e-4);
    // For nearly parallel vectors the sine of the angle, a divisor in the spherical formula, is
    // close to 0.
    const vec2 near = host->call<vec2>("slerp", arg("vec2", vec2{{1, 0}}), arg("vec2", vec2{{1, 0.0001f}}), 0.5f);
    EXPECT_EQ(near, (vec2{{1.0f, 0.5f * 0.0001f}}));  // the linear path
    // The amount is an angle in radians, so 0.5 gives the cosine and sine of 0.5. The turn of 2.0
    // below exceeds the right angle between the vectors, about 1.571, and stops at the target.
    const dvec2 turned = host->call<dvec2>("slerpconst", arg("dvec2", dvec2{{1, 0}}), arg("dvec2", dvec2{{0, 1}}), 0.5);
    EXPECT_NEAR(turned.c[0], std::cos(0.5), 1e-12);
    EXPECT_NEAR(turned.c[1], std::sin(0.5), 1e-12);
    const dvec2 arrived =
        host->call<dvec2>("slerpconst", arg("dvec2", dvec2{{1, 0}}), arg("dvec2", dvec2{{0, 1}}), 2.0);
    EXPECT_NEAR(arrived.c[0], 0.0, 1e-12);
    EXPECT_NEAR(arrived.c[1], 1.0, 1e-12);
    EXPECT_EQ(host->call<float>("normalstep", 1.0f, 1.0f), 1.0f);
    EXPECT_EQ(host->call<float>("normalstep", 1.0f, 0.999f), 0.0f);
    // The result is 0 only where the value is below the edge; NaN is not below anything and gives
    // 1.
    EXPECT_EQ(host->call<vec3>("normalstep", 1.0f, arg("vec3", vec3{{0, 1, nan_f}})), (vec3{{0, 1, 1}}));
    EXPECT_EQ(host->call<float>("smoothstep", 0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_EQ(host->call<float>("smoothstep", 0.0f, 1.0f, 2.0f), 1.0f);
    // Reversed edges work: t = (0.25 - 1) / (0 - 1) = 0.75, and t * t * (3 - 2 * t) = 0.84375.
    EXPECT_EQ(host->call<float>("smoothstep", 1.0f, 0.0f, 0.25f), 0.84375f);
    for (const char* type : {"dvec2", "dvec3", "dvec4"}) {
        const dvec4 edge1{{1, 1, 1, 1}};
        const dvec4 x{{0.25, 0.5, 0.75, 0.25}};
        // The fifth character of the type name is the number of components, at 8 bytes each: dvec3
        // gives 24 bytes. The values are copied as bytes because the type is known only at run
        // time.
        const std::size_t n = static_cast<std::size_t>(type[4] - '0') * 8;
        host::Struct e0{type, std::vector<std::byte>(n)};
        host::Struct e1{type, std::vector<std::byte>(n)};
        host::Struct xs{type, std::vector<std::byte>(n)};
        std::memcpy(e1.bytes.data(), &edge1, n);
        std::memcpy(xs.bytes.data(), &x, n);
        const host::CallResult r = host->call_with("smoothstep", {e0, e1, xs});
        dvec4 out{};
        std::memcpy(&out, r.bytes.data(), n);
        EXPECT_EQ(out.c[0], 0.15625) << type;
        EXPECT_EQ(out.c[1], 0.5) << type;
        // A dvec2 fills just 16 bytes of the output, so its third component has no result to
        // compare.
        if (n >= 24) {
            EXPECT_EQ(out.c[2], 0.84375) << type;
        }
    }
}

TEST_F(Common, SeededIntRandomNumbers) {
    EXPECT_EQ(host->call<std::int32_t>("rand_seed", 1), 1);
    // These fixed results pin the generator's sequence after a seed; a change to its steps or to
    // the mapping onto the range shows here.
    EXPECT_EQ(host->call<std::int32_t>("rand", 0, 9), 4);
    EXPECT_EQ(host->call<std::int32_t>("rand", 0, 9), 2);
    host->call<std::int32_t>("rand_seed", 12345);
    EXPECT_EQ(host->call<std::int32_t>("rand", 1, 100), 33);
    host->call<std::int32_t>("rand_seed", 3);
    const std::int32_t a = host->call<std::int32_t>("rand", 1, 10);
    const std::int32_t b = host->call<std::int32_t>("rand", 5, 5);
    host->call<std::int32_t>("rand_seed", 3);
    EXPECT_EQ(host->call<std::int32_t>("rand", 10, 1), a);  // the bounds in either order
    EXPECT_EQ(b, 5);
    EXPECT_NE(host->call<std::int32_t>("rand", 1, 10), 0);  // rand(5, 5) stepped the generator as well
}

TEST_F(Common, WholeRangeRandomNumbersAreTheRawWord) {
    host->call<std::int32_t>("rand_seed", 1);
    // z = 36969, w = 0 after one step: the word is z << 16.
    EXPECT_EQ(host->call<std::int32_t>("rand", int_min, int_max), static_cast<std::int32_t>(36969u << 16));
    host->call<std::int32_t>("rand_seed", 1);
    // The remainder path: 2422800384 mod 4294967288 added to -2147483640.
    EXPECT_EQ(host->call<std::int32_t>("rand", -2147483640, int_max),
              -2147483640 + static_cast<std::int32_t>(2422800384u - 2147483648u) + int_max + 1);
}

TEST_F(Common, RealRandomNumbersUseTheCGenerator) {
    host->call<std::int32_t>("rand_seed", 7);
    // The fraction is 17422 / 32768, which a float holds exactly, so the double version below must
    // give the very same number.
    EXPECT_EQ(host->call<float>("rand", 1.0f, 2.0f), 1.53167724609375f);
    host->call<std::int32_t>("rand_seed", 7);
    EXPECT_EQ(host->call<double>("rand", 1.0, 2.0), 1.53167724609375);
    host->call<std::int32_t>("rand_seed", 7);
    // With descending bounds the first one can be reached and the second cannot.
    const float down = host->call<float>("rand", 2.0f, 1.0f);
    EXPECT_LE(down, 2.0f);
    EXPECT_GT(down, 1.0f);
}

TEST_F(Common, FixedPoint) {
    const std::int32_t fix8 = host->constant("FIX_8");
    const std::int32_t fix16 = host->constant("FIX_16");
    // Whole numbers scale by 256: 3 * 256 = 768. The way back rounds down, so -1 gives -1 and not
    // 0.
    EXPECT_EQ(host->call<std::int32_t>("itofix", 3, fix8), 768);
    EXPECT_EQ(host->call<std::int32_t>("fixtoi", -1, fix8), -1);
    // A second argument of 12 gives 0 instead of a scaled value, as 4 does for fixtod below.
    EXPECT_EQ(host->call<std::int32_t>("itofix", 5, 12), 0);
    // Reals scale by 255 and not by 256, so 1.0 gives 255, and 256 comes back as 256 / 255. With
    // 16 bits the factor is 65535: 0.5 gives 32767.5, cut to 32767.
    EXPECT_EQ(host->call<std::int32_t>("ftofix", 1.0f, fix8), 255);
    EXPECT_EQ(host->call<float>("fixtof", 255, fix8), 1.0f);
    EXPECT_EQ(host->call<float>("fixtof", 256, fix8), 1.0039216f);
    EXPECT_EQ(host->call<std::int32_t>("dtofix", 0.5, fix16), 32767);
    EXPECT_EQ(host->call<double>("fixtod", 7, 4), 0.0);
    // A value too large for an int, like NaN below, gives the smallest int.
    EXPECT_EQ(host->call<std::int32_t>("ftofix", 1.0e10f, fix8), int_min);
    EXPECT_EQ(host->call<std::int32_t>("dtofix", nan_d, fix8), int_min);
}

TEST_F(Common, Exponentials) {
    EXPECT_EQ(host->call<float>("exp2", 10.0f), 1024.0f);
    EXPECT_EQ(host->call<float>("exp2", 3.0f), 8.0f);
    // The double version goes through exp with a rounded ln 2 and lands just under 8. An exact
    // power function would change this result.
    EXPECT_LT(host->call<double>("exp2", 3.0), 8.0);
    EXPECT_EQ(host->call<double>("exp2", 3.0), std::exp(3.0 * 0.6931471805599453));
    EXPECT_EQ(host->call<vec2>("exp2", arg("vec2", vec2{{1.0f, -1.0f}})), (vec2{{2.0f, 0.5f}}));
    EXPECT_EQ(host->call<float>("log", 8.0f, 2.0f), 3.0f);
    EXPECT_EQ(host->call<float>("log", 100.0f, 10.0f), 2.0f);
    // The logarithm of base 1 is 0, so the division by it has no finite result.
    EXPECT_FALSE(std::isfinite(host->call<float>("log", 8.0f, 1.0f)));
    EXPECT_EQ(host->call<vec2>("log", arg("vec2", vec2{{8, 4}}), 2.0f), (vec2{{3, 2}}));
    EXPECT_EQ(host->call<float>("log2", 1024.0f), 10.0f);
    EXPECT_EQ(host->call<float>("log2", 0.5f), -1.0f);
    EXPECT_EQ(host->call<double>("log10", 1000.0), 3.0);
    EXPECT_EQ(host->call<float>("inversesqrt", 4.0f), 0.5f);
    EXPECT_EQ(host->call<float>("inversesqrt", 0.0f), inf_f);
    EXPECT_EQ(host->call<float>("sqrt", 2.0f), static_cast<float>(std::sqrt(2.0)));
    EXPECT_EQ(host->call<vec3>("pow", arg("vec3", vec3{{2, 3, 4}}), 2.0f), (vec3{{4, 9, 16}}));
}

TEST_F(Common, IntPowers) {
    // A negative exponent gives 0 even for the bases 1 and -1, and 0 to the power 0 is 1. Products
    // wrap at 32 bits: 2^31 becomes the smallest int and 2^32 becomes 0. The last case is the
    // inverse of 3 modulo 2^32, since 3 * 2863311531 = 2 * 2^32 + 1.
    const std::pair<std::pair<std::int32_t, std::int32_t>, std::int32_t> cases[] = {
        {{2, 10}, 1024}, {{3, 1}, 3},        {{0, 0}, 1},  {{2, -1}, 0},   {{-1, -1}, 0},
        {{1, -5}, 0},    {{2, 31}, int_min}, {{2, 32}, 0}, {{-3, 3}, -27}, {{3, 2147483647}, -1431655765},
    };
    for (const auto& [in, expected] : cases) {
        EXPECT_EQ(host->call<std::int32_t>("pow", in.first, in.second), expected) << in.first << "^" << in.second;
    }
    EXPECT_EQ(host->call<double>("pow", 2.0, -2), 0.25);
    EXPECT_EQ(host->call<double>("pow", 0.0, 0), 1.0);
    EXPECT_EQ(host->call<double>("pow", nan_d, 0), 1.0);
    EXPECT_EQ(host->call<double>("pow", 0.0, -1), inf_d);
    // The last digits are the rounding error of the double arithmetic and are part of the expected
    // result.
    EXPECT_EQ(host->call<double>("pow", 1.1, 3), 1.3310000000000004);
    // This exponent cannot be negated within an int, so it tests the handling of negative
    // exponents at its limit.
    EXPECT_EQ(host->call<double>("pow", 1.0, int_min), 1.0);
}

TEST_F(Common, IntSquareRoots) {
    // Roots are cut to whole numbers and taken of the magnitude, so -100 gives 10. The largest int
    // and its negative give 999999999, while one less gives the ordinary 46340; the smallest int
    // comes back as itself.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {99, 9},
        {100, 10},
        {-100, 10},
        {2147483646, 46340},
        {2147483647, 999999999},
        {-2147483647, 999999999},
        {int_min, int_min},
        {0, 0},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(host->call<std::int32_t>("sqrt", x), expected) << x;
}

}  // namespace
}  // namespace qzv::test::math
