// Routes over the courtyard's map of cells, as `path_find` writes them into an array of the game program.
#pragma once

#include <cstdint>
#include <vector>

#include "showcase.h"

namespace showcase {

class Route {
public:
    Route(Host& host, std::int32_t obstacle_map);

    // The waypoints from `from` to `to`, the start left out and `to` last, by one of the `pf_*` modes; none when
    // there is no way.
    std::vector<Point> find(const char* mode, Point from, Point to);

private:
    Host& host_;
    std::int32_t map_;
    qzv::host::Pointer array_;
};

}  // namespace showcase
