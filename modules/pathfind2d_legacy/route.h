// The route of a finished search. The descent walks the costs downhill from the destination cell to the start,
// cell centre by cell centre, and keeps a waypoint only where the straight line from the last one kept would meet
// a wall, so that a route across open ground has few of them.
#pragma once

#include <cstdint>
#include <vector>

#include "grid.h"
#include "search.h"

namespace qzv::pathfind2d {

struct Ends {
    Cell start, destination;
    Point from, to;  // to lies in the destination cell
};

// Fills `waypoints` from near the start to the destination point, the start point not among them; false when
// they would be more than `capacity`.
bool build_route(const Grid& grid, const Search& search, Mode mode, const Ends& ends, std::int64_t capacity,
                 std::vector<Point>& waypoints);

}  // namespace qzv::pathfind2d
