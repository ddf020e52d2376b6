// The vectorised members: the hot solid rules, the same pixel for pixel as their plain forms, chosen for the
// processor at run time. Each is a row kernel like any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel.h"

namespace qzv::graphics2d::renderer {

enum class Vectorised : std::uint8_t {
    copy32,
    keyed_copy8,  // s = 0 leaves d, else d = s
    keyed_copy16,
    keyed_copy32,
    keyed_copy32_onto_alpha,  // ... and the copy stores full coverage
    copy32_onto_alpha,        // every pixel stored with full coverage
    blend32,                  // blit alpha A: d + floor((s - d) A / 256), alpha byte 0
    keyed_blend32,
    source_alpha32,           // weight s.a: 0 leaves d, 255 copies s whole, else the mix
    weighted_source_alpha32,  // weight A s.a / 255: 0 leaves d, else the mix
    half32,                   // transparency: the mean of s and d, lowest bits dropped; the key leaves d
    half32_onto_alpha,        // ... over coverage
    half_source_alpha32,      // transparency of a source with coverage: weight (s.a + 1) / 2, no key
    half_source_alpha32_onto_alpha,
};

RowKernel vectorised(Vectorised member);

// The index of the vector target that vectorised() chooses from now on: what a kernel kept for a cell depends on.
std::size_t vector_target_index();

// The name of the vector target that vectorised() chooses from now on.
const char* vector_target_name();

// The vector targets compiled here that the processor has, as bits for hwy::SetSupportedTargetsForTest.
std::vector<std::int64_t> vector_targets();

}  // namespace qzv::graphics2d::renderer
