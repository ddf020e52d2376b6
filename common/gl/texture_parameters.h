// A bound texture's wrap and filter parameters, set through the GL function table only when its record's caches
// say that they differ, and the caches kept true. The scroll and mode-7 modules share the textures of the graphics
// module, so each texture follows its own cache rather than a client's memory of what it last set.
#pragma once

#include <cstdint>

#include "qzv/gl_bitmap.h"
#include "qzv/gl_functions.h"

namespace qzv::gl {

// Each axis of the texture bound to GL_TEXTURE_2D of the active unit, s then t: GL_REPEAT or GL_CLAMP_TO_EDGE.
inline void set_wraps(const Functions& gl, GlTexture& texture, GLint wrap_s, GLint wrap_t) {
    if (texture.wrap_s != wrap_s) {
        gl.glTexParameteri(texture_2d, texture_wrap_s, wrap_s);
        texture.wrap_s = wrap_s;
    }
    if (texture.wrap_t != wrap_t) {
        gl.glTexParameteri(texture_2d, texture_wrap_t, wrap_t);
        texture.wrap_t = wrap_t;
    }
}

// Both axes alike.
inline void set_wrap(const Functions& gl, GlTexture& texture, GLint wrap) { set_wraps(gl, texture, wrap, wrap); }

// A filter of 0 samples the nearest texel, any other value blends the four nearest; the cache keeps the value
// given, and only a change of meaning reaches GL.
inline void set_filter(const Functions& gl, GlTexture& texture, std::int32_t filter) {
    if ((texture.filter != 0) != (filter != 0)) {
        const auto value = static_cast<GLint>(filter != 0 ? linear : nearest);
        gl.glTexParameteri(texture_2d, texture_min_filter, value);
        gl.glTexParameteri(texture_2d, texture_mag_filter, value);
    }
    texture.filter = filter;
}

}  // namespace qzv::gl
