// One textured quad drawn through the GL function table from client memory, as the OpenGL ES graphics module's quad
// program takes it after gl_quad_prepare: attribute 0 the corners in target pixels, attribute 1 their texture
// coordinates, two floats a corner in triangle-strip order (top left, top right, bottom left, bottom right), with
// the texture to sample bound on unit 0.
#pragma once

#include <array>

#include "qzv/gl_functions.h"

namespace qzv::gl {

inline constexpr GLuint quad_position_attribute = 0;
inline constexpr GLuint quad_texcoord_attribute = 1;

inline void draw_textured_quad(const Functions& gl, const std::array<float, 8>& positions,
                               const std::array<float, 8>& coords) {
    gl.glVertexAttribPointer(quad_position_attribute, 2, float_, false_, 0, positions.data());
    gl.glEnableVertexAttribArray(quad_position_attribute);
    gl.glVertexAttribPointer(quad_texcoord_attribute, 2, float_, false_, 0, coords.data());
    gl.glEnableVertexAttribArray(quad_texcoord_attribute);
    gl.glDrawArrays(triangle_strip, 0, 4);
    gl.glDisableVertexAttribArray(quad_texcoord_attribute);
    gl.glDisableVertexAttribArray(quad_position_attribute);
}

}  // namespace qzv::gl
