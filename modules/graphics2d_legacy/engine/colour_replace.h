// Colour replace (service slot 0x114): every pixel of a bitmap equal to one value becomes another, by the bitmap's
// own depth, whatever the screen's. The slot holds the replace of the driver in force.
#pragma once

#include <cstdint>

#include "qzv/bitmap.h"

namespace qzv::graphics2d {

using ColourReplace = void (*)(Bitmap* bitmap, std::uint32_t old_value, std::uint32_t new_value);

// A null bitmap, one without pixels and one of an unknown depth are left alone.
void colour_replace(Bitmap* bitmap, std::uint32_t old_value, std::uint32_t new_value);

// The MMX driver's replace: at 8 and 16 bits only the old value's low bits are compared.
void mmx_colour_replace(Bitmap* bitmap, std::uint32_t old_value, std::uint32_t new_value);

}  // namespace qzv::graphics2d
