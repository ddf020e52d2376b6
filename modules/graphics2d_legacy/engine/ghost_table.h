// The GHOST table: for every pair of palette entries, the entry that stands for their 50 % mix.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "picture.h"

namespace qzv::graphics2d {

// The 50 % mix of two palette entries: [a x 256 + b] is the entry nearest to the mean of a and b.
using GhostTable = std::array<std::uint8_t, std::size_t{256} * 256>;

// Fills every pair of `table` from `palette`. [i x 256 + i] is i; the other pairs come from a search that looks at
// the mean colour's cell of the palette and widens only while it has seen too few colours, so a pair is not
// always the true nearest colour.
void ghost_table_fill(const Palette& palette, GhostTable& table);

}  // namespace qzv::graphics2d
