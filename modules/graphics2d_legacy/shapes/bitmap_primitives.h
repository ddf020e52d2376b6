// Drawing on a bitmap in one value: pixels, lines, spans, rectangles, ellipses and circles, clipped to the
// bitmap and addressed by its own depth, the value cut to its pixel width. Each drawing call gives whether it
// counts as having drawn, which marks the ground as in use when the bitmap is the ground; a null bitmap draws
// nothing and gives false.
#pragma once

#include <cstdint>

#include "qzv/bitmap.h"

namespace qzv::graphics2d::shapes {

// 0 for a null bitmap or a point outside it, as for a pixel of value 0.
std::uint32_t get_pixel(const Bitmap* bitmap, std::int32_t x, std::int32_t y);

// With keep_alpha a 32-bit pixel keeps its top byte and takes the value's low 24 bits. True when the pixel lay on
// the bitmap.
bool put_pixel(Bitmap* bitmap, std::int32_t x, std::int32_t y, std::uint32_t value, std::int32_t keep_alpha);

// Always true: the line counts as drawn even when none of it lies on the bitmap.
bool put_line(Bitmap* bitmap, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t value);

// True when the row (column) lies on the bitmap, even if none of the span does.
bool put_hline(Bitmap* bitmap, std::int32_t x0, std::int32_t x1, std::int32_t y, std::uint32_t value);
bool put_vline(Bitmap* bitmap, std::int32_t y0, std::int32_t y1, std::int32_t x, std::uint32_t value);

// False when the rectangle lies wholly off the bitmap, or its size is below 1.
bool put_rect(Bitmap* bitmap, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t value,
              std::int32_t filled);
bool put_srect(Bitmap* bitmap, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               std::uint32_t value, std::int32_t filled);
bool put_csrect(Bitmap* bitmap, std::int32_t cx, std::int32_t cy, std::int32_t width, std::int32_t height,
                std::uint32_t value, std::int32_t filled);

// False for a box more than 4096 rows high.
bool put_ellipse(Bitmap* bitmap, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                 std::uint32_t value, std::int32_t filled);

// Always true.
bool put_csellipse(Bitmap* bitmap, std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
                   std::uint32_t value, std::int32_t filled);
bool put_circle(Bitmap* bitmap, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::uint32_t value,
                std::int32_t filled);

}  // namespace qzv::graphics2d::shapes
