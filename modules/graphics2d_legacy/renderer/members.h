// The members of each blend family for a cell that the selection has given to that family.
#pragma once

#include "kernel.h"

namespace qzv::graphics2d::renderer {

// fx_solid: also srcover, every transparency cell at 16 and 32 bits, and the no-key cells of the composite rows.
RowKernel solid_member(const Cell& cell);

// The composite modes' own members: the key column of rows 1 and 4 .. 12, and row 1's no-key column.
RowKernel composite_member(const Cell& cell);

// The blend modes' members, rows 13 .. 38, at 16 and 32 bits: the key and no-key columns of every geometry.
RowKernel blend_member(const Cell& cell);

}  // namespace qzv::graphics2d::renderer
