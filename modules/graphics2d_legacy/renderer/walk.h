// The rectangle walk: rows from the first to the last, each fed to a row kernel from left to right.
#pragma once

#include <cstdint>

#include "kernel.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d::renderer {

// An already clipped rectangle. src_x, src_y name the first source pixel walked: under a horizontal mirror the
// rectangle's rightmost column, under a vertical one its bottom row. Both bitmaps have the same depth.
struct RectWalk {
    Bitmap* destination = nullptr;
    const Bitmap* source = nullptr;
    std::int32_t dst_x = 0, dst_y = 0;
    std::int32_t width = 0, height = 0;  // at least 1
    std::int32_t src_x = 0, src_y = 0;
    bool hmirror = false;
    bool vmirror = false;
};

// A mirrored row is gathered first, so the kernel reads it forwards. A blit whose source and destination pixels
// overlap (overlap.h) goes one pixel at a time, each source pixel read when its step comes, so that the walk order
// decides what overlapping rows show.
void walk_rect(const RectWalk& walk, RowKernel kernel, const RowInputs& inputs);

}  // namespace qzv::graphics2d::renderer
