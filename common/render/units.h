// The units of a render entity as game programs write them: angles in thousandths of a degree, 0 along +x and
// growing counter-clockwise on the screen, sizes in percent.
#pragma once

#include <cstdint>

namespace qzv {

inline constexpr std::int32_t full_turn = 360000;
inline constexpr std::int32_t unscaled = 100;

// An angle brought into 0 .. 359999.
constexpr std::int32_t wrap_angle(std::int32_t angle) {
    const std::int32_t r = angle % full_turn;
    return r < 0 ? r + full_turn : r;
}

}  // namespace qzv
