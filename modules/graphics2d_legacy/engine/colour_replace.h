// Colour replace for a depth (service slot 0x114). The SIMD renderer's routine does the same.
#pragma once

#include <cstdint>

#include "qzv/bitmap.h"

namespace qzv::graphics2d {

using ColourReplace = void (*)(Bitmap* bitmap, std::uint32_t old_value, std::uint32_t new_value);
ColourReplace colour_replace_for(std::int32_t depth);

}  // namespace qzv::graphics2d
