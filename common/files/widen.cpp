#include "widen.h"

#include <array>
#include <cstring>

#include "common/graphics/pixels.h"

namespace qzv::files {
namespace {

template <class Out>
void store(std::uint8_t* to, std::size_t i, Out v) {
    std::memcpy(to + i * sizeof v, &v, sizeof v);
}

// The 256 colours of a palette in the deeper form, worked out once for the picture.
template <class Out>
void widen_indices(const std::uint8_t* from, std::uint8_t* to, std::size_t count, const std::uint8_t* palette) {
    std::array<Out, 256> colour{};
    for (std::size_t i = 0; i < colour.size(); ++i) {
        const std::uint32_t r = palette[3 * i], g = palette[3 * i + 1], b = palette[3 * i + 2];
        if constexpr (sizeof(Out) == 2) {
            colour[i] = graphics::rgb565(r, g, b);
        } else {
            colour[i] = graphics::xrgb(r, g, b);
        }
    }
    for (std::size_t i = 0; i < count; ++i) store(to, i, colour[from[i]]);
}

void widen_565(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t v = 0;
        std::memcpy(&v, from + 2 * i, 2);
        store(to, i, graphics::rgb565_to_xrgb(v));
    }
}

}  // namespace

void widen(const std::uint8_t* from, std::int32_t from_depth, std::uint8_t* to, std::int32_t to_depth,
           std::size_t count, const std::uint8_t* palette) {
    if (from_depth == 8 && to_depth == 16) return widen_indices<std::uint16_t>(from, to, count, palette);
    if (from_depth == 8 && to_depth == 32) return widen_indices<std::uint32_t>(from, to, count, palette);
    if (from_depth == 16 && to_depth == 32) return widen_565(from, to, count);
}

}  // namespace qzv::files
