// path_find: a route from a start point to a destination point across a graphic's walls, written into an array
// of the game program as waypoints {x, y} in world pixels, the start point not among them and the destination
// point last. Each form gives the number of waypoints written, 0 when there is no route or it does not fit.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"
#include "qzv/process.h"

namespace qzv::pathfind2d {

// From (x0, y0) to (x1, y1).
Result<std::int32_t> path_find(std::int32_t mode, std::int32_t file, std::int32_t graph, std::int32_t cell_size,
                               std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, IntBuffer route,
                               std::int32_t size);
// From the process to (x1, y1).
Result<std::int32_t> path_find_from(std::int32_t mode, std::int32_t file, std::int32_t graph, std::int32_t cell_size,
                                    ProcessId process, std::int32_t x1, std::int32_t y1, IntBuffer route,
                                    std::int32_t size);
// From the calling process to (x1, y1).
Result<std::int32_t> path_find_to(std::int32_t mode, std::int32_t file, std::int32_t graph, std::int32_t cell_size,
                                  std::int32_t x1, std::int32_t y1, IntBuffer route, std::int32_t size);
// From the calling process to the process.
Result<std::int32_t> path_find_toward(std::int32_t mode, std::int32_t file, std::int32_t graph, std::int32_t cell_size,
                                      ProcessId process, IntBuffer route, std::int32_t size);

}  // namespace qzv::pathfind2d
