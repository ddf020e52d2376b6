// The colour functions of the blend modes: K(s, d), the pixel that a mode makes of a source and a destination pixel
// before any weight mixes it in. Each is written once over a pixel format; M is a channel's maximum (31, 63 or
// 255). A function that reads d keeps part of the destination; one that does not lays its colour over it.
//
// The alpha byte of K is 0, but for the invert of every channel, which complements the source's alpha byte too.
// Each names its twin among the vectorised members.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "blend_vector.h"
#include "kernel.h"
#include "pixel_format.h"

namespace qzv::graphics2d::renderer {

// A colour of each channel alone: Op::channel(s.c, d.c, c) on channel c.
template <class Op>
struct PerChannel {
    static constexpr bool keeps = true;
    template <class F>
    static typename F::Pixel colour(std::uint32_t s, std::uint32_t d, const RowInputs&) {
        return each_channel<F>(s, d, &Op::channel);
    }
};

// min(s + d, M).
struct Add : PerChannel<Add> {
    static constexpr VectorColour vector = VectorColour::add;
    static std::uint32_t channel(std::uint32_t s, std::uint32_t d, Channel c) { return std::min(s + d, c.max()); }
};

// max(s + d - M, 0): white changes nothing, black gives black.
struct Subtract : PerChannel<Subtract> {
    static constexpr VectorColour vector = VectorColour::subtract;
    static std::uint32_t channel(std::uint32_t s, std::uint32_t d, Channel c) {
        return std::max(s + d, c.max()) - c.max();
    }
};

// s d / M, truncated.
struct Multiply : PerChannel<Multiply> {
    static constexpr VectorColour vector = VectorColour::multiply;
    static std::uint32_t channel(std::uint32_t s, std::uint32_t d, Channel c) { return c.divide_by_max(s * d); }
};

// (s + d) >> 1.
struct Average : PerChannel<Average> {
    static constexpr VectorColour vector = VectorColour::average;
    static std::uint32_t channel(std::uint32_t s, std::uint32_t d, Channel) { return (s + d) >> 1; }
};

// M - (M - s)(M - d) / 255 for a byte; a 5- or 6-bit field divides by 32 or 64 instead, so black over black
// gives 1.
struct Screen : PerChannel<Screen> {
    static constexpr std::uint32_t byte_bits = 8;
    static constexpr VectorColour vector = VectorColour::screen;
    static std::uint32_t channel(std::uint32_t s, std::uint32_t d, Channel c) {
        const std::uint32_t product = (c.max() - s) * (c.max() - d);
        return c.max() - (c.bits == byte_bits ? product / 255 : product >> c.bits);
    }
};

// The channels of the set X from the destination, the others from the source.
struct ChannelBlend {
    static constexpr bool keeps = true;
    static constexpr VectorColour vector = VectorColour::channel_blend;
    template <class F>
    static typename F::Pixel colour(std::uint32_t s, std::uint32_t d, const RowInputs& in) {
        return static_cast<typename F::Pixel>((d & in.channels) | (s & ~in.channels & F::colour_mask));
    }
};

// s ^ X: the channels of the set complemented. The set of every channel at 32 bits holds the alpha byte too.
struct Invert {
    static constexpr bool keeps = false;
    static constexpr VectorColour vector = VectorColour::invert;
    template <class F>
    static typename F::Pixel colour(std::uint32_t s, std::uint32_t, const RowInputs& in) {
        return static_cast<typename F::Pixel>((s ^ in.channels) & (in.channels | F::colour_mask));
    }
};

// The luminance Y in the channels of the set X, 0 in the others. Y = 76 r / 255 + 150 g / 255 + 29 b / 255 on the
// channels widened to bytes by a plain shift, each term truncated alone; a narrower field takes Y's top bits, so
// 16-bit white gives red 31, green 62 and blue 31.
struct Luma {
    static constexpr std::uint32_t byte_bits = 8;
    static constexpr std::array<std::uint32_t, 3> weights = {76, 150, 29};  // red, green, blue
    static constexpr bool keeps = false;
    static constexpr VectorColour vector = VectorColour::luma;
    template <class F>
    static typename F::Pixel colour(std::uint32_t s, std::uint32_t, const RowInputs& in) {
        std::uint32_t y = 0;
        for (std::size_t i = 0; i < F::channels.size(); ++i) {
            const Channel c = F::channels[i];
            y += weights[i] * (c.of(s) << (byte_bits - c.bits)) / 255;
        }
        return each_channel<F>(0, 0,
                               [y](std::uint32_t, std::uint32_t, Channel c) { return y >> (byte_bits - c.bits); }) &
               static_cast<typename F::Pixel>(in.channels);
    }
};

// s + trunc(I (t - s) / 255) toward the tint colour t by the intensity I: 0 keeps s, 255 gives t.
struct Tint {
    static constexpr bool keeps = false;
    static constexpr VectorColour vector = VectorColour::tint;
    template <class F>
    static typename F::Pixel colour(std::uint32_t s, std::uint32_t, const RowInputs& in) {
        return each_channel<F>(s, in.tint, [&in](std::uint32_t a, std::uint32_t t, Channel) {
            const std::int32_t step =
                in.intensity * (static_cast<std::int32_t>(t) - static_cast<std::int32_t>(a)) / 255;
            return static_cast<std::uint32_t>(static_cast<std::int32_t>(a) + step);
        });
    }
};

}  // namespace qzv::graphics2d::renderer
