/*
 * Works out by plain means the answers that the tests expect from path_find and path_line.
 * reference_find moves a destination out of a wall, then search spreads costs outward from the
 * start over a square grid. Descent walks back from the destination along falling costs, and
 * reference_line decides how far a leg may run straight. The waypoints so come last one first and
 * fill the slots from the tail. Descent reads the costs that search left in SearchState, so it may
 * only run after search gave true.
 */
#include "reference.h"

#include <cstdlib>

namespace qzv::test::pathfind2d {
namespace {

// The pixel under world point (x, y).
bool wall_at(const ReferenceMap& map, std::int32_t x, std::int32_t y) {
    return map.wall(x / map.cell_size, y / map.cell_size);
}

// One entry per cell, row by row. A cost of 0 means not reached, and a link of size * size ends
// the list.
struct SearchState {
    std::int32_t size;  // S
    std::vector<std::int32_t> cost, priority, links;
};

std::int32_t key_of(const SearchState& s, std::int32_t mode, std::int32_t index) {
    return (mode & 1) != 0 ? s.cost[index] : s.priority[index];
}

// After current, before the first later cell whose key is the same or greater.
void insert(SearchState& s, std::int32_t mode, std::int32_t current, std::int32_t cell) {
    const std::int32_t end = s.size * s.size;
    // The walk starts at current, so a cell with a smaller key still lands ahead of the search and
    // is not lost. Among equal keys the newest goes first: 14 put into 10, 14, 14 lands right
    // after the 10.
    std::int32_t before = current;
    while (s.links[before] != end && key_of(s, mode, s.links[before]) < key_of(s, mode, cell)) before = s.links[before];
    s.links[cell] = s.links[before];
    s.links[before] = cell;
}

// Costs of the search from (sx, sy), or an empty state when the destination cannot be reached.
bool search(const ReferenceMap& map, std::int32_t mode, std::int32_t sx, std::int32_t sy, std::int32_t dx,
            std::int32_t dy, SearchState& s) {
    const std::int32_t S = s.size;
    const std::int32_t end = S * S;
    s.cost.assign(end, 0);
    s.priority.assign(end, 0);
    s.links.assign(end, end);
    const std::int32_t start = sy * S + sx;
    // Starts at 1, since 0 would mark the start as not reached; a straight neighbour then costs
    // 11, a diagonal one 15.
    s.cost[start] = 1;
    std::int32_t current = start;
    for (;;) {
        const std::int32_t cx = current % S, cy = current / S;
        bool found = false;
        auto take = [&](std::int32_t nx, std::int32_t ny, std::int32_t step) {
            const std::int32_t n = ny * S + nx;
            // The first cost stays, even if a cheaper way turns up later; a second insert would
            // also break the list.
            if (s.cost[n] != 0) return;
            s.cost[n] = s.cost[current] + step;
            const std::int32_t a = std::abs(nx - dx), b = std::abs(ny - dy);
            // Longer distance plus a quarter of the shorter: 8 and 5 give 8 + 1 = 9.
            s.priority[n] = a < b ? (a >> 2) + b : a + (b >> 2);
            insert(s, mode, current, n);
            if (nx == dx && ny == dy) found = true;
        };
        auto open = [&](std::int32_t x, std::int32_t y) {
            return x >= 0 && y >= 0 && x < map.width && y < map.height && !map.wall(x, y);
        };
        const bool left = open(cx - 1, cy), right = open(cx + 1, cy), up = open(cx, cy - 1), down = open(cx, cy + 1);
        if (left) take(cx - 1, cy, 10);
        if (right) take(cx + 1, cy, 10);
        if (up) take(cx, cy - 1, 10);
        if (down) take(cx, cy + 1, 10);
        if ((mode & 2) == 0) {
            // Both sides must be open, so no corner is cut; that also proves the diagonal cell is
            // on the map before wall indexes it.
            if (left && up && !map.wall(cx - 1, cy - 1)) take(cx - 1, cy - 1, 14);
            if (left && down && !map.wall(cx - 1, cy + 1)) take(cx - 1, cy + 1, 14);
            if (right && up && !map.wall(cx + 1, cy - 1)) take(cx + 1, cy - 1, 14);
            if (right && down && !map.wall(cx + 1, cy + 1)) take(cx + 1, cy + 1, 14);
        }
        // Tested only after all neighbours have their costs, because the descent reads those too.
        if (found) return true;
        current = s.links[current];
        if (current == end) return false;
    }
}

struct Descent {
    const ReferenceMap* map;
    const SearchState* s;
    std::int32_t mode;
    std::int32_t cx, cy, px, py;

    std::int32_t cost(std::int32_t x, std::int32_t y) const { return s->cost[y * s->size + x]; }

    void step() {
        std::int32_t best = cost(cx, cy), mx = 0, my = 0;
        auto look = [&](std::int32_t ox, std::int32_t oy) {
            const std::int32_t x = cx + ox, y = cy + oy;
            if (x < 0 || y < 0 || x >= map->width || y >= map->height) return;
            // A 0 must be skipped, or walls would look cheapest. On a tie the later look wins, so
            // the order of the calls below shapes the route. At the start, cost 1, nothing is
            // lower and step stays put.
            if (cost(x, y) != 0 && cost(x, y) <= best) {
                best = cost(x, y);
                mx = ox;
                my = oy;
            }
        };
        auto reached = [&](std::int32_t x, std::int32_t y) {
            return x >= 0 && y >= 0 && x < map->width && y < map->height && cost(x, y) != 0;
        };
        look(-1, 0);
        look(1, 0);
        look(0, -1);
        look(0, 1);
        if ((mode & 2) == 0) {
            if (reached(cx - 1, cy) && reached(cx, cy - 1)) look(-1, -1);
            if (reached(cx - 1, cy) && reached(cx, cy + 1)) look(-1, 1);
            if (reached(cx + 1, cy) && reached(cx, cy - 1)) look(1, -1);
            if (reached(cx + 1, cy) && reached(cx, cy + 1)) look(1, 1);
        }
        cx += mx;
        cy += my;
        px += mx * map->cell_size;
        py += my * map->cell_size;
    }
};

}  // namespace

// Pixel by pixel along the longer axis a, stepping across on b where the error is positive.
std::int32_t reference_line(const ReferenceMap& map, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                            std::int32_t y1) {
    const std::int32_t adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
    if (adx == 0 && ady == 0) return 1;
    const bool steep = ady > adx;
    auto wall = [&](std::int32_t a, std::int32_t b) { return steep ? wall_at(map, b, a) : wall_at(map, a, b); };
    const std::int32_t da = steep ? ady : adx, db = steep ? adx : ady;
    const std::int32_t a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    std::int32_t a = a0, b = b0, end_a = a1, end_b = b1;
    // The walk runs towards larger a. Turned round, it tests the far end first and stops one
    // short, so the point (x0, y0) is untested either way: from x 5 to 2 it tests 2, 3 and 4.
    if (a1 < a0) {
        if (wall(a1, b1)) return 0;
        a = a1;
        b = b1;
        end_a = a0 - 1;
        end_b = b0;
    }
    const std::int32_t sb = end_b > b ? 1 : -1;
    // With da 5 and db 2, e runs -1, 3, -3, 1, -5, so b moves on the second and fourth steps.
    std::int32_t e = 2 * db - da;
    for (;;) {
        if (a == end_a) return 1;
        a += 1;
        if (e > 0) {
            b += sb;
            e += 2 * db - 2 * da;
        } else {
            e += 2 * db;
        }
        if (wall(a, b)) return 0;
    }
}

Found reference_find(const ReferenceMap& map, std::int32_t mode, Waypoint from, Waypoint to, std::int32_t capacity) {
    const std::int32_t cs = map.cell_size;
    std::int32_t x1 = to.x, y1 = to.y;
    std::int32_t sx = from.x / cs, sy = from.y / cs, dx = x1 / cs, dy = y1 / cs;
    if (map.wall(dx, dy)) {
        auto free = [&](std::int32_t x, std::int32_t y) {
            return x >= 0 && y >= 0 && x < map.width && y < map.height && !map.wall(x, y);
        };
        std::string order;
        if (sx < dx && sy < dy) order = "lurd";
        if (sx < dx && sy >= dy) order = "ldur";
        if (sx >= dx && sy >= dy) order = "rdlu";
        if (sx >= dx && sy < dy) order = "rudl";
        bool moved = false;
        for (char side : order) {
            if (side == 'l' && free(dx - 1, dy)) {
                // With cells of 10 and the wall at cell (3, 2), left gives (29, 25), up (35, 19),
                // right (40, 25) and down (35, 30).
                x1 = dx * cs - 1, y1 = dy * cs + cs / 2, dx -= 1;
            } else if (side == 'u' && free(dx, dy - 1)) {
                x1 = dx * cs + cs / 2, y1 = dy * cs - 1, dy -= 1;
            } else if (side == 'r' && free(dx + 1, dy)) {
                x1 = (dx + 1) * cs, y1 = dy * cs + cs / 2, dx += 1;
            } else if (side == 'd' && free(dx, dy + 1)) {
                x1 = dx * cs + cs / 2, y1 = (dy + 1) * cs, dy += 1;
            } else {
                continue;
            }
            moved = true;
            break;
        }
        if (!moved) return {0, {}};
    }
    // Search could not answer this: the start already has a cost, so it would never be found as a
    // destination.
    if (sx == dx && sy == dy) return {1, {{x1, y1}}};
    SearchState s{std::max(map.width, map.height), {}, {}, {}};
    if (!search(map, mode, sx, sy, dx, dy, s)) return {0, {}};

    // The route, built from the tail of an array of `capacity` slots.
    std::vector<Waypoint> slots(static_cast<std::size_t>(capacity));
    std::int32_t free_slots = capacity - 1;
    slots[capacity - 1] = {x1, y1};
    std::int32_t ox = x1, oy = y1;
    Descent d{&map, &s, mode, dx, dy, dx * cs + cs / 2, dy * cs + cs / 2};
    bool found = false;
    while (!found) {
        // If the next point is out of sight, this one becomes the waypoint.
        const std::int32_t prev_x = d.px, prev_y = d.py;
        bool blocked = false;
        if ((mode & 2) != 0) {
            d.step();
            blocked = reference_line(map, ox, oy, d.px, d.py) == 0 || (ox != d.px && oy != d.py);
        } else if (d.cost(d.cx, d.cy) <= 112) {
            d.step();
            blocked = reference_line(map, ox, oy, d.px, d.py) == 0;
        } else {
            Descent ahead = d, after[9] = {d, d, d, d, d, d, d, d, d};
            for (int k = 1; k <= 8; ++k) {
                ahead.step();
                after[k] = ahead;
            }
            // The farthest jump in sight wins; steps that pass the start stay on it, so a jump
            // cannot overshoot.
            if (reference_line(map, ox, oy, after[8].px, after[8].py) != 0) {
                d = after[8];
            } else if (reference_line(map, ox, oy, after[4].px, after[4].py) != 0) {
                d = after[4];
            } else if (reference_line(map, ox, oy, after[2].px, after[2].py) != 0) {
                d = after[2];
            } else {
                d = after[1];
                blocked = reference_line(map, ox, oy, d.px, d.py) == 0;
            }
        }
        if (d.cx == sx && d.cy == sy) found = true;
        if (blocked) {
            if (free_slots == 0) return {0, {}};
            slots[--free_slots] = {prev_x, prev_y};
            ox = prev_x;
            oy = prev_y;
        }
    }
    // The descent ends at the centre of the start cell. That centre becomes the first waypoint
    // only if the true start point is not in sight of the last one kept.
    if ((d.px != from.x || d.py != from.y) && reference_line(map, ox, oy, from.x, from.y) == 0) {
        if (free_slots == 0) return {0, {}};
        slots[--free_slots] = {d.px, d.py};
    }
    return {capacity - free_slots, Waypoints(slots.begin() + free_slots, slots.end())};
}

}  // namespace qzv::test::pathfind2d
