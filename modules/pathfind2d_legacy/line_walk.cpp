#include "line_walk.h"

#include <algorithm>
#include <cstdlib>

namespace qzv::pathfind2d {
namespace {

// A point seen along the walk's axes: `along` is the longer one.
struct Axes {
    std::int32_t along, across;
};

template <bool Steep>
bool wall_at(const Grid& grid, std::int32_t along_cell, std::int32_t across_cell) {
    return grid.wall(Steep ? Cell{across_cell, along_cell} : Cell{along_cell, across_cell});
}

// The walk steps one pixel along at a time and one across where its error is positive: with the error starting
// at 2 short - long and moving by 2 short, less 2 long at each step across, the steps across after k steps along
// number (2 short k + long - 1) / (2 long). All the pixels of a cell stand for the cell, so the walk goes a cell
// along at a time and tests the cells across that its pixels there pass through.
template <bool Steep>
bool walk(const Grid& grid, Axes from, Axes to) {
    const std::int64_t long_side = std::abs(to.along - from.along);
    const std::int64_t short_side = std::abs(to.across - from.across);
    const std::int32_t cs = grid.cell_size;
    Axes at = from;
    Axes end = to;
    if (to.along < from.along) {
        if (wall_at<Steep>(grid, to.along / cs, to.across / cs)) return false;
        at = to;
        end = {from.along - 1, from.across};
    }
    const std::int32_t steps = end.along - at.along;
    const std::int32_t across_step = end.across > at.across ? 1 : -1;
    const auto across_cell_after = [&](std::int32_t k) {
        const auto across = static_cast<std::int32_t>((2 * short_side * k + long_side - 1) / (2 * long_side));
        return (at.across + across_step * across) / cs;
    };
    for (std::int32_t k = 1; k <= steps;) {
        const std::int32_t along_cell = (at.along + k) / cs;
        const std::int32_t last = std::min(steps, (along_cell + 1) * cs - 1 - at.along);
        const std::int32_t final_across = across_cell_after(last);
        for (std::int32_t across = across_cell_after(k);; across += across_step) {
            if (wall_at<Steep>(grid, along_cell, across)) return false;
            if (across == final_across) break;
        }
        k = last + 1;
    }
    return true;
}

}  // namespace

bool line_free(const Grid& grid, Point from, Point to) {
    if (std::abs(to.y - from.y) > std::abs(to.x - from.x)) return walk<true>(grid, {from.y, from.x}, {to.y, to.x});
    return walk<false>(grid, {from.x, from.y}, {to.x, to.y});
}

}  // namespace qzv::pathfind2d
