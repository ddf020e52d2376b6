// Angles as game programs give them: ints in thousandths of a degree, 0 along +x, growing counter-clockwise on the
// screen.
#pragma once

#include <cstdint>

#include "common/render/units.h"

namespace qzv::graphics2d {

// An angle brought into 0 .. 359999.
constexpr std::int32_t wrap_angle(std::int32_t angle) {
    const std::int32_t r = angle % full_turn;
    return r < 0 ? r + full_turn : r;
}

}  // namespace qzv::graphics2d
