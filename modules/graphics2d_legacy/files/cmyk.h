// CMYK pixels as libjpeg delivers them (inverted: 255 is no ink) turned into blue, green, red and a zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qzv::graphics2d {

// Converts `count` pixels in place: through `profile` when it is a CMYK ICC profile that Little CMS can take to
// sRGB, else by red = c x k / 255 and the like for green and blue, rounded down.
void cmyk_to_bgr0(std::uint8_t* pixels, std::size_t count, std::span<const std::uint8_t> profile);

}  // namespace qzv::graphics2d
