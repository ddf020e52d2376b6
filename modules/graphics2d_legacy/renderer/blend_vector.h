// The members of the blend modes, chosen for the processor at run time: a colour function under a mix
// (blend_vector-inl.h). Each is a row kernel like any other.
#pragma once

#include <cstdint>

#include "kernel.h"

namespace qzv::graphics2d::renderer {

enum class VectorColour : std::uint8_t {
    copy,  // the source itself, for fx_solid's weighted copies
    add,
    subtract,
    multiply,
    average,
    screen,
    channel_blend,
    invert,
    luma,
    tint,
};

enum class VectorMix : std::uint8_t {
    store,          // K, at either depth
    translucent16,  // the colour's own 16-bit step below alpha 255
    lerp_blit,      // 32 bits without destination alpha: by the blit alpha
    lerp_source,    // ... by s.a
    lerp_scaled_source,
    onto_alpha_full,  // 32 bits onto coverage: at alpha 255
    onto_alpha_blit,
    onto_alpha_source,
    onto_alpha_scaled_source,
    copy_onto_alpha_source,  // fx_solid's own: a source with coverage onto coverage
    copy_onto_alpha_scaled_source,
};

// The member in the driver's arithmetic, or null where the mix does not serve the depth or the colour.
RowKernel vectorised_blend32(VectorColour colour, VectorMix mix, bool keyed, Driver driver);
RowKernel vectorised_blend16(VectorColour colour, VectorMix mix, bool keyed, Driver driver);

}  // namespace qzv::graphics2d::renderer
