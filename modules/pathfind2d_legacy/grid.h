// The obstacle map of a path-finding call: a graphic of the legacy 2D engine, one pixel a cell, read at the
// graphic's own depth. A pixel of 0 is free ground and any other value a wall, opaque black included.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/script/result.h"

namespace qzv::pathfind2d {

inline constexpr std::int32_t max_cell_size = 256;
inline constexpr std::int32_t max_map_side = 2048;

struct Cell {
    std::int32_t x, y;
    friend bool operator==(Cell, Cell) = default;
};

// A point in world pixels: the map's pixels scaled by the cell size.
struct Point {
    std::int32_t x, y;
    friend bool operator==(Point, Point) = default;
};

struct Grid {
    const std::uint8_t* pixels;
    std::int32_t width, height;  // in cells, 1 .. max_map_side
    std::int32_t bytes_per_pixel;
    std::int32_t pitch;      // bytes from one row to the next
    std::int32_t cell_size;  // world pixels along a cell's side, 1 .. max_cell_size

    bool inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }

    // The caller keeps c inside.
    bool wall(Cell c) const {
        const std::uint8_t* p =
            pixels + static_cast<std::ptrdiff_t>(c.y) * pitch + static_cast<std::ptrdiff_t>(c.x) * bytes_per_pixel;
        switch (bytes_per_pixel) {
            case 1:
                return *p != 0;
            case 2:
                return (p[0] | p[1]) != 0;
            default:
                return (p[0] | p[1] | p[2] | p[3]) != 0;
        }
    }

    bool covers(Point p) const { return p.x >= 0 && p.y >= 0 && p.x / cell_size < width && p.y / cell_size < height; }
    Cell cell_of(Point p) const { return {p.x / cell_size, p.y / cell_size}; }
    Point centre_of(Cell c) const { return {c.x * cell_size + cell_size / 2, c.y * cell_size + cell_size / 2}; }
};

// The map of (file, graph) at that cell size, checked in the order that every path-finding function checks it.
// `first` is the position of the file argument; the graph and the cell size follow it. A bitmap that is not of
// the engine's type, or has no pixels, is refused without a report.
Result<Grid> grid_of(std::int32_t file, std::int32_t graph, std::int32_t cell_size, std::int32_t first);

// A failed check as the result of the script function that made it.
inline Result<std::int32_t> failure_of(const Result<Grid>& checked) {
    if (const ScriptError* error = checked.error()) return *error;
    return refused;
}

}  // namespace qzv::pathfind2d
