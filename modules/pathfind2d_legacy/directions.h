// The eight ways out of a cell, in the one order that both the search and the descent look around it: the four
// sides, then the four corners. A corner counts only together with the two sides beside it.
#pragma once

#include <array>
#include <cstdint>

#include "grid.h"

namespace qzv::pathfind2d {

struct Direction {
    std::int32_t dx, dy;
    std::array<std::int32_t, 2> sides;  // of a corner: the indexes of the two sides beside it
};

inline constexpr std::int32_t side_count = 4;

inline constexpr std::array<Direction, 8> directions = {{
    {-1, 0, {}},       // left
    {1, 0, {}},        // right
    {0, -1, {}},       // up
    {0, 1, {}},        // down
    {-1, -1, {0, 2}},  // up-left
    {-1, 1, {0, 3}},   // down-left
    {1, -1, {1, 2}},   // up-right
    {1, 1, {1, 3}},    // down-right
}};

inline constexpr Cell step(Cell c, const Direction& d) { return {c.x + d.dx, c.y + d.dy}; }

}  // namespace qzv::pathfind2d
