// Fades: the screen's colour levels move from where they are to a target over a number of frames.
#pragma once

#include <cstdint>

namespace qzv::graphics2d {

void fade_step();
// Applies the levels to the finished screen (16 and 32 bits) or to the live palette (8 bits), by the Screen
// bitmap's own depth and size.
void fade_apply();
std::int32_t palette_apply_fade();
void fade_in_start();
void fade_off_now();
bool levels_unchanged();  // 100/100/100

// Script functions.
std::int32_t screen_fade(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t speed);
std::int32_t screen_fade_in();
std::int32_t screen_fade_out();

}  // namespace qzv::graphics2d
