/*
 * Answers whether a line or a point on an obstacle map is free, without any search. The path_line
 * functions differ only in where their end points come from: arguments, a given process or the
 * calling one. They all end in line, which builds the Grid, checks both ends and walks between
 * them. path_free builds the same Grid but tests a single cell.
 */
#include "map_queries.h"

#include <optional>

#include "grid.h"
#include "line_walk.h"
#include "positions.h"

namespace qzv::pathfind2d {
namespace {

Result<std::int32_t> line(std::int32_t file, std::int32_t graph, std::int32_t cell_size, Point from, Point to) {
    const Result<Grid> checked = grid_of(file, graph, cell_size, 1);
    if (!checked.ok()) {
        // A graph code without a graphic is reported, and the line counts as blocked.
        const ScriptError* error = checked.error();
        // The result carries both the error and a value of 0; path_free has no such case and
        // passes each failure to failure_of.
        if (error != nullptr && error->code == ErrorCode::no_graphic) return {*error, 0};
        return failure_of(checked);
    }
    const Grid& grid = checked.value();
    // line_free reads pixels without a bounds check, so both ends must be on the map first; the
    // cells between them then are too.
    if (!grid.covers(from) || !grid.covers(to)) return 0;
    return line_free(grid, from, to) ? 1 : 0;
}

}  // namespace

Result<std::int32_t> path_line(std::int32_t file, std::int32_t graph, std::int32_t cell_size, std::int32_t y0,
                               std::int32_t x0, std::int32_t x1, std::int32_t y1) {
    return line(file, graph, cell_size, {x0, y0}, {x1, y1});
}

Result<std::int32_t> path_line_from(std::int32_t file, std::int32_t graph, std::int32_t cell_size, ProcessId process,
                                    std::int32_t x1, std::int32_t y1) {
    const std::optional<Point> from = position_of(process);
    // Refused before the map is looked at, so a bad cell size goes unreported here.
    if (!from) return refused;
    return line(file, graph, cell_size, *from, {x1, y1});
}

Result<std::int32_t> path_line_to(std::int32_t file, std::int32_t graph, std::int32_t cell_size, std::int32_t x1,
                                  std::int32_t y1) {
    const std::optional<Point> from = own_position();
    if (!from) return refused;
    return line(file, graph, cell_size, *from, {x1, y1});
}

Result<std::int32_t> path_line_toward(std::int32_t file, std::int32_t graph, std::int32_t cell_size,
                                      ProcessId process) {
    const std::optional<Point> to = position_of(process);
    const std::optional<Point> from = own_position();
    if (!to || !from) return refused;
    return line(file, graph, cell_size, *from, *to);
}

Result<std::int32_t> path_free(std::int32_t file, std::int32_t graph, std::int32_t cell_size, std::int32_t x,
                               std::int32_t y) {
    const Result<Grid> checked = grid_of(file, graph, cell_size, 1);
    if (!checked.ok()) return failure_of(checked);
    const Grid& grid = checked.value();
    const Point p{x, y};
    // The order matters, since wall may only be asked about a cell inside the map. At cell size 16
    // the point (35, 20) reads cell (2, 1).
    return grid.covers(p) && !grid.wall(grid.cell_of(p)) ? 1 : 0;
}

}  // namespace qzv::pathfind2d
