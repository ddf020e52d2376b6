#include "tiled_walk.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "overlap.h"
#include "scratch.h"

namespace qzv::graphics2d::renderer {
namespace {

// A source row narrower than this many pixels is repeated into a scratch row at least this long.
constexpr std::int32_t useful_run = 64;

std::byte* row_of(const Bitmap& b, std::int32_t y) {
    return static_cast<std::byte*>(b.pixels) + std::ptrdiff_t{y} * b.pitch;
}

// One destination row of `count` pixels from a source row of `period` pixels, starting at its column `start`:
// the first segment runs to the row's right end, and then the row comes again from column 0.
void feed_row(std::byte* dst, const std::byte* src, std::int32_t period, std::int32_t start, std::int32_t count,
              std::int32_t bytes, RowKernel kernel, const RowInputs& inputs) {
    std::int32_t length = std::min(period - start, count);
    kernel(dst, src + std::ptrdiff_t{start} * bytes, length, inputs);
    for (std::int32_t done = length; done < count; done += length) {
        length = std::min(period, count - done);
        kernel(dst + std::ptrdiff_t{done} * bytes, src, length, inputs);
    }
}

// The same row one pixel at a time, each source pixel read only when its step comes.
void feed_pixels(std::byte* dst, const std::byte* src, std::int32_t period, std::int32_t start, std::int32_t count,
                 std::int32_t bytes, RowKernel kernel, const RowInputs& inputs) {
    std::int32_t column = start;
    for (std::int32_t i = 0; i < count; ++i) {
        kernel(dst + std::ptrdiff_t{i} * bytes, src + std::ptrdiff_t{column} * bytes, 1, inputs);
        if (++column == period) column = 0;
    }
}

// The repeated scratch row, filled with copies of a source row of `width` pixels up
// to `period` pixels, a whole number of copies.
const std::byte* repeated(const std::byte* src, std::int32_t width, std::int32_t period, std::int32_t bytes) {
    std::vector<std::byte>& scratch = scratch_rows().repeated;
    const auto row = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytes);
    const auto size = static_cast<std::size_t>(period) * static_cast<std::size_t>(bytes);
    if (scratch.size() < size) scratch.resize(size);
    for (std::size_t at = 0; at < size; at += row) std::memcpy(scratch.data() + at, src, row);
    return scratch.data();
}

}  // namespace

void walk_tiled(const TiledWalk& w, RowKernel kernel, const RowInputs& inputs) {
    const std::int32_t bytes = w.destination->depth / 8;
    const std::int32_t width = w.source->width;
    const bool onto_itself = pixels_overlap(*w.source, *w.destination);
    const bool narrow = !onto_itself && width < useful_run && w.width > width;
    const std::int32_t period = narrow ? width * ((useful_run + width - 1) / width) : width;
    const std::byte* scratch = nullptr;
    std::int32_t held = -1;  // the source row that the scratch row repeats
    std::int32_t y = w.src_y;
    for (std::int32_t j = 0; j < w.height; ++j) {
        std::byte* dst = row_of(*w.destination, w.dst_y + j) + std::ptrdiff_t{w.dst_x} * bytes;
        const std::byte* src = row_of(*w.source, y);
        if (onto_itself) {
            feed_pixels(dst, src, width, w.src_x, w.width, bytes, kernel, inputs);
        } else {
            if (narrow && held != y) {
                scratch = repeated(src, width, period, bytes);
                held = y;
            }
            feed_row(dst, narrow ? scratch : src, period, w.src_x, w.width, bytes, kernel, inputs);
        }
        if (++y == w.source->height) y = 0;
    }
}

}  // namespace qzv::graphics2d::renderer
