#include "blits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "common/gl/textured_quad.h"
#include "common/render/anchors.h"
#include "common/render/units.h"
#include "common/script/script_types.h"
#include "drawing.h"
#include "graphics.h"
#include "platform/script_memory/script_memory.h"

namespace qzv::gl_host {
namespace {

constexpr std::int32_t full_alpha = 255;
constexpr std::int32_t whole_destination = -1;
constexpr std::int32_t horizontal_mirror = 1, vertical_mirror = 2;
constexpr float percent = 100.0f;
constexpr double half_turn = 180000.0;
// A tiled blit of a grid draws every tile at every repeat; past this many quads it draws nothing, since only a
// tile edge far below the pictures' sizes comes near it, and the driver would take minutes over one blit.
constexpr double most_tiled_quads = 65536.0;

// Which parts of the transform a slot draws by.
enum Part : unsigned { scale = 1, shear = 2, rotation = 4, tiled = 8, block = 16 };

// Source pixel edges (u, v) to target pixels: x = a u + b v + tx, y = c u + d v + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    std::array<float, 2> operator()(float u, float v) const { return {a * u + b * v + tx, c * u + d * v + ty}; }
};

struct Box {
    float x0, y0, x1, y1;  // pixel edges, x1 and y1 past the last pixel
};

// The record's own clip box, else its region's, cut to the destination; nothing when it is empty.
std::optional<GlRect> clip_of(const State& s, const GlRenderRecord& r, const GlBitmap& target) {
    RegionBox box{0, target.width - 1, 0, target.height - 1};
    if (r.own_clip != 0) {
        box = r.own_clip_box;
    } else if (const std::int32_t region = r.entity.visibility.region;
               region != whole_destination && s.regions.defined(region)) {
        box = s.regions.box(region);
    }
    const std::int64_t x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
    const std::int64_t x1 = std::min(box.x1, target.width - 1), y1 = std::min(box.y1, target.height - 1);
    if (x1 < x0 || y1 < y0) return std::nullopt;
    return GlRect{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), static_cast<std::int32_t>(x1 - x0 + 1),
                  static_cast<std::int32_t>(y1 - y0 + 1)};
}

// The override when one is pending (and it is taken), else control point 0 or one of the nine anchor points, in
// rows of three from the top left.
std::array<float, 2> anchor_of(GlBitmap& source, std::int32_t anchor) {
    if (source.anchor_override != 0) {
        source.anchor_override = 0;
        return {static_cast<float>(source.anchor_x), static_cast<float>(source.anchor_y)};
    }
    if (!is_box_anchor(anchor)) {  // -1, and anything else that names none of the nine
        const ControlPoint& p = source.control_points[0];
        return {static_cast<float>(p.x), static_cast<float>(p.y)};
    }
    const IntPair at = box_anchor(source.width, source.height, anchor);
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

// Mirror, scale, shear and rotation about the anchor, in that order, then the position.
Affine placement(const GlRenderEntity::Transform& t, std::array<float, 2> anchor, unsigned parts) {
    float kx = (parts & scale) != 0 ? t.scale.x / percent : 1.0f;
    float ky = (parts & scale) != 0 ? t.scale.y / percent : 1.0f;
    if ((t.set.flags & horizontal_mirror) != 0) kx = -kx;
    if ((t.set.flags & vertical_mirror) != 0) ky = -ky;
    const float hx = (parts & shear) != 0 ? t.shear.x / percent : 0.0f;
    const float hy = (parts & shear) != 0 ? t.shear.y / percent : 0.0f;
    const double theta = (parts & rotation) != 0 ? t.rotation.z * std::numbers::pi / -half_turn : 0.0;
    const auto cs = static_cast<float>(std::cos(theta)), sn = static_cast<float>(std::sin(theta));
    // Sheared: (kx u + hx ky v, hy kx u + ky v); rotated by theta, counter-clockwise on the screen.
    const float a0 = kx, b0 = hx * ky, c0 = hy * kx, d0 = ky;
    Affine m{cs * a0 - sn * c0, cs * b0 - sn * d0, sn * a0 + cs * c0, sn * b0 + cs * d0, 0, 0};
    const auto [ox, oy] = m(anchor[0], anchor[1]);
    m.tx = t.position.x - ox;
    m.ty = t.position.y - oy;
    return m;
}

// Draws the part `from` of the source through `map`, tile by tile; with `repeat` a single texture repeats past
// its edges. Widens `drawn` by what it covered.
void draw_part(State& s, const GlBitmap& source, const Box& from, const Affine& map, bool repeat, Box& drawn) {
    const Api& api = s.context->api();
    const gl::Functions& gl = api.published;
    GlTextureSet& set = *source.textures;
    const auto tiles = static_cast<std::size_t>(set.tiles_per_row) * static_cast<std::size_t>(set.tile_rows);
    for (std::size_t i = 0; i < tiles; ++i) {
        GlTexture& t = set.textures[i];
        Box b = from;
        if (!repeat) {
            b = {std::max(from.x0, static_cast<float>(t.x)), std::max(from.y0, static_cast<float>(t.y)),
                 std::min(from.x1, static_cast<float>(t.x + t.width)),
                 std::min(from.y1, static_cast<float>(t.y + t.height))};
            if (b.x0 >= b.x1 || b.y0 >= b.y1) continue;
        }
        std::array<float, 8> positions{};
        std::array<float, 8> coords{};
        const std::array<std::array<float, 2>, 4> corners{{{b.x0, b.y0}, {b.x1, b.y0}, {b.x0, b.y1}, {b.x1, b.y1}}};
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const auto [x, y] = map(corners[k][0], corners[k][1]);
            positions[2 * k] = x;
            positions[2 * k + 1] = y;
            coords[2 * k] = (corners[k][0] - static_cast<float>(t.x)) / static_cast<float>(t.width);
            coords[2 * k + 1] = (corners[k][1] - static_cast<float>(t.y)) / static_cast<float>(t.height);
            drawn = {std::min(drawn.x0, x), std::min(drawn.y0, y), std::max(drawn.x1, x), std::max(drawn.y1, y)};
        }
        gl.glBindTexture(gl::texture_2d, t.name);
        const GLint wrap = repeat ? GL_REPEAT : t.wrap_s;
        gl.glTexParameteri(gl::texture_2d, gl::texture_wrap_s, wrap);
        gl.glTexParameteri(gl::texture_2d, gl::texture_wrap_t, repeat ? GL_REPEAT : t.wrap_t);
        gl::draw_textured_quad(gl, positions, coords);
        // The texture's parameters stay as its caches say.
        gl.glTexParameteri(gl::texture_2d, gl::texture_wrap_s, t.wrap_s);
        gl.glTexParameteri(gl::texture_2d, gl::texture_wrap_t, t.wrap_t);
    }
    gl.glBindTexture(gl::texture_2d, 0);
}

// The fx_advanced tint of a record whose tint record lies in script memory: its colour and how far towards it.
std::array<float, 4> tint_of(const GlRenderEntity::Fx& fx) {
    if (fx.mode != fx_advanced) return {};
    const auto* tint = static_cast<const TintFx*>(fx.fxref.get());
    if (tint == nullptr || !script_memory::owns(tint, sizeof(TintFx))) return {};
    const auto channel = [&](int shift) { return static_cast<float>((tint->color >> shift) & 0xffu) / full_alpha; };
    const float weight = static_cast<float>(std::clamp(tint->intensity, 0, full_alpha)) / full_alpha;
    return {channel(16), channel(8), channel(0), weight};
}

// The quads of a tiled blit over the clip box: one a repeat of a single texture, one a tile a repeat of a grid.
double tiled_quads(const GlBitmap& source, const GlRect& clip) {
    const GlTextureSet& set = *source.textures;
    if (set.layout == GlLayout::single) return 1.0;
    const double across = static_cast<double>(clip.width) / source.width + 2.0;
    const double down = static_cast<double>(clip.height) / source.height + 2.0;
    return across * down * set.tiles_per_row * set.tile_rows;
}

template <unsigned Parts>
std::int32_t blit(GlRenderRecord* r) {
    State* s = state();
    if (s == nullptr || r == nullptr || r->source == nullptr || r->destination == nullptr) return 0;
    GlBitmap& source = *r->source;
    const std::optional<GlRect> clip = clip_of(*s, *r, *r->destination);
    const std::int32_t alpha = std::min(r->entity.fx.alpha, full_alpha);
    if (!clip || alpha <= 0 || source.textures == nullptr) return 0;
    if constexpr ((Parts & tiled) != 0) {
        if (tiled_quads(source, *clip) > most_tiled_quads) return 0;
    }
    const GlRenderEntity::Transform& t = r->entity.transform;
    const QuadLook look{static_cast<float>(alpha) / full_alpha, false, tint_of(r->entity.fx)};
    if (!quad_bind(*s, r->destination, *clip, look)) return 0;

    const auto w = static_cast<float>(source.width), h = static_cast<float>(source.height);
    Box drawn{INFINITY, INFINITY, -INFINITY, -INFINITY};
    if constexpr ((Parts & block) != 0) {
        // In 64 bits, so that no script value wraps.
        const qzv::IntPair at = t.block.source, to = t.block.target;
        const Box from{static_cast<float>(at.x), static_cast<float>(at.y),
                       static_cast<float>(std::int64_t{at.x} + std::min(t.block.width, source.width)),
                       static_cast<float>(std::int64_t{at.y} + std::min(t.block.height, source.height))};
        const auto dx = static_cast<float>(std::int64_t{to.x} - at.x),
                   dy = static_cast<float>(std::int64_t{to.y} - at.y);
        const Affine map{1, 0, 0, 1, dx, dy};
        draw_part(*s, source, from, map, false, drawn);
    } else if constexpr ((Parts & tiled) != 0) {
        // The pattern is fixed to the clip box's corner at the entity's position, repeated over the whole box.
        const float ox = std::fmod(t.position.x - static_cast<float>(clip->x), w);
        const float oy = std::fmod(t.position.y - static_cast<float>(clip->y), h);
        const Affine map{1, 0, 0, 1, static_cast<float>(clip->x) + ox, static_cast<float>(clip->y) + oy};
        const Box from{-ox - w, -oy - h, static_cast<float>(clip->width) - ox, static_cast<float>(clip->height) - oy};
        if (source.textures->layout == GlLayout::single) {
            draw_part(*s, source, from, map, true, drawn);
        } else {
            for (float v = from.y0; v < from.y1; v += h) {
                for (float u = from.x0; u < from.x1; u += w) {
                    const Affine step{1, 0, 0, 1, map.tx + u, map.ty + v};
                    draw_part(*s, source, {0, 0, w, h}, step, false, drawn);
                }
            }
        }
    } else {
        const Affine map = placement(t, anchor_of(source, t.set.anchor), Parts);
        draw_part(*s, source, {0, 0, w, h}, map, false, drawn);
    }
    s->context->api().published.glUseProgram(0);

    // Held inside the clip box, a NaN at its near edge, so that no edge leaves the int range.
    const auto edge = [](float v, float low, float high) { return !(v >= low) ? low : std::min(v, high); };
    const auto x0 = static_cast<float>(clip->x), y0 = static_cast<float>(clip->y);
    const auto x1 = static_cast<float>(clip->x + clip->width - 1), y1 = static_cast<float>(clip->y + clip->height - 1);
    r->drawn_box = {static_cast<std::int32_t>(edge(std::floor(drawn.x0), x0, x1)),
                    static_cast<std::int32_t>(edge(std::ceil(drawn.x1) - 1.0f, x0, x1)),
                    static_cast<std::int32_t>(edge(std::floor(drawn.y0), y0, y1)),
                    static_cast<std::int32_t>(edge(std::ceil(drawn.y1) - 1.0f, y0, y1))};
    r->drawn = 1;
    return 1;
}

}  // namespace

void blits_fill(GlGraphicsServices& table) {
    table.blit_rect = blit<0>;
    table.blit_scaled = blit<scale>;
    table.blit_scaled_sheared = blit<scale | shear>;
    table.blit_rotated = blit<rotation>;
    table.blit_rotated_scaled = blit<rotation | scale>;
    table.blit_affine = blit<rotation | scale | shear>;
    table.blit_tiled = blit<tiled>;
    table.blit_block = blit<block>;
}

}  // namespace qzv::gl_host
