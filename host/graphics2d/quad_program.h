// The module's one program: a textured quad from a source picture into a target, for the support table's quad
// and for every blit. Positions come in whole-target pixels and texture coordinates as given.
#pragma once

#include <string>

#include "gl_api.h"

namespace qzv::gl_host {

struct QuadProgram {
    GLuint program = 0;
    GLint rect = -1;     // vec4: the viewport's rectangle of the target, {x, y, width, height}
    GLint texture = -1;  // sampler2D on unit 0
    GLint opacity = -1;  // 0 .. 1 over what lies below
    GLint opaque = -1;   // 1: covers; 0: texels of alpha 0 show through and alpha weighs the others
    GLint tint = -1;     // vec4: rgb, and how far each texel goes towards it
};

// False, with the driver's log in `failure`, when the program does not build.
bool quad_program_build(const Api& api, QuadProgram& q, std::string& failure);
void quad_program_release(const Api& api, QuadProgram& q);

}  // namespace qzv::gl_host
