// The units of a render entity as game programs write them: angles in thousandths of a degree, sizes in percent,
// positions in 1/resolution pixels.
#pragma once

#include <cstdint>

#include "common/script/arith.h"

namespace qzv {

inline constexpr std::int32_t full_turn = 360000;
inline constexpr std::int32_t unscaled = 100;

// A position in whole pixels for a resolution that is not 0: divided toward zero, INT_MIN / -1 wrapping to INT_MIN.
constexpr std::int32_t in_pixels(std::int32_t position, std::int32_t resolution) {
    return resolution == -1 ? wrap_neg(position) : position / resolution;
}

}  // namespace qzv
