// What the math tests share: the module's values as plain structs of the script layout, and a host to call it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_host.h"

namespace qzv::test::math {

template <class T, int N>
struct V {
    std::array<T, N> c;
    bool operator==(const V&) const = default;
};
template <class T>
struct B {
    T l, b, r, t;
    bool operator==(const B&) const = default;
};
template <class T, int N>
struct M {
    std::array<T, N> m;
    bool operator==(const M&) const = default;
};

using vec2 = V<float, 2>;
using vec3 = V<float, 3>;
using vec4 = V<float, 4>;
using ivec2 = V<std::int32_t, 2>;
using ivec3 = V<std::int32_t, 3>;
using ivec4 = V<std::int32_t, 4>;
using dvec2 = V<double, 2>;
using dvec3 = V<double, 3>;
using dvec4 = V<double, 4>;

inline constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();
inline constexpr double nan_d = std::numeric_limits<double>::quiet_NaN();
inline constexpr float inf_f = std::numeric_limits<float>::infinity();
inline constexpr double inf_d = std::numeric_limits<double>::infinity();
inline constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// A struct argument of the named script type.
template <class T>
host::Struct arg(const char* type, const T& value) {
    return host::Struct::of(type, value);
}

// A host with the math module started, so that its tables are built.
class MathTest : public ::testing::Test {
protected:
    std::unique_ptr<host::Host> host = host_with({"QZV_mod_math"});

    MathTest() { host->start(); }

    // A matrix variable in script memory holding `value`, as a TP argument.
    template <class T>
    host::Pointer variable(const char* type, const T& value) {
        const std::uint32_t address = host->allocate(sizeof value);
        std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), &value, sizeof value);
        return {std::string("TP(") + type + ")", address};
    }
    template <class T>
    T read(const host::Pointer& p) {
        T v;
        std::memcpy(&v, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(p.address)), sizeof v);
        return v;
    }
};

}  // namespace qzv::test::math
