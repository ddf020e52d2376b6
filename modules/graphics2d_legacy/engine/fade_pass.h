// The colour level function of fades, and the pass that applies three channel levels to a 16- or 32-bit picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "qzv/bitmap.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// 16-bit pixels: one table per channel from its 5- or 6-bit value to its faded bits in place, so that a pixel is
// the OR of three lookups. A 5-bit value c stands for the middle of the byte values it covers, 8c + 7, and a 6-bit
// value g for 4g + 3; the faded byte keeps its top bits.
class FadeTables16 {
public:
    explicit FadeTables16(const Levels& levels) {
        for (std::size_t k = 0; k < 3; ++k) {
            const Field f = fields[k];
            const std::int32_t low = 8 - f.bits;
            for (std::int32_t c = 0; c < 1 << f.bits; ++c) {
                const std::int32_t v = level_of(c << low | ((1 << low) - 1), levels[k], pixel_channel_top);
                tables_[k][static_cast<std::size_t>(c)] = static_cast<std::uint16_t>((v >> low) << f.shift);
            }
        }
    }

    void operator()(std::uint16_t* p, std::int32_t n) const {
        for (std::int32_t x = 0; x < n; ++x) {
            const std::uint32_t v = p[x];
            p[x] = static_cast<std::uint16_t>(tables_[0][v >> 11] | tables_[1][v >> 5 & 63] | tables_[2][v & 31]);
        }
    }

private:
    struct Field {
        std::int32_t shift, bits;
    };
    static constexpr std::array<Field, 3> fields{{{11, 5}, {5, 6}, {0, 5}}};
    std::array<std::array<std::uint16_t, 64>, 3> tables_{};
};

// x / 100 for the products of a fade, x <= 100 x 255, as a multiply and a shift.
constexpr std::uint32_t divide_by_100(std::uint32_t x) { return x * 5243u >> 19; }
constexpr bool divides_exactly() {
    for (std::uint32_t x = 0; x <= 100 * 255; ++x) {
        if (divide_by_100(x) != x / 100) return false;
    }
    return true;
}
static_assert(divides_exactly());

// 32-bit pixels, each byte its own lane: v becomes base + k x w / 100, with w = v XOR flip and base = v AND flip.
// Darkening has flip 0 and k = L; lightening towards 255 has flip 255 and k = L - 100, so that w = 255 - v. Byte 3
// has k = 0 and flip 0, and so becomes 0. Four pixels at a time in 16-bit lanes where the machine has them.
class FadeLanes32 {
public:
    explicit FadeLanes32(const Levels& levels) {
        const std::int32_t by_byte[3] = {levels[2], levels[1], levels[0]};  // blue, green, red
        for (std::size_t j = 0; j < lanes; ++j) {
            const std::size_t byte = j % 4;
            if (byte == 3) continue;
            const std::int32_t level = by_byte[byte];
            const bool lighten = level > unchanged_level;
            flip_[j] = lighten ? 255 : 0;
            k_[j] = static_cast<std::uint16_t>(lighten ? level - unchanged_level : level);
        }
    }

    void operator()(std::uint32_t* p, std::int32_t n) const {
        std::int32_t x = 0;
#ifdef __SSE2__
        x = four_at_a_time(p, n);
#endif
        auto* bytes = reinterpret_cast<std::uint8_t*>(p + x);
        for (std::int32_t i = 0; i < 4 * (n - x); ++i) bytes[i] = lane(bytes[i], static_cast<std::size_t>(i % 4));
    }

private:
    static constexpr std::size_t lanes = 8;  // two pixels' bytes

    std::uint8_t lane(std::uint32_t v, std::size_t j) const {
        return static_cast<std::uint8_t>((v & flip_[j]) + divide_by_100((v ^ flip_[j]) * k_[j]));
    }

#ifdef __SSE2__
    // The 16-bit product w x k fits, and its high half times 5243 shifted by 3 more is the quotient by 100.
    std::int32_t four_at_a_time(std::uint32_t* p, std::int32_t n) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i flip = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flip_.data()));
        const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k_.data()));
        const __m128i reciprocal = _mm_set1_epi16(5243);
        const auto fade = [&](__m128i v) {
            const __m128i product = _mm_mullo_epi16(_mm_xor_si128(v, flip), k);
            return _mm_add_epi16(_mm_and_si128(v, flip), _mm_srli_epi16(_mm_mulhi_epu16(product, reciprocal), 3));
        };
        std::int32_t x = 0;
        for (; x + 4 <= n; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(p + x);
            const __m128i v = _mm_loadu_si128(at);
            _mm_storeu_si128(at, _mm_packus_epi16(fade(_mm_unpacklo_epi8(v, zero)), fade(_mm_unpackhi_epi8(v, zero))));
        }
        return x;
    }
#endif

    std::array<std::uint16_t, lanes> flip_{};
    std::array<std::uint16_t, lanes> k_{};
};

template <class Pixel>
struct FadeRow;
template <>
struct FadeRow<std::uint16_t> : FadeTables16 {
    using FadeTables16::FadeTables16;
};
template <>
struct FadeRow<std::uint32_t> : FadeLanes32 {
    using FadeLanes32::FadeLanes32;
};

// Every pixel of the picture, row by row by its pitch, at `levels`.
template <class Pixel>
void fade_picture(Bitmap& picture, const Levels& levels) {
    const FadeRow<Pixel> fade(levels);
    auto* row = static_cast<std::byte*>(picture.pixels);
    for (std::int32_t y = 0; y < picture.height; ++y, row += picture.pitch) {
        fade(reinterpret_cast<Pixel*>(row), picture.width);
    }
}

}  // namespace qzv::graphics2d
