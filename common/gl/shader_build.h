// Compiling and linking OpenGL ES shader programs through the GL function table, with the driver's verdict
// checked: a shader that does not compile or a program that does not link is a failure with the driver's log,
// and nothing of it is left behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "qzv/gl_functions.h"

namespace qzv::gl {

// The driver's log of a shader or program that failed, after the name of what failed.
struct BuildFailure {
    std::string log;
};

// A compiled shader of `stage` (vertex_shader or fragment_shader), or the failure; the caller deletes a shader
// it got.
std::variant<GLuint, BuildFailure> compile_shader(const Functions& gl, GLenum stage, std::string_view source);

// A linked program of the two shaders, with attribute i bound to attributes[i] first; the shaders stay the
// caller's. A program that does not link is deleted and its log given.
std::variant<GLuint, BuildFailure> link_program(const Functions& gl, GLuint vertex, GLuint fragment,
                                                std::span<const char* const> attributes);

// Both stages compiled and linked; on any failure nothing stays made. The shaders are deleted once linked, so
// that the program alone is the caller's.
std::variant<GLuint, BuildFailure> build_program(const Functions& gl, std::string_view vertex_source,
                                                 std::string_view fragment_source,
                                                 std::span<const char* const> attributes);

}  // namespace qzv::gl
