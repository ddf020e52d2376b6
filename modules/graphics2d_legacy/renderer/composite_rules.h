// What the alpha-composite rules at 8 and 16 bits share: the two ways that such a destination stores a weighted
// pixel, and the choice of a mode's kernel by depth and class. The 32-bit members are the same rules on whole
// vectors (composite_vector.cpp).
//
// A mode is a struct with a rule template Plain<Model> onto a destination without coverage. A destination pixel is
// covered when it is not 0, its whole value.
#pragma once

#include <cstdint>

#include "arithmetic.h"
#include "kernel.h"
#include "mixes.h"
#include "rules.h"

namespace qzv::graphics2d::renderer::composite {

// How a Plain destination stores x·k, the pixel x scaled by k / 255, and the mix of s into d by w.

// 8 and 16 bits at alpha 255: every pixel but the key has full weight, so only x·255 = x (the whole value) and
// x·0 = 0 arise, and the mix at full weight is s itself.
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

// A rule that writes every pixel, the key included.
template <class P>
struct Writes {
    using Pixel = P;
    static bool skip(P, P, const RowInputs&) { return false; }
};

// The kernel of one mode's rule for a cell of the mode's own column at 8 or 16 bits.
template <class Mode>
RowKernel mode_kernel(const Cell& c) {
    const bool translucent = c.alpha < 255;
    switch (c.depth) {
        case 8:
            return row<typename Mode::template Plain<WholePixels<std::uint8_t>>>;
        case 16:
            return translucent ? row<typename Mode::template Plain<Scaled565>>
                               : row<typename Mode::template Plain<WholePixels<std::uint16_t>>>;
        default:
            return nullptr;
    }
}

}  // namespace qzv::graphics2d::renderer::composite
