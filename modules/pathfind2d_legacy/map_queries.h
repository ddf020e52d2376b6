// What a game program asks of an obstacle map without a search: whether a line between two points meets a wall
// (path_line: 1 free, 0 blocked or off the map) and whether one point lies on free ground (path_free).
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "qzv/process.h"

namespace qzv::pathfind2d {

// From (x0, y0) to (x1, y1); the first point's y comes before its x, the second point's x before its y.
Result<std::int32_t> path_line(std::int32_t file, std::int32_t graph, std::int32_t cell_size, std::int32_t y0,
                               std::int32_t x0, std::int32_t x1, std::int32_t y1);
// From the process to (x1, y1).
Result<std::int32_t> path_line_from(std::int32_t file, std::int32_t graph, std::int32_t cell_size, ProcessId process,
                                    std::int32_t x1, std::int32_t y1);
// From the calling process to (x1, y1).
Result<std::int32_t> path_line_to(std::int32_t file, std::int32_t graph, std::int32_t cell_size, std::int32_t x1,
                                  std::int32_t y1);
// From the calling process to the process.
Result<std::int32_t> path_line_toward(std::int32_t file, std::int32_t graph, std::int32_t cell_size, ProcessId process);

// 1 when (x, y) lies on the map in a free cell, 0 off the map or in a wall.
Result<std::int32_t> path_free(std::int32_t file, std::int32_t graph, std::int32_t cell_size, std::int32_t x,
                               std::int32_t y);

}  // namespace qzv::pathfind2d
