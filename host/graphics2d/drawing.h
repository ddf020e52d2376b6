// Drawing into a picture: the target's framebuffer and viewport, and the quad program's state for one source.
#pragma once

#include <array>
#include <cstdint>

#include "state.h"

namespace qzv::gl_host {

// Binds the target's framebuffer with the viewport the rectangle, blending and culling off; false, nothing
// bound, for a null or tiled target or an empty rectangle.
bool target_bind(State& s, GlBitmap* target, const GlRect& rect);

struct QuadLook {
    float opacity = 1.0f;  // 0 .. 1
    bool opaque = false;
    std::array<float, 4> tint{};  // rgb and how far towards it
};

// target_bind, then the quad program in use with blending on, for `look`.
bool quad_bind(State& s, GlBitmap* target, const GlRect& rect, const QuadLook& look);

}  // namespace qzv::gl_host
