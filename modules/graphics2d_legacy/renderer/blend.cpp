// The blend modes: add, subtract, multiply, average, screen, the channel blends, the inverts, grayscale with the
// channel scales, and the tint. A member is a colour function under the mix of its cell's depth, weight class and
// destination (blend_vector-inl.h); the channel sets and the tint are values of the blit, not of the member.
#include <array>
#include <cstdint>

#include "blend_vector.h"
#include "kernel.h"
#include "members.h"

namespace qzv::graphics2d::renderer {
namespace {

constexpr std::int32_t row_add = 13;
constexpr std::int32_t first_channel_blend = 18;
constexpr std::int32_t first_invert = 24;
constexpr std::int32_t first_luma = 31;
constexpr std::int32_t row_tint = 38;

// The colour function of each blend row, from row 13.
constexpr std::array<VectorColour, 5> arithmetic = {VectorColour::add, VectorColour::subtract, VectorColour::multiply,
                                                    VectorColour::average, VectorColour::screen};

VectorColour colour_of(std::int32_t row) {
    if (row < first_channel_blend) return arithmetic[static_cast<std::size_t>(row - row_add)];
    if (row < first_invert) return VectorColour::channel_blend;
    if (row < first_luma) return VectorColour::invert;
    if (row < row_tint) return VectorColour::luma;
    return VectorColour::tint;
}

// The mix of a cell: at 16 bits the store or the colour's translucent step; at 32 bits by the weight's class, onto a
// destination with coverage or without.
VectorMix mix_of(const Cell& c) {
    const bool translucent = c.alpha < 255;
    if (c.depth == 16) return translucent ? VectorMix::translucent16 : VectorMix::store;
    if (c.destination_alpha) {
        if (c.source_alpha) return translucent ? VectorMix::onto_alpha_scaled_source : VectorMix::onto_alpha_source;
        return translucent ? VectorMix::onto_alpha_blit : VectorMix::onto_alpha_full;
    }
    if (c.source_alpha) return translucent ? VectorMix::lerp_scaled_source : VectorMix::lerp_source;
    return translucent ? VectorMix::lerp_blit : VectorMix::store;
}

// The channel sets of the channel blends (rows 18 .. 23) and of the inverts and luma modes (24 .. 30, 31 .. 37),
// as red, green and blue flags.
struct Letters {
    bool r, g, b;
};
constexpr std::array<Letters, 6> blend_sets = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}}};
constexpr std::array<Letters, 7> full_sets = {
    {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}}};

// The masks of red, green and blue in a 16-bit and in a 32-bit pixel.
constexpr std::array<std::uint32_t, 3> masks16 = {0xF800, 0x07E0, 0x001F};
constexpr std::array<std::uint32_t, 3> masks32 = {0xFF0000, 0xFF00, 0xFF};

std::uint32_t mask_of(Letters l, const std::array<std::uint32_t, 3>& m) {
    return (l.r ? m[0] : 0) | (l.g ? m[1] : 0) | (l.b ? m[2] : 0);
}

}  // namespace

RowKernel blend_member(const Cell& c) {
    if (c.depth != 16 && c.depth != 32) return nullptr;
    // The add skips the source pixel 0 without key too, but for a span; a source with coverage tests no key.
    const bool spanned = c.geometry == Geometry::scaled || c.geometry == Geometry::affine;
    const bool keyed = (c.column == KeyColumn::key || (c.row == row_add && !spanned)) && !c.source_alpha;
    return c.depth == 16 ? vectorised_blend16(colour_of(c.row), mix_of(c), keyed, c.driver)
                         : vectorised_blend32(colour_of(c.row), mix_of(c), keyed, c.driver);
}

std::uint32_t channel_set(const Cell& c) {
    const bool wide = c.depth == 32;
    const auto mask = [wide](Letters l) { return mask_of(l, wide ? masks32 : masks16); };
    if (c.row >= first_channel_blend && c.row < first_invert) {
        return mask(blend_sets[static_cast<std::size_t>(c.row - first_channel_blend)]);
    }
    // The invert of every channel complements a 32-bit pixel's alpha byte too.
    if (c.row == first_invert) return wide ? 0xFFFFFFFFu : mask(full_sets[0]);
    if (c.row > first_invert && c.row < first_luma) {
        return mask(full_sets[static_cast<std::size_t>(c.row - first_invert)]);
    }
    if (c.row >= first_luma && c.row < row_tint) return mask(full_sets[static_cast<std::size_t>(c.row - first_luma)]);
    return 0;
}

}  // namespace qzv::graphics2d::renderer
