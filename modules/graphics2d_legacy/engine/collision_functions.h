// collision and overlap: which process touches the asking one, a point or the mouse. collision compares the set
// pixels of the graphics as they are drawn; overlap compares their outlines.
#pragma once

#include <cstdint>

#include "common/script/result.h"

namespace qzv::graphics2d {

// The asking process is the running one, or `id`. `what` is -1 for every process, 0 for the mouse, a live
// process, or else a process type; repeated calls for -1 or a type give the hits one after another, then 0.
Result<std::int32_t> collision(std::int32_t what);
Result<std::int32_t> collision_of(std::int32_t id, std::int32_t what);
Result<std::int32_t> overlap(std::int32_t what);
Result<std::int32_t> overlap_of(std::int32_t id, std::int32_t what);

// A point against every process, a type or one process, or against the mouse's position (what 0).
std::int32_t collision_point(std::int32_t x, std::int32_t y, std::int32_t what);
std::int32_t overlap_point(std::int32_t x, std::int32_t y, std::int32_t what);

}  // namespace qzv::graphics2d
