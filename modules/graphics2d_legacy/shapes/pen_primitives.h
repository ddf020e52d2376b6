// The draw objects' lines, boxes and circles: one colour inside a clip box, stored when the pen is opaque and
// blended when it is translucent. Nothing here marks the ground.
#pragma once

#include <cstdint>

#include "box.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d::shapes {

struct Pen {
    Box clip;  // inside the bitmap; drawing stays within both
    std::uint32_t colour = 0;
    std::int32_t alpha = 0;  // 0 .. 15 at 8 bits, 0 .. 255 at 16 and 32
    bool translucent = false;
    // For translucency at 8 bits, the GHOST table as it stands for the current palette; without it a translucent
    // pen draws nothing at 8 bits.
    const std::uint8_t* ghost = nullptr;
};

void pen_line(Bitmap* bitmap, const Pen& pen, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
void pen_box(Bitmap* bitmap, const Pen& pen, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
             bool filled);
// The ellipse inscribed in the box; a box more than 4096 rows high draws nothing.
void pen_circle(Bitmap* bitmap, const Pen& pen, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                bool filled);

}  // namespace qzv::graphics2d::shapes
