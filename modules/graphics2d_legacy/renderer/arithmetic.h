// The pixel arithmetic that the blend rules share: products and quotients of 8-bit values, and the channels of
// a 16-bit and a 32-bit pixel.
#pragma once

#include <cstdint>

namespace qzv::graphics2d::renderer {

// x * y / 255, truncated: mul(x, 255) = x.
constexpr std::uint32_t mul(std::uint32_t x, std::uint32_t y) { return x * y / 255; }

// 255 x / v, truncated; 0 for v = 0 and for a quotient above 255.
constexpr std::uint32_t div(std::uint32_t x, std::uint32_t v) {
    if (v == 0) return 0;
    const std::uint32_t q = 255 * x / v;
    return q > 255 ? 0 : q;
}

// Channel c (0 blue, 1 green, 2 red, 3 alpha) of a 32-bit pixel.
constexpr std::uint32_t channel(std::uint32_t p, int c) { return (p >> (8 * c)) & 0xff; }
constexpr std::uint32_t alpha_of(std::uint32_t p) { return p >> 24; }
constexpr std::uint32_t pack32(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// The fields of a 5-6-5 pixel.
struct Rgb565 {
    std::int32_t r, g, b;
    static constexpr Rgb565 of(std::uint32_t p) {
        return {static_cast<std::int32_t>(p >> 11 & 31), static_cast<std::int32_t>(p >> 5 & 63),
                static_cast<std::int32_t>(p & 31)};
    }
    constexpr std::uint16_t pixel() const { return static_cast<std::uint16_t>(r << 11 | g << 5 | b); }
};

}  // namespace qzv::graphics2d::renderer
