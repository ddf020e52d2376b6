// ground_copy: the box of a region of the ground, rescaled into a rectangle of a graphic; and that copy from any
// surface, for screen_copy.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d {

struct CopyRectangle {
    std::int32_t x, y, width, height;
};

// The box of a defined region, cut to `from`, fills `target` of the graphic, cut to the graphic; a negative x
// or y moves the rectangle to the edge and keeps its size. 1, or INT_MIN without a report when either
// rectangle is empty, there is no surface, or the graphic's depth is not the surface's.
Result<std::int32_t> copy_rescaled(const Bitmap* from, std::int32_t region, Bitmap& to, const CopyRectangle& target);

// copy_rescaled from the ground, after the checks of the region (108) and the graphic (109, 110, 111, 121).
Result<std::int32_t> ground_copy(std::int32_t region, std::int32_t file, std::int32_t graph, std::int32_t x,
                                 std::int32_t y, std::int32_t width, std::int32_t height);

}  // namespace qzv::graphics2d
