// A plane of a scroll drawn into its target as textured quads over the window, from the plane's position.
#pragma once

#include <cstdint>

#include "opengl.h"

namespace qzv::scroll2d::opengl {

// The plane's graphic with its pixel (x, y) at the window's corner, every pixel of the window read through floor
// modulo of the graphic's size. `covers` makes it hide what lies below, zero and transparent pixels drawn dark;
// otherwise they show it. `opacity` 0 .. 255 weighs the plane over what lies below. False when nothing could be
// drawn: the graphics module refused the target or the source, or a graph of tiles has no tile edge to walk.
bool plane_quads(const GlTables& tables, const Scroll<OpenGl>& s, GlBitmap& target, GlBitmap& plane, std::int32_t x,
                 std::int32_t y, bool covers, std::int32_t opacity);

}  // namespace qzv::scroll2d::opengl
