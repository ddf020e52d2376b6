// The alpha-composite modes' 32-bit members on whole vectors, compiled once for each vector target. A mode has a rule
// onto a destination without coverage, whose pixel is covered when it is not 0, as at 8 and 16 bits
// (composite_source.cpp, composite_destination.cpp), and one onto a destination whose alpha bytes are coverage. w is
// the source's weight in the cell's class, x·k a pixel scaled as a destination without coverage stores it. The class
// of full weight onto coverage has rules of its own in three modes, which round differently from the weighted ones
// at w = 255.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "modules/graphics2d_legacy/renderer/composite_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstdint>
#include <type_traits>

#include "blend_vector-inl.h"
#include "composite.h"
#include "composite_vector.h"
#include "kernel.h"
#include "vector_row-inl.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {
namespace composite_vector {

using blend_vector::channels_of;
using blend_vector::mul;

template <class D>
Vec<D> zero(D tag) {
    return hn::Zero(tag);
}
template <class D>
Vec<D> full(D tag) {
    return hn::Set(tag, 0xFFu);
}

// The source's weight w, its coverage, in each class; w = 0 is an empty source pixel. The keyed classes weigh every
// pixel but the key alike: only they leave a destination of alpha 0 alone in srcatop, and in xor only they keep an
// opaque destination's colour under a source that is not opaque.
struct Opaque {
    static constexpr bool keyed = true, whole = true;
    template <class D>
    static Vec<D> of(D tag, Vec<D> s, const RowInputs&) {
        return hn::IfThenElseZero(hn::Ne(s, zero(tag)), full(tag));
    }
};
struct BlitAlpha {
    static constexpr bool keyed = true, whole = false;
    template <class D>
    static Vec<D> of(D tag, Vec<D> s, const RowInputs& in) {
        return hn::IfThenElseZero(hn::Ne(s, zero(tag)), hn::Set(tag, static_cast<std::uint32_t>(in.alpha)));
    }
};
struct SourceAlpha {
    static constexpr bool keyed = false, whole = false;
    template <class D>
    static Vec<D> of(D, Vec<D> s, const RowInputs&) {
        return alpha_of(s);
    }
};
struct WeightedSourceAlpha {
    static constexpr bool keyed = false, whole = false;
    template <class D>
    static Vec<D> of(D tag, Vec<D> s, const RowInputs& in) {
        return mul(alpha_of(s), hn::Set(tag, static_cast<std::uint32_t>(in.alpha)));
    }
};

// x·k onto a destination without coverage: the whole pixel or 0 at full weight, else each channel mul(c, k) with
// alpha byte 0; and the mix of s into d by w.
template <class W, class D>
Vec<D> scale(D tag, Vec<D> x, Vec<D> k) {
    if constexpr (W::whole) {
        return hn::IfThenElseZero(hn::Ne(k, zero(tag)), x);
    } else {
        return channels_of(tag, zero(tag), x, x, [&](Vec<D> c, Vec<D>) { return mul(c, k); });
    }
}
template <class W, class D>
Vec<D> mixed(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
    if constexpr (W::whole) {
        return s;
    } else {
        return mix32(tag, s, d, both_halves(w));
    }
}

template <class D>
Vec<D> with_alpha(D tag, Vec<D> x, Vec<D> a) {
    return hn::Or(hn::And(x, hn::Set(tag, 0xFFFFFFu)), hn::ShiftLeft<24>(a));
}

// s.c + trunc((d.c - s.c) d.a / 255) per channel, alpha 255: the full weight's dstover and dstatop onto coverage.
template <class D>
Vec<D> toward_destination(D tag, Vec<D> s, Vec<D> d) {
    const auto da = alpha_of(d);
    return channels_of(tag, full(tag), s, d, [&](Vec<D> sc, Vec<D> dc) {
        const hn::RebindToSigned<D> signed_lanes;
        const auto falling = hn::Lt(hn::BitCast(signed_lanes, dc), hn::BitCast(signed_lanes, sc));
        const auto up = hn::Add(sc, mul(hn::Sub(dc, sc), da)), down = hn::Sub(sc, mul(hn::Sub(sc, dc), da));
        return hn::IfThenElse(hn::RebindMask(tag, falling), down, up);
    });
}

// A rule's result and the pixels that it leaves: `leaves` is a mask of lanes where d stays.
template <class D>
struct Result {
    Vec<D> pixel;
    hn::Mask<D> leaves;
};

// A result that leaves no pixel.
template <class D>
Result<D> writes(D tag, Vec<D> pixel) {
    return {pixel, hn::FirstN(tag, 0)};
}

// ---- The modes: plain onto a destination without coverage, onto_alpha onto one with it ----

// src: d = s·w for every pixel, the key included (s·0 = 0).
// Onto coverage: the colour of s with alpha w, or 0 where w = 0. A source with its own alpha at alpha 255 is
// copied whole, a transparent pixel included.
struct Src {
    static constexpr bool leaves_empty = false;
    template <class W, class D>
    static Result<D> plain(D tag, Vec<D> s, Vec<D>, Vec<D> w) {
        return writes(tag, scale<W>(tag, s, w));
    }
    template <class W, class D>
    static Result<D> onto_alpha(D tag, Vec<D> s, Vec<D>, Vec<D> w) {
        if constexpr (std::is_same_v<W, SourceAlpha>) return writes(tag, s);
        return writes(tag, hn::IfThenElseZero(hn::Ne(w, zero(tag)), with_alpha(tag, s, w)));
    }
};

// srcin: d = s·w where the destination is covered and w ≠ 0, else 0.
// Onto coverage: the colour of s with alpha mul(w, d.a), or 0 where w = 0.
struct SrcIn {
    static constexpr bool leaves_empty = false;
    template <class W, class D>
    static Result<D> plain(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        const auto drawn = hn::And(hn::Ne(w, zero(tag)), hn::Ne(d, zero(tag)));
        return writes(tag, hn::IfThenElseZero(drawn, scale<W>(tag, s, w)));
    }
    template <class W, class D>
    static Result<D> onto_alpha(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        return writes(tag, hn::IfThenElseZero(hn::Ne(w, zero(tag)), with_alpha(tag, s, mul(w, alpha_of(d)))));
    }
};

// srcout: d = s·w where the destination is empty and w ≠ 0, else 0: every covered pixel is erased.
// Onto coverage: the colour of s with alpha mul(w, 255 - d.a), or 0 where w = 0.
struct SrcOut {
    static constexpr bool leaves_empty = false;
    template <class W, class D>
    static Result<D> plain(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        const auto drawn = hn::And(hn::Ne(w, zero(tag)), hn::Eq(d, zero(tag)));
        return writes(tag, hn::IfThenElseZero(drawn, scale<W>(tag, s, w)));
    }
    template <class W, class D>
    static Result<D> onto_alpha(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        const auto a = mul(w, hn::Sub(full(tag), alpha_of(d)));
        return writes(tag, hn::IfThenElseZero(hn::Ne(w, zero(tag)), with_alpha(tag, s, a)));
    }
};

// srcatop: where w ≠ 0 and the destination is covered, d = the mix of s into d by w; other pixels stay.
// Onto coverage, where w ≠ 0: each channel mul(s.c, w) + mul(d.c, 255 - w), the two products truncated apart, and
// d.a kept. The keyed classes leave a destination of alpha 0 alone; the source-alpha classes write it too.
struct SrcAtop {
    static constexpr bool leaves_empty = true;
    template <class W, class D>
    static Result<D> plain(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        return {mixed<W>(tag, s, d, w), hn::Or(hn::Eq(d, zero(tag)), hn::Eq(w, zero(tag)))};
    }
    template <class W, class D>
    static Result<D> onto_alpha(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        const auto da = alpha_of(d), keep = hn::Sub(full(tag), w);
        auto leaves = hn::Eq(w, zero(tag));
        if constexpr (W::keyed) leaves = hn::Or(leaves, hn::Eq(da, zero(tag)));
        const auto out =
            channels_of(tag, da, s, d, [&](Vec<D> sc, Vec<D> dc) { return hn::Add(mul(sc, w), mul(dc, keep)); });
        return {out, leaves};
    }
};

// clear: every pixel becomes 0, its alpha byte included, whatever the source, the class and the destination.
struct Clear {
    static constexpr bool leaves_empty = false;
    template <class W, class D>
    static Result<D> plain(D tag, Vec<D>, Vec<D>, Vec<D>) {
        return writes(tag, zero(tag));
    }
    template <class W, class D>
    static Result<D> onto_alpha(D tag, Vec<D>, Vec<D>, Vec<D>) {
        return writes(tag, zero(tag));
    }
};

// xor: where w ≠ 0, d = d·(255 - w) over a covered destination and s·w over an empty one; other pixels stay.
// Onto coverage, where w ≠ 0: an opaque source over an opaque destination gives 0; an opaque destination under a
// keyed class's source keeps its colour with alpha 255 - w; otherwise na = d.a + w - 2 mul(w, d.a) and each channel
// becomes div(mul(mul(d.c, d.a), 255 - w) + mul(mul(s.c, w), 255 - d.a), na).
struct Xor {
    static constexpr bool leaves_empty = true;
    template <class W, class D>
    static Result<D> plain(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        const auto out =
            hn::IfThenElse(hn::Ne(d, zero(tag)), scale<W>(tag, d, hn::Sub(full(tag), w)), scale<W>(tag, s, w));
        return {out, hn::Eq(w, zero(tag))};
    }
    template <class W, class D>
    static Result<D> onto_alpha(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        const auto da = alpha_of(d), keep = hn::Sub(full(tag), w), under = hn::Sub(full(tag), da);
        const auto na = hn::Sub(hn::Add(da, w), hn::ShiftLeft<1>(mul(w, da)));
        auto out = blend_vector::laid_channels(tag, d, da, keep, s, w, under, na);
        const auto opaque = hn::Eq(da, full(tag));
        if constexpr (W::keyed) out = hn::IfThenElse(opaque, with_alpha(tag, d, keep), out);
        out = hn::IfThenElseZero(hn::Not(hn::And(opaque, hn::Eq(w, full(tag)))), out);
        return {out, hn::Eq(w, zero(tag))};
    }
};

// dstover: where the destination is empty and w ≠ 0, d = s·w; a covered destination stays.
// Onto coverage, where w ≠ 0 and d.a < 255: na = d.a - mul(d.a, w) + w, and each channel becomes
// div(mul(mul(s.c, w), 255 - d.a) + mul(d.c, d.a), na). At full weight the colour moves instead from the source's
// toward the destination's by d.a, with alpha 255.
struct DstOver {
    static constexpr bool leaves_empty = true;
    template <class W, class D>
    static Result<D> plain(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        return {scale<W>(tag, s, w), hn::Or(hn::Ne(d, zero(tag)), hn::Eq(w, zero(tag)))};
    }
    template <class W, class D>
    static Result<D> onto_alpha(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        const auto da = alpha_of(d);
        const auto leaves = hn::Or(hn::Eq(w, zero(tag)), hn::Eq(da, full(tag)));
        if constexpr (std::is_same_v<W, Opaque>) return {toward_destination(tag, s, d), leaves};
        const auto na = hn::Add(hn::Sub(da, mul(da, w)), w), under = hn::Sub(full(tag), da);
        const auto out = blend_vector::laid_channels(tag, s, w, under, d, da, full(tag), na);
        return {out, leaves};
    }
};

// dstin: d = d·w, or 0 where w = 0.
// Onto coverage: the colour of d with alpha mul(d.a, w), or 0 where w = 0.
struct DstIn {
    static constexpr bool leaves_empty = false;
    template <class W, class D>
    static Result<D> plain(D tag, Vec<D>, Vec<D> d, Vec<D> w) {
        return writes(tag, hn::IfThenElseZero(hn::Ne(w, zero(tag)), scale<W>(tag, d, w)));
    }
    template <class W, class D>
    static Result<D> onto_alpha(D tag, Vec<D>, Vec<D> d, Vec<D> w) {
        return writes(tag, hn::IfThenElseZero(hn::Ne(w, zero(tag)), with_alpha(tag, d, mul(alpha_of(d), w))));
    }
};

// dstout: where w ≠ 0, d = d·(255 - w); other pixels stay. The source's colour never reaches the destination.
// Onto coverage, where w ≠ 0: alpha mul(d.a, 255 - w), the colour kept. At full weight the whole pixel becomes 0.
struct DstOut {
    static constexpr bool leaves_empty = true;
    template <class W, class D>
    static Result<D> plain(D tag, Vec<D>, Vec<D> d, Vec<D> w) {
        return {scale<W>(tag, d, hn::Sub(full(tag), w)), hn::Eq(w, zero(tag))};
    }
    template <class W, class D>
    static Result<D> onto_alpha(D tag, Vec<D>, Vec<D> d, Vec<D> w) {
        if constexpr (std::is_same_v<W, Opaque>) return {zero(tag), hn::Eq(w, zero(tag))};
        return {with_alpha(tag, d, mul(alpha_of(d), hn::Sub(full(tag), w))), hn::Eq(w, zero(tag))};
    }
};

// dstatop: where w = 0, d = 0; else d·w over a covered destination and s·w over an empty one.
// Onto coverage: each channel mul(s.c, 255 - d.a) + mul(d.c, d.a), the two products truncated apart, with alpha w,
// or 0 where w = 0. At full weight the colour moves instead from the source's toward the destination's by d.a,
// with alpha 255.
struct DstAtop {
    static constexpr bool leaves_empty = false;
    template <class W, class D>
    static Result<D> plain(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        const auto x = hn::IfThenElse(hn::Ne(d, zero(tag)), d, s);
        return writes(tag, hn::IfThenElseZero(hn::Ne(w, zero(tag)), scale<W>(tag, x, w)));
    }
    template <class W, class D>
    static Result<D> onto_alpha(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
        if constexpr (std::is_same_v<W, Opaque>) {
            return writes(tag, hn::IfThenElseZero(hn::Ne(s, zero(tag)), toward_destination(tag, s, d)));
        } else {
            const auto da = alpha_of(d), under = hn::Sub(full(tag), da);
            const auto out =
                channels_of(tag, w, s, d, [&](Vec<D> sc, Vec<D> dc) { return hn::Add(mul(sc, under), mul(dc, da)); });
            return writes(tag, hn::IfThenElseZero(hn::Ne(w, zero(tag)), out));
        }
    }
};

// The rule that vector_row runs: a vector whose pixels the mode leaves alone is neither read nor written.
template <class Mode, class W, bool OntoAlpha>
struct Rule : Mixes {
    using Pixel = std::uint32_t;
    template <class D>
    static bool draws_none(D tag, Vec<D> s, const RowInputs& in) {
        if constexpr (Mode::leaves_empty) {
            return hn::AllTrue(tag, hn::Eq(W::of(tag, s, in), zero(tag)));
        } else {
            return false;
        }
    }
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        const auto w = W::of(tag, s, in);
        const Result<D> r =
            OntoAlpha ? Mode::template onto_alpha<W>(tag, s, d, w) : Mode::template plain<W>(tag, s, d, w);
        return hn::IfThenElse(r.leaves, d, r.pixel);
    }
};

template <class Mode, class W, bool OntoAlpha>
void member(void* d, const void* s, std::int32_t n, const RowInputs& in) {
    vector_row<Rule<Mode, W, OntoAlpha>>(d, s, n, in);
}

template <class Mode, class W>
RowKernel onto(bool onto_alpha) {
    return onto_alpha ? &member<Mode, W, true> : &member<Mode, W, false>;
}

template <class Mode>
RowKernel by_class(CompositeClass k, bool onto_alpha) {
    switch (k) {
        case CompositeClass::opaque:
            return onto<Mode, Opaque>(onto_alpha);
        case CompositeClass::blit_alpha:
            return onto<Mode, BlitAlpha>(onto_alpha);
        case CompositeClass::source_alpha:
            return onto<Mode, SourceAlpha>(onto_alpha);
        case CompositeClass::weighted_source_alpha:
            return onto<Mode, WeightedSourceAlpha>(onto_alpha);
    }
    return nullptr;
}

}  // namespace composite_vector

RowKernel Composite32(std::int32_t row, CompositeClass k, bool onto_alpha) {
    namespace c = composite_vector;
    switch (row) {
        case composite::row_src:
            return c::by_class<c::Src>(k, onto_alpha);
        case composite::row_dstover:
            return c::by_class<c::DstOver>(k, onto_alpha);
        case composite::row_srcin:
            return c::by_class<c::SrcIn>(k, onto_alpha);
        case composite::row_dstin:
            return c::by_class<c::DstIn>(k, onto_alpha);
        case composite::row_srcout:
            return c::by_class<c::SrcOut>(k, onto_alpha);
        case composite::row_dstout:
            return c::by_class<c::DstOut>(k, onto_alpha);
        case composite::row_srcatop:
            return c::by_class<c::SrcAtop>(k, onto_alpha);
        case composite::row_dstatop:
            return c::by_class<c::DstAtop>(k, onto_alpha);
        case composite::row_clear:
            return c::by_class<c::Clear>(k, onto_alpha);
        case composite::row_xor:
            return c::by_class<c::Xor>(k, onto_alpha);
        default:
            return nullptr;
    }
}

}  // namespace qzv::graphics2d::renderer::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qzv::graphics2d::renderer {

HWY_EXPORT(Composite32);

RowKernel vectorised_composite32(std::int32_t row, CompositeClass k, bool onto_alpha) {
    return HWY_DYNAMIC_DISPATCH(Composite32)(row, k, onto_alpha);
}

}  // namespace qzv::graphics2d::renderer
#endif
