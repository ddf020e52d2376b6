#include "walk.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "overlap.h"

namespace qzv::graphics2d::renderer {
namespace {

std::byte* row_of(const Bitmap& b, std::int32_t y) {
    return static_cast<std::byte*>(b.pixels) + std::ptrdiff_t{y} * b.pitch;
}

// Gathers `count` pixels walking left from `last` into the scratch row, which keeps its size between blits.
const void* reversed(const std::byte* last, std::int32_t count, std::int32_t bytes) {
    static std::vector<std::byte> scratch;
    const std::size_t size = static_cast<std::size_t>(count) * static_cast<std::size_t>(bytes);
    if (scratch.size() < size) scratch.resize(size);
    for (std::int32_t x = 0; x < count; ++x) {
        std::memcpy(scratch.data() + std::ptrdiff_t{x} * bytes, last - std::ptrdiff_t{x} * bytes,
                    static_cast<std::size_t>(bytes));
    }
    return scratch.data();
}

}  // namespace

void walk_rect(const RectWalk& w, RowKernel kernel, const RowInputs& inputs) {
    const std::int32_t bytes = w.destination->depth / 8;
    const bool onto_itself = pixels_overlap(*w.source, *w.destination);
    for (std::int32_t i = 0; i < w.height; ++i) {
        const std::byte* src_row = row_of(*w.source, w.vmirror ? w.src_y - i : w.src_y + i);
        std::byte* dst = row_of(*w.destination, w.dst_y + i) + std::ptrdiff_t{w.dst_x} * bytes;
        const std::byte* first = src_row + std::ptrdiff_t{w.src_x} * bytes;
        if (onto_itself) {
            const std::ptrdiff_t step = w.hmirror ? -bytes : bytes;
            for (std::int32_t x = 0; x < w.width; ++x) {
                kernel(dst + std::ptrdiff_t{x} * bytes, first + x * step, 1, inputs);
            }
        } else {
            kernel(dst, w.hmirror ? reversed(first, w.width, bytes) : first, w.width, inputs);
        }
    }
}

}  // namespace qzv::graphics2d::renderer
