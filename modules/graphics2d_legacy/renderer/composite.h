// The alpha-composite modes' own members, in two groups: the source side (src, srcin, srcout, srcatop, clear, xor)
// and the destination side (dstover, dstin, dstout, dstatop).
#pragma once

#include <cstdint>

#include "kernel.h"

namespace qzv::graphics2d::renderer::composite {

// The blend rows of the modes.
constexpr std::int32_t row_src = 1;
constexpr std::int32_t row_dstover = 4;
constexpr std::int32_t row_srcin = 5;
constexpr std::int32_t row_dstin = 6;
constexpr std::int32_t row_srcout = 7;
constexpr std::int32_t row_dstout = 8;
constexpr std::int32_t row_srcatop = 9;
constexpr std::int32_t row_dstatop = 10;
constexpr std::int32_t row_clear = 11;
constexpr std::int32_t row_xor = 12;

// The member of the cell's mode for its depth (8 or 16 bits) and class, or null for a row of the other group and at
// 32 bits, whose members are on whole vectors (composite_vector.h). The geometry plays no part here:
// composite_member makes its choices first.
RowKernel source_side_member(const Cell& cell);
RowKernel destination_side_member(const Cell& cell);

}  // namespace qzv::graphics2d::renderer::composite
