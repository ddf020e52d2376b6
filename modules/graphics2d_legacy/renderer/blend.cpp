// The blend modes: add, subtract, multiply, average, screen, the channel blends, the inverts, grayscale with the
// channel scales, and the tint. A member is a colour function under the mix of its cell's depth, weight class and
// destination (blend_rules.h); the channel sets and the tint are values of the blit, not of the member.
#include <array>
#include <cstdint>
#include <type_traits>

#include "blend_rules.h"
#include "blend_vector.h"
#include "colours.h"
#include "kernel.h"
#include "members.h"
#include "pixel_format.h"
#include "rules.h"

namespace qzv::graphics2d::renderer {
namespace {

using blend::Rule;

constexpr std::int32_t row_add = 13;
constexpr std::int32_t row_subtract = 14;
constexpr std::int32_t row_multiply = 15;
constexpr std::int32_t row_average = 16;
constexpr std::int32_t row_screen = 17;
constexpr std::int32_t first_channel_blend = 18;
constexpr std::int32_t first_invert = 24;
constexpr std::int32_t first_luma = 31;
constexpr std::int32_t row_tint = 38;

// The 16-bit mix below alpha 255: the field step of most colours; the add and the tint take their own.
template <class K>
struct Translucent16 {
    using Mix = blend::Lerp255;
};
template <>
struct Translucent16<Add> {
    using Mix = blend::WidenedAdd;
};
template <>
struct Translucent16<Tint> {
    using Mix = blend::FieldLerp256;
};

template <class F, class K, class Mix>
RowKernel keyed_or_not(bool keyed) {
    return keyed ? row<Rule<F, K, Mix, true>> : row<Rule<F, K, Mix, false>>;
}

template <class K, class W>
RowKernel member32(bool keyed, bool destination_alpha) {
    if (destination_alpha) {
        using Mix = std::conditional_t<K::keeps, blend::KeepOntoAlpha<W>, blend::OverOntoAlpha<W>>;
        return keyed_or_not<Format32, K, Mix>(keyed);
    }
    using Mix = std::conditional_t<std::is_same_v<W, blend::Full>, blend::Store, blend::Lerp256<W>>;
    return keyed_or_not<Format32, K, Mix>(keyed);
}

// The mix of a cell, as the vector members name it.
VectorMix vector_mix(const Cell& c) {
    const bool translucent = c.alpha < 255;
    if (c.depth == 16) return translucent ? VectorMix::translucent16 : VectorMix::store;
    if (c.destination_alpha) {
        if (c.source_alpha) return translucent ? VectorMix::onto_alpha_scaled_source : VectorMix::onto_alpha_source;
        return translucent ? VectorMix::onto_alpha_blit : VectorMix::onto_alpha_full;
    }
    if (c.source_alpha) return translucent ? VectorMix::lerp_scaled_source : VectorMix::lerp_source;
    return translucent ? VectorMix::lerp_blit : VectorMix::store;
}

// The plain member: the rule of blend_rules.h a pixel at a time.
template <class K>
RowKernel plain_member(const Cell& c, bool keyed) {
    const bool translucent = c.alpha < 255;
    if (c.depth == 16) {
        return translucent ? keyed_or_not<Format16, K, typename Translucent16<K>::Mix>(keyed)
                           : keyed_or_not<Format16, K, blend::Store>(keyed);
    }
    if (c.source_alpha) {
        return translucent ? member32<K, blend::ScaledSource>(false, c.destination_alpha)
                           : member32<K, blend::Source>(false, c.destination_alpha);
    }
    return translucent ? member32<K, blend::Blit>(keyed, c.destination_alpha)
                       : member32<K, blend::Full>(keyed, c.destination_alpha);
}

// The vector member where there is one, else the plain one. A source with coverage tests no key.
template <class K>
RowKernel member(const Cell& c, bool keyed) {
    const bool tested = keyed && !c.source_alpha;
    const RowKernel k = c.depth == 16 ? vectorised_blend16(K::vector, vector_mix(c), tested)
                                      : vectorised_blend32(K::vector, vector_mix(c), tested);
    return k != nullptr ? k : plain_member<K>(c, keyed);
}

// The channel sets of the channel blends (rows 18 .. 23) and of the inverts and luma modes (24 .. 30, 31 .. 37),
// as red, green and blue flags.
struct Letters {
    bool r, g, b;
};
constexpr std::array<Letters, 6> blend_sets = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}}};
constexpr std::array<Letters, 7> full_sets = {
    {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}}};

template <class F>
std::uint32_t mask_of(Letters l) {
    return (l.r ? F::channels[0].mask() : 0) | (l.g ? F::channels[1].mask() : 0) | (l.b ? F::channels[2].mask() : 0);
}

}  // namespace

RowKernel blend_member(const Cell& c) {
    if (c.depth != 16 && c.depth != 32) return nullptr;
    // The add skips the source pixel 0 without key too, but for a span.
    const bool spanned = c.geometry == Geometry::scaled || c.geometry == Geometry::affine;
    const bool keyed = c.column == KeyColumn::key || (c.row == row_add && !spanned);
    switch (c.row) {
        case row_add:
            return member<Add>(c, keyed);
        case row_subtract:
            return member<Subtract>(c, keyed);
        case row_multiply:
            return member<Multiply>(c, keyed);
        case row_average:
            return member<Average>(c, keyed);
        case row_screen:
            return member<Screen>(c, keyed);
        case row_tint:
            return member<Tint>(c, keyed);
        default:
            break;
    }
    if (c.row >= first_channel_blend && c.row < first_invert) return member<ChannelBlend>(c, keyed);
    if (c.row >= first_invert && c.row < first_luma) return member<Invert>(c, keyed);
    if (c.row >= first_luma && c.row < row_tint) return member<Luma>(c, keyed);
    return nullptr;
}

std::uint32_t channel_set(const Cell& c) {
    const bool wide = c.depth == 32;
    const auto mask = [wide](Letters l) { return wide ? mask_of<Format32>(l) : mask_of<Format16>(l); };
    if (c.row >= first_channel_blend && c.row < first_invert) {
        return mask(blend_sets[static_cast<std::size_t>(c.row - first_channel_blend)]);
    }
    // The invert of every channel complements a 32-bit pixel's alpha byte too.
    if (c.row == first_invert) return wide ? 0xFFFFFFFFu : mask(full_sets[0]);
    if (c.row > first_invert && c.row < first_luma)
        return mask(full_sets[static_cast<std::size_t>(c.row - first_invert)]);
    if (c.row >= first_luma && c.row < row_tint) return mask(full_sets[static_cast<std::size_t>(c.row - first_luma)]);
    return 0;
}

}  // namespace qzv::graphics2d::renderer
