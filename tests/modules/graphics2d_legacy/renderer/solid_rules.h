// A per-pixel reading of the rule of every cell that an fx_solid member fills, in the solid row and in the composite
// rows, of rectangles and tiles under both drivers, written apart from the kernels.
#pragma once

#include <cmath>
#include <cstdint>

#include "kernel.h"
#include "reference_support.h"

namespace qzv::test::renderer {
namespace solid_rules {

using namespace qzv::graphics2d::renderer;

inline std::uint32_t ch(std::uint32_t p, int shift) { return p >> shift & 255; }

inline std::uint32_t mix32(std::uint32_t s, std::uint32_t d, std::int32_t a) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const auto sc = static_cast<std::int32_t>(ch(s, shift)), dc = static_cast<std::int32_t>(ch(d, shift));
        const std::int32_t v = dc + static_cast<std::int32_t>(std::floor((sc - dc) * a / 256.0));
        out |= static_cast<std::uint32_t>(v) << shift;
    }
    return out;
}

inline std::uint32_t lay_over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    const std::uint32_t da = d >> 24, na = a + da - m(da, a);
    std::uint32_t out = na << 24;
    for (int shift : {0, 8, 16}) out |= dv(m(ch(s, shift), a) + m(m(ch(d, shift), da), 255 - a), na) << shift;
    return out;
}

// The rule of each cell, pixel by pixel: the value stored, or d when the pixel is left.
inline std::uint32_t solid_reference(const Cell& c, std::uint32_t s, std::uint32_t d) {
    const bool key = c.column == KeyColumn::key, transp = c.column == KeyColumn::transparency;
    const std::uint32_t A = static_cast<std::uint32_t>(c.alpha), sa = s >> 24, da = d >> 24;
    if (c.depth == 16) {
        if ((key || transp) && s == 0) return d;
        if (transp) return ((d & 0xF7DE) + (s & 0xF7DE)) >> 1;
        if (A == 255) return s;
        // The MMX driver's step is floored by 256, the plain one truncated by 255.
        const bool mmx = mmx_member(c);
        const auto f = [&](int shift, int mask) {
            const auto sc = static_cast<std::int32_t>(s >> shift & mask),
                       dc = static_cast<std::int32_t>(d >> shift & mask);
            const std::int32_t step =
                mmx ? static_cast<std::int32_t>(std::floor((sc - dc) * c.alpha / 256.0)) : c.alpha * (sc - dc) / 255;
            return static_cast<std::uint32_t>(dc + step) << shift;
        };
        return f(11, 31) | f(5, 63) | f(0, 31);
    }
    if (c.source_alpha) {
        if (transp) {
            const std::uint32_t a = (sa + 1) / 2;
            const std::uint32_t colour = mix32(s, d, static_cast<std::int32_t>(a));
            return c.destination_alpha ? (da + a - m(da, a)) << 24 | colour : colour;
        }
        if (A == 255) {
            if (sa == 0) return d;
            if (sa == 255) return s;
            if (!c.destination_alpha) return mix32(s, d, static_cast<std::int32_t>(sa));
            return da == 0 ? s : lay_over(s, d, sa);
        }
        const std::uint32_t a = m(A, sa);
        if (!c.destination_alpha) return a == 0 ? d : mix32(s, d, static_cast<std::int32_t>(a));
        if (sa == 0) return d;
        return da == 0 ? (s & 0xFFFFFF) | a << 24 : lay_over(s, d, a);
    }
    if ((key || transp) && s == 0) return d;
    if (transp) {
        if (!c.destination_alpha) return ((s & 0xFEFEFE) + (d & 0xFEFEFE)) >> 1;
        if (da == 0) return s | 0x80000000u;
        const std::uint32_t na = (255 - da) / 2 + da;
        std::uint32_t out = na << 24;
        for (int shift : {0, 8, 16}) out |= (((ch(d, shift) + 1) * da >> 9) + ch(s, shift) / 2) * 255 / na << shift;
        return out;
    }
    if (A == 255) return c.destination_alpha ? s | 0xFF000000u : s;
    if (!c.destination_alpha) return mix32(s, d, static_cast<std::int32_t>(A));
    return da == 0 ? s | A << 24 : lay_over(s, d, A);
}

}  // namespace solid_rules
}  // namespace qzv::test::renderer
