// The player of a showcase without a display: it finds a route to the nearest lantern and works the keyboard and
// the mouse of the host's memory devices along it, so that the scene reads its input as it would a person's.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/memory_input.h"
#include "route.h"
#include "showcase.h"

namespace showcase {

class Autopilot {
public:
    Autopilot(Showcase& show, std::int32_t obstacle_map);

    // One frame's input. `corner` is the near plane's point at the top-left of the screen.
    void steer(const RenderEntity& firefly, const std::vector<ProcessId>& lanterns, Point corner);

private:
    void press(std::int32_t dx, std::int32_t dy);
    void click(std::int32_t x, std::int32_t y);

    Showcase& show_;
    qzv::input::MemoryInput& devices_;
    Route route_;
    std::int32_t frame_ = 0;
    bool button_down_ = false;
    qzv::input::Point clicked_;
};

}  // namespace showcase
