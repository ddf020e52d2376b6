// path_find and path_line written out plainly, step by step as the module's rules say them, to check the module
// against: the search list is a linked list threaded through an array, each new cell inserted by walking the list
// from the current cell; the line walk and the descent are spelled out for each axis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "path_host.h"

namespace qzv::test::pathfind2d {

struct ReferenceMap {
    std::int32_t width, height, cell_size;
    std::vector<std::string> rows;  // '#' a wall
    bool wall(std::int32_t cx, std::int32_t cy) const { return rows[cy][cx] == '#'; }
};

// 1 when every pixel that the walk tests is free.
std::int32_t reference_line(const ReferenceMap& map, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                            std::int32_t y1);

// The route and count that path_find gives for points on the map, with room for `capacity` waypoints.
Found reference_find(const ReferenceMap& map, std::int32_t mode, Waypoint from, Waypoint to, std::int32_t capacity);

}  // namespace qzv::test::pathfind2d
