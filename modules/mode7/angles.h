// The angles of the mode-7 planes: a camera's rotation brought into one turn, and the sine and cosine tables that
// the floor and the inverse projection read, 4096 steps a turn and 1.0 = 2^24.
#pragma once

#include <array>
#include <cstdint>

namespace qzv::mode7 {

inline constexpr float full_turn = 360000.0f;
inline constexpr float millidegrees_per_radian = 57295.78125f;
inline constexpr std::int32_t table_steps = 4096;
inline constexpr std::int32_t table_one = 1 << 24;

using TrigTable = std::array<std::int32_t, table_steps + 1>;
struct TrigTables {
    TrigTable sin;
    TrigTable cos;
};

// A quadrant of the tables spans 1131/720 radians: a little short of a right angle, which the floor keeps.
TrigTables build_trig_tables();

// A rotation in 0 .. 360000, 360000 itself staying: a positive whole number of turns gives 360000, zero and the
// negative ones 0. NaN and the infinities count as 0.
float normalised_rotation(float rotation);

// The entry of the tables for a normalised rotation: 0 .. 4096.
std::int32_t table_index(float rotation);

// A normalised rotation in radians, in single precision.
inline float radians_of(float rotation) { return rotation / millidegrees_per_radian; }

}  // namespace qzv::mode7
