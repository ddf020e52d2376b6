// Integer arithmetic as a 32-bit game program sees it, and float-to-int conversions that are defined everywhere.
//
// Script ints wrap modulo 2^32. C++ makes signed overflow undefined, so wrapping goes through unsigned arithmetic.
// A plain cast of a float that does not fit an int is undefined too: `truncate_to_int` gives what the x86
// conversion gives (INT_MIN for NaN and out of range), `saturate_to_int` clamps.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace qzv {

inline constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

constexpr std::int32_t wrap(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }
constexpr std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
    return wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
    return wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
    return wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrap_neg(std::int32_t a) { return wrap(0u - static_cast<std::uint32_t>(a)); }

// Clamps a wide value into the int range.
constexpr std::int32_t saturate(std::int64_t v) {
    return v < int_min ? int_min : v > int_max ? int_max : static_cast<std::int32_t>(v);
}

// Toward zero; INT_MIN for NaN and for anything whose truncation does not fit.
template <class Float>
constexpr std::int32_t truncate_to_int(Float v) {
    if (!(v > Float(-2147483649.0) && v < Float(2147483648.0))) return int_min;
    return static_cast<std::int32_t>(v);
}

// Toward zero, clamped into the int range; NaN gives 0.
template <class Float>
constexpr std::int32_t saturate_to_int(Float v) {
    if (std::isnan(v)) return 0;
    if (v <= Float(-2147483648.0)) return int_min;
    if (v >= Float(2147483647.0)) return int_max;
    return static_cast<std::int32_t>(v);
}

}  // namespace qzv
