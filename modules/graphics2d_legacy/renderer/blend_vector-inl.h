// The blend modes' members on whole vectors, for one vector target: a member is Mix(K(s, d), d, w), the colour
// function K of the blend mode under the mix that the cell's depth, weight class and destination choose. M is a
// channel's maximum (31, 63 or 255).
//
// | colour        | K                                                                 | reads d |
// | add           | min(s + d, M)                                                     | keeps   |
// | subtract      | max(s + d - M, 0): white changes nothing, black gives black       | keeps   |
// | multiply      | s d / M                                                           | keeps   |
// | average       | (s + d) >> 1                                                      | keeps   |
// | screen        | M - (M - s)(M - d) / 255; a 5- or 6-bit field divides by 32 or 64 | keeps   |
// | channel blend | the channels of the set X from d, the others from s               | keeps   |
// | invert        | s ^ X; the set of every channel holds a 32-bit alpha byte too     | laid    |
// | luma          | Y = 76 r / 255 + 150 g / 255 + 29 b / 255 in the channels of X    | laid    |
// | tint          | s + trunc(I (t - s) / 255) toward the tint t by the intensity I   | laid    |
//
// | destination      | w = 255                  | w below 255                                | alpha byte        |
// | 16 bits          | K                        | d + trunc(w (K - d) / 255) per field        | -                 |
// | 32, no alpha     | K                        | d + floor((K - d) w / 256)                  | 0                 |
// | 32, alpha, keeps | K; with source alpha mix | the mix; with source alpha skip d.a = 0     | d.a               |
// | 32, alpha, laid  | K                        | over(K, d, w); blit alpha: d.a = 0 stores K | the new coverage  |
//
// The add and the tint take their own 16-bit step. K's alpha byte is 0, but for the invert of every channel.
//
// The MMX driver is a second arithmetic over the same members: four colours of its own at 16 bits and its add at
// 32, and at 16 bits below alpha 255 each field moves by d + floor((K - d) A / 256). The selection gives it only the
// cells where the driver has a member.
//
// A 32-bit pixel's channels work as 16-bit lanes (its even and odd bytes) where each channel stands alone, and as
// whole pixels where the colour masks or sums them; a 16-bit pixel is one lane, its fields taken apart. Every
// quotient is exact: x / 255 is (x 0x8081) >> 23 for x below 65536, x / 31 and x / 63 are products shifted down, and
// the over composite's quotient is a product with a reciprocal from a table.
#if defined(QZV_RENDERER_BLEND_VECTOR_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QZV_RENDERER_BLEND_VECTOR_INL_H_
#undef QZV_RENDERER_BLEND_VECTOR_INL_H_
#else
#define QZV_RENDERER_BLEND_VECTOR_INL_H_
#endif

#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "blend_vector.h"
#include "kernel.h"
#include "reciprocals.h"
#include "vector_row-inl.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {
namespace blend_vector {

template <class D>
constexpr bool wide = sizeof(hn::TFromD<D>) == 4;

// x / 255, truncated, for 16-bit lanes.
template <class V>
V div255(V x) {
    const hn::DFromV<V> h;
    return hn::ShiftRight<7>(hn::MulHigh(x, hn::Set(h, 0x8081)));
}

// x moved by trunc(magnitude / 255) down where `down` holds, else up, for 16-bit lanes.
template <class D, class M>
Vec<D> moved_by(D, Vec<D> x, M down, Vec<D> magnitude) {
    const auto step = div255(magnitude);
    return hn::IfThenElse(down, hn::Sub(x, step), hn::Add(x, step));
}

// x y / 255, truncated, for 32-bit lanes whose product is below 65536.
template <class V>
V mul(V x, V y) {
    const hn::DFromV<V> t;
    return hn::ShiftRight<23>(hn::Mul(hn::Mul(x, y), hn::Set(t, 0x8081u)));
}

// f(s.c, d.c) on each byte channel of 32-bit pixels, as 16-bit lanes; the alpha byte of the result is 0.
template <class D, class F>
Vec<D> each_byte(D tag, Vec<D> s, Vec<D> d, F f) {
    const hn::Repartition<std::uint16_t, D> h;
    const auto bytes = hn::Set(tag, 0x00FF00FFu);
    const auto even = [&](Vec<D> v) { return hn::BitCast(h, hn::And(v, bytes)); };
    const auto odd = [&](Vec<D> v) { return hn::BitCast(h, hn::And(hn::ShiftRight<8>(v), bytes)); };
    const auto low = f(h, even(s), even(d)), high = f(h, odd(s), odd(d));
    return hn::Or(hn::BitCast(tag, low), hn::And(hn::ShiftLeft<8>(hn::BitCast(tag, high)), hn::Set(tag, 0xFF00u)));
}

// f.template operator()<bits>(s.c, d.c) on each 5-6-5 field.
template <class D, class F>
Vec<D> each_field(D tag, Vec<D> s, Vec<D> d, F f) {
    const auto field = [&](Vec<D> v, auto shift, std::uint16_t max) {
        return hn::And(hn::ShiftRight<decltype(shift)::value>(v), hn::Set(tag, max));
    };
    using S11 = std::integral_constant<int, 11>;
    using S5 = std::integral_constant<int, 5>;
    using S0 = std::integral_constant<int, 0>;
    const auto r = f.template operator()<5>(field(s, S11{}, 31), field(d, S11{}, 31));
    const auto g = f.template operator()<6>(field(s, S5{}, 63), field(d, S5{}, 63));
    const auto b = f.template operator()<5>(field(s, S0{}, 31), field(d, S0{}, 31));
    return hn::Or(hn::Or(hn::ShiftLeft<11>(r), hn::ShiftLeft<5>(g)), b);
}

// A per-channel colour at both depths: Op::channel<bits>(s.c, d.c) on 16-bit lanes, bits the channel's width.
template <class Op, class D>
Vec<D> per_channel(D tag, Vec<D> s, Vec<D> d) {
    if constexpr (wide<D>) {
        return each_byte(tag, s, d, [](auto h, auto a, auto b) { return Op::template channel<8>(h, a, b); });
    } else {
        return each_field(tag, s, d, [&]<int Bits>(auto a, auto b) { return Op::template channel<Bits>(tag, a, b); });
    }
}

template <int Bits, class D>
Vec<D> channel_max(D h) {
    return hn::Set(h, static_cast<hn::TFromD<D>>((1 << Bits) - 1));
}

// ---- The colour functions K(s, d) ----

// A colour of each channel alone: Op::channel<bits>(s.c, d.c); a colour that has a form on the four bytes of a
// 32-bit pixel at once, Op::bytes(s, d), takes it there.
template <class Op>
struct PerChannel {
    static constexpr bool keeps = true;
    static constexpr bool clears_alpha = false;  // whether Op::bytes leaves the alpha byte 0 itself
    template <class D>
    static Vec<D> colour(D tag, Vec<D> s, Vec<D> d, const RowInputs&) {
        if constexpr (wide<D> && requires { Op::bytes(tag, s, d); }) {
            if constexpr (Op::clears_alpha) return Op::bytes(tag, s, d);
            return hn::And(Op::bytes(tag, s, d), hn::Set(tag, 0xFFFFFFu));
        } else {
            return per_channel<Op>(tag, s, d);
        }
    }
};

// The bytes of 32-bit pixels as lanes of their own.
template <class D>
using Bytes = hn::Repartition<std::uint8_t, D>;

struct Copy {  // s itself: fx_solid's weighted copies
    static constexpr bool keeps = false;
    template <class D>
    static Vec<D> colour(D, Vec<D> s, Vec<D>, const RowInputs&) {
        return s;
    }
};

struct Add : PerChannel<Add> {
    template <class D>
    static Vec<D> bytes(D tag, Vec<D> s, Vec<D> d) {
        const Bytes<D> b;
        return hn::BitCast(tag, hn::SaturatedAdd(hn::BitCast(b, s), hn::BitCast(b, d)));
    }
    template <int Bits, class D>
    static Vec<D> channel(D h, Vec<D> s, Vec<D> d) {
        return hn::Min(hn::Add(s, d), channel_max<Bits>(h));
    }
};

// s + d - 255 is d less the complement of s, stopped at 0.
struct Subtract : PerChannel<Subtract> {
    template <class D>
    static Vec<D> bytes(D tag, Vec<D> s, Vec<D> d) {
        const Bytes<D> b;
        return hn::BitCast(tag, hn::SaturatedSub(hn::BitCast(b, d), hn::BitCast(b, hn::Not(s))));
    }
    template <int Bits, class D>
    static Vec<D> channel(D h, Vec<D> s, Vec<D> d) {
        return hn::SaturatedSub(hn::Add(s, d), channel_max<Bits>(h));
    }
};

// s d / M: by 255 through div255; x / 31 = (x 2115) >> 16 up to 961, x / 63 = (x 16645) >> 20 up to 3969. On the
// four bytes at once, a single product gives each quotient: with s in both bytes of a 16-bit lane (257 s) and d in
// the high byte over a 1 (256 d + 1), the product is 2^24 q + 65792 r + 257 s - 256 q for s d = 255 q + r, and the
// part after 2^24 q lies within 0 .. 2^24 - 1 for every s and d of 0 .. 255, so the high byte of the product's
// high half is q. Blue and red take lanes of their own, whose quotients are shifted down to the low byte; green's
// lane holds its quotient where green goes, and the alpha lane takes 0 for s, which makes K's alpha byte 0.
struct Multiply : PerChannel<Multiply> {
    static constexpr bool clears_alpha = true;
    // The bytes of each pixel that the two products take, by the pixel's place in its 128-bit block: 0, 0, 2, 2
    // (blue twice, red twice) and 1, 1, none, none (green twice, and 0 for alpha).
    static constexpr std::uint8_t none = 0x80;
    alignas(16) static constexpr std::array<std::uint8_t, 16> blue_red_bytes{0, 0, 2,  2,  4,  4,  6,  6,
                                                                             8, 8, 10, 10, 12, 12, 14, 14};
    alignas(16) static constexpr std::array<std::uint8_t, 16> green_bytes{1, 1, none, none, 5,  5,  none, none,
                                                                          9, 9, none, none, 13, 13, none, none};
    template <class D>
    static Vec<D> bytes(D tag, Vec<D> s, Vec<D> d) {
        const Bytes<D> b;
        const hn::Repartition<std::uint16_t, D> h;
        const auto sb = hn::BitCast(b, s);
        const auto twice = [&](const std::array<std::uint8_t, 16>& which) {
            return hn::BitCast(h, hn::TableLookupBytesOr0(sb, hn::LoadDup128(b, which.data())));
        };
        const auto dh = hn::BitCast(h, d), one = hn::Set(h, 1), high = hn::Set(h, 0xFF00);
        const auto blue_red = hn::MulHigh(twice(blue_red_bytes), hn::Or(hn::ShiftLeft<8>(dh), one));
        const auto green = hn::MulHigh(twice(green_bytes), hn::OrAnd(one, dh, high));
        // The odd bytes from green's lanes, the even ones from blue and red's, shifted down.
        return hn::BitCast(tag, hn::IfVecThenElse(hn::BitCast(b, high), hn::BitCast(b, green),
                                                  hn::BitCast(b, hn::ShiftRight<8>(blue_red))));
    }
    template <int Bits, class D>
    static Vec<D> channel(D h, Vec<D> s, Vec<D> d) {
        const auto product = hn::Mul(s, d);
        if constexpr (Bits == 8) {
            return div255(product);
        } else if constexpr (Bits == 5) {
            return hn::MulHigh(product, hn::Set(h, 2115));
        } else {
            return hn::ShiftRight<4>(hn::MulHigh(product, hn::Set(h, 16645)));
        }
    }
};

// (s + d) >> 1 of each byte is (s & d) + ((s ^ d) >> 1), no bit crossing into the next byte.
struct Average : PerChannel<Average> {
    template <class D>
    static Vec<D> bytes(D tag, Vec<D> s, Vec<D> d) {
        return hn::Add(hn::And(s, d), hn::ShiftRight<1>(hn::And(hn::Xor(s, d), hn::Set(tag, 0xFEFEFEFEu))));
    }
    template <int, class D>
    static Vec<D> channel(D, Vec<D> s, Vec<D> d) {
        return hn::ShiftRight<1>(hn::Add(s, d));
    }
};

struct Screen : PerChannel<Screen> {
    template <int Bits, class D>
    static Vec<D> channel(D h, Vec<D> s, Vec<D> d) {
        const auto top = channel_max<Bits>(h);
        const auto product = hn::Mul(hn::Sub(top, s), hn::Sub(top, d));
        if constexpr (Bits == 8) {
            return hn::Sub(top, div255(product));
        } else {
            return hn::Sub(top, hn::ShiftRight<Bits>(product));
        }
    }
};

// Tint: s + trunc(I (t - s) / 255), the magnitude divided and the sign put back.
struct Tint {
    static constexpr bool keeps = false;
    template <int, class D>
    static Vec<D> channel(D h, Vec<D> s, Vec<D> t, std::uint16_t intensity) {
        const hn::RebindToSigned<D> signed_lanes;
        const auto difference = hn::Sub(hn::BitCast(signed_lanes, t), hn::BitCast(signed_lanes, s));
        return moved_by(h, s, hn::RebindMask(h, hn::Lt(difference, hn::Zero(signed_lanes))),
                        hn::Mul(hn::BitCast(h, hn::Abs(difference)), hn::Set(h, intensity)));
    }
    template <class D>
    static Vec<D> colour(D tag, Vec<D> s, Vec<D>, const RowInputs& in) {
        const auto intensity = static_cast<std::uint16_t>(in.intensity);
        const auto t = hn::Set(tag, static_cast<hn::TFromD<D>>(in.tint));
        if constexpr (wide<D>) {
            return each_byte(tag, s, t, [&](auto h, auto a, auto b) { return channel<8>(h, a, b, intensity); });
        } else {
            return each_field(tag, s, t, [&]<int Bits>(auto a, auto b) { return channel<Bits>(tag, a, b, intensity); });
        }
    }
};

template <class D>
Vec<D> colour_mask(D tag) {
    return hn::Set(tag, static_cast<hn::TFromD<D>>(wide<D> ? 0xFFFFFFu : 0xFFFFu));
}

struct ChannelBlend {
    static constexpr bool keeps = true;
    template <class D>
    static Vec<D> colour(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        const auto x = hn::Set(tag, static_cast<hn::TFromD<D>>(in.channels));
        return hn::Or(hn::And(d, x), hn::And(hn::AndNot(x, s), colour_mask(tag)));
    }
};

struct Invert {
    static constexpr bool keeps = false;
    template <class D>
    static Vec<D> colour(D tag, Vec<D> s, Vec<D>, const RowInputs& in) {
        const auto x = hn::Set(tag, static_cast<hn::TFromD<D>>(in.channels));
        return hn::And(hn::Xor(s, x), hn::Or(x, colour_mask(tag)));
    }
};

// The grey of a luma Y of 0 .. 255 in a 5-6-5 pixel, Y >> 3, Y >> 2 and Y >> 3, in the channels of X.
template <class D>
Vec<D> grey565(D, Vec<D> y, Vec<D> x) {
    const auto five = hn::ShiftRight<3>(y), six = hn::ShiftRight<2>(y);
    return hn::And(hn::Or(hn::Or(hn::ShiftLeft<11>(five), hn::ShiftLeft<5>(six)), five), x);
}

// Y = 76 r / 255 + 150 g / 255 + 29 b / 255 on the channels widened to bytes, each term truncated alone.
struct Luma {
    static constexpr bool keeps = false;
    template <class D>
    static Vec<D> colour(D tag, Vec<D> s, Vec<D>, const RowInputs& in) {
        const auto x = hn::Set(tag, static_cast<hn::TFromD<D>>(in.channels));
        const auto term = [&](Vec<D> c, std::uint32_t weight) {
            if constexpr (wide<D>) {
                return mul(c, hn::Set(tag, weight));
            } else {
                return div255(hn::Mul(c, hn::Set(tag, static_cast<std::uint16_t>(weight))));
            }
        };
        if constexpr (wide<D>) {
            const auto byte = hn::Set(tag, 0xFFu);
            const auto y = hn::Add(
                hn::Add(term(hn::And(hn::ShiftRight<16>(s), byte), 76), term(hn::And(hn::ShiftRight<8>(s), byte), 150)),
                term(hn::And(s, byte), 29));
            return hn::And(hn::Mul(y, hn::Set(tag, 0x010101u)), x);
        } else {
            // 608, 600 and 232 are the byte weights on fields widened by 8, 4 and 8.
            const auto y = hn::Add(
                hn::Add(term(hn::ShiftRight<11>(s), 608), term(hn::And(hn::ShiftRight<5>(s), hn::Set(tag, 63)), 600)),
                term(hn::And(s, hn::Set(tag, 31)), 232));
            return grey565(tag, y, x);
        }
    }
};

// ---- The MMX driver's colours, where they differ from the plain ones ----
//
// | colour       | K                                                                          |
// | subtract, 16 | max(s + d - 2^k, 0) on a field of k bits: 32 or 64 taken away, so white lowers a step |
// | multiply, 16 | s d >> k                                                                   |
// | tint, 16     | s + floor((t - s) I / 256)                                                 |
// | luma, 16     | Y = ((8 r + 1) 76 >> 8) + ((4 g + 1) 150 >> 8) + ((8 b + 1) 29 >> 8), each term alone |
// | add, 32      | min(s + d, 255) in the alpha byte too                                      |

struct MmxSubtract : PerChannel<MmxSubtract> {
    template <int Bits, class D>
    static Vec<D> channel(D h, Vec<D> s, Vec<D> d) {
        return hn::SaturatedSub(hn::Add(s, d), hn::Set(h, static_cast<hn::TFromD<D>>(1 << Bits)));
    }
};

struct MmxMultiply : PerChannel<MmxMultiply> {
    template <int Bits, class D>
    static Vec<D> channel(D, Vec<D> s, Vec<D> d) {
        return hn::ShiftRight<Bits>(hn::Mul(s, d));
    }
};

// d + floor(product / 256), a signed product that fits 16 bits.
struct Floored256 {
    template <class D, class VS>
    static Vec<D> moved(D tag, Vec<D> low, VS product) {
        return hn::BitCast(tag, hn::Add(hn::BitCast(hn::DFromV<VS>(), low), hn::ShiftRight<8>(product)));
    }
};

// Each field toward the tint's by (t - s) I, at most 63 x 255 in size.
struct MmxTint {
    static constexpr bool keeps = false;
    template <class D>
    static Vec<D> colour(D tag, Vec<D> s, Vec<D>, const RowInputs& in) {
        const hn::RebindToSigned<D> signed_lanes;
        const auto intensity = hn::Set(signed_lanes, static_cast<std::int16_t>(in.intensity));
        const auto t = hn::Set(tag, static_cast<hn::TFromD<D>>(in.tint));
        return each_field(tag, s, t, [&]<int>(auto sc, auto tc) {
            const auto difference = hn::Sub(hn::BitCast(signed_lanes, tc), hn::BitCast(signed_lanes, sc));
            return Floored256::moved(tag, sc, hn::Mul(difference, intensity));
        });
    }
};

// The fields widened by a shift, 1 added and weighed by 76, 150 and 29 over 256; the products stay below 65536.
struct MmxLuma {
    static constexpr bool keeps = false;
    template <class D>
    static Vec<D> colour(D tag, Vec<D> s, Vec<D>, const RowInputs& in) {
        const auto term = [&](Vec<D> widened, std::uint16_t weight) {
            return hn::ShiftRight<8>(hn::Mul(hn::Add(widened, hn::Set(tag, 1)), hn::Set(tag, weight)));
        };
        const auto red = hn::ShiftLeft<3>(hn::ShiftRight<11>(s));
        const auto green = hn::ShiftLeft<2>(hn::And(hn::ShiftRight<5>(s), hn::Set(tag, 63)));
        const auto blue = hn::ShiftLeft<3>(hn::And(s, hn::Set(tag, 31)));
        const auto y = hn::Add(hn::Add(term(red, 76), term(green, 150)), term(blue, 29));
        return grey565(tag, y, hn::Set(tag, static_cast<hn::TFromD<D>>(in.channels)));
    }
};

struct MmxAdd {
    static constexpr bool keeps = true;
    template <class D>
    static Vec<D> colour(D tag, Vec<D> s, Vec<D> d, const RowInputs&) {
        return Add::bytes(tag, s, d);
    }
};

// ---- The mixes ----

// The weight classes of 32-bit pixels, as 32-bit lanes.
struct Full {
    static constexpr bool source = false;
};
struct Blit {
    static constexpr bool source = false;
    template <class D>
    static Vec<D> of(D tag, Vec<D>, const RowInputs& in) {
        return hn::Set(tag, static_cast<std::uint32_t>(in.alpha));
    }
};
struct Source {
    static constexpr bool source = true;
    template <class D>
    static Vec<D> of(D, Vec<D> s, const RowInputs&) {
        return alpha_of(s);
    }
};
struct ScaledSource {
    static constexpr bool source = true;
    template <class D>
    static Vec<D> of(D tag, Vec<D> s, const RowInputs& in) {
        return mul(alpha_of(s), hn::Set(tag, static_cast<std::uint32_t>(in.alpha)));
    }
};

// K itself, at either depth.
struct Store {
    static constexpr bool source_only = true, weighed = false;
    template <class K, class D>
    static Vec<D> mix(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        return K::colour(tag, s, d, in);
    }
};

// 16 bits below alpha 255: each field moves by a step of A (K - d), a signed product that fits 16 bits.
template <class Step>
struct FieldMix {
    static constexpr bool source_only = false, weighed = false;
    template <class K, class D>
    static Vec<D> mix(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        const hn::RebindToSigned<D> signed_lanes;
        const auto alpha = hn::Set(signed_lanes, static_cast<std::int16_t>(in.alpha));
        return each_field(tag, K::colour(tag, s, d, in), d, [&]<int>(auto k, auto low) {
            const auto product = hn::Mul(hn::Sub(hn::BitCast(signed_lanes, k), hn::BitCast(signed_lanes, low)), alpha);
            return Step::moved(tag, low, product);
        });
    }
};

// d + trunc(product / 255).
struct Truncated255 {
    template <class D, class VS>
    static Vec<D> moved(D tag, Vec<D> low, VS product) {
        return moved_by(tag, low, hn::RebindMask(tag, hn::Lt(product, hn::Zero(hn::DFromV<VS>()))),
                        hn::BitCast(tag, hn::Abs(product)));
    }
};

using Lerp255 = FieldMix<Truncated255>;     // each field d + trunc(A (K - d) / 255)
using FieldLerp256 = FieldMix<Floored256>;  // the tint's step, and the MMX driver's: d + floor((K - d) A / 256)

// 16 bits, the add's step on fields widened to bytes.
struct WidenedAdd {
    static constexpr bool source_only = false, weighed = false;
    template <class K, class D>
    static Vec<D> mix(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        const auto alpha = hn::Set(tag, static_cast<std::uint16_t>(in.alpha));
        return each_field(tag, s, d, [&]<int Bits>(auto sc, auto dc) {
            const auto low = hn::ShiftLeft<8 - Bits>(dc);
            const auto sum = hn::Min(hn::Add(hn::ShiftLeft<8 - Bits>(sc), low), hn::Set(tag, 255));
            return hn::ShiftRight<8 - Bits>(hn::Add(low, hn::ShiftRight<8>(hn::Mul(hn::Sub(sum, low), alpha))));
        });
    }
};

// What a mix weighed by a source pixel's coverage adds: the weight, and the pixels that it leaves.
template <class W>
struct Weighed {
    template <class D>
    static Vec<D> weight(D tag, Vec<D> s, const RowInputs& in) {
        return W::of(tag, s, in);
    }
    template <class D>
    static Vec<D> skipped(D tag, Vec<D> s, Vec<D> d, Vec<D> out, const RowInputs& in) {
        return hn::IfThenElse(hn::Eq(W::of(tag, s, in), hn::Zero(tag)), d, out);
    }
};

// 32 bits onto a destination without coverage: the mix at w, alpha byte 0; a source of full coverage stores K.
template <class W>
struct Lerp256 : Weighed<W> {
    static constexpr bool source_only = false, weighed = W::source;
    template <class K, class D>
    static Vec<D> mix(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        const auto k = K::colour(tag, s, d, in), w = W::of(tag, s, in);
        const auto mixed = mix32(tag, k, d, both_halves(w));
        if constexpr (W::source) {
            return hn::IfThenElse(hn::Eq(w, hn::Set(tag, 255u)), k, mixed);
        } else {
            return mixed;
        }
    }
};

template <class D>
Vec<D> coverage_of(D tag, Vec<D> d) {
    return hn::And(d, hn::Set(tag, 0xFF000000u));
}

// A keeping colour onto coverage: K's colour or the mix, under the destination's own coverage.
template <class W>
struct KeepOntoAlpha : Weighed<W> {
    static constexpr bool source_only = false, weighed = W::source;
    // A source with coverage leaves a destination pixel of coverage 0 alone too.
    template <class D>
    static Vec<D> skipped(D tag, Vec<D> s, Vec<D> d, Vec<D> out, const RowInputs& in) {
        const auto left = hn::Or(hn::Eq(W::of(tag, s, in), hn::Zero(tag)), hn::Eq(alpha_of(d), hn::Zero(tag)));
        return hn::IfThenElse(left, d, out);
    }
    template <class K, class D>
    static Vec<D> mix(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        const auto k = K::colour(tag, s, d, in);
        if constexpr (std::is_same_v<W, Full>) {
            return hn::Or(hn::And(k, hn::Set(tag, 0xFFFFFFu)), coverage_of(tag, d));
        } else {
            return hn::Or(mix32(tag, k, d, both_halves(W::of(tag, s, in))), coverage_of(tag, d));
        }
    }
};

// The quotients 255 x / n, truncated, of sums x no greater than a coverage n of 1 .. 255; every composite's sums
// stay within its coverage, so div()'s 0 for a quotient above 255 never arises. Each is x times the reciprocal of
// n, shifted down (reciprocals.h). The reciprocals are looked up once for the lanes' coverages: a vector whose
// lanes share one coverage, as an opaque destination's do, takes one look-up for all of them.
template <class D>
struct Quotients {
    Vec<D> reciprocal;

    Quotients(D tag, Vec<D> n) : reciprocal(reciprocals_of(tag, n)) {}

    static Vec<D> reciprocals_of(D tag, Vec<D> n) {
        const std::uint32_t first = hn::GetLane(n);
        if (hn::AllTrue(tag, hn::Eq(n, hn::Set(tag, first)))) return hn::Set(tag, reciprocals[first]);
        return hn::GatherIndex(tag, reciprocals.data(), hn::BitCast(hn::RebindToSigned<D>(), n));
    }

    HWY_INLINE Vec<D> of(D, Vec<D> x) const { return hn::ShiftRight<reciprocal_shift>(hn::Mul(x, reciprocal)); }
};

// The colour channels f(k.c, d.c), each a value 0 .. 255, under the alpha byte a.
template <class D, class F>
Vec<D> channels_of(D tag, Vec<D> a, Vec<D> k, Vec<D> d, F f) {
    const auto byte = hn::Set(tag, 0xFFu);
    const auto at = [&](auto shift) {
        constexpr int bits = decltype(shift)::value;
        return hn::ShiftLeft<bits>(f(hn::And(hn::ShiftRight<bits>(k), byte), hn::And(hn::ShiftRight<bits>(d), byte)));
    };
    return hn::Or(hn::Or(hn::ShiftLeft<24>(a), at(std::integral_constant<int, 16>{})),
                  hn::Or(at(std::integral_constant<int, 8>{}), at(std::integral_constant<int, 0>{})));
}

// The channels div(mul(mul(a.c, wa), ca) + mul(mul(b.c, wb), cb), n) of two pixels a and b under the alpha byte n,
// the weights the same for every channel of a pixel: the products on 16-bit lanes, two channels a lane pair, and
// the quotients by reciprocals on 32-bit lanes.
template <class D>
HWY_INLINE Vec<D> laid_channels(D tag, Vec<D> a, Vec<D> wa, Vec<D> ca, Vec<D> b, Vec<D> wb, Vec<D> cb, Vec<D> n) {
    const hn::Repartition<std::uint16_t, D> h;
    const auto bytes = hn::Set(tag, 0x00FF00FFu);
    const auto even = [&](Vec<D> v) { return hn::BitCast(h, hn::And(v, bytes)); };
    const auto odd = [&](Vec<D> v) { return hn::BitCast(h, hn::And(hn::ShiftRight<8>(v), bytes)); };
    const auto pair = [&](Vec<D> v) { return hn::BitCast(h, both_halves(v)); };
    const auto product = [](auto x, auto y) { return div255(hn::Mul(x, y)); };
    const auto wa16 = pair(wa), ca16 = pair(ca), wb16 = pair(wb), cb16 = pair(cb);
    const auto sum = [&](auto x, auto y) {
        return hn::Add(product(product(x, wa16), ca16), product(product(y, wb16), cb16));
    };
    const auto low = hn::BitCast(tag, sum(even(a), even(b)));  // blue, and red in the high half
    const auto high = hn::BitCast(tag, sum(odd(a), odd(b)));   // green, and the alpha bytes' in the high half
    const auto half = hn::Set(tag, 0xFFFFu);
    const Quotients<D> q(tag, n);
    const auto blue = q.of(tag, hn::And(low, half)), green = q.of(tag, hn::And(high, half));
    const auto red = q.of(tag, hn::ShiftRight<16>(low));
    return hn::Or(hn::Or(hn::ShiftLeft<24>(n), hn::ShiftLeft<16>(red)), hn::Or(hn::ShiftLeft<8>(green), blue));
}

// over(K, d, w): coverage n = w + d.a - mul(d.a, w), each channel div(mul(K, w) + mul(mul(d, d.a), 255 - w), n).
template <class D>
HWY_INLINE Vec<D> over(D tag, Vec<D> k, Vec<D> d, Vec<D> w) {
    const auto da = alpha_of(d), byte = hn::Set(tag, 0xFFu);
    const auto na = hn::Sub(hn::Add(w, da), mul(da, w));
    return laid_channels(tag, k, w, byte, d, da, hn::Sub(byte, w), na);
}

// A colour laid over the destination onto coverage: K at full coverage, else over(); the blit alpha stores K under
// coverage A where the destination has none.
template <class W>
struct OverOntoAlpha : Weighed<W> {
    static constexpr bool source_only = std::is_same_v<W, Full>, weighed = W::source;
    template <class K, class D>
    static Vec<D> mix(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        const auto k = K::colour(tag, s, d, in);
        if constexpr (std::is_same_v<W, Full>) {
            return hn::Or(k, hn::Set(tag, 0xFF000000u));
        } else {
            const auto w = W::of(tag, s, in);
            const auto laid = over(tag, k, d, w);
            if constexpr (W::source) {
                return laid;
            } else {
                return hn::IfThenElse(hn::Eq(alpha_of(d), hn::Zero(tag)), hn::Or(k, hn::ShiftLeft<24>(w)), laid);
            }
        }
    }
};

// fx_solid's source with coverage onto coverage, whose only skip is s.a = 0: a pixel of full coverage, or one over
// a destination of none, is copied whole; else over(s, d, s.a).
struct SourceCopyOntoAlpha : Weighed<Source> {
    static constexpr bool source_only = false, weighed = true;
    template <class K, class D>
    static Vec<D> mix(D tag, Vec<D> s, Vec<D> d, const RowInputs&) {
        const auto a = alpha_of(s);
        const auto whole = hn::Or(hn::Eq(a, hn::Set(tag, 255u)), hn::Eq(alpha_of(d), hn::Zero(tag)));
        return hn::IfThenElse(whole, s, over(tag, s, d, a));
    }
};

// ... below alpha 255: at w = mul(A, s.a), a destination of no coverage takes the colour under coverage w, and a
// weight of 0 still runs the over composite.
struct ScaledSourceCopyOntoAlpha : Weighed<Source> {
    static constexpr bool source_only = false, weighed = true;
    template <class K, class D>
    static Vec<D> mix(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        const auto w = ScaledSource::of(tag, s, in);
        const auto fresh = hn::Or(hn::And(s, hn::Set(tag, 0xFFFFFFu)), hn::ShiftLeft<24>(w));
        return hn::IfThenElse(hn::Eq(alpha_of(d), hn::Zero(tag)), fresh, over(tag, s, d, w));
    }
};

// Whether a colour stores d itself, its alpha byte too, for a source pixel 0, so that its keyed store needs no
// select: the MMX driver's 32-bit add.
template <class K>
constexpr bool leaves_under_zero = std::is_same_v<K, MmxAdd>;

// Whether a keyed member tests each vector for keys alone and skips it. Where the key stores d itself, a vector of
// keys costs less stored again than tested and branched on; so it does under the multiply's store, whose
// colour takes fewer steps than a branch that goes either way along the edges of a keyed shape.
template <class K, class Mix>
constexpr bool skips_key_vectors =
    !std::is_same_v<Mix, Store> || !(leaves_under_zero<K> || std::is_same_v<K, Multiply>);

// The rule that vector_row runs: the key, the weight's skips and the mix.
template <class P, class K, class Mix, bool Keyed>
struct Rule {
    using Pixel = P;
    // Only the add of bytes, which waits on its destination alone, gains from aligned vectors; the blends with more
    // to compute measured slower so, the tinted translucent ones by half.
    static constexpr bool aligns_destination = leaves_under_zero<K>;
    // Whether every vector is read and written: no key skipped by a test, no weight, a colour that keeps d.
    static constexpr bool every_vector = K::keeps && !Mix::weighed && !(Keyed && skips_key_vectors<K, Mix>);
    template <class D>
    static bool draws_none(D tag, Vec<D> s, const RowInputs& in) {
        if constexpr (Keyed && skips_key_vectors<K, Mix>) {
            return hn::AllTrue(tag, hn::Eq(s, hn::Zero(tag)));
        } else if constexpr (Mix::weighed) {
            return hn::AllTrue(tag, hn::Eq(Mix::weight(tag, s, in), hn::Zero(tag)));
        } else {
            return false;
        }
    }
    template <class D>
    static bool source_decides(D tag, Vec<D> s, const RowInputs&) {
        if constexpr (K::keeps || !Mix::source_only) {
            return false;
        } else if constexpr (Keyed) {
            return hn::AllFalse(tag, hn::Eq(s, hn::Zero(tag)));
        } else {
            return true;
        }
    }
    template <class D>
    static Vec<D> apply(D tag, Vec<D> s, Vec<D> d, const RowInputs& in) {
        auto out = Mix::template mix<K>(tag, s, d, in);
        if constexpr (Keyed && !(leaves_under_zero<K> && std::is_same_v<Mix, Store>)) {
            out = hn::IfThenElse(hn::Eq(s, hn::Zero(tag)), d, out);
        }
        if constexpr (Mix::weighed) out = Mix::skipped(tag, s, d, out, in);
        return out;
    }
};

// Whether a member fetches the next row's destination while it draws a row. The 32-bit multiply takes so many steps
// a vector that few rows are in flight at once, and its keyed store ran faster so at every sprite size; the add, whose
// rows are all in flight anyway, ran slower so.
template <class P, class K>
constexpr bool fetches_next_row = sizeof(P) == 4 && std::is_same_v<K, Multiply>;

// The rows as vector_row walks them, each row's destination lines fetched while the row before is drawn; a row
// narrower than a vector, or a single row, goes to vector_row itself.
template <class Rule>
void rows_fetched_ahead(void* destination, const void* source, std::int32_t count, const RowInputs& in) {
    using P = typename Rule::Pixel;
    const RowInputs inputs = in;
    const hn::ScalableTag<P> tag;
    const auto n = static_cast<std::size_t>(count);
    if (n < hn::Lanes(tag) || inputs.rows == 1) {
        vector_row<Rule>(destination, source, count, inputs);
        return;
    }
    constexpr std::uintptr_t line = 64;
    auto* const d = static_cast<std::byte*>(destination);
    const auto* const s = static_cast<const std::byte*>(source);
    const std::ptrdiff_t dp = inputs.destination_pitch, sp = inputs.source_pitch;
    for (std::int32_t r = 0; r < inputs.rows; ++r) {
        std::byte* const row = d + r * dp;
        if (r + 1 < inputs.rows) {
            const auto first = reinterpret_cast<std::uintptr_t>(row + dp) & ~(line - 1);
            const auto last = reinterpret_cast<std::uintptr_t>(row + dp) + n * sizeof(P) - 1;
            for (std::uintptr_t a = first; a <= last; a += line) hwy::Prefetch(reinterpret_cast<const std::byte*>(a));
        }
        whole_vectors<Rule>(tag, reinterpret_cast<P*>(row), reinterpret_cast<const P*>(s + r * sp), n, inputs);
    }
}

// f(0), f(1), ... f(N - 1), each index a constant.
template <class F, std::size_t... I>
HWY_INLINE void each_index(F&& f, std::index_sequence<I...>) {
    (f(std::integral_constant<std::size_t, I>{}), ...);
}
template <std::size_t N, class F>
HWY_INLINE void unrolled(F&& f) {
    each_index(f, std::make_index_sequence<N>{});
}

// The rows of a rule that reads and writes every vector, Vectors whole vectors from the left and the row's last whole
// vector, computed first from the untouched destination and stored last: the number of vectors is known when
// compiled, so that a row takes no test but its loop's. Each next row's destination lines are fetched while a row is
// drawn, at its first byte, every 64 bytes after it that a row of this width may reach, and its last byte.
template <class Rule, std::size_t Vectors, class D>
void rows_of_vectors(D tag, std::byte* d, const std::byte* s, std::size_t n, const RowInputs& in) {
    using P = hn::TFromD<D>;
    constexpr std::size_t lanes = hn::MaxLanes(D());
    constexpr std::ptrdiff_t line = 64;
    constexpr std::ptrdiff_t reach = static_cast<std::ptrdiff_t>((Vectors + 1) * lanes * sizeof(P)) - 1;
    const std::size_t last = n - lanes;
    const auto bytes = static_cast<std::ptrdiff_t>(n * sizeof(P));
    const std::ptrdiff_t dp = in.destination_pitch, sp = in.source_pitch;
    const std::int32_t rows = in.rows;
    for (std::int32_t r = 0; r < rows; ++r, d += dp, s += sp) {
        auto* const dr = reinterpret_cast<P*>(d);
        const auto* const sr = reinterpret_cast<const P*>(s);
        if (r + 1 < rows) {
            const std::byte* const next = d + dp;
            unrolled<reach / line + 1>([&](auto j) { hwy::Prefetch(next + j * line); });
            hwy::Prefetch(next + bytes - 1);
        }
        const auto at = [&](std::size_t i) {
            return Rule::apply(tag, hn::LoadU(tag, sr + i), hn::LoadU(tag, dr + i), in);
        };
        const auto tail = at(last);
        unrolled<Vectors>([&](auto v) { hn::StoreU(at(v * lanes), tag, dr + v * lanes); });
        hn::StoreU(tail, tag, dr + last);
    }
}

// The rows of a call for a rule that reads and writes every vector: a row of 1 .. Widest whole vectors before its
// last one by the body made for its width, any other by rows_fetched_ahead.
template <class Rule, std::size_t Widest>
void rows_by_width(void* destination, const void* source, std::int32_t count, const RowInputs& in) {
    using P = typename Rule::Pixel;
    const hn::ScalableTag<P> tag;
    const RowInputs inputs = in;
    const auto n = static_cast<std::size_t>(count);
    const std::size_t vectors = n < hn::Lanes(tag) ? 0 : (n - 1) / hn::Lanes(tag);
    bool drawn = false;
    unrolled<Widest>([&](auto v) {
        constexpr std::size_t width = decltype(v)::value + 1;
        if (vectors == width) {
            rows_of_vectors<Rule, width>(tag, static_cast<std::byte*>(destination),
                                         static_cast<const std::byte*>(source), n, inputs);
            drawn = true;
        }
    });
    if (!drawn) rows_fetched_ahead<Rule>(destination, source, count, inputs);
}

// The widest rows that the multiply draws by a body made for their width, in bytes: wider rows measured no faster so.
constexpr std::size_t widest_fixed_multiply = 160;

template <class D>
constexpr std::size_t widest_vectors(std::size_t bytes) {
    return bytes / (hn::MaxLanes(D()) * sizeof(hn::TFromD<D>)) - 1;
}

template <class P, class K, class Mix, bool Keyed>
void member(void* d, const void* s, std::int32_t n, const RowInputs& in) {
    using R = Rule<P, K, Mix, Keyed>;
    if constexpr (fetches_next_row<P, K> && R::every_vector) {
        rows_by_width<R, widest_vectors<hn::ScalableTag<P>>(widest_fixed_multiply)>(d, s, n, in);
    } else if constexpr (fetches_next_row<P, K>) {
        rows_fetched_ahead<R>(d, s, n, in);
    } else {
        vector_row<R>(d, s, n, in);
    }
}

template <class P, class K, class Mix>
RowKernel keyed_or_not(bool keyed) {
    return keyed ? &member<P, K, Mix, true> : &member<P, K, Mix, false>;
}

// The 32-bit members of a colour, by mix; onto coverage a keeping colour and a laid one mix apart. The mixes of a
// source with coverage test no key.
template <class K, template <class> class OntoAlpha>
RowKernel members32(VectorMix m, bool keyed) {
    using P = std::uint32_t;
    switch (m) {
        case VectorMix::store:
            return keyed_or_not<P, K, Store>(keyed);
        case VectorMix::lerp_blit:
            return keyed_or_not<P, K, Lerp256<Blit>>(keyed);
        case VectorMix::lerp_source:
            return &member<P, K, Lerp256<Source>, false>;
        case VectorMix::lerp_scaled_source:
            return &member<P, K, Lerp256<ScaledSource>, false>;
        case VectorMix::onto_alpha_full:
            return keyed_or_not<P, K, OntoAlpha<Full>>(keyed);
        case VectorMix::onto_alpha_blit:
            return keyed_or_not<P, K, OntoAlpha<Blit>>(keyed);
        case VectorMix::onto_alpha_source:
            return &member<P, K, OntoAlpha<Source>, false>;
        case VectorMix::onto_alpha_scaled_source:
            return &member<P, K, OntoAlpha<ScaledSource>, false>;
        default:
            return nullptr;
    }
}

// The 16-bit step of each colour below alpha 255: the field step, but the add's and the tint's own.
template <class K>
struct Translucent16 {
    using Mix = Lerp255;
};
template <>
struct Translucent16<Add> {
    using Mix = WidenedAdd;
};
template <>
struct Translucent16<Tint> {
    using Mix = FieldLerp256;
};

// fx_solid's 32-bit members onto coverage that the blend mixes serve: at a blit alpha, and its own of a source
// with coverage.
inline RowKernel copy_members32(VectorMix m, bool keyed) {
    using P = std::uint32_t;
    switch (m) {
        case VectorMix::onto_alpha_blit:
            return keyed_or_not<P, Copy, OverOntoAlpha<Blit>>(keyed);
        case VectorMix::copy_onto_alpha_source:
            return &member<P, Copy, SourceCopyOntoAlpha, false>;
        case VectorMix::copy_onto_alpha_scaled_source:
            return &member<P, Copy, ScaledSourceCopyOntoAlpha, false>;
        default:
            return nullptr;
    }
}

// The members of a colour at the depth of the pixel P: at 16 bits the store and the colour's translucent step.
template <class P, class K>
RowKernel members(VectorMix m, bool keyed) {
    if constexpr (sizeof(P) == 2) {
        if (m == VectorMix::store) return keyed_or_not<P, K, Store>(keyed);
        if (m == VectorMix::translucent16) return keyed_or_not<P, K, typename Translucent16<K>::Mix>(keyed);
        return nullptr;
    } else if constexpr (std::is_same_v<K, Copy>) {
        return copy_members32(m, keyed);
    } else if constexpr (K::keeps) {
        return members32<K, KeepOntoAlpha>(m, keyed);
    } else {
        return members32<K, OverOntoAlpha>(m, keyed);
    }
}

// The MMX driver's colour for a plain one at the depth of the pixel P.
template <class P, class K>
constexpr auto mmx_colour() {
    constexpr bool narrow = sizeof(P) == 2;
    if constexpr (narrow && std::is_same_v<K, Subtract>)
        return std::type_identity<MmxSubtract>{};
    else if constexpr (narrow && std::is_same_v<K, Multiply>)
        return std::type_identity<MmxMultiply>{};
    else if constexpr (narrow && std::is_same_v<K, Tint>)
        return std::type_identity<MmxTint>{};
    else if constexpr (narrow && std::is_same_v<K, Luma>)
        return std::type_identity<MmxLuma>{};
    else if constexpr (!narrow && std::is_same_v<K, Add>)
        return std::type_identity<MmxAdd>{};
    else
        return std::type_identity<K>{};
}
template <class P, class K>
using MmxColour = typename decltype(mmx_colour<P, K>())::type;

// The MMX driver's members of a colour: its own colour, and at 16 bits below alpha 255 the floored step of every
// field, but for the add, which keeps its step on fields widened to bytes. Its other mixes are the plain ones: onto
// coverage the add keeps the destination's, so only its store differs.
template <class P, class K>
RowKernel mmx_members(VectorMix m, bool keyed) {
    using C = MmxColour<P, K>;
    if constexpr (sizeof(P) == 2) {
        using Step = std::conditional_t<std::is_same_v<K, Add>, WidenedAdd, FieldLerp256>;
        if (m == VectorMix::translucent16) return keyed_or_not<P, C, Step>(keyed);
    }
    if constexpr (!std::is_same_v<C, K>) {
        if (m == VectorMix::store) return keyed_or_not<P, C, Store>(keyed);
    }
    return members<P, K>(m, keyed);
}

// The colours in the order of VectorColour.
using Colours = std::tuple<Copy, Add, Subtract, Multiply, Average, Screen, ChannelBlend, Invert, Luma, Tint>;

// The member of a colour, a mix and a key at the depth of the pixel P in the driver's arithmetic, or null where
// they do not meet.
template <class P, class K>
RowKernel members_by(VectorMix m, bool keyed, Driver driver) {
    return driver == Driver::mmx ? mmx_members<P, K>(m, keyed) : members<P, K>(m, keyed);
}
template <class P, std::size_t... I>
RowKernel by_colour(VectorColour colour, VectorMix m, bool keyed, Driver driver, std::index_sequence<I...>) {
    RowKernel k = nullptr;
    ((static_cast<std::size_t>(colour) == I ? (k = members_by<P, std::tuple_element_t<I, Colours>>(m, keyed, driver))
                                            : k),
     ...);
    return k;
}
template <class P>
RowKernel by_colour(VectorColour colour, VectorMix m, bool keyed, Driver driver) {
    return by_colour<P>(colour, m, keyed, driver, std::make_index_sequence<std::tuple_size_v<Colours>>{});
}

}  // namespace blend_vector
}  // namespace qzv::graphics2d::renderer::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
