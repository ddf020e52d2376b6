// Where processes stand: the integer x and y of their `render` position, in world pixels.
#pragma once

#include <optional>

#include "grid.h"
#include "qzv/process.h"

namespace qzv::pathfind2d {

// None for a process that does not live.
std::optional<Point> position_of(ProcessId process);

// The process that made the call; none when no process runs it.
std::optional<Point> own_position();

}  // namespace qzv::pathfind2d
