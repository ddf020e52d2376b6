// Common scalar and component-wise functions, interpolation, random numbers and fixed point, and the
// exponential functions.
#include <cmath>
#include <cstring>
#include <limits>

#include "lift.h"
#include "state.h"

namespace qzv::math {
namespace {

// Comparisons are IEEE, so the sense of each test fixes what a NaN gives.

constexpr auto abs_rule = [](auto x) { return magnitude(x); };

constexpr auto min_rule = [](auto x, auto y) { return lesser(x, y); };
constexpr auto max_rule = [](auto x, auto y) { return greater(x, y); };
// Not the two-argument rule nested: a NaN as x passes through, one as y or z is passed over.
constexpr auto min3_rule = [](auto x, auto y, auto z) {
    auto m = x;
    if (y < m) m = y;
    if (z < m) m = z;
    return m;
};
constexpr auto max3_rule = [](auto x, auto y, auto z) {
    auto m = x;
    if (y > m) m = y;
    if (z > m) m = z;
    return m;
};

// The median, taking x, then y, then z where two are equal; any NaN gives x.
constexpr auto mid_rule = [](auto x, auto y, auto z) {
    if (is_nan(x) || is_nan(y) || is_nan(z)) return x;
    if ((y <= x && x <= z) || (z <= x && x <= y)) return x;
    if ((x <= y && y <= z) || (z <= y && y <= x)) return y;
    return z;
};

// Bounds are not reordered: lo above hi gives hi.
template <class T>
T clamp3(T x, T lo, T hi) {
    const T t = x > lo ? x : lo;
    return t < hi ? t : hi;
}
constexpr auto clamp_rule = [](auto x, auto lo, auto hi) { return clamp3(x, lo, hi); };

template <class T>
Vec2<T> clamp_to_box(Vec2<T> p, Box<T> box) {
    return {clamp3(p[0], box.l, box.r), clamp3(p[1], box.b, box.t)};
}

// Scales v to length m when it is longer; used by clamp and lerpconst.
template <class T>
Vec2<T> limit_length(Vec2<T> v, T m) {
    const T sum = v[0] * v[0] + v[1] * v[1];
    if (!(sum > m * m)) return v;
    const T inverse = T(1) / root(sum);
    return {v[0] * inverse * m, v[1] * inverse * m};
}

constexpr auto copysign_rule = [](auto x, auto y) {
    if constexpr (floating<decltype(x)>) {
        return std::copysign(x, y);
    } else {
        return y >= 0 ? magnitude(x) : negated(magnitude(x));
    }
};

constexpr auto near_value_rule = [](auto value, auto target, auto step) {
    const auto s = magnitude(step);
    if (target > value) {
        const auto up = plus(value, s);
        return up >= target ? target : up;
    }
    const auto down = minus(value, s);
    return down <= target ? target : down;
};

constexpr auto floor_rule = [](auto x) { return std::floor(x); };
constexpr auto ceil_rule = [](auto x) { return std::ceil(x); };
constexpr auto trunc_rule = [](auto x) { return x < 0 ? -std::floor(-x) : std::floor(x); };
constexpr auto fract_rule = [](auto x) { return x - std::floor(x); };

// An int value of the element type, or nothing when the truncation of v does not fit.
template <class T>
bool fits_int(T v) {
    return static_cast<double>(v) > -2147483649.0 && static_cast<double>(v) < 2147483648.0;
}

// Halves away from zero, through an int. A value beyond the int range keeps its own proper rounding.
template <class T>
T round_value(T x) {
    if (is_nan(x)) return T(int_min);
    const T s = x < 0 ? x - T(0.5) : x + T(0.5);
    if (!fits_int(s)) return std::round(x);
    return T(static_cast<std::int32_t>(s));
}
constexpr auto round_rule = [](auto x) { return round_value(x); };

// Halves to the even neighbour; beyond the int range, the value rounded to even in its own type.
constexpr auto roundeven_rule = [](auto x) {
    using T = decltype(x);
    const T f = x - std::floor(x);
    if (f > T(0.5) || f < T(0.5)) return round_value(x);
    if (is_nan(x)) return T(int_min);
    if (!fits_int(x)) return std::nearbyint(x);
    std::int64_t n = static_cast<std::int32_t>(x);
    if (n % 2 != 0) n += x <= 0 ? -1 : 1;
    return n < int_min || n > int_max ? std::nearbyint(x) : T(static_cast<double>(n));
};

template <class T>
T fmod_rule(T x, T y) {
    return narrow<T>(std::fmod(static_cast<double>(x), static_cast<double>(y)));
}

// A NULL pointer has nowhere to take the integral part or the exponent: the store is skipped.
template <class T, class P>
T modf_rule(T x, P* integral) {
    double whole = 0;
    const double fraction = std::modf(static_cast<double>(x), &whole);
    if (integral != nullptr) {
        const P stored = static_cast<P>(whole);
        std::memcpy(integral, &stored, sizeof stored);
    }
    return narrow<T>(fraction);
}
template <class T>
T frexp_rule(T x, std::int32_t* exponent) {
    int e = 0;
    const double mantissa = std::frexp(static_cast<double>(x), &e);
    if (exponent != nullptr) std::memcpy(exponent, &e, sizeof e);
    return narrow<T>(mantissa);
}
template <class T>
T ldexp_rule(T x, std::int32_t n) {
    return narrow<T>(std::ldexp(static_cast<double>(x), n));
}

template <class T>
std::int32_t isfinite_rule(T x) {
    return std::isfinite(static_cast<double>(x)) ? 1 : 0;
}
template <class T>
std::int32_t isinfinite_rule(T x) {
    return std::isinf(static_cast<double>(x)) ? 1 : 0;
}
template <class T>
std::int32_t isnan_rule(T x) {
    return std::isnan(static_cast<double>(x)) ? 1 : 0;
}

// Truncating division's remainder; where the division would trap (a zero divisor, INT_MIN by -1) it is 0.
std::int32_t imod(std::int32_t x, std::int32_t y) {
    if (y == 0 || y == -1) return 0;
    return x % y;
}

// Interpolation, in the element's precision.

constexpr auto lerp_rule = [](auto a, auto b, auto t) { return (decltype(t)(1) - t) * a + b * t; };

constexpr auto lerpconst_rule = [](auto a, auto b, auto d) { return a + clamp3(b - a, -d, d); };
template <class T>
Vec2<T> lerpconst_vec(Vec2<T> a, Vec2<T> b, T d) {
    const Vec2<T> step = limit_length(Vec2<T>{b[0] - a[0], b[1] - a[1]}, d);
    return {a[0] + step[0], a[1] + step[1]};
}

template <class T>
T arc_cosine(T c) {
    return narrow<T>(std::acos(static_cast<double>(c)));
}
template <class T>
T sine(T x) {
    return narrow<T>(std::sin(static_cast<double>(x)));
}

// The angle between the directions of a and b, from their unit vectors; a NaN cosine counts as -1.
template <class T>
T angle_between(Vec2<T> a, Vec2<T> b) {
    const T ia = T(1) / root(a[0] * a[0] + a[1] * a[1]);
    const T ib = T(1) / root(b[0] * b[0] + b[1] * b[1]);
    T c = (b[0] * ib) * (a[0] * ia) + (b[1] * ib) * (a[1] * ia);
    if (!(c > T(-1))) c = T(-1);
    if (!(c < T(1))) c = T(1);
    return arc_cosine(c);
}

// The weights apply to a and b themselves, so their lengths carry into the result.
template <class T>
Vec2<T> slerp_by_angle(Vec2<T> a, Vec2<T> b, T t, T omega) {
    constexpr T linear_below = T(0.001);
    if (omega < linear_below) return {(T(1) - t) * a[0] + t * b[0], (T(1) - t) * a[1] + t * b[1]};
    const T s = T(1) / sine(omega);
    const T wa = sine((T(1) - t) * omega) * s;
    const T wb = sine(t * omega) * s;
    return {wa * a[0] + wb * b[0], wa * a[1] + wb * b[1]};
}
template <class T>
Vec2<T> slerp(Vec2<T> a, Vec2<T> b, T t) {
    return slerp_by_angle(a, b, t, angle_between(a, b));
}
// Equal directions (an angle of 0) have arrived: t = 1, so the result is b.
template <class T>
Vec2<T> slerpconst(Vec2<T> a, Vec2<T> b, T largest) {
    const T omega = angle_between(a, b);
    if (omega == T(0)) return b;
    return slerp_by_angle(a, b, lesser(largest, omega) / omega, omega);
}

constexpr auto normalstep_rule = [](auto edge, auto x) { return x < edge ? decltype(x)(0) : decltype(x)(1); };

constexpr auto smoothstep_rule = [](auto edge0, auto edge1, auto x) {
    using T = decltype(x);
    T t = (x - edge0) / (edge1 - edge0);
    if (!(t > T(0))) t = T(0);
    if (!(t < T(1))) t = T(1);
    return (T(3) - T(2) * t) * (t * t);
};

// Random numbers and fixed point.

std::int32_t rand_int(std::int32_t a, std::int32_t b) {
    std::uint32_t& z = state.z;
    std::uint32_t& w = state.w;
    z = 36969u * (z & 0xffffu) + (z >> 16);
    w = 18000u * (w & 0xffffu) + (w >> 16);
    const std::uint32_t r = (z << 16) + w;
    const std::int32_t lo = a < b ? a : b;
    const std::int32_t hi = a < b ? b : a;
    // The whole range, or nearly: the count of values would not fit the remainder below.
    constexpr std::int32_t nearly = 2147483640;
    if (lo < -nearly && hi > nearly) return wrap(r);
    const std::uint32_t count = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
    return wrap(static_cast<std::uint32_t>(lo) + r % count);
}

// a + (k / 32768) (b - a): from a up to, never reaching, b.
template <class T>
T rand_real(T a, T b) {
    constexpr T step = T(1) / T(32768);
    const T k = static_cast<T>(state.c_generator.draw());
    return a + (k * step) * (b - a);
}

// A seed of 0 has no remainder: w takes the draw itself, so the two words never both stay 0.
std::int32_t rand_seed(std::int32_t seed) {
    state.c_generator.seed(static_cast<std::uint32_t>(seed));
    state.z = static_cast<std::uint32_t>(seed);
    const std::int32_t draw = state.c_generator.draw();
    state.w = static_cast<std::uint32_t>(seed == 0 ? draw : draw % seed);
    return 1;
}

bool fraction_bits(std::int32_t n) { return n == 8 || n == 16 || n == 24; }

std::int32_t itofix(std::int32_t v, std::int32_t n) {
    return fraction_bits(n) ? wrap(static_cast<std::uint32_t>(v) << n) : 0;
}
std::int32_t fixtoi(std::int32_t v, std::int32_t n) { return fraction_bits(n) ? v >> n : 0; }

// The float conversions scale by 2^n - 1, not 2^n.
template <class T>
T fixed_scale(std::int32_t n) {
    return T(static_cast<double>((std::int64_t{1} << n) - 1));
}
template <class T>
std::int32_t to_fixed(T x, std::int32_t n) {
    return fraction_bits(n) ? truncate_to_int(x * fixed_scale<T>(n)) : 0;
}
template <class T>
T from_fixed(std::int32_t v, std::int32_t n) {
    return fraction_bits(n) ? static_cast<T>(v) / fixed_scale<T>(n) : T(0);
}

// Exponential functions. Float forms work in double and round once, unless a rule says otherwise.

constexpr float ln2f = 0.693147182464599609375f;
constexpr double ln2d = 0.6931471805599453;

template <class T>
constexpr T ln2 = std::is_same_v<T, float> ? T(ln2f) : T(ln2d);

constexpr auto exp_rule = [](auto a) { return narrow<decltype(a)>(std::exp(static_cast<double>(a))); };
// e raised to a ln 2: for floats the product of two singles is exact in double.
constexpr auto exp2_rule = [](auto a) {
    using T = decltype(a);
    return narrow<T>(std::exp(static_cast<double>(a) * static_cast<double>(ln2<T>)));
};
constexpr auto log_rule = [](auto a) { return narrow<decltype(a)>(std::log(static_cast<double>(a))); };
constexpr auto log_base_rule = [](auto a, auto base) {
    using T = decltype(a);
    return narrow<T>(std::log(static_cast<double>(a))) / narrow<T>(std::log(static_cast<double>(base)));
};
constexpr auto log2_rule = [](auto a) {
    using T = decltype(a);
    return narrow<T>(std::log(static_cast<double>(a))) / ln2<T>;
};
constexpr auto log10_rule = [](auto a) { return narrow<decltype(a)>(std::log10(static_cast<double>(a))); };
constexpr auto pow_rule = [](auto a, auto b) {
    return narrow<decltype(a)>(std::pow(static_cast<double>(a), static_cast<double>(b)));
};
constexpr auto sqrt_rule = [](auto a) { return root(a); };
constexpr auto inversesqrt_rule = [](auto a) { return decltype(a)(1) / root(a); };

// n factors of a, wrapping; 0 for every n < 0. By squaring, so a large n returns at once.
std::int32_t pow_int(std::int32_t a, std::int32_t n) {
    if (n < 0) return 0;
    std::uint32_t result = 1;
    std::uint32_t base = static_cast<std::uint32_t>(a);
    for (auto k = static_cast<std::uint32_t>(n); k != 0; k >>= 1) {
        if ((k & 1u) != 0) result *= base;
        base *= base;
    }
    return wrap(result);
}

double pow_double_int(double a, std::int32_t n) {
    double c = 1.0;
    double d = a;
    std::uint32_t k = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    for (;;) {
        if ((k & 1u) != 0) c = c * d;
        k >>= 1;
        if (k == 0) break;
        d = d * d;
    }
    return n < 0 ? 1.0 / c : c;
}

// The root of |x|, truncated; INT_MAX gives the marker 999999999 and INT_MIN stays.
std::int32_t sqrt_int(std::int32_t x) {
    constexpr std::int32_t marker = 999999999;
    if (x == int_min) return int_min;
    const std::int32_t m = magnitude(x);
    if (m == int_max) return marker;
    return static_cast<std::int32_t>(std::sqrt(static_cast<double>(m)));
}

// The records of the common group, in the order of its table.
constexpr auto common = join(
    over<lifted<abs_rule>, X1>("abs", twelve),  //
    over<lifted<ceil_rule>, X1>("ceil", eight), records<limit_length<float>>("clamp", Params<Vec2<float>, float>{}),
    records<clamp_to_box<float>>("clamp", Params<Vec2<float>, Box<float>>{}),
    records<clamp_to_box<std::int32_t>>("clamp", Params<Vec2<std::int32_t>, Box<std::int32_t>>{}),
    records<limit_length<double>>("clamp", Params<Vec2<double>, double>{}),
    records<clamp_to_box<double>>("clamp", Params<Vec2<double>, Box<double>>{}),
    over<lifted<clamp_rule>, X3>("clamp", twelve_float_first),
    records<copysign_rule>("copysign", X2<std::int32_t>{}, X2<float>{}, X2<double>{}),
    records<to_fixed<double>>("dtofix", Params<double, std::int32_t>{}),
    records<from_fixed<double>>("fixtod", Params<std::int32_t, std::int32_t>{}),
    records<from_fixed<float>>("fixtof", Params<std::int32_t, std::int32_t>{}),
    records<fixtoi>("fixtoi", Params<std::int32_t, std::int32_t>{}),  //
    over<lifted<floor_rule>, X1>("floor", eight), records<fmod_rule<float>>("fmod", X2<float>{}),
    records<fmod_rule<double>>("fmod", X2<double>{}), over<lifted<fract_rule>, X1>("fract", eight),
    records<frexp_rule<float>>("frexp", Params<float, std::int32_t*>{}),
    records<frexp_rule<double>>("frexp", Params<double, std::int32_t*>{}),
    records<to_fixed<float>>("ftofix", Params<float, std::int32_t>{}),
    records<isfinite_rule<float>>("isfinite", X1<float>{}), records<isfinite_rule<double>>("isfinite", X1<double>{}),
    records<isinfinite_rule<float>>("isinfinite", X1<float>{}),
    records<isinfinite_rule<double>>("isinfinite", X1<double>{}), records<isnan_rule<float>>("isnan", X1<float>{}),
    records<isnan_rule<double>>("isnan", X1<double>{}), records<imod>("imod", X2<std::int32_t>{}),  //
    records<itofix>("itofix", X2<std::int32_t>{}), records<ldexp_rule<float>>("ldexp", Params<float, std::int32_t>{}),
    records<ldexp_rule<double>>("ldexp", Params<double, std::int32_t>{}), over<lifted<lerp_rule>, XXS>("lerp", eight),
    records<lerpconst_rule>("lerpconst", XXS<float>{}), records<lerpconst_vec<float>>("lerpconst", XXS<Vec2<float>>{}),
    records<lerpconst_rule>("lerpconst", XXS<double>{}),
    records<lerpconst_vec<double>>("lerpconst", XXS<Vec2<double>>{}),
    records<near_value_rule>("near_value", X3<std::int32_t>{}, X3<float>{}, X3<double>{}),
    seven<lifted<max_rule>, std::int32_t>("max"), seven<lifted<max_rule>, float>("max"),
    seven<lifted<max_rule>, double>("max"), over<lifted<max3_rule>, X3>("max", twelve),
    over<lifted<mid_rule>, X3>("mid", twelve),  //
    seven<lifted<min_rule>, std::int32_t>("min"), seven<lifted<min_rule>, float>("min"),
    seven<lifted<min_rule>, double>("min"), over<lifted<min3_rule>, X3>("min", twelve),
    records<modf_rule<float, float>>("modf", Params<float, float*>{}),
    records<modf_rule<double, double>>("modf", Params<double, double*>{}),
    records<lifted<normalstep_rule>>("normalstep", X2<float>{}, Params<float, Vec2<float>>{},
                                     Params<float, Vec3<float>>{}, Params<float, Vec4<float>>{}, X2<Vec2<float>>{},
                                     X2<Vec3<float>>{}, X2<Vec4<float>>{}),
    records<lifted<normalstep_rule>>("normalstep", X2<double>{}, Params<double, Vec2<double>>{},
                                     Params<double, Vec3<double>>{}, Params<double, Vec4<double>>{}, X2<Vec2<double>>{},
                                     X2<Vec3<double>>{}, X2<Vec4<double>>{}),
    records<rand_int>("rand", X2<std::int32_t>{}), records<rand_real<float>>("rand", X2<float>{}),
    records<rand_real<double>>("rand", X2<double>{}),  //
    records<rand_seed>("rand_seed", X1<std::int32_t>{}), records<slerp<float>>("slerp", XXS<Vec2<float>>{}),
    records<slerp<double>>("slerp", XXS<Vec2<double>>{}), records<slerpconst<float>>("slerpconst", XXS<Vec2<float>>{}),
    records<slerpconst<double>>("slerpconst", XXS<Vec2<double>>{}), over<lifted<trunc_rule>, X1>("trunc", eight),
    over<lifted<round_rule>, X1>("round", eight), over<lifted<roundeven_rule>, X1>("roundeven", eight),
    records<lifted<smoothstep_rule>>("smoothstep", X3<float>{}, Params<float, float, Vec2<float>>{},
                                     Params<float, float, Vec3<float>>{}, Params<float, float, Vec4<float>>{},
                                     X3<Vec2<float>>{}, X3<Vec3<float>>{}, X3<Vec4<float>>{}),
    records<lifted<smoothstep_rule>>("smoothstep", X3<double>{}, Params<double, double, Vec2<double>>{},
                                     Params<double, double, Vec3<double>>{}, Params<double, double, Vec4<double>>{},
                                     X3<Vec2<double>>{}, X3<Vec3<double>>{}, X3<Vec4<double>>{}));
static_assert(common.size() == 230);

constexpr auto exponential =
    join(over<lifted<exp_rule>, X1>("exp", eight), over<lifted<exp2_rule>, X1>("exp2", eight),
         over<lifted<inversesqrt_rule>, X1>("inversesqrt", eight),  //
         over<lifted<log_rule>, X1>("log", eight), seven<lifted<log_base_rule>, float>("log"),
         seven<lifted<log_base_rule>, double>("log"), over<lifted<log2_rule>, X1>("log2", eight),
         over<lifted<log10_rule>, X1>("log10", eight), records<pow_int>("pow", X2<std::int32_t>{}),
         records<lifted<pow_rule>>("pow", X2<float>{}, XS<Vec2<float>>{}, XS<Vec3<float>>{}, XS<Vec4<float>>{},
                                   X2<Vec2<float>>{}, X2<Vec3<float>>{}, X2<Vec4<float>>{}),
         records<pow_double_int>("pow", Params<double, std::int32_t>{}),
         records<lifted<pow_rule>>("pow", X2<double>{}, XS<Vec2<double>>{}, XS<Vec3<double>>{}, XS<Vec4<double>>{},
                                   X2<Vec2<double>>{}, X2<Vec3<double>>{}, X2<Vec4<double>>{}),
         records<sqrt_int>("sqrt", X1<std::int32_t>{}), over<lifted<sqrt_rule>, X1>("sqrt", eight));
static_assert(exponential.size() == 87);

}  // namespace

std::span<const FunctionSpec> common_functions() { return common; }
std::span<const FunctionSpec> exponential_functions() { return exponential; }

}  // namespace qzv::math
