// Fades: the screen's colour levels move from where they are to a target over a number of frames, 64 positions
// at `speed` positions a frame. At 8 bits they rewrite the live palette; at 16 and 32 bits the finished screen.
#pragma once

#include <cstdint>

namespace qzv::graphics2d {

// Whether a fade is under way: the script global `fading` once it is bound, else the engine's own copy.
bool fade_running();
void fade_step();
// Applies the levels to the live palette (an 8-bit screen) or to the finished screen (16 and 32 bits), by the
// Screen bitmap's own depth and size.
void fade_apply();
// The palette changed: show it at the current levels. Only clears the request when DEPTH is not 8.
std::int32_t palette_apply_fade();
void fade_in_start();
void fade_off_now();      // black at once: every step of the fade inside the call
bool levels_unchanged();  // 100/100/100

// Script functions.
std::int32_t screen_fade(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t speed);
std::int32_t screen_fade_in();
std::int32_t screen_fade_out();  // blocking: the whole fade, then one present

}  // namespace qzv::graphics2d
