// The trigonometric functions over int, float and double scalars and vectors, the angle tables that the int forms
// read, and the angle unit that the float forms follow.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "lift.h"
#include "state.h"

namespace qzv::math {
namespace {

constexpr double radian_divisor = 57295.77951;  // the double nearest that decimal, a little below 180000/pi
constexpr std::int32_t quarter = 90000;
constexpr std::int32_t turn = 360000;
constexpr std::int32_t sine_scale = 1000;

// Only 0 and 1 are units; anything else, negative values too, is refused without a report.
Result<std::int32_t> mathlib_set_angleunit(std::int32_t unit) {
    if (static_cast<std::uint32_t>(unit) > 1u) return refused;
    state.angle_unit = unit;
    return 1;
}
std::int32_t mathlib_get_angleunit() { return state.angle_unit; }

// Int angles: thousandths of a degree, sines times 1000, read from the tables after a fold into one turn.
std::int32_t fold_turn(std::int32_t a) {
    const std::int32_t r = a % turn;
    return r < 0 ? r + turn : r;
}
std::int32_t sin_int(std::int32_t a) {
    const std::int32_t f = fold_turn(a);
    if (f <= quarter) return state.sin_table[f];
    if (f <= half_turn) return state.sin_table[half_turn - f];
    if (f <= half_turn + quarter) return -state.sin_table[f - half_turn];
    return -state.sin_table[turn - f];
}
std::int32_t cos_int(std::int32_t a) {
    const std::int32_t f = fold_turn(a);
    if (f <= quarter) return state.cos_table[f];
    if (f <= half_turn) return -state.cos_table[half_turn - f];
    if (f <= half_turn + quarter) return -state.cos_table[f - half_turn];
    return state.cos_table[turn - f];
}
// Into -180000 < a <= 180000; the poles give INT_MAX and INT_MIN, and no error.
std::int32_t tan_int(std::int32_t a) {
    std::int32_t f = a % turn;
    if (f > half_turn) f -= turn;
    if (f <= -half_turn) f += turn;
    if (f == quarter) return int_max;
    if (f == -quarter) return int_min;
    const float t = static_cast<float>(std::tan(f / radian_divisor));
    return truncate_to_int(t * 1000.0f);
}
// An arc in radians, rounded to single precision, in thousandths of a degree toward zero.
std::int32_t arc_to_int(double r) {
    return truncate_to_int(static_cast<double>(static_cast<float>(r)) * radian_divisor);
}
std::int32_t atan_int(std::int32_t a) { return arc_to_int(std::atan(a / 1000.0)); }
std::int32_t atan2_int(std::int32_t a, std::int32_t b) {
    return arc_to_int(std::atan2(static_cast<double>(a), static_cast<double>(b)));
}

bool is_sine(std::int32_t v) { return v >= -sine_scale && v <= sine_scale; }
std::size_t arc_index(std::int32_t v) {
    const std::int32_t index = v + sine_scale;
    return static_cast<std::size_t>(index);
}

template <const std::array<std::int32_t, arc_entries> State::*Table>
Result<std::int32_t> arc_int(std::int32_t v) {
    if (!is_sine(v)) return ScriptError{ErrorCode::arc_argument_out_of_range, 1, v};
    return (state.*Table)[arc_index(v)];
}
// Every component is checked first and one error reported; then every component is INT_MIN, as in the scalar.
template <const std::array<std::int32_t, arc_entries> State::*Table, int N>
Result<Vec<std::int32_t, N>> arc_ivec(Vec<std::int32_t, N> v) {
    for (int i = 0; i < N; ++i) {
        if (!is_sine(v[i])) {
            Vec<std::int32_t, N> failed;
            failed.c.fill(int_min);
            return {ScriptError{ErrorCode::arc_argument_out_of_range, 1, v[i]}, failed};
        }
    }
    return map([](std::int32_t c) { return (state.*Table)[arc_index(c)]; }, v);
}

// Float and double angles follow the angle unit: only 1 selects radians.
double angle_in(double x) { return state.angle_unit == radian_unit ? x : x * pi / half_turn; }
double angle_out(double r) { return state.angle_unit == radian_unit ? r : r * half_turn / pi; }

constexpr auto sin_rule = [](auto x) {
    using T = decltype(x);
    if constexpr (floating<T>) {
        return narrow<T>(std::sin(angle_in(x)));
    } else {
        return sin_int(x);
    }
};
constexpr auto cos_rule = [](auto x) {
    using T = decltype(x);
    if constexpr (floating<T>) {
        return narrow<T>(std::cos(angle_in(x)));
    } else {
        return cos_int(x);
    }
};
constexpr auto tan_rule = [](auto x) {
    using T = decltype(x);
    if constexpr (floating<T>) {
        return narrow<T>(std::tan(angle_in(x)));
    } else {
        return tan_int(x);
    }
};
constexpr auto asin_rule = [](auto x) { return narrow<decltype(x)>(angle_out(std::asin(static_cast<double>(x)))); };
constexpr auto acos_rule = [](auto x) { return narrow<decltype(x)>(angle_out(std::acos(static_cast<double>(x)))); };
constexpr auto atan_rule = [](auto x) {
    using T = decltype(x);
    if constexpr (floating<T>) {
        return narrow<T>(angle_out(std::atan(static_cast<double>(x))));
    } else {
        return atan_int(x);
    }
};
constexpr auto atan2_rule = [](auto a, auto b) {
    using T = decltype(a);
    if constexpr (floating<T>) {
        return narrow<T>(angle_out(std::atan2(static_cast<double>(a), static_cast<double>(b))));
    } else {
        return atan2_int(a, b);
    }
};

constexpr auto sinh_rule = [](auto x) { return narrow<decltype(x)>(std::sinh(static_cast<double>(x))); };
constexpr auto cosh_rule = [](auto x) { return narrow<decltype(x)>(std::cosh(static_cast<double>(x))); };
constexpr auto tanh_rule = [](auto x) { return narrow<decltype(x)>(std::tanh(static_cast<double>(x))); };
constexpr auto hypot_rule = [](auto a, auto b) {
    return narrow<decltype(a)>(std::hypot(static_cast<double>(a), static_cast<double>(b)));
};
constexpr auto degtorad_rule = [](auto x) { return narrow<decltype(x)>(x * 0.017453292519943295); };
constexpr auto radtodeg_rule = [](auto x) { return narrow<decltype(x)>(x * 57.29577951308232); };

// Whole degrees to thousandths and back, in range, else 0; a NaN fails neither bound and comes back.
constexpr auto degtomil_rule = [](auto x) {
    using T = decltype(x);
    constexpr T limit = 360;
    if (x < -limit || x > limit) return T(0);
    return times(x, T(1000));
};
constexpr auto miltodeg_rule = [](auto x) {
    using T = decltype(x);
    constexpr T limit = 360000;
    if (x < -limit || x > limit) return T(0);
    return x / T(1000);
};

// The trigonometric records: the int forms of asin and acos are their own, the rest is one rule over the list.
template <const std::array<std::int32_t, arc_entries> State::*Table, auto Rule>
constexpr auto arc_records(const char* name) {
    return join(records<arc_int<Table>>(name, X1<std::int32_t>{}), records<arc_ivec<Table, 2>>(name, X1<Vec2<int>>{}),
                records<arc_ivec<Table, 3>>(name, X1<Vec3<int>>{}), records<arc_ivec<Table, 4>>(name, X1<Vec4<int>>{}),
                over<lifted<Rule>, X1>(name, eight));
}

constexpr auto trigonometric =
    join(arc_records<&State::acos_table, acos_rule>("acos"), arc_records<&State::asin_table, asin_rule>("asin"),
         over<lifted<atan_rule>, X1>("atan", twelve), over<lifted<atan2_rule>, X2>("atan2", twelve),
         over<lifted<cos_rule>, X1>("cos", twelve), over<lifted<cosh_rule>, X1>("cosh", eight),
         over<lifted<degtomil_rule>, X1>("degtomil", twelve), over<lifted<degtorad_rule>, X1>("degtorad", eight),
         seven<lifted<hypot_rule>, float>("hypot"), seven<lifted<hypot_rule>, double>("hypot"),
         over<lifted<miltodeg_rule>, X1>("miltodeg", twelve), over<lifted<radtodeg_rule>, X1>("radtodeg", eight),
         over<lifted<sin_rule>, X1>("sin", twelve), over<lifted<sinh_rule>, X1>("sinh", eight),
         over<lifted<tan_rule>, X1>("tan", twelve), over<lifted<tanh_rule>, X1>("tanh", eight));
static_assert(trigonometric.size() == 162);

constexpr auto angle_unit = std::array{
    script<mathlib_get_angleunit>("mathlib_get_angleunit"),
    script<mathlib_set_angleunit>("mathlib_set_angleunit"),
};

}  // namespace

// The angle tables. Each arc is rounded to single precision, which makes the key entries exact.
void build_angle_tables() {
    for (std::int32_t i = 0; i < quarter; ++i) {
        const double a = i / radian_divisor;
        state.sin_table[i] = static_cast<std::int32_t>(std::sin(a) * 1000.0);
        state.cos_table[i] = static_cast<std::int32_t>(std::cos(a) * 1000.0);
    }
    state.sin_table[quarter] = sine_scale;
    state.cos_table[quarter] = 0;
    for (std::int32_t v = -sine_scale; v <= sine_scale; ++v) {
        const double as = static_cast<float>(std::asin(v / 1000.0));
        const double ac = static_cast<float>(std::acos(v / 1000.0));
        state.asin_table[v + sine_scale] = static_cast<std::int32_t>(as * radian_divisor);
        state.acos_table[v + sine_scale] = static_cast<std::int32_t>(ac * radian_divisor);
    }
}

std::span<const FunctionSpec> trigonometric_functions() { return trigonometric; }
std::span<const FunctionSpec> angle_unit_functions() { return angle_unit; }

}  // namespace qzv::math
