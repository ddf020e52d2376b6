// The alpha-composite modes' 32-bit members on whole vectors, chosen for the processor at run time
// (composite_vector.cpp).
#pragma once

#include <cstdint>

#include "kernel.h"

namespace qzv::graphics2d::renderer {

// The source's weight: its class by the blit alpha and whether the source has coverage.
enum class CompositeClass : std::uint8_t { opaque, blit_alpha, source_alpha, weighted_source_alpha };

// The member of a composite row (1, 4 .. 12) in a class, onto a destination with or without coverage.
RowKernel vectorised_composite32(std::int32_t row, CompositeClass k, bool onto_alpha);

}  // namespace qzv::graphics2d::renderer
