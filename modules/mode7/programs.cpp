/*
 * Puts the shader texts together and turns them into GL programs. Each text is the shared
 * precision block, then the #define lines for the chosen switches, then a fixed body whose #ifdef
 * parts those lines select. build_programs compiles the two vertex shaders first, because build
 * pairs each fragment shader with one of them by its fog bit. The switch bits double as the index
 * into the program array. Building and releasing both need the GL context to be current, and the
 * stored gl pointer tells release_programs whether there is anything to delete.
 */
#include "programs.h"

#include <cstddef>
#include <string_view>

namespace qzv::mode7 {
namespace {

// Every text begins with a newline and indents each of its lines by a tab. Floats are worked at high precision
// where the driver has it: the floor's coordinates are world pixels, which the lower precisions cannot hold, and
// the varyings take the same default, since the window position feeds that arithmetic.
constexpr std::string_view precision = R"(
	#ifdef GL_ES
	#ifdef GL_FRAGMENT_PRECISION_HIGH
	precision highp float;
	#else
	precision mediump float;
	#endif
	#endif
)";

// The FOG parts must agree with those of the fragment body: a fragment shader that reads v_M7Fog
// does not link with a vertex shader that does not declare it.
constexpr std::string_view vertex_body = R"(	attribute vec4 a_Position;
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
// it shows. Outside the world the colour, or the exterior graphic, which repeats; the programs with fog and an
// exterior declare the colour too, unused.
constexpr std::string_view fragment_body = R"(	#define EPSILON 0.001
	#ifdef FOG
	#define PIOVERTWO 1.5707963267948
	#endif
	varying vec2 v_M7WindowPos;
	#ifdef FOG
	varying float v_M7Fog;
	#endif
	uniform sampler2D u_TexWorld;
	uniform vec2 u_TexWorldSize;
	uniform vec3 u_m7Camera;
	uniform vec2 u_m7Angle_trig;
	uniform float u_m7Horizon;
	uniform float u_m7Distance;
	uniform float u_m7MidWidth;
	#if !defined(EXTERIOR) || defined(FOG)
	uniform vec3 u_m7Color;
	#endif
	#ifdef EXTERIOR
	uniform sampler2D u_TexExterior;
	uniform vec2 u_TexExteriorSize;
	#endif
	#ifdef FOG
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
	#ifdef EXTERIOR
		vec3 beyond = texture2D(u_TexExterior, vec2(s, t) / u_TexExteriorSize).rgb;
	#else
		vec3 beyond = u_m7Color;
	#endif
		vec3 colour = outside ? beyond : texture2D(u_TexWorld, vec2(s, t) / u_TexWorldSize).rgb;
	#ifndef OPAQUE
		if (colour == vec3(0.0)) discard;
	#endif
	#ifdef FOG
		gl_FragColor = vec4(mix(colour, u_m7FogColor, getIntensityForScanline(v_M7Fog)), 1.0);
	#else
		gl_FragColor = vec4(colour, 1.0);
	#endif
	}
)";

// Each switch gets a line of its own, ended by a newline, because a preprocessor directive runs to
// the end of its line and the body follows directly.
void define(std::string& text, bool on, std::string_view name) {
    if (on) text.append("\t#define ").append(name).append("\n");
}

// The published entry points alone: no status is asked of the driver.
gl::GLuint compiled(const gl::Functions& gl, gl::GLenum stage, const std::string& source) {
    const gl::GLuint shader = gl.glCreateShader(stage);
    if (shader == 0) return 0;
    const gl::GLchar* text = source.c_str();
    // The null length array makes GL read up to the terminating zero. GL copies the text during
    // the call, so the caller's temporary string may go afterwards.
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    return shader;
}

// Gives each attribute the location equal to its index in attributes, so the same vertex layout
// serves every program: position at 0, window position at 1, fog at 2. The binding has to come
// before the link, as it only takes effect when a program is linked.
gl::GLuint linked(const gl::Functions& gl, gl::GLuint vertex, gl::GLuint fragment, std::size_t attribute_count) {
    const gl::GLuint program = gl.glCreateProgram();
    if (program == 0) return 0;
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    for (std::size_t i = 0; i < attribute_count; ++i) {
        gl.glBindAttribLocation(program, static_cast<gl::GLuint>(i), attributes[i]);
    }
    gl.glLinkProgram(program);
    return program;
}

Uniforms uniforms_of(const gl::Functions& gl, gl::GLuint program) {
    const auto at = [&](const char* name) { return gl.glGetUniformLocation(program, name); };
    // The values are listed in the order of the fields of Uniforms. All are of the same type, so
    // the compiler would not notice two that were swapped. A name that the linked program does not
    // use gives -1, a location that the glUniform calls silently ignore.
    return {at("u_MVPMatrix"),  at("u_TexWorld"),  at("u_TexWorldSize"), at("u_TexExterior"), at("u_TexExteriorSize"),
            at("u_m7Color"),    at("u_m7Camera"),  at("u_m7Angle_trig"), at("u_m7Horizon"),   at("u_m7Distance"),
            at("u_m7MidWidth"), at("u_m7FogMode"), at("u_m7FogColor")};
}

// Fills one slot of the program array. The fragment shader is stored before the first early
// return, so release_programs can delete it even when no program came of it; program then stays 0.
void build(Programs& p, std::int32_t switches) {
    const gl::Functions& gl = *p.gl;
    Program& made = p.programs[switches];
    const bool fog = (switches & with_fog) != 0;
    made.fragment = compiled(gl, gl::fragment_shader, fragment_source(switches));
    const gl::GLuint vertex = p.vertex[fog ? 1 : 0];
    if (made.fragment == 0 || vertex == 0) return;
    // Dropping the last attribute for programs without fog works only while a_M7Fog stands at the
    // end of attributes.
    made.program = linked(gl, vertex, made.fragment, fog ? attributes.size() : attributes.size() - 1);
    if (made.program == 0) return;
    // glUniform1i writes to the program in use, so this one is made current first. Sampler units
    // are kept in the program object, and setting them once here lasts until it is linked again.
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

// Switches 5, for example, is with_fog and opaque: the text gets the lines for FOG and OPAQUE but
// not EXTERIOR, so what lies outside the world takes the plain colour. The lines must precede the
// body, since #ifdef only sees what was defined above it.
std::string fragment_source(std::int32_t switches) {
    std::string text(precision);
    define(text, (switches & with_fog) != 0, "FOG");
    define(text, (switches & with_exterior) != 0, "EXTERIOR");
    // Without this switch the shader discards pure black pixels, so whatever was already in the
    // target shows through them.
    define(text, (switches & opaque) != 0, "OPAQUE");
    return text.append(fragment_body);
}

void build_programs(Programs& p, const GlInterface* gl) {
    // Returning here leaves p.gl null, which turns a later release_programs into a no-op.
    if (gl == nullptr || gl->functions == nullptr || gl->support == nullptr) return;
    p.gl = gl->functions;
    p.support = gl->support;
    p.vertex = {compiled(*p.gl, gl::vertex_shader, vertex_source(false)),
                compiled(*p.gl, gl::vertex_shader, vertex_source(true))};
    // Counting from 0 to 7 passes through every combination of the three switch bits, so each
    // program's index is also its switch set.
    for (std::int32_t i = 0; i < program_count; ++i) build(p, i);
    p.gl->glUseProgram(0);
    if (p.support->gl_tile_size_get != nullptr) p.tile_size = p.support->gl_tile_size_get();
}

// Every name is set to 0 and gl to null, so a second call returns at once.
void release_programs(Programs& p) {
    if (p.gl == nullptr) return;
    for (gl::GLuint& v : p.vertex) {
        // A shader still attached to a program is only marked here; GL frees it once the last
        // program holding it is deleted, in the loop below.
        if (v != 0) p.gl->glDeleteShader(v);
        v = 0;
    }
    for (Program& made : p.programs) {
        if (made.fragment != 0) p.gl->glDeleteShader(made.fragment);
        if (made.program != 0) p.gl->glDeleteProgram(made.program);
        made = {};
    }
    p.gl = nullptr;
    p.support = nullptr;
}

}  // namespace qzv::mode7
