// The two pixel formats that the blend modes draw: a 5-6-5 word and a 32-bit word of bytes blue, green, red and
// alpha. A rule written over a format's channels serves both depths.
#pragma once

#include <array>
#include <cstdint>

namespace qzv::graphics2d::renderer {

// One colour channel of a pixel: where it lies and how wide it is.
struct Channel {
    std::uint32_t shift, bits;

    constexpr std::uint32_t max() const { return (1u << bits) - 1; }
    constexpr std::uint32_t mask() const { return max() << shift; }
    constexpr std::uint32_t of(std::uint32_t p) const { return p >> shift & max(); }
    constexpr std::uint32_t place(std::uint32_t v) const { return v << shift; }
    // x / max, truncated, for x up to max squared.
    constexpr std::uint32_t divide_by_max(std::uint32_t x) const { return x / max(); }
};

// Red, green and blue, in that order.
struct Format16 {
    using Pixel = std::uint16_t;
    static constexpr std::array<Channel, 3> channels = {{{11, 5}, {5, 6}, {0, 5}}};
    static constexpr std::uint32_t colour_mask = 0xFFFF;
};

struct Format32 {
    using Pixel = std::uint32_t;
    static constexpr std::array<Channel, 3> channels = {{{16, 8}, {8, 8}, {0, 8}}};
    static constexpr std::uint32_t colour_mask = 0xFFFFFF;
};

// The pixel whose channels are f(s.c, d.c, c); the 32-bit alpha byte is 0.
template <class F, class Op>
typename F::Pixel each_channel(std::uint32_t s, std::uint32_t d, Op f) {
    std::uint32_t out = 0;
    for (const Channel& c : F::channels) out |= c.place(f(c.of(s), c.of(d), c));
    return static_cast<typename F::Pixel>(out);
}

}  // namespace qzv::graphics2d::renderer
