// One pixel through a cell's kernel, for the tables of worked values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "kernel.h"

namespace qzv::test::renderer {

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

}  // namespace qzv::test::renderer
