// The line of sight: a Bresenham walk over world pixels, each pixel standing for the cell that holds it.
#pragma once

#include "grid.h"

namespace qzv::pathfind2d {

// True when no point that the walk from `from` to `to` tests lies in a wall. The walk goes along the longer axis;
// the first point is never tested and the last always is. A walk toward smaller coordinates tests the last point
// first and then goes from it back toward the first, stopping one short of it, with the steps of the forward walk.
bool line_free(const Grid& grid, Point from, Point to);

}  // namespace qzv::pathfind2d
