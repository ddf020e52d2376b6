// fx_solid: the copy, the keyed copy, the half-and-half transparency, and the weighted copies of a translucent blit
// and of a source with its own alpha. The same members serve srcover and the transparency and no-key cells of the
// composite rows.
#include <cstdint>

#include "blend_vector.h"
#include "kernel.h"
#include "members.h"
#include "rules.h"
#include "vector.h"

namespace qzv::graphics2d::renderer {
namespace {

struct Ghost8 : KeyedCopy<std::uint8_t> {
    static std::uint8_t apply(std::uint8_t s, std::uint8_t d, const RowInputs& in) { return in.ghost[s * 256 + d]; }
};

// Each channel the mean of the two, their lowest bits dropped: no carry crosses channels.
struct Half16 : KeyedCopy<std::uint16_t> {
    static std::uint16_t apply(std::uint16_t s, std::uint16_t d, const RowInputs&) {
        return static_cast<std::uint16_t>(((d & 0xF7DEu) + (s & 0xF7DEu)) >> 1);
    }
};

RowKernel solid8(KeyColumn column) {
    switch (column) {
        case KeyColumn::key:
            return vectorised(Vectorised::keyed_copy8);
        case KeyColumn::transparency:
            return row<Ghost8>;
        case KeyColumn::nokey:
            return copy_row<std::uint8_t>;
    }
    return nullptr;
}

RowKernel solid16(KeyColumn column, bool translucent, Driver driver) {
    if (column == KeyColumn::transparency) return row<Half16>;
    // The 16-bit mix by the blit alpha is the blend modes' field step, in the driver's arithmetic, with the source
    // for colour.
    if (translucent) {
        return vectorised_blend16(VectorColour::copy, VectorMix::translucent16, column == KeyColumn::key, driver);
    }
    return column == KeyColumn::key ? vectorised(Vectorised::keyed_copy16) : copy_row<std::uint16_t>;
}

// Every transparency blit of such a source, at any blit alpha, takes the half-weight member.
RowKernel solid32_source_alpha(const Cell& c) {
    if (c.column == KeyColumn::transparency) {
        return vectorised(c.destination_alpha ? Vectorised::half_source_alpha32_onto_alpha
                                              : Vectorised::half_source_alpha32);
    }
    if (c.alpha < 255) {
        return c.destination_alpha ? vectorised_blend32(VectorColour::copy, VectorMix::copy_onto_alpha_scaled_source,
                                                        false, Driver::plain)
                                   : vectorised(Vectorised::weighted_source_alpha32);
    }
    return c.destination_alpha
               ? vectorised_blend32(VectorColour::copy, VectorMix::copy_onto_alpha_source, false, Driver::plain)
               : vectorised(Vectorised::source_alpha32);
}

RowKernel solid32(const Cell& c) {
    const bool key = c.column == KeyColumn::key;
    if (c.column == KeyColumn::transparency) {
        return vectorised(c.destination_alpha ? Vectorised::half32_onto_alpha : Vectorised::half32);
    }
    if (c.alpha < 255) {
        if (c.destination_alpha)
            return vectorised_blend32(VectorColour::copy, VectorMix::onto_alpha_blit, key, Driver::plain);
        return vectorised(key ? Vectorised::keyed_blend32 : Vectorised::blend32);
    }
    if (c.destination_alpha) {
        return vectorised(key ? Vectorised::keyed_copy32_onto_alpha : Vectorised::copy32_onto_alpha);
    }
    return vectorised(key ? Vectorised::keyed_copy32 : Vectorised::copy32);
}

}  // namespace

RowKernel solid_member(const Cell& c) {
    switch (c.depth) {
        case 8:
            return solid8(c.column);
        case 16:
            return solid16(c.column, c.alpha < 255, c.driver);
        case 32:
            return c.source_alpha ? solid32_source_alpha(c) : solid32(c);
        default:
            return nullptr;
    }
}

}  // namespace qzv::graphics2d::renderer
