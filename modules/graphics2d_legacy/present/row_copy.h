// Copying rows of pixels between two pictures that do not overlap, as the converters and the restore do.
#pragma once

#include <cstddef>
#include <cstring>

namespace qzv::graphics2d::present {

// n bytes from `in` to `out`, which must not overlap: blocks of 64 bytes, the last one ending with the row (it may
// cover part of the block before it again), and a row shorter than a block by the library. For rows of a screen's
// length this plain loop of vector moves outruns the library's copy, which spends its start aligning the
// destination and then hands the row to a string instruction.
inline void copy_row(void* out, const void* in, std::size_t n) {
    constexpr std::size_t block = 64;
    if (n < block) {
        std::memcpy(out, in, n);
        return;
    }
    auto* o = static_cast<std::byte*>(out);
    const auto* i = static_cast<const std::byte*>(in);
    const std::size_t last = n - block;
    for (std::size_t k = 0; k < last; k += block) __builtin_memcpy(o + k, i + k, block);
    __builtin_memcpy(o + last, i + last, block);
}

}  // namespace qzv::graphics2d::present
