// A bitmap as the shapes see it: its box and its rows at its own depth. A bitmap without pixels, or of a depth
// that has no pixel type, takes no drawing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "box.h"
#include "plotters.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d::shapes {

inline bool drawable(const Bitmap* b) {
    return b != nullptr && b->pixels != nullptr && b->width > 0 && b->height > 0 &&
           (b->depth == 8 || b->depth == 16 || b->depth == 32);
}

inline Box bitmap_box(const Bitmap& b) { return {0, 0, b.width - 1, b.height - 1}; }

template <class P>
Rows<P> rows_of(const Bitmap& b) {
    return {static_cast<std::byte*>(b.pixels), b.pitch};
}

// Calls shape(plotter) with a plotter that stores `value` at the bitmap's depth, cut to its pixel width; gives
// what the shape gives.
template <class Shape>
bool with_store(const Bitmap& b, std::uint32_t value, Shape shape) {
    if (b.depth == 8) {
        Store<std::uint8_t> s{rows_of<std::uint8_t>(b), static_cast<std::uint8_t>(value)};
        return shape(s);
    }
    if (b.depth == 16) {
        Store<std::uint16_t> s{rows_of<std::uint16_t>(b), static_cast<std::uint16_t>(value)};
        return shape(s);
    }
    Store<std::uint32_t> s{rows_of<std::uint32_t>(b), value};
    return shape(s);
}

}  // namespace qzv::graphics2d::shapes
