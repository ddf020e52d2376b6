#include "search.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <new>

#include "directions.h"

namespace qzv::pathfind2d {
namespace {

// The guess of the distance left: the longer axis and a quarter of the shorter.
std::int32_t guess(Cell c, Cell destination) {
    const std::int32_t a = std::abs(c.x - destination.x);
    const std::int32_t b = std::abs(c.y - destination.y);
    return a < b ? (a >> 2) + b : a + (b >> 2);
}

}  // namespace

bool Search::fit(std::int32_t side) {
    if (costs_ != nullptr && side == side_) return true;
    release();
    const std::size_t cells = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    costs_.reset(new (std::nothrow) std::int32_t[cells]);
    if (costs_ == nullptr) return false;
    side_ = side;
    return true;
}

void Search::release() {
    costs_.reset();
    waiting_ = {};
    side_ = 0;
}

Search::Outcome Search::run(const Grid& grid, Cell start, Cell destination, Mode mode) {
    stride_ = grid.width;
    std::fill_n(costs_.get(), static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height), 0);
    waiting_.clear();
    listed_ = 0;
    costs_[index(start)] = start_cost;
    try {
        Cell current = start;
        while (!expand(grid, current, destination, mode)) {
            if (waiting_.empty()) return Outcome::unreachable;
            std::pop_heap(waiting_.begin(), waiting_.end(), later);
            current = waiting_.back().cell;
            waiting_.pop_back();
        }
    } catch (const std::bad_alloc&) {
        release();
        return Outcome::no_memory;
    }
    return Outcome::reached;
}

// Lists the free neighbours of c that are not listed yet, the four sides first; a corner only where both sides
// beside it are free. True when the destination is among them.
bool Search::expand(const Grid& grid, Cell c, Cell destination, Mode mode) {
    const std::int32_t base = costs_[index(c)];
    std::array<bool, side_count> open{};
    bool found = false;
    for (std::int32_t i = 0; i < side_count; ++i) {
        const Cell n = step(c, directions[i]);
        open[i] = grid.inside(n) && !grid.wall(n);
        if (open[i]) found |= list(n, base + side_cost, destination, mode);
    }
    if (!mode.diagonals) return found;
    for (std::size_t i = side_count; i < directions.size(); ++i) {
        const Direction& d = directions[i];
        if (!open[d.sides[0]] || !open[d.sides[1]]) continue;
        const Cell n = step(c, d);
        if (!grid.wall(n)) found |= list(n, base + corner_cost, destination, mode);
    }
    return found;
}

bool Search::list(Cell c, std::int32_t cost, Cell destination, Mode mode) {
    std::int32_t& slot = costs_[index(c)];
    if (slot != 0) return false;
    slot = cost;
    const auto key = static_cast<std::uint64_t>(mode.by_cost ? cost : guess(c, destination));
    // Among equal keys the newest goes first: the count runs down.
    const std::uint32_t newest_first = std::numeric_limits<std::uint32_t>::max() - listed_++;
    waiting_.push_back({key << 32 | newest_first, c});
    std::push_heap(waiting_.begin(), waiting_.end(), later);
    return c == destination;
}

}  // namespace qzv::pathfind2d
