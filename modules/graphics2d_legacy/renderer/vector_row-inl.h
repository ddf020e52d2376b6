// The row of a vectorised member, shared by the files that compile members for each vector target: a rule runs
// over whole vectors, and the pieces that 32-bit mixes share. Included once per target, inside its namespace.
#if defined(QZV_RENDERER_VECTOR_ROW_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QZV_RENDERER_VECTOR_ROW_INL_H_
#undef QZV_RENDERER_VECTOR_ROW_INL_H_
#else
#define QZV_RENDERER_VECTOR_ROW_INL_H_
#endif

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include "kernel.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// A rule whose every drawn pixel comes from its source pixel alone names the pixels that a vector draws. Where the
// target can store any lanes alone (AVX-512 masks every lane size), a vector stores those and reads no destination.
template <class Rule, class D>
concept names_drawn_pixels = requires(D tag, hn::Vec<D> s) {
    Rule::drawn(tag, s);
};
template <class Rule, class D>
constexpr bool stores_drawn_lanes = (HWY_TARGET <= HWY_AVX3) && names_drawn_pixels<Rule, D>;

template <class Rule, class D>
void store_drawn(D tag, const hn::TFromD<D>* s, hn::TFromD<D>* d, const RowInputs& in) {
    const auto source_vector = hn::LoadU(tag, s);
    const auto drawn = Rule::drawn(tag, source_vector);
    if (hn::AllFalse(tag, drawn)) return;
    const auto out = Rule::apply(tag, source_vector, source_vector, in);
    if (hn::AllTrue(tag, drawn)) {
        hn::StoreU(out, tag, d);
    } else {
        hn::BlendedStore(out, drawn, tag, d);
    }
}

// A rule that asks for its destination to be read and written on whole aligned vectors where the row is long enough.
template <class Rule>
concept aligns_destination = Rule::aligns_destination;

// The vectors that a row needs before aligning pays: a short row spends on its head what its aligned vectors save.
constexpr std::size_t aligned_row_vectors = 6;

// Runs a rule over a row of at least one vector: whole vectors from the left, and the row's last whole vector,
// computed from the untouched destination before the others and stored after them, so that no pixel is read after
// it was written and no partial vector is needed. Where a rule draws no pixel of a vector, the destination is
// neither read nor written there; where the source alone decides the result, the destination is written without
// being read, so that the fetch of a far row stalls nothing.
template <class Rule, bool Aligned = false, class D>
HWY_INLINE void whole_vectors(D tag, hn::TFromD<D>* d, const hn::TFromD<D>* s, std::size_t n, const RowInputs& in) {
    const std::size_t lanes = hn::Lanes(tag);
    const std::size_t last = n - lanes;
    if constexpr (stores_drawn_lanes<Rule, D>) {
        // No vector reads what another wrote, so the last one may overlap the others.
        for (std::size_t i = 0; i < last; i += lanes) store_drawn<Rule>(tag, s + i, d + i, in);
        store_drawn<Rule>(tag, s + last, d + last, in);
        return;
    }
    const auto tail_source = hn::LoadU(tag, s + last);
    const auto result = [&](hn::Vec<D> source_vector, std::size_t i) {
        const bool read = !Rule::source_decides(tag, source_vector, in);
        return Rule::apply(tag, source_vector, read ? hn::LoadU(tag, d + i) : source_vector, in);
    };
    const bool tail_drawn = !Rule::draws_none(tag, tail_source, in);
    const auto tail = tail_drawn ? result(tail_source, last) : tail_source;
    std::size_t i = 0;
    if constexpr (Aligned) {
        // The pixels before the destination's first whole vector: the row's first vector and that aligned one
        // overlap, so both are computed from the untouched destination before either is stored, and the rest of
        // the row is read and written a whole vector at a time, none of them split across two cache lines.
        const std::size_t bytes = lanes * sizeof(hn::TFromD<D>);
        const auto address = reinterpret_cast<std::uintptr_t>(d);
        const std::size_t skew = (bytes - address % bytes) % bytes;
        const std::size_t k = skew / sizeof(hn::TFromD<D>);
        if (skew % sizeof(hn::TFromD<D>) == 0) {
            if (k != 0) {
                const auto head_source = hn::LoadU(tag, s), first_source = hn::LoadU(tag, s + k);
                const bool head_drawn = !Rule::draws_none(tag, head_source, in);
                const bool first_drawn = !Rule::draws_none(tag, first_source, in);
                const auto head = head_drawn ? result(head_source, 0) : head_source;
                const auto first = first_drawn ? result(first_source, k) : first_source;
                if (head_drawn) hn::StoreU(head, tag, d);
                if (first_drawn) hn::Store(first, tag, d + k);
                i = k + lanes;
            }
            for (; i < last; i += lanes) {
                const auto source_vector = hn::LoadU(tag, s + i);
                if (Rule::draws_none(tag, source_vector, in)) continue;
                const bool read = !Rule::source_decides(tag, source_vector, in);
                hn::Store(Rule::apply(tag, source_vector, read ? hn::Load(tag, d + i) : source_vector, in), tag, d + i);
            }
            if (tail_drawn) hn::StoreU(tail, tag, d + last);
            return;
        }
    }
    for (; i < last; i += lanes) {
        const auto source_vector = hn::LoadU(tag, s + i);
        if (!Rule::draws_none(tag, source_vector, in)) hn::StoreU(result(source_vector, i), tag, d + i);
    }
    if (tail_drawn) hn::StoreU(tail, tag, d + last);
}

// The rows of one call, each of n pixels. A row narrower than one vector takes vectors half as wide, down to 128
// bits, and a row narrower than those goes a pixel at a time; the width is the same for every row, so that is
// chosen once.
template <class Rule, class D>
void vector_rows_of(D tag, std::byte* d, const std::byte* s, std::size_t n, const RowInputs& in) {
    using P = hn::TFromD<D>;
    const std::int32_t rows = in.rows;
    const std::ptrdiff_t dst_pitch = in.destination_pitch, src_pitch = in.source_pitch;
    const auto row = [&](std::int32_t r, auto&& body) {
        body(reinterpret_cast<P*>(d + r * dst_pitch), reinterpret_cast<const P*>(s + r * src_pitch));
    };
    if (n < hn::Lanes(tag)) {
        if constexpr (hn::MaxLanes(D()) * sizeof(P) > 16) {
            vector_rows_of<Rule>(hn::Half<D>(), d, s, n, in);
        } else {
            const hn::CappedTag<P, 1> one;
            for (std::int32_t r = 0; r < rows; ++r) {
                row(r, [&](P* dr, const P* sr) {
                    for (std::size_t i = 0; i < n; ++i) {
                        hn::StoreU(Rule::apply(one, hn::LoadU(one, sr + i), hn::LoadU(one, dr + i), in), one, dr + i);
                    }
                });
            }
        }
        return;
    }
    if constexpr (aligns_destination<Rule>) {
        if (n >= aligned_row_vectors * hn::Lanes(tag)) {
            for (std::int32_t r = 0; r < rows; ++r) {
                row(r, [&](P* dr, const P* sr) { whole_vectors<Rule, true>(tag, dr, sr, n, in); });
            }
            return;
        }
    }
    for (std::int32_t r = 0; r < rows; ++r) {
        row(r, [&](P* dr, const P* sr) { whole_vectors<Rule>(tag, dr, sr, n, in); });
    }
}

template <class Rule>
void vector_row(void* destination, const void* source, std::int32_t count, const RowInputs& in) {
    using P = typename Rule::Pixel;
    // A copy of the inputs, which no store into the rows can reach, so that nothing is read again after a store.
    const RowInputs inputs = in;
    vector_rows_of<Rule>(hn::ScalableTag<P>(), static_cast<std::byte*>(destination),
                         static_cast<const std::byte*>(source), static_cast<std::size_t>(count), inputs);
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
struct CopiesButKey {  // every pixel but the key, from the source alone
    template <class D, class V>
    static auto drawn(D tag, V s) {
        return hn::Ne(s, hn::Zero(tag));
    }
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
    // The green sum's top byte already stands where green goes; the alpha sum above it is dropped.
    const auto hi = hn::Add(hn::Mul(odd(d), keep), hn::Mul(odd(s), w16));
    return hn::Or(hn::BitCast(tag, lo), hn::And(hn::BitCast(tag, hi), hn::Set(tag, 0xFF00u)));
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

}  // namespace qzv::graphics2d::renderer::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
