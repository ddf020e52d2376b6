// One row of a picture as red, green and blue bytes, for the writers of formats without the picture's own layout.
#pragma once

#include <cstdint>

#include "picture.h"

namespace qzv::graphics2d {

// Writes 3 x width bytes r, g, b for row y: 8-bit indices through the picture's palette, RGB565 with its bits
// moved up (no low bits made up), 32-bit pixels as they are, or laid over white by their alpha when
// `over_white` is set: c becomes 255 + floor((c - 255) x a / 256).
void rgb_row(const PictureView& picture, std::int32_t y, std::uint8_t* out, bool over_white);

}  // namespace qzv::graphics2d
