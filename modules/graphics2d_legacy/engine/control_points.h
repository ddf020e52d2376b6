// The control point script functions: the marked spots of a graphic, created, moved, deleted, tested and read,
// and where a point of a process's graphic lands on the screen.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "qzv/process.h"

namespace qzv::graphics2d {

// Stored coordinates are clamped into the graphic. A point at or below the highest index is set, and counted
// once when it was not defined; map_set_center sets point 0.
Result<std::int32_t> map_set_cpoint(std::int32_t file, std::int32_t graph, std::int32_t point, std::int32_t x,
                                    std::int32_t y);
Result<std::int32_t> map_set_center(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y);
// Points 1 .. 999, growing the array as needed: 1 created, 0 already defined, -1 when the graphic is full.
Result<std::int32_t> map_new_cpoint(std::int32_t file, std::int32_t graph, std::int32_t point, std::int32_t x,
                                    std::int32_t y);
Result<std::int32_t> map_delete_cpoint(std::int32_t file, std::int32_t graph, std::int32_t point);
// 1 for a defined point, 0 for anything else; never reports.
std::int32_t map_cpoint_exists(std::int32_t file, std::int32_t graph, std::int32_t point);
// The point as a signed 16-bit pair into whichever pointer is not null.
Result<std::int32_t> map_get_cpoint(std::int32_t file, std::int32_t graph, std::int32_t point, std::int32_t* x,
                                    std::int32_t* y);
// Point 0 as stored, defined or not.
Result<std::int32_t> map_get_xcenter(std::int32_t file, std::int32_t graph);
Result<std::int32_t> map_get_ycenter(std::int32_t file, std::int32_t graph);

// The screen position of a point of the calling process's graphic, or of another process's; a coordinate that
// falls outside the int range is clamped into it.
Result<std::int32_t> map_get_realcpoint(std::int32_t point, std::int32_t* x, std::int32_t* y);
Result<std::int32_t> map_get_realcpoint_of(ProcessId process, std::int32_t point, std::int32_t* x, std::int32_t* y);

}  // namespace qzv::graphics2d
