// The source-side composite modes at 8 and 16 bits: src, srcin, srcout, srcatop, clear and xor. w is the source's
// weight in the cell's class, x·k a pixel scaled as a destination without coverage stores it (composite_rules.h).
#include <cstdint>

#include "arithmetic.h"
#include "composite.h"
#include "composite_rules.h"
#include "rules.h"

namespace qzv::graphics2d::renderer::composite {
namespace {

// src: d = s·w for every pixel, the key included (s·0 = 0).
struct Src {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P s, P, const RowInputs& in) { return C::scale(s, C::weight(s, in)); }
    };
};

// srcin: d = s·w where the destination is covered and w ≠ 0, else 0.
struct SrcIn {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P s, P d, const RowInputs& in) {
            const std::uint32_t w = C::weight(s, in);
            return w != 0 && d != 0 ? C::scale(s, w) : P{0};
        }
    };
};

// srcout: d = s·w where the destination is empty and w ≠ 0, else 0: every covered pixel is erased.
struct SrcOut {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P s, P d, const RowInputs& in) {
            const std::uint32_t w = C::weight(s, in);
            return w != 0 && d == 0 ? C::scale(s, w) : P{0};
        }
    };
};

// srcatop: where w ≠ 0 and the destination is covered, d = the mix of s into d by w; other pixels stay.
struct SrcAtop {
    template <class C>
    struct Plain {
        using Pixel = typename C::Pixel;
        static bool skip(Pixel s, Pixel d, const RowInputs& in) { return d == 0 || C::weight(s, in) == 0; }
        static Pixel apply(Pixel s, Pixel d, const RowInputs& in) { return C::mix(s, d, C::weight(s, in), in); }
    };
};

// clear: every pixel becomes 0, its alpha byte included, whatever the source, the class and the destination.
struct Clear {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P, P, const RowInputs&) { return P{0}; }
    };
};

// xor: where w ≠ 0, d = d·(255 - w) over a covered destination and s·w over an empty one; other pixels stay.
struct Xor {
    template <class C>
    struct Plain {
        using Pixel = typename C::Pixel;
        static bool skip(Pixel s, Pixel, const RowInputs& in) { return C::weight(s, in) == 0; }
        static Pixel apply(Pixel s, Pixel d, const RowInputs& in) {
            const std::uint32_t w = C::weight(s, in);
            return d != 0 ? C::scale(d, 255 - w) : C::scale(s, w);
        }
    };
};

}  // namespace

RowKernel source_side_member(const Cell& c) {
    switch (c.row) {
        case row_src:
            return mode_kernel<Src>(c);
        case row_srcin:
            return mode_kernel<SrcIn>(c);
        case row_srcout:
            return mode_kernel<SrcOut>(c);
        case row_srcatop:
            return mode_kernel<SrcAtop>(c);
        case row_clear:
            return mode_kernel<Clear>(c);
        case row_xor:
            return mode_kernel<Xor>(c);
        default:
            return nullptr;
    }
}

}  // namespace qzv::graphics2d::renderer::composite
