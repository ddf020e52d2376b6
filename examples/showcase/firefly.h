// The firefly, which the player flies: the arrow keys move it, a click sends it towards the pointer until an arrow
// takes over, and it turns to face where it goes. It never enters a cell that the courtyard's map has set.
#pragma once

#include <cstdint>
#include <optional>

#include "showcase.h"

namespace showcase {

class Firefly {
public:
    // `corner`: the near plane's point that the top-left corner of the screen shows, as the scroll has it now.
    Firefly(Showcase& show, ProcessId process, std::int32_t obstacle_map);

    void fly(Point corner);

    const ProcessId process;

private:
    bool free_at(std::int32_t x, std::int32_t y);

    Showcase& show_;
    std::int32_t map_;
    std::optional<Point> flying_to_;  // where a click sent it
    bool was_pressed_ = false;
};

}  // namespace showcase
