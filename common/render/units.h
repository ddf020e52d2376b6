// The units of a render entity as game programs write them: angles in thousandths of a degree, 0 along +x and
// growing counter-clockwise on the screen, sizes in percent, positions in 1/resolution pixels.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/script/arith.h"

namespace qzv {

inline constexpr std::int32_t full_turn = 360000;
inline constexpr std::int32_t unscaled = 100;

// A position in whole pixels for a resolution that is not 0: divided toward zero, INT_MIN / -1 wrapping to INT_MIN.
constexpr std::int32_t in_pixels(std::int32_t position, std::int32_t resolution) {
    return resolution == -1 ? wrap_neg(position) : position / resolution;
}

// An angle brought into 0 .. 359999.
constexpr std::int32_t wrap_angle(std::int32_t angle) {
    const std::int32_t r = angle % full_turn;
    return r < 0 ? r + full_turn : r;
}

// The same for an angle in single precision, by a remainder: a whole number of turns added or taken away, as
// often as it takes, and NaN and the infinities, which no number of turns brings there, counting as 0. A small
// negative angle may round up to 360000 itself.
inline float wrap_angle(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    const float r = std::fmod(angle, static_cast<float>(full_turn));
    return r < 0.0f ? r + static_cast<float>(full_turn) : r;
}

}  // namespace qzv
