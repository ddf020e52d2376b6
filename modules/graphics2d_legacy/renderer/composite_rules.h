// What the alpha-composite rules share: the source's weight in each 32-bit class, the three ways that a destination
// without coverage stores a weighted pixel, the pieces of the rules onto a destination with coverage, and the choice
// of a mode's kernel by depth and class.
//
// A mode is a struct with two rule templates: Plain<Model> onto a destination without coverage (8 and 16 bits, and
// 32 bits whose alpha bytes mean nothing), and OntoAlpha<Weight> onto a 32-bit destination whose alpha bytes are
// coverage. A Plain destination pixel is covered when it is not 0, its whole value.
#pragma once

#include <cstdint>
#include <type_traits>

#include "arithmetic.h"
#include "kernel.h"
#include "mixes.h"
#include "rules.h"

namespace qzv::graphics2d::renderer::composite {

// The source's weight w, its coverage, in each 32-bit class; w = 0 is an empty source pixel. The keyed classes
// weigh every pixel but the key alike: only they leave a destination of alpha 0 alone in srcatop, and in xor only
// they keep an opaque destination's colour under a source that is not opaque.
struct Opaque {  // alpha 255, no source alpha: the key is the whole dword 0
    static constexpr bool keyed = true;
    static std::uint32_t of(std::uint32_t s, const RowInputs&) { return s != 0 ? 255 : 0; }
};
struct BlitAlpha {  // alpha below 255, no source alpha
    static constexpr bool keyed = true;
    static std::uint32_t of(std::uint32_t s, const RowInputs& in) {
        return s != 0 ? static_cast<std::uint32_t>(in.alpha) : 0;
    }
};
struct SourceAlpha {  // alpha 255, a source with alpha: the colour bytes play no part
    static constexpr bool keyed = false;
    static std::uint32_t of(std::uint32_t s, const RowInputs&) { return alpha_of(s); }
};
struct WeightedSourceAlpha {  // alpha below 255, a source with alpha: mul(A, s.a)
    static constexpr bool keyed = false;
    static std::uint32_t of(std::uint32_t s, const RowInputs& in) {
        return mul(static_cast<std::uint32_t>(in.alpha), alpha_of(s));
    }
};

// How a Plain destination stores x·k, the pixel x scaled by k / 255, and the mix of s into d by w.

// 8 and 16 bits at alpha 255, and 32 bits without source alpha at alpha 255: every pixel but the key has full weight,
// so only x·255 = x (the whole value, a 32-bit alpha byte included) and x·0 = 0 arise, and the mix at full weight
// is s itself.
template <class P>
struct WholePixels {
    using Pixel = P;
    static std::uint32_t weight(P s, const RowInputs&) { return s != 0 ? 255 : 0; }
    static P scale(P x, std::uint32_t k) { return k == 0 ? P{0} : x; }
    static P mix(P s, P, std::uint32_t, const RowInputs&) { return s; }
};

// 16 bits at alpha below 255: weight A; each 5-6-5 field c becomes trunc(k c / 255), and the mix moves each field
// of d by trunc(A (s.c - d.c) / 255), toward zero.
struct Scaled565 {
    using Pixel = std::uint16_t;
    static std::uint32_t weight(std::uint16_t s, const RowInputs& in) {
        return s != 0 ? static_cast<std::uint32_t>(in.alpha) : 0;
    }
    static std::uint16_t scale(std::uint16_t x, std::uint32_t k) {
        const Rgb565 p = Rgb565::of(x);
        const auto f = [k](std::int32_t c) {
            return static_cast<std::int32_t>(k * static_cast<std::uint32_t>(c) / 255);
        };
        return Rgb565{f(p.r), f(p.g), f(p.b)}.pixel();
    }
    static std::uint16_t mix(std::uint16_t s, std::uint16_t d, std::uint32_t w, const RowInputs&) {
        return blend16(s, d, static_cast<std::int32_t>(w));
    }
};

// 32 bits weighted by W: each colour channel becomes mul(c, k) with alpha byte 0, and the mix is blend32, which
// floors by 256.
template <class W>
struct Premultiplied {
    using Pixel = std::uint32_t;
    static std::uint32_t weight(std::uint32_t s, const RowInputs& in) { return W::of(s, in); }
    static std::uint32_t scale(std::uint32_t x, std::uint32_t k) {
        std::uint32_t out = 0;
        for (int c = 0; c < 3; ++c) out |= mul(channel(x, c), k) << (8 * c);
        return out;
    }
    static std::uint32_t mix(std::uint32_t s, std::uint32_t d, std::uint32_t w, const RowInputs&) {
        return blend32(s, d, static_cast<std::int32_t>(w));
    }
};

// The pieces of the rules onto a destination with coverage.

// The colour bytes of x under the alpha byte a.
constexpr std::uint32_t with_alpha(std::uint32_t x, std::uint32_t a) { return (x & 0xFFFFFFu) | a << 24; }

// The colour whose channels are f(s.c, d.c).
template <class F>
std::uint32_t each_channel(std::uint32_t s, std::uint32_t d, F f) {
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out |= f(channel(s, c), channel(d, c)) << (8 * c);
    return out;
}

// s.c + trunc((d.c - s.c) d.a / 255) per channel, with alpha 255: from the source's colour toward the destination's
// by d.a, the product of the difference's magnitude truncated toward the source.
inline std::uint32_t toward_destination(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t da = alpha_of(d);
    return with_alpha(each_channel(s, d,
                                   [da](std::uint32_t sc, std::uint32_t dc) {
                                       return dc >= sc ? sc + mul(dc - sc, da) : sc - mul(sc - dc, da);
                                   }),
                      255);
}

// A rule that writes every pixel, the key included.
template <class P>
struct Writes {
    using Pixel = P;
    static bool skip(P, P, const RowInputs&) { return false; }
};

// The kernel of one mode's rules for a cell of the mode's own column, by depth and class.
template <class Mode, class W>
RowKernel kernel32(bool destination_alpha) {
    if (destination_alpha) return row<typename Mode::template OntoAlpha<W>>;
    if constexpr (std::is_same_v<W, Opaque>) {
        return row<typename Mode::template Plain<WholePixels<std::uint32_t>>>;
    } else {
        return row<typename Mode::template Plain<Premultiplied<W>>>;
    }
}

template <class Mode>
RowKernel mode_kernel(const Cell& c) {
    const bool translucent = c.alpha < 255;
    switch (c.depth) {
        case 8:
            return row<typename Mode::template Plain<WholePixels<std::uint8_t>>>;
        case 16:
            return translucent ? row<typename Mode::template Plain<Scaled565>>
                               : row<typename Mode::template Plain<WholePixels<std::uint16_t>>>;
        case 32:
            if (c.source_alpha) {
                return translucent ? kernel32<Mode, WeightedSourceAlpha>(c.destination_alpha)
                                   : kernel32<Mode, SourceAlpha>(c.destination_alpha);
            }
            return translucent ? kernel32<Mode, BlitAlpha>(c.destination_alpha)
                               : kernel32<Mode, Opaque>(c.destination_alpha);
        default:
            return nullptr;
    }
}

}  // namespace qzv::graphics2d::renderer::composite
