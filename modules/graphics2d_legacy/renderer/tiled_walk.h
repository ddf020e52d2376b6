// The tiled walk: a rectangle of the destination covered with copies of the source laid edge to edge, fed to a
// row kernel one segment at a time.
#pragma once

#include <cstdint>

#include "kernel.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d::renderer {

// A tile rectangle inside the destination and the source pixel that lands on its top-left corner. Destination
// pixel (dst_x + i, dst_y + j) shows source pixel ((src_x + i) mod width, (src_y + j) mod height). Both bitmaps
// have the same depth.
struct TiledWalk {
    Bitmap* destination = nullptr;
    const Bitmap* source = nullptr;
    std::int32_t dst_x = 0, dst_y = 0;
    std::int32_t width = 0, height = 0;  // at least 1
    std::int32_t src_x = 0, src_y = 0;   // 0 <= src_x < source width, 0 <= src_y < source height
};

// Rows from top to bottom, each from left to right: a first segment from column src_x to the source's right edge,
// then whole source rows. A narrow source row is repeated into a scratch row first, so that one kernel call covers
// a useful run. A blit whose source and destination pixels overlap goes one pixel at a time, each source pixel read
// when its step comes.
void walk_tiled(const TiledWalk& walk, RowKernel kernel, const RowInputs& inputs);

}  // namespace qzv::graphics2d::renderer
