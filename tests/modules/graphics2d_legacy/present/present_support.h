// Pictures for the present tests, and a plain per-pixel rule of every converter to compare them with.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "modules/graphics2d_legacy/present/present.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d::present::check {

inline constexpr std::uint32_t sentinel = 0xa5a5a5a5u;

// A picture of width x height pixels of `depth` bits, its rows `pad` pixels wider than the picture and two whole
// rows of guard after the last one, all filled with the sentinel, so that a write outside the picture shows.
class Canvas {
public:
    Canvas(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t pad = 0, std::int32_t guard = 0)
        : bytes_per_pixel_(depth / 8), pitch_((width + pad) * (depth / 8)), guard_(guard) {
        bytes_.assign(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height + 2 * guard), 0xa5);
        bitmap_ = Bitmap{};
        bitmap_.type = bitmap_type;
        bitmap_.width = width;
        bitmap_.height = height;
        bitmap_.depth = depth;
        bitmap_.pitch = pitch_;
        bitmap_.pixel_count = width * height;
        bitmap_.byte_count = pitch_ * height;
        bitmap_.pixels = bytes_.data() + static_cast<std::size_t>(guard) * pitch_;
    }
    Canvas(const Canvas& other)
        : bytes_per_pixel_(other.bytes_per_pixel_),
          pitch_(other.pitch_),
          guard_(other.guard_),
          bytes_(other.bytes_),
          bitmap_(other.bitmap_) {
        bitmap_.pixels = bytes_.data() + static_cast<std::size_t>(guard_) * pitch_;
    }
    Canvas& operator=(const Canvas&) = delete;

    const Bitmap* bitmap() const { return &bitmap_; }
    std::int32_t width() const { return bitmap_.width; }
    std::int32_t height() const { return bitmap_.height; }
    std::int32_t depth() const { return bitmap_.depth; }

    // Pixel (x, y); x may reach into the padding and y into the guard rows.
    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        std::uint32_t v = 0;
        std::memcpy(&v, address(x, y), static_cast<std::size_t>(bytes_per_pixel_));
        return v;
    }
    void set(std::int32_t x, std::int32_t y, std::uint32_t v) {
        std::memcpy(address(x, y), &v, static_cast<std::size_t>(bytes_per_pixel_));
    }
    // Every byte, padding and guard included.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::uint8_t* address(std::int32_t x, std::int32_t y) const {
        return const_cast<std::uint8_t*>(bytes_.data()) + static_cast<std::ptrdiff_t>(y + guard_) * pitch_ +
               static_cast<std::ptrdiff_t>(x) * bytes_per_pixel_;
    }

    std::int32_t bytes_per_pixel_;
    std::int32_t pitch_;
    std::int32_t guard_;
    std::vector<std::uint8_t> bytes_;
    Bitmap bitmap_;
};

// A cell of a present table, as the reference reads it.
struct Cell {
    std::int32_t screen_depth;
    std::int32_t video_depth;
    std::int32_t scale;   // 0 noscale, 1 normal2x, 2 scale2x, 3 virtual resolution
    std::int32_t column;  // 0 .. 4
    bool simd;            // a cell where the SIMD driver has a converter of its own
};

// What the video canvas and the id must hold after the converter of `cell` ran on `frame` over `before`.
void expect_present(const Cell& cell, const Frame& frame, std::int32_t whole, std::int32_t id_before, Canvas& video,
                    std::int32_t& id);

// Test palettes: 256 colours with every channel in use, and their RGB565 forms.
struct Palettes {
    std::uint32_t colours[256];
    std::uint16_t rgb565[256];
    Palettes();
};

// Writes `picture` (32-bit XRGB) as an 8-bit RGB PNG.
void write_png(const char* path, const Canvas& picture);

}  // namespace qzv::graphics2d::present::check
