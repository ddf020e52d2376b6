#include "shader_build.h"

#include <vector>

namespace qzv::gl {
namespace {

// The driver's log behind a query pair: the length first, then the text without its terminating zero.
template <class Length, class Log>
std::string read_log(GLuint object, Length length_of, Log log_of) {
    GLint length = 0;
    length_of(object, info_log_length, &length);
    if (length <= 0) return {};
    std::vector<GLchar> text(static_cast<std::size_t>(length));
    GLsizei written = 0;
    log_of(object, length, &written, text.data());
    return {text.data(), static_cast<std::size_t>(written > 0 ? written : 0)};
}

std::string stage_name(GLenum stage) { return stage == vertex_shader ? "vertex shader" : "fragment shader"; }

}  // namespace

std::variant<GLuint, BuildFailure> compile_shader(const Functions& gl, GLenum stage, std::string_view source) {
    const GLuint shader = gl.glCreateShader(stage);
    if (shader == 0) return BuildFailure{stage_name(stage) + ": not made"};
    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    gl.glShaderSource(shader, 1, &text, &length);
    gl.glCompileShader(shader);
    GLint compiled = 0;
    gl.glGetShaderiv(shader, compile_status, &compiled);
    if (compiled != 0) return shader;
    BuildFailure failure{stage_name(stage) + ": " + read_log(shader, gl.glGetShaderiv, gl.glGetShaderInfoLog)};
    gl.glDeleteShader(shader);
    return failure;
}

std::variant<GLuint, BuildFailure> link_program(const Functions& gl, GLuint vertex, GLuint fragment,
                                                std::span<const char* const> attributes) {
    const GLuint program = gl.glCreateProgram();
    if (program == 0) return BuildFailure{"program: not made"};
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        gl.glBindAttribLocation(program, static_cast<GLuint>(i), attributes[i]);
    }
    gl.glLinkProgram(program);
    GLint linked = 0;
    gl.glGetProgramiv(program, link_status, &linked);
    if (linked != 0) return program;
    BuildFailure failure{"program: " + read_log(program, gl.glGetProgramiv, gl.glGetProgramInfoLog)};
    gl.glDeleteProgram(program);
    return failure;
}

std::variant<GLuint, BuildFailure> build_program(const Functions& gl, std::string_view vertex_source,
                                                 std::string_view fragment_source,
                                                 std::span<const char* const> attributes) {
    auto vertex = compile_shader(gl, vertex_shader, vertex_source);
    if (auto* failure = std::get_if<BuildFailure>(&vertex)) return std::move(*failure);
    auto fragment = compile_shader(gl, fragment_shader, fragment_source);
    if (auto* failure = std::get_if<BuildFailure>(&fragment)) {
        gl.glDeleteShader(std::get<GLuint>(vertex));
        return std::move(*failure);
    }
    auto program = link_program(gl, std::get<GLuint>(vertex), std::get<GLuint>(fragment), attributes);
    gl.glDeleteShader(std::get<GLuint>(vertex));
    gl.glDeleteShader(std::get<GLuint>(fragment));
    return program;
}

}  // namespace qzv::gl
