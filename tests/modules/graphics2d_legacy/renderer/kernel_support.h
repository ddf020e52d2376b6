// One pixel through a cell's kernel, for the tables of worked values, and the classes that the tables name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "kernel.h"

namespace qzv::test::renderer {

constexpr std::uint32_t rgb565(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 11 | g << 5 | b; }

// The rows of the blend modes, and the key columns that their tables name.
namespace rows {
constexpr std::int32_t add = 13, subtract = 14, multiply = 15, average = 16, screen = 17, blend_r = 18, blend_g = 19,
                       blend_b = 20, blend_rg = 21, blend_rb = 22, blend_gb = 23, invert = 24, invert_r = 25,
                       invert_g = 26, invert_b = 27, invert_rg = 28, invert_rb = 29, invert_gb = 30, grayscale = 31,
                       scale_r = 32, scale_g = 33, scale_b = 34, scale_rg = 35, scale_rb = 36, scale_gb = 37, tint = 38;
constexpr graphics2d::renderer::KeyColumn key = graphics2d::renderer::KeyColumn::key,
                                          nokey = graphics2d::renderer::KeyColumn::nokey;
}  // namespace rows

// The classes: depth, blit alpha, source alpha, destination alpha.
struct Class {
    std::int32_t depth;
    std::int32_t alpha = 255;
    bool source_alpha = false;
    bool destination_alpha = false;
};
constexpr Class c8{8}, c16{16}, c32{32}, c32a{32, 255, false, true};
constexpr Class alpha16(std::int32_t a) { return {16, a}; }
constexpr Class alpha32(std::int32_t a, bool onto_alpha = false) { return {32, a, false, onto_alpha}; }
constexpr Class srcalpha(bool onto_alpha = false) { return {32, 255, true, onto_alpha}; }
constexpr Class srcalpha_alpha(std::int32_t a, bool onto_alpha = false) { return {32, a, true, onto_alpha}; }

inline graphics2d::renderer::Cell at(std::int32_t row, Class k,
                                     graphics2d::renderer::KeyColumn column = graphics2d::renderer::KeyColumn::key,
                                     graphics2d::renderer::Geometry geometry = graphics2d::renderer::Geometry::rect) {
    return {k.depth, row, column, k.alpha, k.source_alpha, k.destination_alpha, geometry};
}

// A tint colour and intensity ride along for the tint; every cell takes its mode's channel set.
struct Tint {
    std::uint32_t colour = 0;
    std::int32_t intensity = 0;
};

inline std::uint32_t draw(const graphics2d::renderer::Cell& cell, std::uint32_t s, std::uint32_t d,
                          const std::uint8_t* ghost = nullptr, Tint tint = {}) {
    const graphics2d::renderer::RowKernel k = graphics2d::renderer::row_kernel(cell);
    EXPECT_NE(k, nullptr);
    if (k == nullptr) return 0xdeadbeef;
    const graphics2d::renderer::RowInputs in{.alpha = cell.alpha,
                                             .ghost = ghost,
                                             .channels = graphics2d::renderer::channel_set(cell),
                                             .tint = tint.colour,
                                             .intensity = tint.intensity};
    switch (cell.depth) {
        case 8: {
            auto ss = static_cast<std::uint8_t>(s), dd = static_cast<std::uint8_t>(d);
            k(&dd, &ss, 1, in);
            return dd;
        }
        case 16: {
            auto ss = static_cast<std::uint16_t>(s), dd = static_cast<std::uint16_t>(d);
            k(&dd, &ss, 1, in);
            return dd;
        }
        default:
            k(&d, &s, 1, in);
            return d;
    }
}

// A worked value: the pixel that the cell makes of s over d.
struct Case {
    const char* what;
    graphics2d::renderer::Cell cell;
    std::uint32_t s, d, want;
    Tint tint = {};
};

inline void check(const Case& c) { EXPECT_EQ(draw(c.cell, c.s, c.d, nullptr, c.tint), c.want) << c.what; }

}  // namespace qzv::test::renderer
