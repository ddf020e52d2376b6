// The path-finding module's state: made by the init hook, gone at the shutdown hook. It keeps its buffers from
// call to call, so that a search of a map of the same size allocates nothing.
#pragma once

#include <vector>

#include "grid.h"
#include "search.h"

namespace qzv::pathfind2d {

struct State {
    Search search;
    std::vector<Point> waypoints;
};

// Null before init and after shutdown.
State* state();

void path_init_hook();
void path_mode_hook();
void path_shutdown_hook();

}  // namespace qzv::pathfind2d
