// A scaled row of 32-bit pixels gathered by whole vectors. The row's pixels go in groups of a vector's lanes; a
// group whose source columns all lie within one vector's width of the source row reads that vector from the
// group's base and puts each pixel in place by its offset from the base. Any other group, as in a row shrunk to
// less than its size, and the pixels after the last whole group are read one at a time by their columns.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qzv::graphics2d::renderer {

struct GatherPlan {
    const std::int32_t* columns = nullptr;  // the source column of each pixel
    const std::int32_t* offsets = nullptr;  // each pixel's column less its group's base
    const std::int32_t* bases = nullptr;    // each group's base, or -1 for a group read by its columns
    std::int32_t count = 0;
};

using GatherRow32 = void (*)(std::uint32_t* out, const std::uint32_t* row, const GatherPlan& plan);

struct Gather32 {
    std::size_t lanes = 0;  // the pixels of a group
    GatherRow32 row = nullptr;
};

// The gather of the best vector target that the processor has, taken once for a blit.
Gather32 gather32();

// The offsets (count of them) and the bases (count / lanes) of columns into a source row `width` pixels wide.
void plan_gather(const std::int32_t* columns, std::int32_t count, std::int32_t width, std::size_t lanes,
                 std::int32_t* offsets, std::int32_t* bases);

}  // namespace qzv::graphics2d::renderer
