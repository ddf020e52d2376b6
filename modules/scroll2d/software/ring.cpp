/*
 * Keeps a window-sized copy of a plane's graphic in a buffer that wraps in both directions, its
 * logical top-left pixel lying at ox_, oy_. Moving the plane turns that origin and rewrites just
 * the columns and rows that come into view, while the rest stays in place. The buffer has to be
 * allocated first, then filled at a position; each shift relies on the contents matching the old
 * position it is given. Filling and shifting both go through fetch, which repeats the graphic at
 * its edges.
 */
#include "ring.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "modules/scroll2d/scroll.h"

namespace qzv::scroll2d::software {

bool Ring::allocate(std::int32_t width, std::int32_t height, std::int32_t pixel_size) {
    // Releasing first means that a refused size or a failed allocation leaves the ring empty
    // rather than with its old pixels.
    release();
    if (width <= 0 || height <= 0) return false;
    const std::int64_t bytes = bytes_for(width, height, pixel_size);
    // The trailing parentheses zero the buffer, and nothrow turns a lack of memory into the null
    // tested next.
    pixels_.reset(new (std::nothrow) std::byte[static_cast<std::size_t>(bytes)]());
    if (pixels_ == nullptr) return false;
    width_ = width;
    height_ = height;
    pixel_size_ = pixel_size;
    ox_ = oy_ = 0;
    return true;
}

void Ring::release() {
    pixels_.reset();
    width_ = height_ = pixel_size_ = ox_ = oy_ = 0;
}

// A graphic of another pixel size than the cache's is never read.
bool Ring::reads(const Bitmap& g) const {
    return made() && g.pixels != nullptr && g.width > 0 && g.height > 0 && g.depth / 8 == pixel_size_;
}

namespace {

// A piece of a fetched row, mostly a few pixels of the columns that a move uncovers: moved inline up to 16 bytes.
void copy_piece(std::byte* to, const std::byte* from, std::size_t bytes) {
    if (bytes > 16) {
        std::memcpy(to, from, bytes);
    } else if (bytes >= 8) {
        // Two loads that may overlap cover every length from 8 to 16 without a loop: for 11 bytes
        // the head takes 0 to 7 and the tail 3 to 10.
        std::uint64_t head = 0, tail = 0;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + bytes - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + bytes - 8, &tail, 8);
    } else if (bytes >= 4) {
        std::uint32_t head = 0, tail = 0;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + bytes - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + bytes - 4, &tail, 4);
    } else {
        for (std::size_t k = 0; k < bytes; ++k) to[k] = from[k];
    }
}

}  // namespace

// A row splits where the cache turns and where the graphic repeats, at the same columns on every row: each piece
// is fetched down all the rows, the graphic's rows and the cache's followed by steps rather than by division.
void Ring::fetch(const Bitmap& g, std::int64_t x, std::int64_t y, std::int32_t c0, std::int32_t c1, std::int32_t r0,
                 std::int32_t r1) {
    if (r0 >= r1) return;
    const std::size_t ps = static_cast<std::size_t>(pixel_size_);
    const std::ptrdiff_t cache_pitch = static_cast<std::ptrdiff_t>(width_) * pixel_size_;
    const std::int32_t first_cache_row = (oy_ + r0) % height_;
    // Positions may be negative: y of -3 with r0 of 0 in a graphic 10 high starts at row 7.
    const std::int32_t first_source_row = floor_mod(y + r0, g.height);
    for (std::int32_t c = c0; c < c1;) {
        const std::int32_t at = (ox_ + c) % width_;
        const std::int32_t from = floor_mod(x + c, g.width);
        // The piece ends at the nearest of the range's end, the cache's edge and the graphic's
        // edge, and is never empty. With a cache 320 wide, ox_ 300, x 250 and a graphic 100 wide,
        // column 0 has at 300 and from 50, so n is 20; the next piece starts at cache column 0,
        // graphic column 70.
        const std::int32_t n = std::min({c1 - c, width_ - at, g.width - from});
        const std::size_t bytes = static_cast<std::size_t>(n) * ps;
        std::byte* const cache = pixels_.get() + static_cast<std::size_t>(at) * ps;
        const auto* const source = static_cast<const std::byte*>(g.pixels) + static_cast<std::size_t>(from) * ps;
        std::int32_t cache_row = first_cache_row;
        std::int32_t source_row = first_source_row;
        for (std::int32_t r = r0; r < r1; ++r) {
            copy_piece(cache + cache_row * cache_pitch, source + static_cast<std::ptrdiff_t>(source_row) * g.pitch,
                       bytes);
            if (++cache_row == height_) cache_row = 0;
            if (++source_row == g.height) source_row = 0;
        }
        c += n;
    }
}

void Ring::fill(const Bitmap& g, std::int32_t x, std::int32_t y) {
    if (!reads(g)) return;
    ox_ = oy_ = 0;
    fetch(g, x, y, 0, width_, 0, height_);
}

void Ring::shift(const Bitmap& g, std::int32_t old_x, std::int32_t old_y, std::int32_t x, std::int32_t y) {
    if (!reads(g)) return;
    const std::int64_t dx = std::int64_t{x} - old_x, dy = std::int64_t{y} - old_y;
    // A jump of a whole width or more is held to width_: the origin then stays where it was and
    // every column is fetched anew.
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(dx < 0 ? -dx : dx, width_));
    const auto m = static_cast<std::int32_t>(std::min<std::int64_t>(dy < 0 ? -dy : dy, height_));
    if (dx > 0) {
        // Moving x from 10 to 14 in a cache 320 wide with ox_ 318 turns ox_ to 2, and logical
        // columns 316 to 319 overwrite the four that left on the other side.
        ox_ = (ox_ + n) % width_;
        // The rows have not turned yet, so they still stand for old_y. The vertical step below
        // then fetches its rows over the full width at the new x, which also sets the corner right
        // on a diagonal move.
        fetch(g, x, old_y, width_ - n, width_, 0, height_);
    } else if (dx < 0) {
        // Adding width_ before subtracting keeps the operand of % from going negative.
        ox_ = (ox_ + width_ - n) % width_;
        fetch(g, x, old_y, 0, n, 0, height_);
    }
    if (dy > 0) {
        oy_ = (oy_ + m) % height_;
        fetch(g, x, y, 0, width_, height_ - m, height_);
    } else if (dy < 0) {
        oy_ = (oy_ + height_ - m) % height_;
        fetch(g, x, y, 0, width_, 0, m);
    }
}

}  // namespace qzv::scroll2d::software
