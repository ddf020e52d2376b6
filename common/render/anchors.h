// The anchor of a render entity: the pixel of its graphic that lands on its position. -1 names the graphic's
// control point 0; 0 .. 8 the corners, edge middles and centre of its box, by rows from the top left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "qzv/render.h"

namespace qzv {

constexpr bool is_box_anchor(std::int32_t anchor) { return anchor >= 0 && anchor <= 8; }
constexpr bool is_anchor(std::int32_t anchor) { return anchor == -1 || is_box_anchor(anchor); }

namespace detail {
// The column and the row of each box anchor, kept once rather than built on the stack of every placing.
inline constexpr std::array<std::uint8_t, 9> anchor_columns{0, 1, 2, 0, 1, 2, 0, 1, 2};
inline constexpr std::array<std::uint8_t, 9> anchor_rows{0, 0, 0, 1, 1, 1, 2, 2, 2};
}  // namespace detail

// The point of a width x height box that a box anchor names. A box anchor's column and row are looked up, so that
// placing a graphic by one needs no division.
constexpr IntPair box_anchor(std::int32_t width, std::int32_t height, std::int32_t anchor) {
    const auto along = [](std::int32_t third, std::int32_t side) {
        return third == 0 ? 0 : third == 1 ? side >> 1 : side - 1;
    };
    if (is_box_anchor(anchor)) {
        const auto at = static_cast<std::size_t>(anchor);
        return {along(detail::anchor_columns[at], width), along(detail::anchor_rows[at], height)};
    }
    return {along(anchor % 3, width), along(anchor / 3, height)};
}

}  // namespace qzv
