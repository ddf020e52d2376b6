/*
 * Checks a script's file, graph and cell size and wraps the graphic's pixels in a Grid, or returns
 * the first failure.
 */
#include "grid.h"

#include "common/graphics/graph_checks.h"
#include "common/script/script_types.h"
#include "qzv/graphics_services.h"

namespace qzv::pathfind2d {

Result<Grid> grid_of(std::int32_t file, std::int32_t graph, std::int32_t cell_size, std::int32_t first) {
    const std::int32_t graph_at = first + 1;
    if (cell_size < 1 || cell_size > max_cell_size) return ScriptError{ErrorCode::bad_cell_size, first + 2, cell_size};
    const auto* services = static_cast<const GraphicsServices*>(host_api->graphics_services);
    if (services == nullptr) return refused;
    if (auto error = graphics::graph_range(*services, file, graph, first, graph_at)) return *error;
    if (auto error = graphics::graphic_presence(*services, file, graph, first, graph_at)) return *error;
    // The dereference relies on the range and presence checks above having passed.
    const Bitmap& b = *graphics::graphic_at(*services, file, graph);
    const bool readable = b.depth == 8 || b.depth == 16 || b.depth == 32;
    if (b.type != bitmap_type || b.pixels == nullptr || !readable) return refused;
    // A side below 1 is reported with the same code as one above the limit.
    if (b.width < 1 || b.width > max_map_side || b.height < 1 || b.height > max_map_side) {
        return ScriptError{ErrorCode::map_too_large, graph_at, graph};
    }
    // The Grid points into the bitmap's own pixels and copies nothing, so it must not outlive the
    // graphic.
    return Grid{static_cast<const std::uint8_t*>(b.pixels), b.width, b.height, b.depth / 8, b.pitch, cell_size};
}

}  // namespace qzv::pathfind2d
