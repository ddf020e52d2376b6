/*
 * Builds the textured-quad program and looks up its uniforms once, so that drawing code can set
 * them by location. The vertex shader maps target pixels to clip space. The fragment shader either
 * covers, with the colour scaled by the texel's alpha, or weighs it by alpha times opacity: 0.5
 * and 0.5 give a weight of 0.25.
 */
#include "quad_program.h"

#include <array>
#include <variant>

#include "common/gl/shader_build.h"

namespace qzv::gl_host {
namespace {

// With u_rect {100, 50, 200, 100}, the target pixel position (200, 100) becomes (0.5, 0.5) of the
// rectangle and then (0, 0), the middle of the viewport.
constexpr const char* vertex_source = R"(
attribute highp vec2 a_position;
attribute highp vec2 a_texcoord;
uniform highp vec4 u_rect;
varying highp vec2 v_texcoord;
void main() {
    gl_Position = vec4((a_position - u_rect.xy) / u_rect.zw * 2.0 - 1.0, 0.0, 1.0);
    v_texcoord = a_texcoord;
}
)";

// A texel whose weight is 0 leaves the target untouched, its alpha included.
constexpr const char* fragment_source = R"(
precision highp float;
uniform sampler2D u_texture;
uniform float u_opacity;
uniform float u_opaque;
uniform vec4 u_tint;
varying vec2 v_texcoord;
void main() {
    vec4 t = texture2D(u_texture, v_texcoord);
    vec3 colour = mix(t.rgb, u_tint.rgb, u_tint.a);
    if (u_opaque > 0.5) {
        gl_FragColor = vec4(colour * t.a, u_opacity);
    } else {
        float weight = t.a * u_opacity;
        if (weight <= 0.0) discard;
        gl_FragColor = vec4(colour, weight);
    }
}
)";

constexpr std::array<const char*, 2> attributes = {"a_position", "a_texcoord"};

}  // namespace

bool quad_program_build(const Api& api, QuadProgram& q, std::string& failure) {
    const gl::Functions& gl = api.published;
    auto built = gl::build_program(gl, vertex_source, fragment_source, attributes);
    // On failure `q` is left as it was, and only the log is handed back.
    if (auto* f = std::get_if<gl::BuildFailure>(&built)) {
        failure = f->log;
        return false;
    }
    q.program = std::get<GLuint>(built);
    q.rect = gl.glGetUniformLocation(q.program, "u_rect");
    q.texture = gl.glGetUniformLocation(q.program, "u_texture");
    q.opacity = gl.glGetUniformLocation(q.program, "u_opacity");
    q.opaque = gl.glGetUniformLocation(q.program, "u_opaque");
    q.tint = gl.glGetUniformLocation(q.program, "u_tint");
    // glUniform1i acts on the program in use, so it is bound for this one call. The sampler's unit
    // stays stored in the program and needs no setting at each draw.
    gl.glUseProgram(q.program);
    gl.glUniform1i(q.texture, 0);
    gl.glUseProgram(0);
    return true;
}

void quad_program_release(const Api& api, QuadProgram& q) {
    if (q.program != 0) api.published.glDeleteProgram(q.program);
    // Back to program 0 and locations of -1, so a second release deletes nothing.
    q = {};
}

}  // namespace qzv::gl_host
