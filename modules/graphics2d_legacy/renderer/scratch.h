// The walks' scratch rows: each keeps its size from one blit to the next, so that a walk allocates only when a
// row is longer than any before it, and all of them go at the module's shutdown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qzv::graphics2d::renderer {

struct ScratchRows {
    std::vector<std::byte> mirrored;           // a mirrored rectangle row, gathered forwards
    std::vector<std::byte> repeated;           // a narrow tile row, repeated to a useful run
    std::vector<std::byte> affine;             // an affine span's gathered pixels
    std::vector<std::byte> scaled;             // a scaled span's gathered pixels
    std::vector<std::int32_t> columns;         // a scaled span's source columns
    std::vector<std::int32_t> column_offsets;  // and their offsets and bases for a gather by vectors
    std::vector<std::int32_t> column_bases;
};

ScratchRows& scratch_rows();

// Frees every scratch row; the next walk that needs one allocates it again.
void release_scratch_rows();

}  // namespace qzv::graphics2d::renderer
