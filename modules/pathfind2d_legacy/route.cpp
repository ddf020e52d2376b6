#include "route.h"

#include <algorithm>
#include <array>
#include <optional>

#include "directions.h"
#include "line_walk.h"

namespace qzv::pathfind2d {
namespace {

// Above this cost the descent looks eight steps ahead before it walks a line.
constexpr std::int32_t look_ahead_cost = 112;
constexpr std::int32_t look_ahead_steps = 8;

// Where the descent stands: a cell and the point that it has reached, which is the cell's centre once it has moved.
struct Place {
    Cell cell;
    Point point;
};

// The neighbour with the least cost that is not 0, the cell's own cost the best so far and a later neighbour
// winning a tie; a corner counts where both sides beside it were reached. None from the start, whose cost no
// neighbour matches.
std::optional<Direction> downhill(const Grid& grid, const Search& search, Cell c, bool diagonals) {
    std::int32_t best = search.cost(c);
    std::optional<Direction> chosen;
    std::array<bool, side_count> reached{};
    const auto consider = [&](const Direction& d, Cell n) {
        const std::int32_t cost = search.cost(n);
        if (cost != 0 && cost <= best) {
            best = cost;
            chosen = d;
        }
        return cost != 0;
    };
    for (std::int32_t i = 0; i < side_count; ++i) {
        const Cell n = step(c, directions[i]);
        if (grid.inside(n)) reached[i] = consider(directions[i], n);
    }
    if (!diagonals) return chosen;
    for (std::size_t i = side_count; i < directions.size(); ++i) {
        const Direction& d = directions[i];
        if (reached[d.sides[0]] && reached[d.sides[1]]) consider(d, step(c, d));
    }
    return chosen;
}

class Descent {
public:
    Descent(const Grid& grid, const Search& search, Mode mode) : grid_(grid), search_(search), mode_(mode) {}

    // One step downhill; a place that has nowhere lower to go stays where it is.
    Place step_from(Place p) const {
        if (const std::optional<Direction> d = downhill(grid_, search_, p.cell, mode_.diagonals)) {
            p.cell = step(p.cell, *d);
            p.point.x += d->dx * grid_.cell_size;
            p.point.y += d->dy * grid_.cell_size;
        }
        return p;
    }

    // One pass: moves `at` on and says whether the line from `origin` to where it went is blocked.
    bool pass(Place& at, Point origin) const {
        if (!mode_.diagonals) {
            at = step_from(at);
            // Routes of these modes have only horizontal and vertical segments.
            return (origin.x != at.point.x && origin.y != at.point.y) || !line_free(grid_, origin, at.point);
        }
        if (search_.cost(at.cell) <= look_ahead_cost) {
            at = step_from(at);
            return !line_free(grid_, origin, at.point);
        }
        std::array<Place, look_ahead_steps + 1> ahead{at};
        for (std::size_t i = 1; i < ahead.size(); ++i) ahead[i] = step_from(ahead[i - 1]);
        for (const std::size_t steps : {8, 4, 2}) {
            if (line_free(grid_, origin, ahead[steps].point)) {
                at = ahead[steps];
                return false;
            }
        }
        at = ahead[1];
        return !line_free(grid_, origin, at.point);
    }

private:
    const Grid& grid_;
    const Search& search_;
    Mode mode_;
};

}  // namespace

bool build_route(const Grid& grid, const Search& search, Mode mode, const Ends& ends, std::int64_t capacity,
                 std::vector<Point>& waypoints) {
    waypoints.clear();
    if (capacity < 1) return false;
    const Descent descent(grid, search, mode);
    const auto keep = [&](Point p) {
        if (static_cast<std::int64_t>(waypoints.size()) >= capacity) return false;
        waypoints.push_back(p);
        return true;
    };
    keep(ends.to);
    Point origin = ends.to;
    Place at{ends.destination, grid.centre_of(ends.destination)};
    bool found = false;
    // Every reached cell but the start has a lower neighbour, the one that listed it, so the descent gets there.
    while (!found) {
        const Point before = at.point;
        const bool blocked = descent.pass(at, origin);
        found = at.cell == ends.start;
        if (blocked) {
            if (!keep(before)) return false;
            origin = before;
        }
    }
    if (at.point != ends.from && !line_free(grid, origin, ends.from) && !keep(at.point)) return false;
    std::reverse(waypoints.begin(), waypoints.end());
    return true;
}

}  // namespace qzv::pathfind2d
