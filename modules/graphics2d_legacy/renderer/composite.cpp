// The alpha-composite modes src, dstover, srcin, dstin, srcout, dstout, srcatop, dstatop, clear and xor: which of
// their members a cell takes. The pixel rules are the same for every geometry; a few cells of the scaled and tiled
// geometries take another member.
#include "composite.h"

#include "composite_vector.h"
#include "members.h"

namespace qzv::graphics2d::renderer {
namespace {

using composite::row_src;

// A tiled src blit without key at alpha 255 is the solid copy: onto a destination with alpha a source pixel 0
// lands as opaque black. A source with alpha keeps the rectangle's rule, src in both columns.
bool tiled_solid_copy(const Cell& c) {
    return c.geometry == Geometry::tiled && c.row == row_src && c.column == KeyColumn::nokey && !c.source_alpha &&
           (c.depth == 8 || c.alpha == 255);
}

// A scaled src blit of a source with alpha draws as at alpha 255, whatever the blit alpha.
bool scaled_source_alpha_src(const Cell& c) {
    return c.geometry == Geometry::scaled && c.row == row_src && c.source_alpha && c.alpha < 255;
}

bool own_cell(const Cell& c) {
    return c.column == KeyColumn::key || (c.column == KeyColumn::nokey && c.row == row_src);
}

// A cell's member: on whole vectors at 32 bits.
RowKernel member_of(const Cell& c) {
    if (c.depth == 32) {
        const bool translucent = c.alpha < 255;
        const CompositeClass k =
            c.source_alpha ? (translucent ? CompositeClass::weighted_source_alpha : CompositeClass::source_alpha)
            : translucent  ? CompositeClass::blit_alpha
                           : CompositeClass::opaque;
        if (const RowKernel v = vectorised_composite32(c.row, k, c.destination_alpha)) return v;
    }
    if (const RowKernel k = composite::source_side_member(c)) return k;
    return composite::destination_side_member(c);
}

}  // namespace

RowKernel composite_member(const Cell& c) {
    if (!own_cell(c)) return nullptr;
    if (tiled_solid_copy(c)) return solid_member(c);
    if (scaled_source_alpha_src(c)) {
        Cell opaque = c;
        opaque.alpha = 255;
        return member_of(opaque);
    }
    return member_of(c);
}

}  // namespace qzv::graphics2d::renderer
