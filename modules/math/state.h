// The math module's state and its record groups, shared by its source files.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/script/binding.h"

namespace qzv::math {

inline constexpr std::int32_t degree_unit = 0;  // thousandths of a degree
inline constexpr std::int32_t radian_unit = 1;

inline constexpr double pi = 3.141592653589793;    // M_PI
inline constexpr std::int32_t half_turn = 180000;  // of an int angle, in thousandths of a degree

inline constexpr std::size_t quarter_entries = 90001;  // one entry a thousandth of a degree, 0 .. 90000
inline constexpr std::size_t arc_entries = 2001;       // one entry a sine value -1000 .. 1000

// The C runtime's generator, carried by the module: s := s * 214013 + 2531011, giving bits 16 .. 30.
struct CGenerator {
    std::uint32_t s = 0;

    void seed(std::uint32_t seed) { s = seed; }
    std::int32_t draw() {
        s = s * 214013u + 2531011u;
        return static_cast<std::int32_t>((s >> 16) & 0x7fffu);
    }
};

struct State {
    std::int32_t angle_unit = degree_unit;
    std::array<std::int32_t, quarter_entries> sin_table{};
    std::array<std::int32_t, quarter_entries> cos_table{};
    std::array<std::int32_t, arc_entries> asin_table{};
    std::array<std::int32_t, arc_entries> acos_table{};
    std::uint32_t z = 0, w = 0;  // the int generator's two words
    CGenerator c_generator;
};

extern State state;

// The record groups, each in its table's order.
std::span<const FunctionSpec> common_functions();         // 230
std::span<const FunctionSpec> exponential_functions();    // 87
std::span<const FunctionSpec> geometric_functions();      // 98
std::span<const FunctionSpec> box_functions();            // 37
std::span<const FunctionSpec> matrix_functions();         // 405
std::span<const FunctionSpec> vector_functions();         // 121
std::span<const FunctionSpec> trigonometric_functions();  // 162
std::span<const FunctionSpec> angle_unit_functions();     // 2

// The angle tables of the int forms, made by the init hook.
void build_angle_tables();

}  // namespace qzv::math
