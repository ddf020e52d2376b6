// What a shape's runs and pixels do to the bitmap: store one value, or blend one colour in by the 5-6-5 or the
// 8:8:8 rule, or walk the GHOST table toward it at 8 bits. Pixels are addressed by the bitmap's own depth.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "fill_vector.h"

namespace qzv::graphics2d::shapes {

// A bitmap's pixel rows seen as pixels of type P.
template <class P>
struct Rows {
    std::byte* pixels = nullptr;
    std::int64_t pitch = 0;  // bytes from one row to the next

    [[nodiscard]] P* row(std::int32_t y) const { return reinterpret_cast<P*>(pixels + y * pitch); }
};

// Stores one value, cut to the pixel's width. Runs of a vector or more, and whole areas, go to the fill kernel;
// shorter runs cost less than its call.
template <class P>
struct Store {
    Rows<P> rows;
    P value;

    static constexpr std::int32_t kernel_run = 32 / sizeof(P);

    void run(std::int32_t y, std::int32_t x0, std::int32_t x1) {
        if (x1 - x0 + 1 >= kernel_run) {
            area(y, y, x0, x1);
        } else {
            std::fill_n(rows.row(y) + x0, x1 - x0 + 1, value);
        }
    }
    void pixel(std::int32_t x, std::int32_t y) { rows.row(y)[x] = value; }
    // Rows y0 to y1, columns x0 to x1, all inclusive and inside the bitmap.
    void area(std::int32_t y0, std::int32_t y1, std::int32_t x0, std::int32_t x1) {
        renderer::fill_area({.first = reinterpret_cast<std::byte*>(rows.row(y0) + x0),
                             .pitch = static_cast<std::ptrdiff_t>(rows.pitch),
                             .bytes = static_cast<std::size_t>(x1 - x0 + 1) * sizeof(P),
                             .rows = y1 - y0 + 1,
                             .pattern = renderer::fill_pattern(value, sizeof(P))});
    }
};

// Replaces each pixel by Mix of it.
template <class P, class Mix>
struct Blend {
    Rows<P> rows;
    Mix mix;

    void run(std::int32_t y, std::int32_t x0, std::int32_t x1) {
        P* row = rows.row(y);
        for (std::int32_t x = x0; x <= x1; ++x) row[x] = mix(row[x]);
    }
    void pixel(std::int32_t x, std::int32_t y) { rows.row(y)[x] = mix(rows.row(y)[x]); }
};

// One channel moved toward the colour's by weight A / 256. The shift floors the signed product, so the result
// always lies between the two channels and A = 255 still leaves a trace of the destination.
constexpr std::int64_t toward(std::int64_t d, std::int64_t c, std::int64_t a) { return d + (((c - d) * a) >> 8); }

// 5-6-5. A colour kept from a deeper screen may carry more than five bits of red; only the stored bits count.
struct Mix565 {
    std::uint32_t colour = 0;
    std::int32_t alpha = 0;

    std::uint16_t operator()(std::uint16_t d) const {
        const auto r = toward(d >> 11, colour >> 11, alpha);
        const auto g = toward((d >> 5) & 63, (colour >> 5) & 63, alpha);
        const auto b = toward(d & 31, colour & 31, alpha);
        return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
    }
};

// 8:8:8 on bytes 0 (blue), 1 (green) and 2 (red); the top byte of the result is 0.
struct Mix888 {
    std::uint32_t colour = 0;
    std::int32_t alpha = 0;

    std::uint32_t operator()(std::uint32_t d) const {
        std::uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const auto n = toward((d >> shift) & 0xff, (colour >> shift) & 0xff, alpha);
            out |= static_cast<std::uint32_t>(n & 0xff) << shift;
        }
        return out;
    }
};

// 8-bit translucency through the GHOST table, whose entry [u x 256 + v] is the index nearest to the mean of u and
// v. Level L (0 .. 14) aims at (L + 1) / 16 of the colour by halving the interval between the destination and the
// colour: level 7 takes one look-up, the even levels four. A midpoint that comes out as the destination gives way
// to the one before it, and at last to the colour, so a translucent draw always changes a pixel that differs from
// the colour. Levels above 14 leave the pixel as it is.
struct GhostMix {
    const std::uint8_t* ghost = nullptr;
    std::uint8_t colour = 0;  // the low byte of a colour kept from a deeper screen
    std::uint32_t level = 0;

    static constexpr std::uint32_t last_level = 14;

    std::uint8_t operator()(std::uint8_t d) const {
        if (level > last_level) return d;
        const std::uint32_t target = level + 1;  // in sixteenths of the colour
        std::array<std::uint8_t, 4> midpoints{};
        std::size_t count = 0;
        std::uint8_t low = d, high = colour;
        std::uint32_t low_weight = 0, high_weight = 16;
        for (;;) {
            const std::uint32_t weight = (low_weight + high_weight) / 2;
            const std::uint8_t mid = ghost[std::size_t{low} * 256 + high];
            midpoints[count++] = mid;
            if (weight == target) break;
            if (target < weight) {
                high = mid;
                high_weight = weight;
            } else {
                low = mid;
                low_weight = weight;
            }
        }
        for (std::size_t i = count; i-- > 0;)
            if (midpoints[i] != d) return midpoints[i];
        return colour;
    }
};

}  // namespace qzv::graphics2d::shapes
