// A turned or sheared row of 32-bit pixels gathered by whole vectors: the lanes of a vector hold consecutive steps
// of the walk, whose source pixels are found from the two 16.16 positions by vectors.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qzv::graphics2d::renderer {

// A walk whose every position lies inside the source, positions and steps within 31 bits: pixel i of `out` takes
// row (y + i step_y) >> 16 and column (x + i step_x) >> 16 of the source at `pixels`, whose rows are `pitch` pixels
// apart. The source's last pixel, `last` pixels after its first, lies within 2^31 pixels of it.
struct TurnedWalk {
    const std::uint32_t* pixels = nullptr;
    std::int32_t pitch = 0, last = 0;
    std::int32_t x = 0, y = 0, step_x = 0, step_y = 0;
};

using TurnedRow32 = void (*)(std::uint32_t* out, std::int32_t count, const TurnedWalk& walk);

// The gather of the best vector target that the processor has, taken once for a blit, and its lanes: a row shorter
// than that is gathered as a whole vector, so the out row holds at least as many pixels.
struct TurnedGather32 {
    std::int32_t lanes = 0;
    TurnedRow32 row = nullptr;
};
TurnedGather32 turned_gather32();

}  // namespace qzv::graphics2d::renderer
