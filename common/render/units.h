// The units of a render entity as game programs write them: angles in thousandths of a degree, sizes in percent.
#pragma once

#include <cstdint>

namespace qzv {

inline constexpr std::int32_t full_turn = 360000;
inline constexpr std::int32_t unscaled = 100;

}  // namespace qzv
