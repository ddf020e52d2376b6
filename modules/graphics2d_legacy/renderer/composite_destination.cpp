// The destination-side composite modes: dstover, dstin, dstout and dstatop. w is the source's weight in the cell's
// class, x·k a pixel scaled as a destination without coverage stores it (composite_rules.h). The class of full
// weight onto coverage has rules of its own in three of them, which round differently from the weighted ones at
// w = 255.
#include <cstdint>

#include "arithmetic.h"
#include "composite.h"
#include "composite_rules.h"
#include "rules.h"

namespace qzv::graphics2d::renderer::composite {
namespace {

// dstover: where the destination is empty and w ≠ 0, d = s·w; a covered destination stays.
// Onto coverage, where w ≠ 0 and d.a < 255: na = d.a - mul(d.a, w) + w, and each channel becomes
// div(mul(mul(s.c, w), 255 - d.a) + mul(d.c, d.a), na). At full weight the colour moves instead from the source's
// toward the destination's by d.a, with alpha 255.
struct DstOver {
    template <class C>
    struct Plain {
        using Pixel = typename C::Pixel;
        static bool skip(Pixel s, Pixel d, const RowInputs& in) { return d != 0 || C::weight(s, in) == 0; }
        static Pixel apply(Pixel s, Pixel, const RowInputs& in) { return C::scale(s, C::weight(s, in)); }
    };
    template <class W>
    struct OntoAlpha {
        using Pixel = std::uint32_t;
        static bool skip(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
            return W::of(s, in) == 0 || alpha_of(d) == 255;
        }
        static std::uint32_t apply(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
            const std::uint32_t w = W::of(s, in), da = alpha_of(d);
            const std::uint32_t na = da - mul(da, w) + w;
            const auto under = [w, da, na](std::uint32_t sc, std::uint32_t dc) {
                return div(mul(mul(sc, w), 255 - da) + mul(dc, da), na);
            };
            return with_alpha(each_channel(s, d, under), na);
        }
    };
};
template <>
struct DstOver::OntoAlpha<Opaque> {
    using Pixel = std::uint32_t;
    static bool skip(std::uint32_t s, std::uint32_t d, const RowInputs&) { return s == 0 || alpha_of(d) == 255; }
    static std::uint32_t apply(std::uint32_t s, std::uint32_t d, const RowInputs&) { return toward_destination(s, d); }
};

// dstin: d = d·w, or 0 where w = 0.
// Onto coverage: the colour of d with alpha mul(d.a, w), or 0 where w = 0.
struct DstIn {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P s, P d, const RowInputs& in) {
            const std::uint32_t w = C::weight(s, in);
            return w == 0 ? P{0} : C::scale(d, w);
        }
    };
    template <class W>
    struct OntoAlpha : Writes<std::uint32_t> {
        static std::uint32_t apply(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
            const std::uint32_t w = W::of(s, in);
            return w == 0 ? 0 : with_alpha(d, mul(alpha_of(d), w));
        }
    };
};

// dstout: where w ≠ 0, d = d·(255 - w); other pixels stay. The source's colour never reaches the destination.
// Onto coverage, where w ≠ 0: alpha mul(d.a, 255 - w), the colour kept. At full weight the whole pixel becomes 0.
struct DstOut {
    template <class C>
    struct Plain {
        using Pixel = typename C::Pixel;
        static bool skip(Pixel s, Pixel, const RowInputs& in) { return C::weight(s, in) == 0; }
        static Pixel apply(Pixel s, Pixel d, const RowInputs& in) { return C::scale(d, 255 - C::weight(s, in)); }
    };
    template <class W>
    struct OntoAlpha {
        using Pixel = std::uint32_t;
        static bool skip(std::uint32_t s, std::uint32_t, const RowInputs& in) { return W::of(s, in) == 0; }
        static std::uint32_t apply(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
            return with_alpha(d, mul(alpha_of(d), 255 - W::of(s, in)));
        }
    };
};
template <>
struct DstOut::OntoAlpha<Opaque> {
    using Pixel = std::uint32_t;
    static bool skip(std::uint32_t s, std::uint32_t, const RowInputs&) { return s == 0; }
    static std::uint32_t apply(std::uint32_t, std::uint32_t, const RowInputs&) { return 0; }
};

// dstatop: where w = 0, d = 0; else d·w over a covered destination and s·w over an empty one.
// Onto coverage: each channel mul(s.c, 255 - d.a) + mul(d.c, d.a), the two products truncated apart, with alpha w,
// or 0 where w = 0. At full weight the colour moves instead from the source's toward the destination's by d.a,
// with alpha 255.
struct DstAtop {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P s, P d, const RowInputs& in) {
            const std::uint32_t w = C::weight(s, in);
            return w == 0 ? P{0} : C::scale(d != 0 ? d : s, w);
        }
    };
    template <class W>
    struct OntoAlpha : Writes<std::uint32_t> {
        static std::uint32_t apply(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
            const std::uint32_t w = W::of(s, in), da = alpha_of(d);
            if (w == 0) return 0;
            const auto atop = [da](std::uint32_t sc, std::uint32_t dc) { return mul(sc, 255 - da) + mul(dc, da); };
            return with_alpha(each_channel(s, d, atop), w);
        }
    };
};
template <>
struct DstAtop::OntoAlpha<Opaque> : Writes<std::uint32_t> {
    static std::uint32_t apply(std::uint32_t s, std::uint32_t d, const RowInputs&) {
        return s == 0 ? 0 : toward_destination(s, d);
    }
};

}  // namespace

RowKernel destination_side_member(const Cell& c) {
    switch (c.row) {
        case row_dstover:
            return mode_kernel<DstOver>(c);
        case row_dstin:
            return mode_kernel<DstIn>(c);
        case row_dstout:
            return mode_kernel<DstOut>(c);
        case row_dstatop:
            return mode_kernel<DstAtop>(c);
        default:
            return nullptr;
    }
}

}  // namespace qzv::graphics2d::renderer::composite
