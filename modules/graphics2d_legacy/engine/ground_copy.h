// ground_copy: the box of a region of the ground, rescaled into a rectangle of a graphic.
#pragma once

#include <cstdint>

#include "common/script/result.h"

namespace qzv::graphics2d {

// The region's box, cut to the ground, fills the rectangle (x, y, width, height) of the graphic, cut to the
// graphic; a negative x or y moves the rectangle to the edge and keeps its size. 1, or INT_MIN without a report
// when either rectangle is empty, there is no ground, or the graphic's depth is not the ground's.
Result<std::int32_t> ground_copy(std::int32_t region, std::int32_t file, std::int32_t graph, std::int32_t x,
                                 std::int32_t y, std::int32_t width, std::int32_t height);

}  // namespace qzv::graphics2d
