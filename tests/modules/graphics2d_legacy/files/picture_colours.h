// Pictures as the converter sees them, so that a reader's result and a file's pixels can be compared.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "picture.h"

namespace qzv::test::files {

// The picture as 8-bit RGBA, rows top first: 8-bit pictures through the palette, 32-bit ones with their alpha
// when they have it and opaque otherwise.
inline std::vector<std::uint8_t> rgba_of_picture(const graphics2d::Picture& picture,
                                                 const graphics2d::Palette& palette) {
    std::vector<std::uint8_t> out;
    const std::size_t count = std::size_t(picture.width) * std::size_t(picture.height);
    const std::uint8_t* p = picture.pixels.get();
    for (std::size_t i = 0; i < count; ++i) {
        if (picture.depth == 8) {
            const std::size_t entry = 3 * std::size_t{p[i]};
            out.insert(out.end(), {palette[entry], palette[entry + 1], palette[entry + 2], 255});
        } else {
            const std::uint8_t* q = p + 4 * i;
            out.insert(out.end(), {q[2], q[1], q[0], picture.has_alpha != 0 ? q[3] : std::uint8_t{255}});
        }
    }
    return out;
}

// The largest difference between bytes at the same place; 256 when the sizes differ.
inline int largest_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    return largest;
}

}  // namespace qzv::test::files
