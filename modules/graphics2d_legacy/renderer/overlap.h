// Whether a blit reads pixels that it writes: a bitmap drawn onto itself, or onto another record over the same
// pixel block, such as a view of it.
#pragma once

#include <cstdint>

#include "qzv/bitmap.h"

namespace qzv::graphics2d::renderer {

// The pixel blocks of two bitmaps share a byte: each block runs from its first pixel to the end of its last row.
inline bool pixels_overlap(const Bitmap& a, const Bitmap& b) {
    struct Bytes {
        std::uintptr_t first, end;
    };
    const auto bytes_of = [](const Bitmap& m) {
        const auto first = reinterpret_cast<std::uintptr_t>(m.pixels);
        const std::int64_t size = std::int64_t{m.height - 1} * m.pitch + std::int64_t{m.width} * (m.depth / 8);
        return Bytes{first, first + static_cast<std::uintptr_t>(size)};
    };
    const Bytes x = bytes_of(a), y = bytes_of(b);
    return x.first < y.end && y.first < x.end;
}

}  // namespace qzv::graphics2d::renderer
