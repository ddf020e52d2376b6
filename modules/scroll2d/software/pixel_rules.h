// The pixel rules of the compositors. A whole pixel of 0 is the key. A blend of s over d by a factor f moves each
// channel by (s - d) f >> 8, an arithmetic shift; at 32 bits it leaves byte 3 at 0.
#pragma once

#include <cstdint>

namespace qzv::scroll2d::software {

inline constexpr std::int32_t full = 255;

// One channel of `bits` bits at `shift`.
template <class P>
constexpr P blend_channel(P s, P d, std::int32_t f, int shift, std::int32_t mask) {
    const std::int32_t sc = (s >> shift) & mask, dc = (d >> shift) & mask;
    return static_cast<P>((dc + (((sc - dc) * f) >> 8)) << shift);
}

// RGB 5-6-5.
constexpr std::uint16_t blend(std::uint16_t s, std::uint16_t d, std::int32_t f) {
    return static_cast<std::uint16_t>(blend_channel<std::uint16_t>(s, d, f, 11, 31) |
                                      blend_channel<std::uint16_t>(s, d, f, 5, 63) |
                                      blend_channel<std::uint16_t>(s, d, f, 0, 31));
}

// Red, green and blue in bytes 2, 1, 0.
constexpr std::uint32_t blend(std::uint32_t s, std::uint32_t d, std::int32_t f) {
    return blend_channel<std::uint32_t>(s, d, f, 16, 255) | blend_channel<std::uint32_t>(s, d, f, 8, 255) |
           blend_channel<std::uint32_t>(s, d, f, 0, 255);
}

constexpr std::int32_t alpha_of(std::uint32_t p) { return static_cast<std::int32_t>(p >> 24); }

// Over black by the pixel's alpha a: each channel becomes a (c + 1) >> 8; a of 0 gives 0, 255 the pixel itself.
constexpr std::uint32_t over_black(std::uint32_t p) {
    const std::int32_t a = alpha_of(p);
    if (a == 0) return 0;
    if (a == full) return p;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const auto c = static_cast<std::int32_t>((p >> shift) & 255u);
        out |= static_cast<std::uint32_t>((a * (c + 1)) >> 8) << shift;
    }
    return out;
}

// Over what lies below by a factor: 0 leaves it, 255 takes the pixel itself, anything between blends.
constexpr std::uint32_t over(std::uint32_t p, std::uint32_t d, std::int32_t f) {
    if (f == 0) return d;
    if (f == full) return p;
    return blend(p, d, f);
}

// The factor of an alpha-channel pixel under a plane alpha below 255.
constexpr std::int32_t effective(std::uint32_t p, std::int32_t plane_alpha) {
    return ((alpha_of(p) + 1) * plane_alpha) >> 8;
}

}  // namespace qzv::scroll2d::software
