// The GL function table: the OpenGL ES 2.0 entry points that the OpenGL ES graphics module hands its clients, so
// that a client draws with GL without linking against it.
//
// The graphics module takes every entry point from the driver at run time and fills the table before any client's
// init hook; the table and the context behind it stay valid until the last client's shutdown hook has run. Every
// entry point has the standard prototype and meaning, and is called on the host's one thread with the module's
// context current. Slots that the table does not name are padding.
#pragma once

#include <cstdint>

#include "qzv/slots.h"

namespace qzv::gl {

// The OpenGL ES 2.0 scalar types.
using GLenum = std::uint32_t;
using GLuint = std::uint32_t;
using GLint = std::int32_t;
using GLsizei = std::int32_t;
using GLfloat = float;
using GLboolean = std::uint8_t;
using GLchar = char;

// The values of the OpenGL ES 2.0 names that the clients pass.
inline constexpr GLboolean false_ = 0;
inline constexpr GLenum triangle_strip = 0x0005;
inline constexpr GLenum texture_2d = 0x0DE1;
inline constexpr GLenum float_ = 0x1406;
inline constexpr GLenum nearest = 0x2600;
inline constexpr GLenum linear = 0x2601;
inline constexpr GLenum texture_mag_filter = 0x2800;
inline constexpr GLenum texture_min_filter = 0x2801;
inline constexpr GLenum texture_wrap_s = 0x2802;
inline constexpr GLenum texture_wrap_t = 0x2803;
inline constexpr GLenum repeat = 0x2901;
inline constexpr GLenum clamp_to_edge = 0x812F;
inline constexpr GLenum texture0 = 0x84C0;
inline constexpr GLenum texture1 = 0x84C1;
inline constexpr GLenum fragment_shader = 0x8B30;
inline constexpr GLenum vertex_shader = 0x8B31;
inline constexpr GLenum compile_status = 0x8B81;
inline constexpr GLenum link_status = 0x8B82;
inline constexpr GLenum info_log_length = 0x8B84;

struct Functions {
    void (*glDeleteShader)(GLuint shader);
    void (*glAttachShader)(GLuint program, GLuint shader);
    GLuint (*glCreateShader)(GLenum type);
    void (*glShaderSource)(GLuint shader, GLsizei count, const GLchar* const* text, const GLint* lengths);
    void (*glCompileShader)(GLuint shader);
    // Beyond the 23 entry points that a client may rely on, this module also fills the four queries that tell
    // whether a shader compiled and a program linked, with their logs, for its own checked builds and for tests.
    // A client calls none of them: another graphics module may leave these slots empty.
    void (*glGetShaderiv)(GLuint shader, GLenum name, GLint* value);
    void (*glGetShaderInfoLog)(GLuint shader, GLsizei size, GLsizei* length, GLchar* log);
    GLuint (*glCreateProgram)();
    void (*glLinkProgram)(GLuint program);
    void (*glUseProgram)(GLuint program);
    void (*glDeleteProgram)(GLuint program);
    void (*glUniform1f)(GLint location, GLfloat x);
    void (*glUniform2f)(GLint location, GLfloat x, GLfloat y);
    void (*glUniform3f)(GLint location, GLfloat x, GLfloat y, GLfloat z);
    void (*glGetProgramiv)(GLuint program, GLenum name, GLint* value);
    void (*glUniform1i)(GLint location, GLint x);
    void (*glGetProgramInfoLog)(GLuint program, GLsizei size, GLsizei* length, GLchar* log);
    SlotPadding<10> reserved_44;
    // Count 1, no transpose: one matrix in column order.
    void (*glUniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* matrix);
    SlotPadding<1> reserved_70;
    GLint (*glGetUniformLocation)(GLuint program, const GLchar* name);  // -1 for a name the program lacks
    SlotPadding<12> reserved_78;
    // GL_FLOAT, not normalised, stride 0, from client memory: no array buffer is ever bound.
    void (*glVertexAttribPointer)(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                  const void* pointer);
    void (*glEnableVertexAttribArray)(GLuint index);
    void (*glDisableVertexAttribArray)(GLuint index);
    void (*glBindAttribLocation)(GLuint program, GLuint index, const GLchar* name);
    SlotPadding<5> reserved_b8;
    void (*glActiveTexture)(GLenum unit);  // texture0 or texture1
    SlotPadding<16> reserved_d0;
    void (*glDrawArrays)(GLenum mode, GLint first, GLsizei count);  // GL_TRIANGLE_STRIP, 0, 4
    SlotPadding<1> reserved_114;
    void (*glTexParameteri)(GLenum target, GLenum name, GLint value);  // GL_TEXTURE_2D
    void (*glBindTexture)(GLenum target, GLuint texture);              // GL_TEXTURE_2D; 0 unbinds
};
QZV_PIN(Functions, glDeleteShader, 0x00);
QZV_PIN(Functions, glAttachShader, 0x04);
QZV_PIN(Functions, glCreateShader, 0x08);
QZV_PIN(Functions, glShaderSource, 0x0c);
QZV_PIN(Functions, glCompileShader, 0x10);
QZV_PIN(Functions, glGetShaderiv, 0x14);
QZV_PIN(Functions, glGetShaderInfoLog, 0x18);
QZV_PIN(Functions, glCreateProgram, 0x1c);
QZV_PIN(Functions, glLinkProgram, 0x20);
QZV_PIN(Functions, glUseProgram, 0x24);
QZV_PIN(Functions, glDeleteProgram, 0x28);
QZV_PIN(Functions, glUniform1f, 0x2c);
QZV_PIN(Functions, glUniform2f, 0x30);
QZV_PIN(Functions, glUniform3f, 0x34);
QZV_PIN(Functions, glGetProgramiv, 0x38);
QZV_PIN(Functions, glUniform1i, 0x3c);
QZV_PIN(Functions, glGetProgramInfoLog, 0x40);
QZV_PIN(Functions, glUniformMatrix4fv, 0x6c);
QZV_PIN(Functions, glGetUniformLocation, 0x74);
QZV_PIN(Functions, glVertexAttribPointer, 0xa8);
QZV_PIN(Functions, glEnableVertexAttribArray, 0xac);
QZV_PIN(Functions, glDisableVertexAttribArray, 0xb0);
QZV_PIN(Functions, glBindAttribLocation, 0xb4);
QZV_PIN(Functions, glActiveTexture, 0xcc);
QZV_PIN(Functions, glDrawArrays, 0x110);
QZV_PIN(Functions, glTexParameteri, 0x118);
QZV_PIN(Functions, glBindTexture, 0x11c);
static_assert(sizeof(Functions) == 72 * sizeof(void*));

}  // namespace qzv::gl
