// The colour level function of fades, and the pass that applies three channel levels to a 16- or 32-bit picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "qzv/bitmap.h"

namespace qzv::graphics2d {

using Levels = std::array<std::uint8_t, 3>;  // percent for red, green and blue: 0 black, 100 as drawn, 200 white

inline constexpr std::int32_t unchanged_level = 100;

// A channel value v on a scale whose top is `top`, at a level: darkened towards 0 up to 100 %, lightened towards the
// top above it, truncated.
constexpr std::int32_t level_of(std::int32_t v, std::int32_t level, std::int32_t top) {
    return level <= unchanged_level ? v * level / unchanged_level
                                    : v + (level - unchanged_level) * (top - v) / unchanged_level;
}

inline constexpr std::int32_t pixel_channel_top = 255;

// Where a pixel keeps red, green and blue. A channel narrower than 8 bits stands for the middle of the byte
// values it covers (5 bits: 8c + 7; 6 bits: 4c + 3); byte 3 of a 32-bit pixel is no channel, and is cleared.
struct ChannelField {
    std::int32_t shift;
    std::int32_t bits;
};
template <class Pixel>
struct FadeLayout;
template <>
struct FadeLayout<std::uint16_t> {
    static constexpr std::array<ChannelField, 3> channels{{{11, 5}, {5, 6}, {0, 5}}};
};
template <>
struct FadeLayout<std::uint32_t> {
    static constexpr std::array<ChannelField, 3> channels{{{16, 8}, {8, 8}, {0, 8}}};
};

// One table per channel from channel value to its faded bits in place: a pixel is the OR of three lookups.
template <class Pixel>
class FadeTables {
public:
    explicit FadeTables(const Levels& levels) {
        for (std::size_t k = 0; k < 3; ++k) {
            const ChannelField f = FadeLayout<Pixel>::channels[k];
            const std::int32_t low = 8 - f.bits;
            for (std::int32_t c = 0; c < 1 << f.bits; ++c) {
                const std::int32_t v = level_of(c << low | ((1 << low) - 1), levels[k], pixel_channel_top);
                tables_[k][static_cast<std::size_t>(c)] = static_cast<Pixel>((v >> low) << f.shift);
            }
        }
    }

    Pixel operator()(Pixel p) const {
        constexpr auto& c = FadeLayout<Pixel>::channels;
        return static_cast<Pixel>(tables_[0][p >> c[0].shift & mask(c[0])] | tables_[1][p >> c[1].shift & mask(c[1])] |
                                  tables_[2][p >> c[2].shift & mask(c[2])]);
    }

private:
    static constexpr std::uint32_t mask(ChannelField f) { return (1u << f.bits) - 1; }
    std::array<std::array<Pixel, 256>, 3> tables_{};
};

// Every pixel of the picture, row by row by its pitch, through the tables of `levels`.
template <class Pixel>
void fade_picture(Bitmap& picture, const Levels& levels) {
    const FadeTables<Pixel> fade(levels);
    auto* row = static_cast<std::byte*>(picture.pixels);
    for (std::int32_t y = 0; y < picture.height; ++y, row += picture.pitch) {
        Pixel* p = reinterpret_cast<Pixel*>(row);
        for (std::int32_t x = 0; x < picture.width; ++x) p[x] = fade(p[x]);
    }
}

}  // namespace qzv::graphics2d
