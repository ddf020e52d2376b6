// Which family's member stands in each cell. Rows: 0 solid, 1 src, 2 dst (no cell), 3 srcover, 4 .. 12 the
// composites, 13 .. 38 the blend modes.
#include "kernel.h"
#include "members.h"

namespace qzv::graphics2d::renderer {
namespace {

constexpr std::int32_t row_solid = 0;
constexpr std::int32_t row_src = 1;
constexpr std::int32_t row_dst = 2;
constexpr std::int32_t row_srcover = 3;
constexpr std::int32_t last_composite_row = 12;
constexpr std::int32_t last_blend_row = 38;

bool known_depth(std::int32_t depth) { return depth == 8 || depth == 16 || depth == 32; }

// A tiled fill has a key and a no-key column only. Without key the composites draw as solid; src chooses its own
// no-key cells. A source with coverage draws every composite row as a rectangle would.
RowKernel tiled_member(const Cell& c) {
    if (c.column == KeyColumn::transparency || c.row == row_dst) return nullptr;
    if (c.row > last_composite_row) return blend_member(c);
    if (c.row == row_solid || c.row == row_srcover) return solid_member(c);
    if (c.source_alpha) {
        Cell rectangle = c;
        rectangle.geometry = Geometry::rect;
        return row_kernel(rectangle);
    }
    if (c.column == KeyColumn::nokey && c.row != row_src) return solid_member(c);
    return composite_member(c);
}

}  // namespace

RowKernel row_kernel(const Cell& c) {
    if (!known_depth(c.depth) || c.row < row_solid || c.row > last_blend_row) return nullptr;
    if (c.geometry == Geometry::tiled) return tiled_member(c);
    // At 16 and 32 bits a transparency blit takes the solid member of the alpha-255 table, whatever the mode.
    if (c.depth != 8 && c.column == KeyColumn::transparency) return solid_member(c);
    if (c.row > last_composite_row) return blend_member(c);
    if (c.row == row_dst) return nullptr;
    if (c.row == row_solid || c.row == row_srcover) return solid_member(c);
    // The composite rows: transparency (8 bits here) and no key draw as solid, but src draws itself without key.
    if (c.column == KeyColumn::transparency) return solid_member(c);
    if (c.column == KeyColumn::nokey && c.row != row_src) return solid_member(c);
    return composite_member(c);
}

}  // namespace qzv::graphics2d::renderer
