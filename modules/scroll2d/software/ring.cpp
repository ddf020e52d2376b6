#include "ring.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "modules/scroll2d/scroll.h"

namespace qzv::scroll2d::software {

bool Ring::allocate(std::int32_t width, std::int32_t height, std::int32_t pixel_size) {
    release();
    if (width <= 0 || height <= 0) return false;
    const std::int64_t bytes = bytes_for(width, height, pixel_size);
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

void Ring::fetch(const Bitmap& g, std::int64_t x, std::int64_t y, std::int32_t c0, std::int32_t c1, std::int32_t r0,
                 std::int32_t r1) {
    const std::size_t ps = static_cast<std::size_t>(pixel_size_);
    for (std::int32_t r = r0; r < r1; ++r) {
        const auto* source =
            static_cast<const std::byte*>(g.pixels) + static_cast<std::ptrdiff_t>(floor_mod(y + r, g.height)) * g.pitch;
        std::byte* cache = row(r);
        for (std::int32_t c = c0; c < c1;) {
            const std::int32_t at = (ox_ + c) % width_;
            const std::int32_t from = floor_mod(x + c, g.width);
            const std::int32_t n = std::min({c1 - c, width_ - at, g.width - from});
            std::memcpy(cache + static_cast<std::size_t>(at) * ps, source + static_cast<std::size_t>(from) * ps,
                        static_cast<std::size_t>(n) * ps);
            c += n;
        }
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
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(dx < 0 ? -dx : dx, width_));
    const auto m = static_cast<std::int32_t>(std::min<std::int64_t>(dy < 0 ? -dy : dy, height_));
    if (dx > 0) {
        ox_ = (ox_ + n) % width_;
        fetch(g, x, old_y, width_ - n, width_, 0, height_);
    } else if (dx < 0) {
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
