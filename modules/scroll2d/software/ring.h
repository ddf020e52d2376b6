// A plane's cache in the software back end: exactly what the window shows of the plane, in the screen's pixels.
//
// The cache is a torus of the window's size. Window pixel (r, c) lies at row (oy + r) mod height, column
// (ox + c) mod width of the cache, so a move of the window by a few pixels turns the origin and fetches only the
// columns and rows that it uncovers; nothing else is copied. The cache shows the graphic as it stood when each
// pixel was fetched: an edit of the graphic shows only where the window uncovers it, or after a refill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "qzv/bitmap.h"

namespace qzv::scroll2d::software {

class Ring {
public:
    static std::int64_t bytes_for(std::int32_t width, std::int32_t height, std::int32_t pixel_size) {
        return std::int64_t{width} * height * pixel_size;
    }

    // A cache for a window of that size, its pixels zero; false, and no cache, when memory runs out.
    bool allocate(std::int32_t width, std::int32_t height, std::int32_t pixel_size);
    void release();
    bool made() const { return pixels_ != nullptr; }
    std::int32_t pixel_size() const { return pixel_size_; }
    bool covers(std::int32_t width, std::int32_t height) const { return width == width_ && height == height_; }

    // The window at plane position (x, y) of the graphic, fetched whole. Every read of the graphic goes through
    // floor modulo of its size, so any position reads inside it.
    void fill(const Bitmap& graphic, std::int32_t x, std::int32_t y);
    // The window moved from (old_x, old_y) to (x, y), by at most the window's size on each axis: the uncovered
    // columns are fetched at the old row, then the uncovered rows at the new position.
    void shift(const Bitmap& graphic, std::int32_t old_x, std::int32_t old_y, std::int32_t x, std::int32_t y);

    // The cache row that holds window row r, and the cache column of window column 0.
    const std::byte* row(std::int32_t r) const { return pixels_.get() + row_offset(r); }
    // The cache row of the window row after the one in `row`.
    const std::byte* next_row(const std::byte* row) const {
        const std::ptrdiff_t bytes = static_cast<std::ptrdiff_t>(width_) * pixel_size_;
        row += bytes;
        return row == pixels_.get() + bytes * height_ ? pixels_.get() : row;
    }
    std::int32_t column_origin() const { return ox_; }

private:
    // Fetches window columns c0 .. c1 - 1 of window rows r0 .. r1 - 1 from the graphic at plane position (x, y).
    void fetch(const Bitmap& graphic, std::int64_t x, std::int64_t y, std::int32_t c0, std::int32_t c1, std::int32_t r0,
               std::int32_t r1);
    bool reads(const Bitmap& graphic) const;
    std::byte* row(std::int32_t r) { return pixels_.get() + row_offset(r); }
    std::ptrdiff_t row_offset(std::int32_t r) const {
        return static_cast<std::ptrdiff_t>((oy_ + r) % height_) * width_ * pixel_size_;
    }

    std::unique_ptr<std::byte[]> pixels_;
    std::int32_t width_ = 0, height_ = 0, pixel_size_ = 0;
    std::int32_t ox_ = 0, oy_ = 0;
};

}  // namespace qzv::scroll2d::software
