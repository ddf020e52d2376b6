// The colour and screen script functions: colour values built and split for the screen's depth, the screen
// colour set and read, a pixel of the screen, the screen copied into a graphic, and the ground cleared.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"

namespace qzv::graphics2d {

// 0 on an 8-bit screen; else the depth's packing of the components, each clamped to 0 .. 255.
Dword rgb(std::int32_t r, std::int32_t g, std::int32_t b);
Dword rgbx(std::int32_t r, std::int32_t g, std::int32_t b);
Dword rgba(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a);
// 1 with the components written (a null pointer skipped); 0 on an 8-bit screen, and on a 16-bit one for a
// value above 0xFFFF.
std::int32_t get_rgb(Dword colour, std::int32_t* r, std::int32_t* g, std::int32_t* b);
std::int32_t get_rgba(Dword colour, std::int32_t* r, std::int32_t* g, std::int32_t* b, std::int32_t* a);

// The screen colour from a value of the screen's depth, or from components (6-bit at 8 bits, 8-bit above).
Result<std::int32_t> screen_set_color_value(Dword value);
std::int32_t screen_set_color_rgb(std::int32_t r, std::int32_t g, std::int32_t b);
// The screen colour's value; with pointers, also its components: 6-bit from the palette at 8 bits, its stored
// bytes above.
std::int32_t screen_get_color();
std::int32_t screen_get_color_rgb(std::int32_t* r, std::int32_t* g, std::int32_t* b);

// The screen's pixel, 0 outside it; at 32 bits without its alpha byte.
std::int32_t screen_get_pixel(std::int32_t x, std::int32_t y);
// The screen into a graphic of its size, by the graphic's control point 0.
Result<std::int32_t> screen_get(std::int32_t file, std::int32_t graph);
// A region of the screen rescaled into a rectangle of a graphic, as ground_copy does from the ground.
Result<std::int32_t> screen_copy(std::int32_t region, std::int32_t file, std::int32_t graph, std::int32_t x,
                                 std::int32_t y, std::int32_t width, std::int32_t height);
// The ground filled with the screen colour.
std::int32_t screen_clear();

}  // namespace qzv::graphics2d
