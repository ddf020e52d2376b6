/*
 * Finds a route between two world points and writes its waypoints into the game program's array.
 * Each path_find function settles its two end points and calls find, which checks the map, turns
 * the points into cells and moves a walled destination to a free side. The search then runs,
 * build_route turns its result into waypoints, and write_waypoints copies them out. The search and
 * the waypoint list live in the module's State and are reused from call to call, so a route must
 * be built before the next search runs.
 */
#include "path_find.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <span>

#include "directions.h"
#include "grid.h"
#include "platform/script_memory/script_memory.h"
#include "positions.h"
#include "route.h"
#include "state.h"

namespace qzv::pathfind2d {
namespace {

// One x and one y, so 8 bytes.
constexpr std::int64_t waypoint_bytes = 2 * sizeof(std::int32_t);

struct Map {
    std::int32_t mode, file, graph, cell_size;
};

// The sides of a walled destination cell to try, by where the start cell lies: the start's own sides first.
// Indexes into `directions`.
constexpr std::array<std::int32_t, side_count> left_up_right_down = {0, 2, 1, 3};
constexpr std::array<std::int32_t, side_count> left_down_up_right = {0, 3, 2, 1};
constexpr std::array<std::int32_t, side_count> right_down_left_up = {1, 3, 0, 2};
constexpr std::array<std::int32_t, side_count> right_up_down_left = {1, 2, 3, 0};

// A start in the destination's column counts as right of it, and one in its row as below it. A
// start up and to the left thus tries left, up, right, down.
const std::array<std::int32_t, side_count>& sides_to_try(Cell start, Cell destination) {
    if (start.x < destination.x) return start.y < destination.y ? left_up_right_down : left_down_up_right;
    return start.y >= destination.y ? right_down_left_up : right_up_down_left;
}

// On one axis, the pixel of the neighbour that touches the walled cell `c`, or the walled cell's middle.
std::int32_t edge_toward(std::int32_t c, std::int32_t d, std::int32_t cell_size) {
    // For cell 3 at size 16, which covers pixels 48 to 63, the results are 47 toward smaller
    // coordinates, 64 toward larger ones and 56 for the middle.
    if (d < 0) return c * cell_size - 1;
    if (d > 0) return (c + 1) * cell_size;
    return c * cell_size + cell_size / 2;
}

// A destination inside a wall moves to the first free side of its cell, at the pixel that touches the old cell on
// its middle row or column. The start never moves, even from a wall.
bool move_out_of_wall(const Grid& grid, Ends& ends) {
    // A copy, because the new end point is worked out from the walled cell after ends.destination
    // has been overwritten.
    const Cell walled = ends.destination;
    for (const std::int32_t i : sides_to_try(ends.start, walled)) {
        const Direction& d = directions[i];
        const Cell n = step(walled, d);
        // inside comes first, since wall reads the pixel without a bounds check.
        if (!grid.inside(n) || grid.wall(n)) continue;
        ends.destination = n;
        ends.to = {edge_toward(walled.x, d.dx, grid.cell_size), edge_toward(walled.y, d.dy, grid.cell_size)};
        return true;
    }
    return false;
}

// The waypoints at the front of the array, when the game program's memory holds them.
bool write_waypoints(std::int32_t* array, std::span<const Point> waypoints) {
    // The whole range is checked before the first write, so the array gets either all the
    // waypoints or none.
    if (!script_memory::owns(array, waypoints.size() * waypoint_bytes)) return false;
    for (const Point& p : waypoints) {
        *array++ = p.x;
        *array++ = p.y;
    }
    return true;
}

Result<std::int32_t> find(const Map& map, Point from, Point to, IntBuffer route, std::int32_t size) {
    // How many whole waypoints fit: 11 elements of 4 bytes hold 5. A size of 0 or less gives no
    // capacity, and the call returns 0.
    const std::int64_t capacity = std::int64_t{size} * route.element_size / waypoint_bytes;
    // The file is the second script argument, after the mode. Map errors come before the capacity
    // and end-point tests, so they are reported even when the route has no room.
    const Result<Grid> checked = grid_of(map.file, map.graph, map.cell_size, 2);
    if (!checked.ok()) return failure_of(checked);
    const Grid& grid = checked.value();
    if (capacity < 1 || route.data == nullptr || !grid.covers(from) || !grid.covers(to)) return 0;
    Ends ends{grid.cell_of(from), grid.cell_of(to), from, to};
    // Only the destination is tested; a start inside a wall goes on to the search.
    if (grid.wall(ends.destination) && !move_out_of_wall(grid, ends)) return 0;
    // Within one cell no search is needed and the route is the end point alone. This also covers a
    // destination just moved out of a wall into the start's cell.
    if (ends.start == ends.destination) return write_waypoints(route.data, {&ends.to, 1}) ? 1 : 0;

    State* s = state();
    if (s == nullptr) return refused;
    const ScriptError no_memory{ErrorCode::out_of_memory, 0, 0};
    // Sized by the longer side, so a map of 300 by 200 asks for 300; this has to succeed before
    // run.
    if (!s->search.fit(std::max(grid.width, grid.height))) return {no_memory, 0};
    const Mode mode = mode_of(map.mode);
    switch (s->search.run(grid, ends.start, ends.destination, mode)) {
        case Search::Outcome::no_memory:
            return {no_memory, 0};
        case Search::Outcome::unreachable:
            return 0;
        case Search::Outcome::reached:
            break;
    }
    try {
        if (!build_route(grid, s->search, mode, ends, capacity, s->waypoints)) return 0;
    } catch (const std::bad_alloc&) {
        // Leaves no half-built route in the shared state.
        s->waypoints = {};
        return {no_memory, 0};
    }
    // An array outside the program's memory gives 0, the same answer as an unreachable
    // destination.
    if (!write_waypoints(route.data, s->waypoints)) return 0;
    // Counts waypoints, not integers: a result of 3 means six values written.
    return static_cast<std::int32_t>(s->waypoints.size());
}

}  // namespace

Result<std::int32_t> path_find(std::int32_t mode, std::int32_t file, std::int32_t graph, std::int32_t cell_size,
                               std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, IntBuffer route,
                               std::int32_t size) {
    return find({mode, file, graph, cell_size}, {x0, y0}, {x1, y1}, route, size);
}

Result<std::int32_t> path_find_from(std::int32_t mode, std::int32_t file, std::int32_t graph, std::int32_t cell_size,
                                    ProcessId process, std::int32_t x1, std::int32_t y1, IntBuffer route,
                                    std::int32_t size) {
    const std::optional<Point> from = position_of(process);
    // A process without a position ends the call before the map or the route array is checked.
    if (!from) return refused;
    return find({mode, file, graph, cell_size}, *from, {x1, y1}, route, size);
}

Result<std::int32_t> path_find_to(std::int32_t mode, std::int32_t file, std::int32_t graph, std::int32_t cell_size,
                                  std::int32_t x1, std::int32_t y1, IntBuffer route, std::int32_t size) {
    const std::optional<Point> from = own_position();
    if (!from) return refused;
    return find({mode, file, graph, cell_size}, *from, {x1, y1}, route, size);
}

Result<std::int32_t> path_find_toward(std::int32_t mode, std::int32_t file, std::int32_t graph, std::int32_t cell_size,
                                      ProcessId process, IntBuffer route, std::int32_t size) {
    const std::optional<Point> to = position_of(process);
    const std::optional<Point> from = own_position();
    // Both positions are needed, and either one missing refuses the call.
    if (!to || !from) return refused;
    return find({mode, file, graph, cell_size}, *from, *to, route, size);
}

}  // namespace qzv::pathfind2d
