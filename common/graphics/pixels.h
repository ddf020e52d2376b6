// The pixels of the legacy 2D engine's 16- and 32-bit pictures, as every reader, writer and converter makes and
// reads them: RGB565, the top five, six and five bits of red, green and blue, and XRGB, a byte each with byte 3
// above them. Widening an RGB565 pixel moves each channel back to the top of its byte and makes up no low bits, so
// white becomes 248, 252, 248.
#pragma once

#include <cstdint>

namespace qzv::graphics {

// Components of 0 .. 255.
struct Rgb {
    std::uint8_t r, g, b;
};

constexpr std::uint16_t rgb565(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<std::uint16_t>((r & 0xf8) << 8 | (g & 0xfc) << 3 | b >> 3);
}

constexpr std::uint32_t xrgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 16 | g << 8 | b; }

// Byte 3 is left zero.
constexpr std::uint32_t rgb565_to_xrgb(std::uint16_t v) {
    return (std::uint32_t{v} & 0xf800u) << 8 | (std::uint32_t{v} & 0x07e0u) << 5 | (std::uint32_t{v} & 0x001fu) << 3;
}

constexpr Rgb rgb565_components(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v >> 8 & 0xf8), static_cast<std::uint8_t>(v >> 3 & 0xfc),
            static_cast<std::uint8_t>(v << 3 & 0xf8)};
}

}  // namespace qzv::graphics
