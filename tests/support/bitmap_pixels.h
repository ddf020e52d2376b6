// The pixels of a bitmap of any depth, read and written as words, for tests that look at what was drawn.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qzv/bitmap.h"

namespace qzv::test {

// Any pixel of a bitmap of any depth, as a word, and the same pixel written.
inline std::uint32_t read_pixel(const Bitmap& b, std::int32_t x, std::int32_t y) {
    const auto* row = static_cast<const std::uint8_t*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch;
    switch (b.depth) {
        case 8:
            return row[x];
        case 16:
            return reinterpret_cast<const std::uint16_t*>(row)[x];
        default:
            return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
}
inline void write_pixel(Bitmap& b, std::int32_t x, std::int32_t y, std::uint32_t v) {
    auto* row = static_cast<std::uint8_t*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch;
    switch (b.depth) {
        case 8:
            row[x] = static_cast<std::uint8_t>(v);
            break;
        case 16:
            reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(v);
            break;
        default:
            reinterpret_cast<std::uint32_t*>(row)[x] = v;
            break;
    }
}

}  // namespace qzv::test
