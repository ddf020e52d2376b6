// The video mode: the screen picture of the mode's size, always one texture, and the mode-change hooks.
#pragma once

#include <cstdint>

namespace qzv::gl_host {

inline constexpr std::int32_t start_width = 320;
inline constexpr std::int32_t start_height = 200;
inline constexpr std::int32_t screen_depth = 32;

// A new screen of that size, cleared, in place of the former one, then the mode-change hooks of every module,
// which see the mode-change byte set: 1, or 0 with the mode unchanged.
std::int32_t mode_set(std::int32_t width, std::int32_t height);

}  // namespace qzv::gl_host
