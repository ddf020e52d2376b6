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
#include <cstring>
#include <type_traits>
#include <utility>

#include "blend_vector-inl.h"
#include "common/render/vector_target.h"
#include "kernel.h"
#include "key_runs.h"
#include "vector.h"
#include "vector_row-inl.h"
#include "walk.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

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
    // A wholly opaque vector is the source itself, and the destination need not be read.
    template <class D>
    static bool source_decides(D tag, Vec<D> s, const RowInputs&) {
        return hn::AllTrue(tag, hn::Eq(alpha_of(s), hn::Set(tag, 255u)));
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

// Half transparent: each channel the mean of the two, their lowest bits dropped, so no carry crosses channels.
struct Half32 : MixesButKey {
    using Pixel = std::uint32_t;
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D> d, const RowInputs&) {
        const auto high = hn::Set(tag, 0xFEFEFEu);
        const auto mean = hn::ShiftRight<1>(hn::Add(hn::And(s, high), hn::And(d, high)));
        return hn::IfThenElse(hn::Eq(s, hn::Zero(tag)), d, mean);
    }
};

// Half transparent over coverage: a destination of none takes s under half coverage; else the coverage is
// n = ((255 - d.a) >> 1) + d.a and each channel ((((d + 1) d.a) >> 9) + (s >> 1)) 255 / n.
struct Half32OntoAlpha : MixesButKey {
    using Pixel = std::uint32_t;
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D> d, const RowInputs&) {
        const auto da = alpha_of(d);
        const auto na = hn::Add(hn::ShiftRight<1>(hn::Sub(hn::Set(tag, 255u), da)), da);
        const blend_vector::Quotients<D> q(tag, na);
        const auto laid = blend_vector::channels_of(tag, na, s, d, [&](Vec<D> sc, Vec<D> dc) {
            const auto under = hn::ShiftRight<9>(hn::Mul(hn::Add(dc, hn::Set(tag, 1u)), da));
            return q.of(tag, hn::Add(under, hn::ShiftRight<1>(sc)));
        });
        const auto fresh = hn::Or(s, hn::Set(tag, 0x80000000u));
        const auto out = hn::IfThenElse(hn::Eq(da, hn::Zero(tag)), fresh, laid);
        return hn::IfThenElse(hn::Eq(s, hn::Zero(tag)), d, out);
    }
};

// Transparency of a source with coverage: half its alpha, rounded up, mixes it in; no key.
template <bool OntoAlpha>
struct HalfSourceAlpha32 : Mixes {
    using Pixel = std::uint32_t;
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D> d, const RowInputs&) {
        const auto a = hn::ShiftRight<1>(hn::Add(alpha_of(s), hn::Set(tag, 1u)));
        const auto mixed = mix32(tag, s, d, both_halves(a));
        if constexpr (!OntoAlpha) return mixed;
        const auto da = alpha_of(d);
        return hn::Or(mixed, hn::ShiftLeft<24>(hn::Sub(hn::Add(da, a), blend_vector::mul(da, a))));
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
QZV_VECTOR_MEMBER(Half32Row, Half32)
QZV_VECTOR_MEMBER(Half32OntoAlphaRow, Half32OntoAlpha)
QZV_VECTOR_MEMBER(HalfSourceAlpha32Row, HalfSourceAlpha32<false>)
QZV_VECTOR_MEMBER(HalfSourceAlpha32OntoAlphaRow, HalfSourceAlpha32<true>)
#undef QZV_VECTOR_MEMBER

// What a run copy stores: the source's bytes as they are, or its 32-bit pixels with full coverage. Each is the
// same whichever piece of the run stores it, so that pieces may overlap.
struct AsIs {
    template <class D>
    static Vec<D> of(D, Vec<D> v) {
        return v;
    }
    template <class T>
    static T of(T v) {
        return v;
    }
};

struct FullCoverage {
    template <class D>
    static Vec<D> of(D tag, Vec<D> v) {
        const hn::Repartition<std::uint32_t, D> words;
        return hn::BitCast(tag, hn::Or(hn::BitCast(words, v), hn::Set(words, 0xFF000000u)));
    }
    template <class T>
    static T of(T v) {
        return v | static_cast<T>(0xFF000000FF000000u);
    }
};

template <class Op, class T>
HWY_INLINE void copy_word(std::uint8_t* d, const std::uint8_t* s) {
    T v;
    std::memcpy(&v, s, sizeof v);
    v = Op::of(v);
    std::memcpy(d, &v, sizeof v);
}

// A run of n bytes, 0 < n < 2 vectors of D, by its length: two vectors that may overlap, the same with vectors half
// as wide down to 128 bits, then two words of 8 or 4 bytes, then bytes. No byte outside the run is written.
template <class Op, class D>
HWY_INLINE void copy_short(D tag, std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    const std::size_t lanes = hn::Lanes(tag);
    if (n >= lanes) {
        const auto head = hn::LoadU(tag, s), tail = hn::LoadU(tag, s + n - lanes);
        hn::StoreU(Op::of(tag, head), tag, d);
        hn::StoreU(Op::of(tag, tail), tag, d + n - lanes);
    } else if constexpr (hn::MaxLanes(D()) > 16) {
        copy_short<Op>(hn::Half<D>(), d, s, n);
    } else if (n >= 8) {
        copy_word<Op, std::uint64_t>(d, s);
        copy_word<Op, std::uint64_t>(d + n - 8, s + n - 8);
    } else if (n >= 4) {
        copy_word<Op, std::uint32_t>(d, s);
        copy_word<Op, std::uint32_t>(d + n - 4, s + n - 4);
    } else {  // 1 to 3 bytes of 8 or 16-bit pixels: the first, the middle and the last
        d[0] = s[0];
        d[n / 2] = s[n / 2];
        d[n - 1] = s[n - 1];
    }
}

// A run of at least four vectors: its first vector, then vectors at addresses that are whole vectors apart from
// the destination's start, so that none splits across cache lines, and the last four, which end with the run. Kept
// out of line, so that the loop over shorter runs keeps its registers.
template <class Op, class D>
HWY_NOINLINE void copy_long(D tag, std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    const std::size_t lanes = hn::Lanes(tag);
    // The last four vectors are read first, so that the loop's loads need not wait on stores to the same bytes.
    const auto e0 = hn::LoadU(tag, s + n - 4 * lanes), e1 = hn::LoadU(tag, s + n - 3 * lanes);
    const auto e2 = hn::LoadU(tag, s + n - 2 * lanes), e3 = hn::LoadU(tag, s + n - lanes);
    hn::StoreU(Op::of(tag, hn::LoadU(tag, s)), tag, d);
    // 1 .. lanes bytes on; a whole number of pixels, since a pixel's address is a multiple of its size.
    std::size_t i = lanes - (reinterpret_cast<std::uintptr_t>(d) & (lanes - 1));
    for (; i + 4 * lanes < n; i += 4 * lanes) {
        const auto v0 = hn::LoadU(tag, s + i), v1 = hn::LoadU(tag, s + i + lanes);
        const auto v2 = hn::LoadU(tag, s + i + 2 * lanes), v3 = hn::LoadU(tag, s + i + 3 * lanes);
        hn::StoreU(Op::of(tag, v0), tag, d + i);
        hn::StoreU(Op::of(tag, v1), tag, d + i + lanes);
        hn::StoreU(Op::of(tag, v2), tag, d + i + 2 * lanes);
        hn::StoreU(Op::of(tag, v3), tag, d + i + 3 * lanes);
    }
    hn::StoreU(Op::of(tag, e0), tag, d + n - 4 * lanes);
    hn::StoreU(Op::of(tag, e1), tag, d + n - 3 * lanes);
    hn::StoreU(Op::of(tag, e2), tag, d + n - 2 * lanes);
    hn::StoreU(Op::of(tag, e3), tag, d + n - lanes);
}

// A run of n > 0 bytes: up to eight vectors go as overlapping vectors from both ends.
template <class Op, class D>
HWY_INLINE void copy_run(D tag, std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    const std::size_t lanes = hn::Lanes(tag);
    if (n < 2 * lanes) {
        copy_short<Op>(tag, d, s, n);
    } else if (n <= 4 * lanes) {
        const auto v0 = hn::LoadU(tag, s), v1 = hn::LoadU(tag, s + lanes);
        const auto v2 = hn::LoadU(tag, s + n - 2 * lanes), v3 = hn::LoadU(tag, s + n - lanes);
        hn::StoreU(Op::of(tag, v0), tag, d);
        hn::StoreU(Op::of(tag, v1), tag, d + lanes);
        hn::StoreU(Op::of(tag, v2), tag, d + n - 2 * lanes);
        hn::StoreU(Op::of(tag, v3), tag, d + n - lanes);
    } else if (n <= 8 * lanes) {
        const std::uint8_t* const t = s + n - 4 * lanes;
        std::uint8_t* const u = d + n - 4 * lanes;
        const auto v0 = hn::LoadU(tag, s), v1 = hn::LoadU(tag, s + lanes);
        const auto v2 = hn::LoadU(tag, s + 2 * lanes), v3 = hn::LoadU(tag, s + 3 * lanes);
        const auto w0 = hn::LoadU(tag, t), w1 = hn::LoadU(tag, t + lanes);
        const auto w2 = hn::LoadU(tag, t + 2 * lanes), w3 = hn::LoadU(tag, t + 3 * lanes);
        hn::StoreU(Op::of(tag, v0), tag, d);
        hn::StoreU(Op::of(tag, v1), tag, d + lanes);
        hn::StoreU(Op::of(tag, v2), tag, d + 2 * lanes);
        hn::StoreU(Op::of(tag, v3), tag, d + 3 * lanes);
        hn::StoreU(Op::of(tag, w0), tag, u);
        hn::StoreU(Op::of(tag, w1), tag, u + lanes);
        hn::StoreU(Op::of(tag, w2), tag, u + 2 * lanes);
        hn::StoreU(Op::of(tag, w3), tag, u + 3 * lanes);
    } else {
        copy_long<Op>(tag, d, s, n);
    }
}

// A run of n bytes, C <= n < 2C for a power of two C: its first C bytes and its last C, which may overlap, as
// words below 16 bytes and as vectors of up to C bytes above; the runs of more than four vectors go by copy_long.
template <class Op, std::size_t C>
HWY_INLINE void copy_class_run(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if constexpr (C == 1) {
        d[0] = s[0];
    } else if constexpr (C == 2) {
        copy_word<Op, std::uint16_t>(d, s);
        copy_word<Op, std::uint16_t>(d + n - 2, s + n - 2);
    } else if constexpr (C == 4) {
        copy_word<Op, std::uint32_t>(d, s);
        copy_word<Op, std::uint32_t>(d + n - 4, s + n - 4);
    } else if constexpr (C == 8) {
        copy_word<Op, std::uint64_t>(d, s);
        copy_word<Op, std::uint64_t>(d + n - 8, s + n - 8);
    } else if constexpr (C > 4 * hn::MaxLanes(hn::ScalableTag<std::uint8_t>())) {
        copy_long<Op>(hn::ScalableTag<std::uint8_t>(), d, s, n);
    } else {
        const hn::CappedTag<std::uint8_t, C> tag;
        constexpr std::size_t lanes = hn::MaxLanes(tag), count = C / lanes;
        const std::uint8_t* const t = s + n - C;
        std::uint8_t* const u = d + n - C;
        std::array<hn::Vec<decltype(tag)>, count> head, tail;
        for (std::size_t i = 0; i < count; ++i) head[i] = hn::LoadU(tag, s + i * lanes);
        for (std::size_t i = 0; i < count; ++i) tail[i] = hn::LoadU(tag, t + i * lanes);
        for (std::size_t i = 0; i < count; ++i) hn::StoreU(Op::of(tag, head[i]), tag, d + i * lanes);
        for (std::size_t i = 0; i < count; ++i) hn::StoreU(Op::of(tag, tail[i]), tag, u + i * lanes);
    }
}

// Where a copy of runs puts them: a run goes to `to + destination`, `to` being the address that takes the source's
// byte 0, which may lie outside the destination and so is kept as a number.
struct RunTarget {
    std::uintptr_t to;
    const std::uint8_t* from;  // the source's pixels
};

// The runs of one class whole, with its one set of stores; the last class, whose runs have no upper bound, by
// copy_long.
template <class Op, std::size_t K>
HWY_INLINE void copy_class(const KeyRun* run, const KeyRun* const end, const RunTarget& t) {
    const std::uintptr_t to = t.to;
    const std::uint8_t* const from = t.from;
    for (; run != end; ++run) {
        const KeyRun r = *run;
        auto* const d = reinterpret_cast<std::uint8_t*>(to + r.destination);
        if constexpr (K + 1 == key_run_classes) {
            static_assert((std::size_t{1} << K) >= 4 * hn::MaxLanes(hn::ScalableTag<std::uint8_t>()));
            copy_long<Op>(hn::ScalableTag<std::uint8_t>(), d, from + r.source, r.length);
        } else {
            copy_class_run<Op, std::size_t{1} << K>(d, from + r.source, r.length);
        }
    }
}

// The runs of a class, each cut to the columns x0 .. x1 and copied by its length.
template <class Op>
HWY_INLINE void copy_clipped(const KeyRun* run, const KeyRun* const end, const RunTarget& t, std::uint32_t x0,
                             std::uint32_t x1) {
    const hn::ScalableTag<std::uint8_t> tag;
    for (; run != end; ++run) {
        const KeyRun r = *run;
        const std::uint32_t a = r.start < x0 ? x0 : r.start;
        const std::uint32_t b = r.start + r.length > x1 ? x1 : r.start + r.length;
        if (a >= b) continue;
        const std::uint32_t skipped = a - r.start;
        copy_run<Op>(tag, reinterpret_cast<std::uint8_t*>(t.to + r.destination + skipped), t.from + r.source + skipped,
                     b - a);
    }
}

// The first run of [run, end), which keeps its runs row by row, that starts at `offset` or later in the source.
HWY_INLINE const KeyRun* first_from(const KeyRun* run, const KeyRun* end, std::uint32_t offset) {
    while (run != end) {
        const KeyRun* const mid = run + (end - run) / 2;
        if (mid->source < offset) {
            run = mid + 1;
        } else {
            end = mid;
        }
    }
    return run;
}

// The rows that a copy draws: all of them, or those whose runs start at source offsets from .. to - 1.
struct Band {
    bool all;
    std::uint32_t from, to;
};

// The runs of class K in the band, copied whole, or each cut to the columns x0 .. x1 when Clipped. `used` and the
// band are passed as values, since the copy's stores could alias the runs and would make them be read again.
template <class Op, bool Clipped, std::size_t K>
HWY_INLINE void copy_class_band(const KeyRuns& runs, std::uint32_t used, RunTarget t, Band band, std::uint32_t x0,
                                std::uint32_t x1) {
    if ((used >> K & 1) == 0) return;
    const KeyRun* first = runs.runs.data() + runs.classes[K];
    const KeyRun* last = runs.runs.data() + runs.classes[K + 1];
    if (!band.all) {
        first = first_from(first, last, band.from);
        last = first_from(first, last, band.to);
    }
    if constexpr (Clipped) {
        copy_clipped<Op>(first, last, t, x0, x1);
    } else {
        copy_class<Op, K>(first, last, t);
    }
}

template <class Op, bool Clipped, std::size_t... K>
HWY_INLINE void copy_classes(const KeyRuns& runs, RunTarget t, Band band, std::uint32_t x0, std::uint32_t x1,
                             std::index_sequence<K...>) {
    const std::uint32_t used = runs.used;
    (copy_class_band<Op, Clipped, K>(runs, used, t, band, x0, x1), ...);
}

template <class Op, bool Clipped>
HWY_INLINE void copy_runs(const KeyRuns& runs, RunTarget t, Band band, std::uint32_t x0, std::uint32_t x1) {
    copy_classes<Op, Clipped>(runs, t, band, x0, x1, std::make_index_sequence<key_run_classes>());
}

// The clipped copies, kept out of line so that the whole copy keeps its registers.
template <class Op>
HWY_NOINLINE void copy_runs_clipped(const KeyRuns& runs, RunTarget t, Band band, std::uint32_t x0, std::uint32_t x1) {
    copy_runs<Op, true>(runs, t, band, x0, x1);
}

void CopyKeyRuns(const RectWalk& w, const KeyRuns& runs, bool full_coverage) {
    const Bitmap& source = *w.source;
    const Bitmap& destination = *w.destination;
    const auto bytes = static_cast<std::uint32_t>(source.depth) / 8;
    const std::uint32_t x0 = static_cast<std::uint32_t>(w.src_x) * bytes;
    const std::uint32_t x1 = x0 + static_cast<std::uint32_t>(w.width) * bytes;
    const auto y0 = static_cast<std::uint32_t>(w.src_y), y1 = y0 + static_cast<std::uint32_t>(w.height);
    const auto sp = static_cast<std::uint32_t>(runs.pitch);
    const Band band{y0 == 0 && y1 == static_cast<std::uint32_t>(runs.rows), y0 * sp, y1 * sp};
    const std::ptrdiff_t dp = destination.pitch;
    const RunTarget t{reinterpret_cast<std::uintptr_t>(destination.pixels) +
                          static_cast<std::uintptr_t>(std::ptrdiff_t{w.dst_y - w.src_y} * dp) +
                          static_cast<std::uintptr_t>(w.dst_x) * bytes - x0,
                      static_cast<const std::uint8_t*>(source.pixels)};
    const bool clipped = x0 > runs.left || x1 < runs.right;
    if (full_coverage) {
        clipped ? copy_runs_clipped<FullCoverage>(runs, t, band, x0, x1)
                : copy_runs<FullCoverage, false>(runs, t, band, x0, x1);
    } else {
        clipped ? copy_runs_clipped<AsIs>(runs, t, band, x0, x1) : copy_runs<AsIs, false>(runs, t, band, x0, x1);
    }
}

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
HWY_EXPORT(Half32Row);
HWY_EXPORT(Half32OntoAlphaRow);
HWY_EXPORT(HalfSourceAlpha32Row);
HWY_EXPORT(HalfSourceAlpha32OntoAlphaRow);
HWY_EXPORT(TargetName);
HWY_EXPORT(CopyKeyRuns);

using render::choose_vector_target;

RowKernel vectorised(Vectorised member) {
    choose_vector_target();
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
        case Vectorised::half32:
            return &HWY_DYNAMIC_DISPATCH(Half32Row);
        case Vectorised::half32_onto_alpha:
            return &HWY_DYNAMIC_DISPATCH(Half32OntoAlphaRow);
        case Vectorised::half_source_alpha32:
            return &HWY_DYNAMIC_DISPATCH(HalfSourceAlpha32Row);
        case Vectorised::half_source_alpha32_onto_alpha:
            return &HWY_DYNAMIC_DISPATCH(HalfSourceAlpha32OntoAlphaRow);
    }
    return nullptr;
}

std::size_t vector_target_index() {
    choose_vector_target();
    return render::chosen_target_index();
}

namespace {

void copy_key_runs(const RectWalk& walk, const KeyRuns& runs, bool full_coverage) {
    HWY_DISPATCH_TABLE(CopyKeyRuns)[render::chosen_target_index()](walk, runs, full_coverage);
}

// Onto a pitch that the runs' destination offsets are not for: aimed first, or, when the offsets would not fit in
// 32 bits, drawn by the kernel that the runs stand for, which draws the same pixels.
[[gnu::noinline]] void walk_key_runs_aiming(const RectWalk& walk, const KeyRuns& runs, bool full_coverage) {
    if (aim_key_runs(runs, walk.destination->pitch)) {
        copy_key_runs(walk, runs, full_coverage);
        return;
    }
    const Vectorised member = full_coverage              ? Vectorised::keyed_copy32_onto_alpha
                              : walk.source->depth == 8  ? Vectorised::keyed_copy8
                              : walk.source->depth == 16 ? Vectorised::keyed_copy16
                                                         : Vectorised::keyed_copy32;
    walk_rect(walk, vectorised(member), RowInputs{});
}

}  // namespace

void walk_key_runs(const RectWalk& walk, const KeyRuns& runs, KeyedCopyKind kind) {
    const bool full_coverage = kind == KeyedCopyKind::copy_full_coverage;
    if (runs.destination_pitch != walk.destination->pitch) {
        walk_key_runs_aiming(walk, runs, full_coverage);
    } else {
        copy_key_runs(walk, runs, full_coverage);
    }
}

const char* vector_target_name() {
    choose_vector_target();
    return HWY_DYNAMIC_DISPATCH(TargetName)();
}

std::vector<std::int64_t> vector_targets() { return hwy::SupportedAndGeneratedTargets(); }

}  // namespace qzv::graphics2d::renderer
#endif
