#include "line_walk.h"

#include <cstdlib>

namespace qzv::pathfind2d {
namespace {

// A point seen along the walk's axes: `along` is the longer one.
struct Axes {
    std::int32_t along, across;
};

template <bool Steep>
bool wall_at(const Grid& grid, Axes p) {
    const Point world = Steep ? Point{p.across, p.along} : Point{p.along, p.across};
    return grid.wall(grid.cell_of(world));
}

template <bool Steep>
bool walk(const Grid& grid, Axes from, Axes to) {
    const std::int32_t long_side = std::abs(to.along - from.along);
    const std::int32_t short_side = std::abs(to.across - from.across);
    Axes at = from;
    Axes end = to;
    if (to.along < from.along) {
        if (wall_at<Steep>(grid, to)) return false;
        at = to;
        end = {from.along - 1, from.across};
    }
    const std::int32_t across_step = end.across > at.across ? 1 : -1;
    std::int32_t error = 2 * short_side - long_side;
    while (at.along != end.along) {
        ++at.along;
        if (error > 0) {
            at.across += across_step;
            error += 2 * short_side - 2 * long_side;
        } else {
            error += 2 * short_side;
        }
        if (wall_at<Steep>(grid, at)) return false;
    }
    return true;
}

}  // namespace

bool line_free(const Grid& grid, Point from, Point to) {
    if (std::abs(to.y - from.y) > std::abs(to.x - from.x)) return walk<true>(grid, {from.y, from.x}, {to.y, to.x});
    return walk<false>(grid, {from.x, from.y}, {to.x, to.y});
}

}  // namespace qzv::pathfind2d
