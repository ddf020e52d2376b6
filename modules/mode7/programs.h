// The shader programs of the mode-7 floor: two vertex shaders and one fragment source that three switches turn
// into eight programs, built through the GL function table when the module starts and deleted when it ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "qzv/gl_functions.h"
#include "qzv/gl_support.h"

namespace qzv::mode7 {

// The switches of a program, and its index among the eight.
inline constexpr std::int32_t with_fog = 1;
inline constexpr std::int32_t with_exterior = 2;
inline constexpr std::int32_t opaque = 4;
inline constexpr std::int32_t program_count = 8;

// The attributes, in the order of their locations; the fog's only in the programs with fog.
inline constexpr std::array<const char*, 3> attributes = {"a_Position", "a_M7WindowPos", "a_M7Fog"};

// The texts, whole: a vertex shader with or without the fog value, and the fragment shader of a program.
std::string vertex_source(bool fog);
std::string fragment_source(std::int32_t switches);

// What a program asks for, -1 where it has no such uniform.
struct Uniforms {
    gl::GLint matrix = -1;
    gl::GLint world = -1;
    gl::GLint world_size = -1;
    gl::GLint exterior = -1;
    gl::GLint exterior_size = -1;
    gl::GLint color = -1;
    gl::GLint camera = -1;
    gl::GLint angle_trig = -1;
    gl::GLint horizon = -1;
    gl::GLint distance = -1;
    gl::GLint mid_width = -1;
    gl::GLint fog_mode = -1;
    gl::GLint fog_color = -1;
};

struct Program {
    gl::GLuint fragment = 0;
    gl::GLuint program = 0;  // 0 when the driver made none: it draws nothing
    Uniforms uniforms;
};

// The GL interface as the init hook found it, and what was built through it.
struct Programs {
    const gl::Functions* gl = nullptr;  // null without the GL interface: nothing is built or drawn
    const GlSupport* support = nullptr;
    std::int32_t tile_size = 0;  // as the graphics module gave it; the floor draws from one texture and needs none
    std::array<gl::GLuint, 2> vertex{};
    std::array<Program, program_count> programs;
};

// Builds every program through the published entry points alone, each with its samplers on units 0 and 1, and
// leaves no program in use. No status is asked: a shader that does not compile or a program that does not link
// simply draws nothing.
void build_programs(Programs& p, const GlInterface* gl);
void release_programs(Programs& p);

}  // namespace qzv::mode7
