// The source-side composite modes: src, srcin, srcout, srcatop, clear and xor. w is the source's weight in the
// cell's class, x·k a pixel scaled as a destination without coverage stores it (composite_rules.h).
#include <cstdint>

#include "arithmetic.h"
#include "composite.h"
#include "composite_rules.h"
#include "rules.h"

namespace qzv::graphics2d::renderer::composite {
namespace {

// src: d = s·w for every pixel, the key included (s·0 = 0).
// Onto coverage: the colour of s with alpha w, or 0 where w = 0. A source with its own alpha at alpha 255 is
// copied whole, a transparent pixel included.
struct Src {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P s, P, const RowInputs& in) { return C::scale(s, C::weight(s, in)); }
    };
    template <class W>
    struct OntoAlpha : Writes<std::uint32_t> {
        static std::uint32_t apply(std::uint32_t s, std::uint32_t, const RowInputs& in) {
            const std::uint32_t w = W::of(s, in);
            return w == 0 ? 0 : with_alpha(s, w);
        }
    };
};
template <>
struct Src::OntoAlpha<SourceAlpha> : Copy<std::uint32_t> {};

// srcin: d = s·w where the destination is covered and w ≠ 0, else 0.
// Onto coverage: the colour of s with alpha mul(w, d.a), or 0 where w = 0.
struct SrcIn {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P s, P d, const RowInputs& in) {
            const std::uint32_t w = C::weight(s, in);
            return w != 0 && d != 0 ? C::scale(s, w) : P{0};
        }
    };
    template <class W>
    struct OntoAlpha : Writes<std::uint32_t> {
        static std::uint32_t apply(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
            const std::uint32_t w = W::of(s, in);
            return w == 0 ? 0 : with_alpha(s, mul(w, alpha_of(d)));
        }
    };
};

// srcout: d = s·w where the destination is empty and w ≠ 0, else 0: every covered pixel is erased.
// Onto coverage: the colour of s with alpha mul(w, 255 - d.a), or 0 where w = 0.
struct SrcOut {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P s, P d, const RowInputs& in) {
            const std::uint32_t w = C::weight(s, in);
            return w != 0 && d == 0 ? C::scale(s, w) : P{0};
        }
    };
    template <class W>
    struct OntoAlpha : Writes<std::uint32_t> {
        static std::uint32_t apply(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
            const std::uint32_t w = W::of(s, in);
            return w == 0 ? 0 : with_alpha(s, mul(w, 255 - alpha_of(d)));
        }
    };
};

// srcatop: where w ≠ 0 and the destination is covered, d = the mix of s into d by w; other pixels stay.
// Onto coverage, where w ≠ 0: each channel mul(s.c, w) + mul(d.c, 255 - w), the two products truncated apart, and
// d.a kept. The keyed classes leave a destination of alpha 0 alone; the source-alpha classes write it too.
struct SrcAtop {
    template <class C>
    struct Plain {
        using Pixel = typename C::Pixel;
        static bool skip(Pixel s, Pixel d, const RowInputs& in) { return d == 0 || C::weight(s, in) == 0; }
        static Pixel apply(Pixel s, Pixel d, const RowInputs& in) { return C::mix(s, d, C::weight(s, in), in); }
    };
    template <class W>
    struct OntoAlpha {
        using Pixel = std::uint32_t;
        static bool skip(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
            return W::of(s, in) == 0 || (W::keyed && alpha_of(d) == 0);
        }
        static std::uint32_t apply(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
            const std::uint32_t w = W::of(s, in);
            const auto mix = [w](std::uint32_t sc, std::uint32_t dc) { return mul(sc, w) + mul(dc, 255 - w); };
            return with_alpha(each_channel(s, d, mix), alpha_of(d));
        }
    };
};

// clear: every pixel becomes 0, its alpha byte included, whatever the source, the class and the destination.
struct Clear {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P, P, const RowInputs&) { return P{0}; }
    };
    template <class W>
    struct OntoAlpha : Plain<WholePixels<std::uint32_t>> {};
};

// xor: where w ≠ 0, d = d·(255 - w) over a covered destination and s·w over an empty one; other pixels stay.
// Onto coverage, where w ≠ 0: an opaque source over an opaque destination gives 0; an opaque destination under a
// keyed class's source keeps its colour with alpha 255 - w; otherwise na = d.a + w - 2 mul(w, d.a) and each channel
// becomes div(mul(mul(d.c, d.a), 255 - w) + mul(mul(s.c, w), 255 - d.a), na).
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
    template <class W>
    struct OntoAlpha {
        using Pixel = std::uint32_t;
        static bool skip(std::uint32_t s, std::uint32_t, const RowInputs& in) { return W::of(s, in) == 0; }
        static std::uint32_t apply(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
            const std::uint32_t w = W::of(s, in), da = alpha_of(d);
            if (da == 255 && w == 255) return 0;
            if (da == 255 && W::keyed) return with_alpha(d, 255 - w);
            const std::uint32_t na = da + w - 2 * mul(w, da);
            const auto channel_of = [w, da, na](std::uint32_t sc, std::uint32_t dc) {
                return div(mul(mul(dc, da), 255 - w) + mul(mul(sc, w), 255 - da), na);
            };
            return with_alpha(each_channel(s, d, channel_of), na);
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
