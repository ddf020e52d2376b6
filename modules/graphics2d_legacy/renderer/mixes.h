// The mixes that several blend families share: the weighted 16- and 32-bit mixes onto a destination without
// coverage, and the over composite onto one with it.
#pragma once

#include <cstdint>

#include "arithmetic.h"

namespace qzv::graphics2d::renderer {

// d.c + trunc(w (s.c - d.c) / 255) per 5-6-5 field: toward zero, so the result lies between d.c and s.c.
inline std::uint16_t blend16(std::uint16_t s, std::uint16_t d, std::int32_t w) {
    const Rgb565 a = Rgb565::of(s), b = Rgb565::of(d);
    const auto step = [w](std::int32_t sc, std::int32_t dc) { return dc + w * (sc - dc) / 255; };
    return Rgb565{step(a.r, b.r), step(a.g, b.g), step(a.b, b.b)}.pixel();
}

// d.c + floor((s.c - d.c) w / 256) per colour channel; the alpha byte stored is 0.
inline std::uint32_t blend32(std::uint32_t s, std::uint32_t d, std::int32_t w) {
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        const auto sc = static_cast<std::int32_t>(channel(s, c)), dc = static_cast<std::int32_t>(channel(d, c));
        out |= static_cast<std::uint32_t>(dc + (((sc - dc) * w) >> 8)) << (8 * c);
    }
    return out;
}

// The source at weight a laid over a destination pixel of coverage d.a > 0.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    const std::uint32_t da = alpha_of(d);
    const std::uint32_t na = a + da - mul(da, a);
    std::uint32_t out = na << 24;
    for (int c = 0; c < 3; ++c) {
        out |= div(mul(channel(s, c), a) + mul(mul(channel(d, c), da), 255 - a), na) << (8 * c);
    }
    return out;
}

}  // namespace qzv::graphics2d::renderer
