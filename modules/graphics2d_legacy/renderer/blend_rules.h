// How a blend mode's colour K reaches the destination: a blend rule is Mix(K(s, d), d, w), the mix chosen once per
// blit by the depth, the class of the weight w and whether the destination's alpha bytes are coverage.
//
// | destination      | w = 255                  | w below 255                          | alpha byte |
// | 16 bits          | K                        | d + trunc(w (K - d) / 255) per field | -          |
// | 32, no alpha     | K                        | d + floor((K - d) w / 256)           | 0          |
// | 32, alpha, keep  | K; with source alpha mix | the mix; with source alpha skip d.a 0 | d.a        |
// | 32, alpha, over  | K                        | over(K, d, w); blit alpha: d.a = 0 stores K | the new coverage |
//
// "Keep" is a colour that reads the destination (colours.h); "over" one that does not.
#pragma once

#include <cstdint>
#include <type_traits>

#include "arithmetic.h"
#include "kernel.h"
#include "mixes.h"
#include "pixel_format.h"

namespace qzv::graphics2d::renderer::blend {

// The classes of the weight w. A source with coverage is weighed pixel by pixel and tests no key.
struct Full {  // alpha 255, no source alpha
    static constexpr bool source = false;
    static std::uint32_t of(std::uint32_t, const RowInputs&) { return 255; }
};
struct Blit {  // alpha below 255, no source alpha
    static constexpr bool source = false;
    static std::uint32_t of(std::uint32_t, const RowInputs& in) { return static_cast<std::uint32_t>(in.alpha); }
};
struct Source {  // alpha 255: s.a
    static constexpr bool source = true;
    static std::uint32_t of(std::uint32_t s, const RowInputs&) { return alpha_of(s); }
};
struct ScaledSource {  // alpha below 255: mul(A, s.a)
    static constexpr bool source = true;
    static std::uint32_t of(std::uint32_t s, const RowInputs& in) {
        return mul(static_cast<std::uint32_t>(in.alpha), alpha_of(s));
    }
};

// K itself: every class at w = 255 onto a destination without coverage.
struct Store {
    static bool skip(std::uint32_t, std::uint32_t, const RowInputs&) { return false; }
    template <class F, class K>
    static typename F::Pixel mix(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
        return K::template colour<F>(s, d, in);
    }
};

// 16 bits below alpha 255: each field moves trunc(A (K - d) / 255) toward K.
struct Lerp255 : Store {
    template <class F, class K>
    static std::uint16_t mix(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
        return blend16(K::template colour<F>(s, d, in), static_cast<std::uint16_t>(d), in.alpha);
    }
};

// The tint's 16-bit step: each field moves floor((K - d) A / 256) toward K.
struct FieldLerp256 : Store {
    template <class F, class K>
    static std::uint16_t mix(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
        const std::uint32_t k = K::template colour<F>(s, d, in);
        return each_channel<F>(k, d, [&in](std::uint32_t kc, std::uint32_t dc, Channel) {
            const auto low = static_cast<std::int32_t>(dc);
            return static_cast<std::uint32_t>(low + (((static_cast<std::int32_t>(kc) - low) * in.alpha) >> 8));
        });
    }
};

// The add's 16-bit step: each field widened to a byte by a plain shift, added with saturation there, moved
// floor((sum - d) A / 256) toward the sum and narrowed again. Neither field step gives it.
struct WidenedAdd : Store {
    static constexpr std::uint32_t byte_bits = 8;
    template <class F, class K>
    static std::uint16_t mix(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
        return each_channel<F>(s, d, [&in](std::uint32_t sc, std::uint32_t dc, Channel c) {
            const std::uint32_t widen = byte_bits - c.bits, low = dc << widen;
            const std::uint32_t sum = std::min((sc << widen) + low, 255u);
            return (low + (((sum - low) * static_cast<std::uint32_t>(in.alpha)) >> 8)) >> widen;
        });
    }
};

// 32 bits onto a destination without coverage, below full weight: d + floor((K - d) w / 256), alpha byte 0. A
// source pixel of full coverage stores K.
template <class W>
struct Lerp256 {
    static bool skip(std::uint32_t s, std::uint32_t, const RowInputs& in) { return W::source && W::of(s, in) == 0; }
    template <class F, class K>
    static std::uint32_t mix(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
        const std::uint32_t k = K::template colour<F>(s, d, in), w = W::of(s, in);
        return w == 255 ? k : blend32(k, d, static_cast<std::int32_t>(w));
    }
};

// A colour that keeps part of the destination, onto coverage: the colour of K, or the mix at any weight below
// full, 255 of a source pixel included, under the destination's own coverage. A source with coverage leaves a
// destination pixel of coverage 0 alone.
template <class W>
struct KeepOntoAlpha {
    static bool skip(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
        return W::source && (W::of(s, in) == 0 || alpha_of(d) == 0);
    }
    template <class F, class K>
    static std::uint32_t mix(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
        const std::uint32_t k = K::template colour<F>(s, d, in), coverage = d & 0xFF000000u;
        if constexpr (std::is_same_v<W, Full>) return (k & 0xFFFFFFu) | coverage;
        return blend32(k, d, static_cast<std::int32_t>(W::of(s, in))) | coverage;
    }
};

// A colour laid over the destination, onto coverage: K at full coverage, else over(K, d, w). The blit alpha stores
// K under coverage A (its own alpha byte ORed in) where the destination has none; a source with coverage goes
// through over() there too.
template <class W>
struct OverOntoAlpha {
    static bool skip(std::uint32_t s, std::uint32_t, const RowInputs& in) { return W::source && W::of(s, in) == 0; }
    template <class F, class K>
    static std::uint32_t mix(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
        const std::uint32_t k = K::template colour<F>(s, d, in), w = W::of(s, in);
        if constexpr (std::is_same_v<W, Full>) return k | 0xFF000000u;
        if (!W::source && alpha_of(d) == 0) return k | w << 24;
        return over(k, d, w);
    }
};

// A blend rule for row(): the key skips the source pixel 0, then the mix decides.
template <class F, class K, class Mix, bool Keyed>
struct Rule {
    using Pixel = typename F::Pixel;
    static bool skip(Pixel s, Pixel d, const RowInputs& in) { return (Keyed && s == 0) || Mix::skip(s, d, in); }
    static Pixel apply(Pixel s, Pixel d, const RowInputs& in) { return Mix::template mix<F, K>(s, d, in); }
};

}  // namespace qzv::graphics2d::renderer::blend
