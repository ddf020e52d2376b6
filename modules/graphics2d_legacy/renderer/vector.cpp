// The vectorised solid members, compiled once for each vector target. A 32-bit mix works on the even and the
// odd bytes of the pixels as 16-bit lanes: d (256 - w) + s w fits in 16 bits unsigned, and its top byte is
// d + floor((s - d) w / 256).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "modules/graphics2d_legacy/renderer/vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kernel.h"
#include "vector.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Runs a rule over a row: whole vectors from the left, and the row's last whole vector, computed from the
// untouched destination before the others and stored after them, so that no pixel is read after it was written
// and no partial vector is needed. A row narrower than one vector goes a pixel at a time. Where a rule draws no
// pixel of a vector, the destination is neither read nor written there; where the source alone decides the
// result, the destination is written without being read, so that the fetch of a far row stalls nothing.
template <class Rule>
void vector_row(void* destination, const void* source, std::int32_t count, const RowInputs& in) {
    using P = typename Rule::Pixel;
    auto* d = static_cast<P*>(destination);
    const auto* s = static_cast<const P*>(source);
    const hn::ScalableTag<P> tag;
    const std::size_t lanes = hn::Lanes(tag);
    const auto n = static_cast<std::size_t>(count);
    if (n < lanes) {
        const hn::CappedTag<P, 1> one;
        for (std::size_t i = 0; i < n; ++i) {
            hn::StoreU(Rule::apply(one, hn::LoadU(one, s + i), hn::LoadU(one, d + i), in), one, d + i);
        }
        return;
    }
    const std::size_t last = n - lanes;
    const auto tail_source = hn::LoadU(tag, s + last);
    const auto result = [&](hn::Vec<decltype(tag)> source_vector, std::size_t i) {
        const bool read = !Rule::source_decides(tag, source_vector, in);
        return Rule::apply(tag, source_vector, read ? hn::LoadU(tag, d + i) : source_vector, in);
    };
    const bool tail_drawn = !Rule::draws_none(tag, tail_source, in);
    const auto tail = tail_drawn ? result(tail_source, last) : tail_source;
    for (std::size_t i = 0; i < last; i += lanes) {
        const auto source_vector = hn::LoadU(tag, s + i);
        if (!Rule::draws_none(tag, source_vector, in)) hn::StoreU(result(source_vector, i), tag, d + i);
    }
    if (tail_drawn) hn::StoreU(tail, tag, d + last);
}

// What a rule tells the row about a vector of source pixels: whether it draws none of them, and whether their
// result depends on the source alone.
struct Copies {  // every pixel, from the source alone
    template <class D, class V>
    static bool draws_none(D, V, const RowInputs&) {
        return false;
    }
    template <class D, class V>
    static bool source_decides(D, V, const RowInputs&) {
        return true;
    }
};
struct CopiesButKey {
    template <class D, class V>
    static bool draws_none(D tag, V s, const RowInputs&) {
        return hn::AllTrue(tag, hn::Eq(s, hn::Zero(tag)));
    }
    template <class D, class V>
    static bool source_decides(D tag, V s, const RowInputs&) {
        return hn::AllFalse(tag, hn::Eq(s, hn::Zero(tag)));
    }
};
struct Mixes {  // every pixel, with the destination
    template <class D, class V>
    static bool draws_none(D, V, const RowInputs&) {
        return false;
    }
    template <class D, class V>
    static bool source_decides(D, V, const RowInputs&) {
        return false;
    }
};
struct MixesButKey : Mixes {
    template <class D, class V>
    static bool draws_none(D tag, V s, const RowInputs& in) {
        return CopiesButKey::draws_none(tag, s, in);
    }
};

template <class D>
using Vec = hn::Vec<D>;

// The colour channels of s laid over d at weight w, a 32-bit lane holding the weight in both 16-bit halves;
// the alpha byte of the result is 0.
template <class D>
Vec<D> mix32(D tag, Vec<D> s, Vec<D> d, Vec<D> w) {
    const hn::Repartition<std::uint16_t, D> half;
    const auto bytes = hn::Set(tag, 0x00FF00FFu);
    const auto w16 = hn::BitCast(half, w);
    const auto keep = hn::Sub(hn::Set(half, 256), w16);
    const auto even = [&](Vec<D> v) { return hn::BitCast(half, hn::And(v, bytes)); };
    const auto odd = [&](Vec<D> v) { return hn::BitCast(half, hn::And(hn::ShiftRight<8>(v), bytes)); };
    const auto lo = hn::ShiftRight<8>(hn::Add(hn::Mul(even(d), keep), hn::Mul(even(s), w16)));
    const auto hi = hn::ShiftRight<8>(hn::Add(hn::Mul(odd(d), keep), hn::Mul(odd(s), w16)));
    return hn::Or(hn::BitCast(tag, lo), hn::And(hn::ShiftLeft<8>(hn::BitCast(tag, hi)), hn::Set(tag, 0xFF00u)));
}

// A weight in both 16-bit halves of its lane.
template <class V>
V both_halves(V w) {
    return hn::Or(w, hn::ShiftLeft<16>(w));
}

template <class V>
V alpha_of(V p) {
    return hn::ShiftRight<24>(p);
}

template <class P>
struct Copy : Copies {
    using Pixel = P;
    template <class D>
    static Vec<D> apply(D, Vec<D> s, Vec<D>, const RowInputs&) {
        return s;
    }
};

template <class P>
struct KeyedCopy : CopiesButKey {
    using Pixel = P;
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D> d, const RowInputs&) {
        return hn::IfThenElse(hn::Eq(s, hn::Zero(tag)), d, s);
    }
};

struct KeyedCopyOntoAlpha32 : CopiesButKey {
    using Pixel = std::uint32_t;
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D> d, const RowInputs&) {
        return hn::IfThenElse(hn::Eq(s, hn::Zero(tag)), d, hn::Or(s, hn::Set(tag, 0xFF000000u)));
    }
};

struct CopyOntoAlpha32 : Copies {
    using Pixel = std::uint32_t;
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D>, const RowInputs&) {
        return hn::Or(s, hn::Set(tag, 0xFF000000u));
    }
};

template <bool Keyed>
struct Blend32 : std::conditional_t<Keyed, MixesButKey, Mixes> {
    using Pixel = std::uint32_t;
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        const auto w = hn::Set(tag, static_cast<std::uint32_t>(in.alpha) * 0x10001u);
        const auto mixed = mix32(tag, s, d, w);
        return Keyed ? hn::IfThenElse(hn::Eq(s, hn::Zero(tag)), d, mixed) : mixed;
    }
};

// Sprites are mostly wholly opaque or wholly transparent: such a vector needs no mix.
struct SourceAlpha32 : Mixes {
    using Pixel = std::uint32_t;
    template <class D>
    static bool draws_none(D tag, Vec<D> s, const RowInputs&) {
        return hn::AllTrue(tag, hn::Eq(alpha_of(s), hn::Zero(tag)));
    }
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D> d, const RowInputs&) {
        const auto a = alpha_of(s);
        const auto clear = hn::Eq(a, hn::Zero(tag));
        const auto opaque = hn::Eq(a, hn::Set(tag, 255u));
        if (hn::AllTrue(tag, opaque)) return s;
        const auto mixed = hn::IfThenElse(opaque, s, mix32(tag, s, d, both_halves(a)));
        return hn::IfThenElse(clear, d, mixed);
    }
};

// mul(A, s.a) = A s.a / 255, which is (x 0x8081) >> 23 for any x below 65536.
struct WeightedSourceAlpha32 : Mixes {
    using Pixel = std::uint32_t;
    template <class D>
    static Vec<D> weight(D tag, Vec<D> s, const RowInputs& in) {
        const auto product = hn::Mul(alpha_of(s), hn::Set(tag, static_cast<std::uint32_t>(in.alpha)));
        return hn::ShiftRight<23>(hn::Mul(product, hn::Set(tag, 0x8081u)));
    }
    template <class D>
    static bool draws_none(D tag, Vec<D> s, const RowInputs& in) {
        return hn::AllTrue(tag, hn::Eq(weight(tag, s, in), hn::Zero(tag)));
    }
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        const auto w = weight(tag, s, in);
        return hn::IfThenElse(hn::Eq(w, hn::Zero(tag)), d, mix32(tag, s, d, both_halves(w)));
    }
};

#define QZV_VECTOR_MEMBER(name, rule) \
    void name(void* d, const void* s, std::int32_t n, const RowInputs& in) { vector_row<rule>(d, s, n, in); }

QZV_VECTOR_MEMBER(Copy32, Copy<std::uint32_t>)
QZV_VECTOR_MEMBER(KeyedCopy8, KeyedCopy<std::uint8_t>)
QZV_VECTOR_MEMBER(KeyedCopy16, KeyedCopy<std::uint16_t>)
QZV_VECTOR_MEMBER(KeyedCopy32, KeyedCopy<std::uint32_t>)
QZV_VECTOR_MEMBER(KeyedCopyOntoAlpha32Row, KeyedCopyOntoAlpha32)
QZV_VECTOR_MEMBER(CopyOntoAlpha32Row, CopyOntoAlpha32)
QZV_VECTOR_MEMBER(Blend32Row, Blend32<false>)
QZV_VECTOR_MEMBER(KeyedBlend32Row, Blend32<true>)
QZV_VECTOR_MEMBER(SourceAlpha32Row, SourceAlpha32)
QZV_VECTOR_MEMBER(WeightedSourceAlpha32Row, WeightedSourceAlpha32)
#undef QZV_VECTOR_MEMBER

const char* TargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace qzv::graphics2d::renderer::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qzv::graphics2d::renderer {

HWY_EXPORT(Copy32);
HWY_EXPORT(KeyedCopy8);
HWY_EXPORT(KeyedCopy16);
HWY_EXPORT(KeyedCopy32);
HWY_EXPORT(KeyedCopyOntoAlpha32Row);
HWY_EXPORT(CopyOntoAlpha32Row);
HWY_EXPORT(Blend32Row);
HWY_EXPORT(KeyedBlend32Row);
HWY_EXPORT(SourceAlpha32Row);
HWY_EXPORT(WeightedSourceAlpha32Row);
HWY_EXPORT(TargetName);

namespace {

// The dispatch tables are read through the chosen target, which must be made before the first lookup.
void choose_target() {
    static const bool chosen = [] {
        hwy::GetChosenTarget().Update(hwy::SupportedTargets());
        return true;
    }();
    (void)chosen;
}

}  // namespace

RowKernel vectorised(Vectorised member) {
    choose_target();
    switch (member) {
        case Vectorised::copy32:
            return &HWY_DYNAMIC_DISPATCH(Copy32);
        case Vectorised::keyed_copy8:
            return &HWY_DYNAMIC_DISPATCH(KeyedCopy8);
        case Vectorised::keyed_copy16:
            return &HWY_DYNAMIC_DISPATCH(KeyedCopy16);
        case Vectorised::keyed_copy32:
            return &HWY_DYNAMIC_DISPATCH(KeyedCopy32);
        case Vectorised::keyed_copy32_onto_alpha:
            return &HWY_DYNAMIC_DISPATCH(KeyedCopyOntoAlpha32Row);
        case Vectorised::copy32_onto_alpha:
            return &HWY_DYNAMIC_DISPATCH(CopyOntoAlpha32Row);
        case Vectorised::blend32:
            return &HWY_DYNAMIC_DISPATCH(Blend32Row);
        case Vectorised::keyed_blend32:
            return &HWY_DYNAMIC_DISPATCH(KeyedBlend32Row);
        case Vectorised::source_alpha32:
            return &HWY_DYNAMIC_DISPATCH(SourceAlpha32Row);
        case Vectorised::weighted_source_alpha32:
            return &HWY_DYNAMIC_DISPATCH(WeightedSourceAlpha32Row);
    }
    return nullptr;
}

const char* vector_target_name() {
    choose_target();
    return HWY_DYNAMIC_DISPATCH(TargetName)();
}

std::vector<std::int64_t> vector_targets() { return hwy::SupportedAndGeneratedTargets(); }

}  // namespace qzv::graphics2d::renderer
#endif
