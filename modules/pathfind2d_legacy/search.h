// The grid search. From the start cell it lists the free cells that it reaches, each with its cost from the start
// (10 along a side, 14 across a corner), until the destination cell is listed. It takes the listed cells in the
// order of their keys, the newest first among equal keys; the key is the cost when the mode goes by cost, else a
// guess of the distance left. A cell keeps the cost with which it was first listed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "grid.h"

namespace qzv::pathfind2d {

// What a mode asks: bit 0 orders the search by cost, bit 1 keeps it to the four sides. Other bits do not count.
struct Mode {
    bool by_cost;
    bool diagonals;
};
inline constexpr Mode mode_of(std::int32_t mode) { return {(mode & 1) != 0, (mode & 2) == 0}; }

inline constexpr std::int32_t start_cost = 1;
inline constexpr std::int32_t side_cost = 10;
inline constexpr std::int32_t corner_cost = 14;

class Search {
public:
    enum class Outcome { reached, unreachable, no_memory };

    // Makes room for maps whose larger side is `side`, keeping what a search of the same side had; false without
    // the memory, and then nothing is kept.
    bool fit(std::int32_t side);

    // The costs stay until the next search. On no_memory nothing is kept.
    Outcome run(const Grid& grid, Cell start, Cell destination, Mode mode);

    // 0 for a cell that the last search did not reach; the start holds start_cost.
    std::int32_t cost(Cell c) const { return costs_[index(c)]; }

private:
    // A listed cell waiting for its turn; the smallest order goes first.
    struct Entry {
        std::uint64_t order;  // the key above the newest-first count
        Cell cell;
    };
    static bool later(const Entry& a, const Entry& b) { return a.order > b.order; }

    std::size_t index(Cell c) const {
        return static_cast<std::size_t>(c.y) * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(c.x);
    }
    bool expand(const Grid& grid, Cell c, Cell destination, Mode mode);
    bool list(Cell c, std::int32_t cost, Cell destination, Mode mode);
    void release();

    std::int32_t side_ = 0;
    std::int32_t stride_ = 0;
    std::unique_ptr<std::int32_t[]> costs_;
    std::vector<Entry> waiting_;  // a min-heap
    std::uint32_t listed_ = 0;
};

}  // namespace qzv::pathfind2d
