/*
 * Turns a clipped rectangle into row-kernel calls by one of three routes. Bitmaps whose pixels do
 * not overlap, with no horizontal mirror, take one call that carries the row count and both
 * pitches. A horizontal mirror takes one call a row, through a shared scratch row, and overlapping
 * pixels take one call a pixel. Overlap outranks the mirror, so an overlapping mirrored blit
 * leaves the scratch row alone.
 */
#include "walk.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "overlap.h"
#include "scratch.h"

namespace qzv::graphics2d::renderer {
namespace {

std::byte* row_of(const Bitmap& b, std::int32_t y) {
    return static_cast<std::byte*>(b.pixels) + std::ptrdiff_t{y} * b.pitch;
}

// Gathers `count` pixels walking left from `last` into the mirrored scratch row.
const void* reversed(const std::byte* last, std::int32_t count, std::int32_t bytes) {
    std::vector<std::byte>& scratch = scratch_rows().mirrored;
    const std::size_t size = static_cast<std::size_t>(count) * static_cast<std::size_t>(bytes);
    // The row only grows, so later calls reuse its storage, and the returned pixels last until the
    // next call overwrites them.
    if (scratch.size() < size) scratch.resize(size);
    for (std::int32_t x = 0; x < count; ++x) {
        std::memcpy(scratch.data() + std::ptrdiff_t{x} * bytes, last - std::ptrdiff_t{x} * bytes,
                    static_cast<std::size_t>(bytes));
    }
    return scratch.data();
}

}  // namespace

void walk_rect(const RectWalk& w, RowKernel kernel, const RowInputs& inputs) {
    const std::int32_t bytes = w.destination->depth / 8, width = w.width, height = w.height;
    const std::ptrdiff_t dst_pitch = w.destination->pitch;
    // Row i is read at src + i * src_pitch, so a negated pitch walks up from the bottom row.
    const std::ptrdiff_t src_pitch = w.vmirror ? -std::ptrdiff_t{w.source->pitch} : w.source->pitch;
    std::byte* const dst = row_of(*w.destination, w.dst_y) + std::ptrdiff_t{w.dst_x} * bytes;
    const std::byte* const src = row_of(*w.source, w.src_y) + std::ptrdiff_t{w.src_x} * bytes;
    const bool overlap = pixels_overlap(*w.source, *w.destination);
    RowInputs in = inputs;
    if (!overlap && !w.hmirror) {
        // The whole rectangle in one call: the kernel walks the rows itself.
        in.rows = height;
        in.destination_pitch = dst_pitch;
        in.source_pitch = src_pitch;
        kernel(dst, src, width, in);
        return;
    }
    in.rows = 1;
    if (overlap) {
        // Mirrored at 4 bytes a pixel, the source offsets run 0, -4, -8 while the destination's
        // run 0, 4, 8.
        const std::ptrdiff_t step = w.hmirror ? -bytes : bytes;
        for (std::ptrdiff_t i = 0; i < height; ++i) {
            for (std::int32_t x = 0; x < width; ++x) {
                kernel(dst + i * dst_pitch + std::ptrdiff_t{x} * bytes, src + i * src_pitch + x * step, 1, in);
            }
        }
    } else {
        for (std::ptrdiff_t i = 0; i < height; ++i) {
            kernel(dst + i * dst_pitch, reversed(src + i * src_pitch, width, bytes), width, in);
        }
    }
}

}  // namespace qzv::graphics2d::renderer
