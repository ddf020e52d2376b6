// Which family's member stands in each cell. Rows: 0 solid, 1 src, 2 dst (no cell), 3 srcover, 4 .. 12 the
// composites, 13 .. 38 the blend modes.
#include <array>
#include <cstddef>

#include "kernel.h"
#include "members.h"
#include "vector.h"

namespace qzv::graphics2d::renderer {
namespace {

constexpr std::int32_t row_solid = 0;
constexpr std::int32_t row_src = 1;
constexpr std::int32_t row_dst = 2;
constexpr std::int32_t row_srcover = 3;
constexpr std::int32_t last_composite_row = 12;
constexpr std::int32_t last_blend_row = 38;

bool known_depth(std::int32_t depth) { return depth == 8 || depth == 16 || depth == 32; }

// The rows of a table as bits, first .. last.
constexpr std::uint64_t rows(std::int32_t first, std::int32_t last) {
    return ((std::uint64_t{2} << last) - 1) & ~((std::uint64_t{1} << first) - 1);
}

// The rows of one table of the MMX driver whose key and no-key cells hold a member of its own.
struct MmxRows {
    std::uint64_t key, nokey;
};
constexpr MmxRows mmx_rect16{.key = rows(0, 0) | rows(13, 15) | rows(18, 30) | rows(38, 38),
                             .nokey = rows(13, 15) | rows(25, 30) | rows(38, 38)};
constexpr MmxRows mmx_rect16_alpha{.key = rows(0, 0) | rows(13, 38), .nokey = rows(0, 0) | rows(3, 38)};
constexpr MmxRows mmx_tiled16{.key = 0, .nokey = rows(14, 16) | rows(18, 30) | rows(38, 38)};
constexpr MmxRows mmx_tiled16_alpha{.key = 0, .nokey = rows(0, 0) | rows(3, 12) | rows(14, 20) | rows(24, 38)};
constexpr MmxRows mmx_add32{.key = rows(13, 13), .nokey = rows(13, 13)};  // rectangles and tiles alike

// Whether the MMX driver has a member of its own in the cell. Its 8-bit members and the transparency copies give
// the plain pixels, so they are not told apart; spans, and 32-bit blits below alpha 255 or of a source with
// coverage, have none. The cells left out here stay plain, holes among the members included: a keyed srcover, a
// keyed 16-bit tile, the translucent tiles of blend_rg, blend_rb and blend_gb, and luma at alpha 255.
bool mmx_member(const Cell& c) {
    if (c.column == KeyColumn::transparency || c.geometry == Geometry::scaled || c.geometry == Geometry::affine) {
        return false;
    }
    const bool tiled = c.geometry == Geometry::tiled, translucent = c.alpha < 255;
    MmxRows table{};
    if (c.depth == 16) {
        table = tiled ? (translucent ? mmx_tiled16_alpha : mmx_tiled16) : (translucent ? mmx_rect16_alpha : mmx_rect16);
    } else if (c.depth == 32 && !translucent && !c.source_alpha) {
        table = mmx_add32;
    }
    const std::uint64_t held = c.column == KeyColumn::key ? table.key : table.nokey;
    return (held >> c.row & 1) != 0;
}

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

// The kernels of the cells met so far, one place for each of a few cells by a hash of the cell's key.
struct KeptKernel {
    std::uint64_t key = 0;  // 0: empty
    RowKernel kernel = nullptr;
};
constexpr std::size_t kept_places = 64;
std::array<KeptKernel, kept_places> kept;

// Every field of a cell and the vector target in one word, never 0; 0 for a cell out of the ranges that it packs,
// which is not kept.
std::uint64_t kept_key(const Cell& c, std::size_t target) {
    if (c.depth < 0 || c.depth > 32 || c.row < 0 || c.row > 63 || c.alpha < 0 || c.alpha > 255) return 0;
    return std::uint64_t{1} | std::uint64_t(c.depth) << 1 | std::uint64_t(c.row) << 7 | std::uint64_t(c.column) << 13 |
           std::uint64_t(c.alpha) << 15 | std::uint64_t{c.source_alpha} << 23 |
           std::uint64_t{c.destination_alpha} << 24 | std::uint64_t(c.geometry) << 25 | std::uint64_t(c.driver) << 27 |
           std::uint64_t{target} << 29;
}

}  // namespace

RowKernel kept_row_kernel(const Cell& cell) {
    const std::uint64_t key = kept_key(cell, vector_target_index());
    if (key == 0) return row_kernel(cell);
    KeptKernel& place = kept[(key * 0x9E3779B97F4A7C15u) >> 58];
    if (place.key != key) place = {key, row_kernel(cell)};
    return place.kernel;
}

RowKernel row_kernel(const Cell& cell) {
    if (!known_depth(cell.depth) || cell.row < row_solid || cell.row > last_blend_row) return nullptr;
    Cell c = cell;
    if (c.driver == Driver::mmx && !mmx_member(c)) c.driver = Driver::plain;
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
