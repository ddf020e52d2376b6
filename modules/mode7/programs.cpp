#include "programs.h"

#include <span>
#include <string_view>
#include <variant>

#include "common/gl/shader_build.h"

namespace qzv::mode7 {
namespace {

// Floats are worked at high precision where the driver has it: the floor's coordinates are world pixels, which
// the lower precisions cannot hold.
constexpr std::string_view precision = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
)";

constexpr std::string_view vertex_body = R"(
attribute vec4 a_Position;
attribute vec2 a_M7WindowPos;
uniform mat4 u_MVPMatrix;
varying vec2 v_M7WindowPos;
#ifdef FOG
attribute float a_M7Fog;
varying float v_M7Fog;
#endif
void main() {
	gl_Position = u_MVPMatrix * a_Position;
	v_M7WindowPos = a_M7WindowPos;
#ifdef FOG
	v_M7Fog = a_M7Fog;
#endif
}
)";

// The floor's projection inverted at each pixel: v is the pixel's place in the view, (s, t) the world pixel that
// it shows. Outside the world the colour or the exterior graphic, which repeats.
constexpr std::string_view fragment_body = R"(
#define EPSILON 0.001
#define PIOVERTWO 1.5707963267948
varying vec2 v_M7WindowPos;
uniform sampler2D u_TexWorld;
uniform vec2 u_TexWorldSize;
uniform vec3 u_m7Camera;
uniform vec2 u_m7Angle_trig;
uniform float u_m7Horizon;
uniform float u_m7Distance;
uniform float u_m7MidWidth;
#ifdef EXTERIOR
uniform sampler2D u_TexExterior;
uniform vec2 u_TexExteriorSize;
#else
uniform vec3 u_m7Color;
#endif
#ifdef FOG
varying float v_M7Fog;
uniform int u_m7FogMode;
uniform vec3 u_m7FogColor;
float getIntensityForScanline(float t) {
	float t2 = clamp(t, 0.0, 1.0);
	if (u_m7FogMode == 1) return t2;
	if (u_m7FogMode == 2) return t2 * t2;
	if (u_m7FogMode == 3) return t2 * t2 * t2;
	if (u_m7FogMode == 4) return t2 * t2 * t2 * t2;
	if (u_m7FogMode == 5) return t2 * t2 * t2 * t2 * t2;
	if (u_m7FogMode == 6) return 1.0 + sin((t2 - 1.0) * PIOVERTWO);
	if (u_m7FogMode == 7) return pow(2.0, 10.0 * (t2 - 1.0));
	if (u_m7FogMode == 8) return 1.0 - sqrt(1.0 - t2 * t2);
	return t2;
}
#endif
void main() {
	vec2 v = v_M7WindowPos;
	float horizon = u_m7Horizon - v.y - 1.0;
	float projection = -u_m7Camera.y / horizon;
	float _cos = u_m7Angle_trig.x * projection;
	float _sin = u_m7Angle_trig.y * projection;
	float s = (u_m7Camera.x + u_m7Distance * _cos + _sin * u_m7MidWidth) + _sin * v.x;
	float t = -(u_m7Camera.z + u_m7Distance * _sin - _cos * u_m7MidWidth) + _cos * v.x;
	bool outside = s < -EPSILON || t < -EPSILON || s >= u_TexWorldSize.s + EPSILON ||
		t >= u_TexWorldSize.t + EPSILON;
	vec3 colour;
	if (outside) {
#ifdef EXTERIOR
		colour = texture2D(u_TexExterior, vec2(s, t) / u_TexExteriorSize).rgb;
#else
		colour = u_m7Color;
#endif
	} else {
		colour = texture2D(u_TexWorld, vec2(s, t) / u_TexWorldSize).rgb;
	}
#ifndef OPAQUE
	if (colour == vec3(0.0)) discard;
#endif
#ifdef FOG
	colour = mix(colour, u_m7FogColor, getIntensityForScanline(v_M7Fog));
#endif
	gl_FragColor = vec4(colour, 1.0);
}
)";

void define(std::string& text, bool on, std::string_view name) {
    if (on) text.append("#define ").append(name).append("\n");
}

gl::GLuint compiled(const gl::Functions& gl, gl::GLenum stage, const std::string& source) {
    auto shader = gl::compile_shader(gl, stage, source);
    const gl::GLuint* made = std::get_if<gl::GLuint>(&shader);
    return made != nullptr ? *made : 0;
}

Uniforms uniforms_of(const gl::Functions& gl, gl::GLuint program) {
    const auto at = [&](const char* name) { return gl.glGetUniformLocation(program, name); };
    return {at("u_MVPMatrix"),  at("u_TexWorld"),  at("u_TexWorldSize"), at("u_TexExterior"), at("u_TexExteriorSize"),
            at("u_m7Color"),    at("u_m7Camera"),  at("u_m7Angle_trig"), at("u_m7Horizon"),   at("u_m7Distance"),
            at("u_m7MidWidth"), at("u_m7FogMode"), at("u_m7FogColor")};
}

void build(Programs& p, std::int32_t switches) {
    const gl::Functions& gl = *p.gl;
    Program& made = p.programs[switches];
    const bool fog = (switches & with_fog) != 0;
    made.fragment = compiled(gl, gl::fragment_shader, fragment_source(switches));
    const gl::GLuint vertex = p.vertex[fog ? 1 : 0];
    if (made.fragment == 0 || vertex == 0) return;
    const std::span<const char* const> bound(attributes.data(), fog ? 3 : 2);
    auto linked = gl::link_program(gl, vertex, made.fragment, bound);
    if (const gl::GLuint* program = std::get_if<gl::GLuint>(&linked)) made.program = *program;
    if (made.program == 0) return;
    gl.glUseProgram(made.program);
    made.uniforms = uniforms_of(gl, made.program);
    gl.glUniform1i(made.uniforms.world, 0);
    gl.glUniform1i(made.uniforms.exterior, 1);
}

}  // namespace

std::string vertex_source(bool fog) {
    std::string text(precision);
    define(text, fog, "FOG");
    return text.append(vertex_body);
}

std::string fragment_source(std::int32_t switches) {
    std::string text(precision);
    define(text, (switches & with_fog) != 0, "FOG");
    define(text, (switches & with_exterior) != 0, "EXTERIOR");
    define(text, (switches & opaque) != 0, "OPAQUE");
    return text.append(fragment_body);
}

void build_programs(Programs& p, const gl::Functions* gl) {
    p.gl = gl;
    if (gl == nullptr) return;
    p.vertex = {compiled(*gl, gl::vertex_shader, vertex_source(false)),
                compiled(*gl, gl::vertex_shader, vertex_source(true))};
    for (std::int32_t i = 0; i < program_count; ++i) build(p, i);
    gl->glUseProgram(0);
}

void release_programs(Programs& p) {
    if (p.gl == nullptr) return;
    for (gl::GLuint& v : p.vertex) {
        if (v != 0) p.gl->glDeleteShader(v);
        v = 0;
    }
    for (Program& made : p.programs) {
        if (made.fragment != 0) p.gl->glDeleteShader(made.fragment);
        if (made.program != 0) p.gl->glDeleteProgram(made.program);
        made = {};
    }
    p.gl = nullptr;
}

}  // namespace qzv::mode7
