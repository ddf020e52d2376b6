// The GHOST table: for every pair of palette entries, the entry that stands for their 50 % mix.
#pragma once

#include "engine.h"

namespace qzv::graphics2d {

// Fills every pair of `table` from `palette`. [i x 256 + i] is i; the other pairs come from a search that looks at
// the mean colour's cell of the palette and widens only while it has seen too few colours, so a pair is not
// always the true nearest colour.
void ghost_table_fill(const Palette& palette, GhostTable& table);

}  // namespace qzv::graphics2d
