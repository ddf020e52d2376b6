// The renderer's row kernels: one call blends `count` source pixels into `count` destination pixels, left to
// right, each pixel read when its step comes, on each of the rows that the inputs name, from the top down.
// Geometry feeds the rows; a kernel knows pixels and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qzv::graphics2d::renderer {

// What a kernel may read besides the two rows.
struct RowInputs {
    std::int32_t alpha = 255;             // the blit alpha A, 1 .. 255
    const std::uint8_t* ghost = nullptr;  // 8-bit transparency: [a x 256 + b], the palette index between a and b
    std::uint32_t channels = 0;           // the blend mode's channel set, as a mask of the pixel (channel_set)
    std::uint32_t tint = 0;               // the tint colour, in the destination's pixel format
    std::int32_t intensity = 0;           // how far the tint moves a colour, 0 .. 255
    // The rows of one call: row r starts r x pitch bytes after the first, in the destination and in the source.
    // A rectangle is one call, so that the row loop and the row's set-up stay inside the kernel.
    std::int32_t rows = 1;
    std::ptrdiff_t destination_pitch = 0;
    std::ptrdiff_t source_pitch = 0;
};

using RowKernel = void (*)(void* destination, const void* source, std::int32_t count, const RowInputs& inputs);

// Which pixels of the source count: 0 is the key (skipped), the transparency column mixes half and half with the
// destination and skips the key too, the no-key column draws every pixel.
enum class KeyColumn : std::uint8_t { key = 0, transparency = 1, nokey = 2 };

// How the source pixels reach the kernel: a rectangle's own rows, a scaled or an affine walk gathered into a row,
// or a tiled fill's segments. The pixel rules are the same; a few cells choose another member.
enum class Geometry : std::uint8_t { rect, scaled, affine, tiled };

// The driver whose arithmetic a blit takes. The MMX driver has members of its own in a few cells, whose pixels may
// differ from the plain ones; every other cell draws as under the plain driver.
enum class Driver : std::uint8_t { plain, mmx };

// A blit's cell: everything that chooses its kernel.
struct Cell {
    std::int32_t depth = 32;  // of the destination, and of the source
    std::int32_t row = 0;     // the blend mode's row: 0 solid, 1 .. 12 the composites, 13 .. 38 the blends
    KeyColumn column = KeyColumn::key;
    std::int32_t alpha = 255;        // 1 .. 255 at 16 and 32 bits; not used at 8
    bool source_alpha = false;       // a 32-bit source whose alpha bytes are coverage
    bool destination_alpha = false;  // a 32-bit destination whose alpha bytes are coverage
    Geometry geometry = Geometry::rect;
    Driver driver = Driver::plain;
};

// The kernel of a blit's cell, or null for a cell whose blend mode has no kernel here. The one place that knows
// which member stands in which cell.
RowKernel row_kernel(const Cell& cell);

// row_kernel(cell), kept from the first blit of the cell for the next ones while the vector target stays the same.
RowKernel kept_row_kernel(const Cell& cell);

// The channel set of the cell's blend mode as a mask of its pixel: the channels that a channel blend keeps, an
// invert complements or a luma mode fills; 0 for the modes without one.
std::uint32_t channel_set(const Cell& cell);

}  // namespace qzv::graphics2d::renderer
