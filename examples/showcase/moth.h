// The moth, which hunts the firefly: it flies along the route that `path_find` gives from it to its prey, and asks
// for a fresh one every few tenths of a second, as its timer counts them.
#pragma once

#include <cstdint>
#include <vector>

#include "route.h"
#include "showcase.h"

namespace showcase {

class Moth {
public:
    // `timer`: the element of the script's `timer` that this moth counts its routes by.
    Moth(Showcase& show, ProcessId process, std::int32_t obstacle_map, std::int32_t timer);

    void hunt(const RenderEntity& prey);
    // Back where it started, without a route.
    void home();

    const ProcessId process;

private:
    Showcase& show_;
    Route routes_;
    std::int32_t timer_;
    Point nest_;
    std::vector<Point> route_;
};

}  // namespace showcase
