// The floor quad: the view's rows below the horizon (above it for a ceiling), each pixel of which the program
// takes back to the world graphic.
#include <algorithm>
#include <array>

#include "common/gl/texture_parameters.h"
#include "common/graphics/lookup.h"
#include "scene.h"

namespace qzv::mode7 {
namespace {

// 2^-24 and the table entries, none beyond 2^24 in size, are exact in single precision, so
// table_one becomes exactly 1.
constexpr float table_unit = 1.0f / static_cast<float>(table_one);
constexpr float colour_unit = 1.0f / 255.0f;
constexpr std::int32_t focus_base = 320;

struct Quad {
    std::array<float, 16> positions{};  // x, y, 0, 1 of q0 .. q3, in strip order
    std::array<float, 8> window{};      // the place of each in the view
    std::array<float, 4> fog{};
};

float f(std::int64_t v) { return static_cast<float>(v); }

// 0xFF8000 gives 1, about 0.502 and 0. Bits above the low 24 are ignored.
void colour_uniform(const gl::Functions& gl, gl::GLint location, std::int32_t rgb) {
    gl.glUniform3f(location, f((rgb >> 16) & 0xff) * colour_unit, f((rgb >> 8) & 0xff) * colour_unit,
                   f(rgb & 0xff) * colour_unit);
}

void set_vertex(Quad& q, std::size_t i, std::int64_t x, std::int64_t y, std::int64_t wx, std::int64_t wy, float fog) {
    q.positions[4 * i] = f(x);
    q.positions[4 * i + 1] = f(y);
    // The z at 4 * i + 2 is not written; it keeps the 0 from Quad's initialiser.
    q.positions[4 * i + 3] = 1.0f;
    q.window[2 * i] = f(wx);
    q.window[2 * i + 1] = f(wy);
    q.fog[i] = fog;
}

// The fog values count the rows from the horizon to each edge of the quad.
Quad quad_of(const View& v, const Element& e, float fog_scale) {
    // The horizon is whatever the script wrote, so -horizon and vh - horizon are worked out in 64
    // bits, where they cannot overflow.
    const std::int64_t horizon = e.horizon, vx = v.x, vy = v.y, vw = v.width, vh = v.height;
    const std::int64_t hc = std::clamp<std::int64_t>(horizon, 0, vh);
    const auto fog = [&](std::int64_t rows) { return fog_value(f(rows), fog_scale); };
    Quad q;
    // The quad's edge stops at the view's edge, but the fog still counts from the true horizon.
    // For a floor in a view 200 rows high, horizon -10 gives hc = 0, far = fog(10) and near =
    // fog(210). A horizon below the view gives hc = vh, a quad without height.
    if (e.height > 0) {
        const std::int64_t top = std::max<std::int64_t>(horizon, 0);
        const float near = fog(vh - horizon), far = fog(horizon < 0 ? -horizon : 0);
        set_vertex(q, 0, vx, vy + hc, 0, top, far);
        set_vertex(q, 1, vx + vw, vy + hc, vw, top, far);
        set_vertex(q, 2, vx, vy + vh, 0, vh, near);
        set_vertex(q, 3, vx + vw, vy + vh, vw, vh, near);
    } else {
        // A ceiling runs from the horizon up to row 0, so the near edge is the view's top. With
        // 200 rows, horizon 60 gives near = fog(60) and far = fog(0), and horizon 250 gives
        // fog(250) and fog(50).
        const std::int64_t top = std::min(horizon, vh);
        const float near = fog(horizon), far = fog(horizon > vh ? horizon - vh : 0);
        set_vertex(q, 0, vx, vy + hc, 0, top, far);
        set_vertex(q, 1, vx + vw, vy + hc, vw, top, far);
        set_vertex(q, 2, vx, vy, 0, 0, near);
        set_vertex(q, 3, vx + vw, vy, vw, 0, near);
    }
    return q;
}

// Clip space over the view, which is the viewport: x = vx and vx + vw at -1 and 1, y = vy and vy + vh likewise.
std::array<float, 16> view_matrix(const View& v) {
    // Column order, with the shift in m[12] and m[13]. For x = 100 and width 200, m[0] is 0.01 and
    // m[12] is -2, so 100 goes to -1 and 300 to 1. The divisions need a view that is not empty,
    // which mode7_draw has checked.
    std::array<float, 16> m{};
    m[0] = 2.0f / f(v.width);
    m[5] = 2.0f / f(v.height);
    m[10] = 1.0f;
    m[12] = -1.0f - 2.0f * f(v.x) / f(v.width);
    m[13] = -1.0f - 2.0f * f(v.y) / f(v.height);
    m[15] = 1.0f;
    return m;
}

void bind_texture(const gl::Functions& gl, GlTexture& t, gl::GLint wrap, bool set_wrap, std::int32_t filter) {
    gl.glBindTexture(gl::texture_2d, t.name);
    // Wrap belongs to the texture, not to the unit it is bound to. When world and exterior share
    // one texture set, clamping here would undo the repeat that the exterior needs, so the caller
    // passes false.
    if (set_wrap) gl::set_wrap(gl, t, wrap);
    gl::set_filter(gl, t, filter);
}

void draw_quad(const gl::Functions& gl, const Quad& q, bool fog) {
    // The arrays are read straight from q's memory, so q must live until glDrawArrays returns and
    // no array buffer may be bound, or the pointers would count as offsets into it.
    gl.glVertexAttribPointer(0, 4, gl::float_, gl::false_, 0, q.positions.data());
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(1, 2, gl::float_, gl::false_, 0, q.window.data());
    gl.glEnableVertexAttribArray(1);
    if (fog) {
        gl.glVertexAttribPointer(2, 1, gl::float_, gl::false_, 0, q.fog.data());
        gl.glEnableVertexAttribArray(2);
    }
    gl.glDrawArrays(gl::triangle_strip, 0, 4);
    // Arrays left enabled would make later draws read from a Quad that no longer exists.
    if (fog) gl.glDisableVertexAttribArray(2);
    gl.glDisableVertexAttribArray(1);
    gl.glDisableVertexAttribArray(0);
    gl.glBindTexture(gl::texture_2d, 0);
}

}  // namespace

void draw_floor(const State& st, const Scene& s) {
    const gl::Functions* gl_functions = st.programs.gl;
    const View& v = s.plane.view;
    if (gl_functions == nullptr) return;
    const gl::Functions& gl = *gl_functions;
    const GlRect rect{v.x, v.y, v.width, v.height};
    if (graphics::call(st.programs.support->gl_target_prepare, &s.target, &rect) == 0) return;

    const bool fog = s.e.fog != 0;
    const std::int32_t index =
        (fog ? with_fog : 0) + (s.exterior != nullptr ? with_exterior : 0) + ((s.e.flags & black_drawn) ? opaque : 0);
    const Program& p = st.programs.programs[index];
    if (p.program == 0) return;
    const Uniforms& u = p.uniforms;
    // glUniform calls write to the program in use, so this has to precede all of them.
    gl.glUseProgram(p.program);
    const std::array<float, 16> m = view_matrix(v);
    gl.glUniformMatrix4fv(u.matrix, 1, gl::false_, m.data());

    const std::int32_t i = table_index(s.camera.rotation);
    const float cos = f(st.trig.cos[i]) * table_unit, sin = f(st.trig.sin[i]) * table_unit;
    const float distance = f(s.e.distance);
    // Moves the eye back from the camera by the distance, against the heading, with the floor's y
    // negated. At rotation 0, a floor x of 100 and distance 64 put the eye at 36.
    gl.glUniform3f(u.camera, s.floor_x - distance * cos, f(s.e.height) * 0.25f, -s.floor_y - distance * sin);
    gl.glUniform2f(u.angle_trig, cos, sin);
    gl.glUniform1f(u.horizon, f(s.e.horizon));
    // Focus 256 in a view 640 wide gives 256 x 640 / 320 = 512. The product is taken in 64 bits,
    // and the division drops the fraction.
    gl.glUniform1f(u.distance, f(std::int64_t{s.e.focus} * v.width / focus_base));
    // Halved as an integer: width 321 gives -160.
    gl.glUniform1f(u.mid_width, f(-(v.width / 2)));
    if (fog) {
        gl.glUniform1i(u.fog_mode, s.e.fog);
        colour_uniform(gl, u.fog_color, s.e.fogcolor);
    }
    const GlTextureSet* outside = s.exterior != nullptr ? s.exterior->textures : nullptr;
    if (outside != nullptr && outside->textures != nullptr) {
        GlTexture& t = outside->textures[0];
        // The exterior sits on unit 1. Unit 0 is made active again afterwards because the world
        // texture is bound to whichever unit is active.
        gl.glActiveTexture(gl::texture1);
        bind_texture(gl, t, gl::repeat, true, s.e.filter);
        gl.glUniform2f(u.exterior_size, f(t.width), f(t.height));
        gl.glActiveTexture(gl::texture0);
    } else {
        colour_uniform(gl, u.color, s.e.color);
    }

    const GlTextureSet* world = s.world.textures;
    // Only a world graphic held in a single texture gets a floor, since the program is given one
    // world texture and its size.
    if (world == nullptr || world->layout != GlLayout::single || world->textures == nullptr) return;
    GlTexture& t = world->textures[0];
    bind_texture(gl, t, gl::clamp_to_edge, world != outside, s.e.filter);
    gl.glUniform2f(u.world_size, f(t.width), f(t.height));
    draw_quad(gl, quad_of(v, s.e, s.fog.scale), fog);
}

}  // namespace qzv::mode7
