// Filling a rectangle of pixels with one value: the kernel for the shapes' solid fills and the present's clears,
// compiled for each vector target and chosen for the processor at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qzv::graphics2d::renderer {

// The rectangle to fill: `rows` rows of `bytes` bytes each, the first at `first`, each `pitch` bytes after the one
// before. `pattern` is the value of one pixel repeated over 32 bits (see fill_pattern): byte k of it goes to
// every byte whose offset from `first` is k modulo 4. Nothing outside the rectangle is read or written.
struct FillArea {
    std::byte* first = nullptr;
    std::ptrdiff_t pitch = 0;
    std::size_t bytes = 0;
    std::int32_t rows = 0;
    std::uint32_t pattern = 0;
};

// A pixel value of 1, 2 or 4 bytes, cut to its size and repeated over 32 bits.
constexpr std::uint32_t fill_pattern(std::uint32_t value, std::size_t bytes_per_pixel) {
    if (bytes_per_pixel == 1) return (value & 0xffu) * 0x01010101u;
    if (bytes_per_pixel == 2) return (value & 0xffffu) * 0x00010001u;
    return value;
}

// Fills the area. Every row is written whole, left to right, and the rows top to bottom.
void fill_area(const FillArea& area);

// The member for the vector target chosen now.
using FillKernel = void (*)(const FillArea& area);
FillKernel fill_kernel();

}  // namespace qzv::graphics2d::renderer
