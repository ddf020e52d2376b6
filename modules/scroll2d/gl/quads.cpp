// A plane of one texture is one quad, which GL_REPEAT repeats where the plane repeats or the window reaches past
// the texture. A plane of tiles is walked in bands of tile rows and, in each band, segments of tiles, each a quad of
// its own; the walk starts at the position taken modulo the graphic's size and turns back to its first column and
// row at the graphic's edges, so that it always reads inside the grid and always ends, even where a window has
// grown past a plane that does not repeat.
#include "quads.h"

#include <algorithm>
#include <array>

#include "common/gl/texture_parameters.h"
#include "common/gl/textured_quad.h"

namespace qzv::scroll2d::opengl {
namespace {

using gl::GLint;

constexpr std::int32_t nearest_filter = 0;  // a texture's filter cache: the nearest texel

// Edges of a rectangle, in target pixels or in texture coordinates.
struct Edges {
    float x0, y0, x1, y1;
};

// The bound texture's part `from` over the target's rectangle `to`.
void draw_quad(const gl::Functions& gl, const Edges& to, const Edges& from) {
    gl::draw_textured_quad(gl, {to.x0, to.y0, to.x1, to.y0, to.x0, to.y1, to.x1, to.y1},
                           {from.x0, from.y0, from.x1, from.y0, from.x0, from.y1, from.x1, from.y1});
}

// Binds a texture with its wraps, sampled at the nearest texel; each parameter reaches GL only when its cache
// says that it differs.
void bind(const gl::Functions& gl, GlTexture& t, GLint wrap_s, GLint wrap_t) {
    gl.glBindTexture(gl::texture_2d, t.name);
    gl::set_wraps(gl, t, wrap_s, wrap_t);
    gl::set_filter(gl, t, nearest_filter);
}

GLint wrap_for(bool repeats) { return static_cast<GLint>(repeats ? gl::repeat : gl::clamp_to_edge); }

Edges window_edges(const Window& w) {
    return {static_cast<float>(w.x0), static_cast<float>(w.y0), static_cast<float>(std::int64_t{w.x0} + w.width),
            static_cast<float>(std::int64_t{w.y0} + w.height)};
}

// Whether an axis of the window, from `at` within a turn of the texture's origin, reaches past the texture.
bool reaches_past(std::int32_t at, std::int32_t window, std::int32_t size) {
    return at < 0 || std::int64_t{at} + window > size;
}

// Repetition past the texture's edges is GL_REPEAT's, on an axis that repeats and on one whose window reaches past
// the texture (a window grown past a plane that does not repeat), since every pixel of a plane is read through
// floor modulo of its size; an axis whose window lies inside the texture stops at its edge texels. The corner is
// taken within a turn of the texture's origin first, so that a plane far out keeps a texel's precision in floats.
void single_quad(const gl::Functions& gl, GlTexture& t, const Window& w, std::int32_t x, std::int32_t y,
                 const std::array<bool, 2>& repeats) {
    if (t.width < 1 || t.height < 1) return;
    const std::int32_t sx = x % t.width, sy = y % t.height;
    bind(gl, t, wrap_for(repeats[0] || reaches_past(sx, w.width, t.width)),
         wrap_for(repeats[1] || reaches_past(sy, w.height, t.height)));
    const auto width = static_cast<float>(t.width), height = static_cast<float>(t.height);
    const auto fx = static_cast<float>(sx), fy = static_cast<float>(sy);
    draw_quad(gl, window_edges(w),
              {fx / width, fy / height, (fx + static_cast<float>(w.width)) / width,
               (fy + static_cast<float>(w.height)) / height});
}

// Tile (row, column) of a grid, or null outside it.
GlTexture* tile(const GlTextureSet& set, std::int32_t row, std::int32_t column) {
    if (set.textures == nullptr || row < 0 || row >= set.tile_rows || column < 0 || column >= set.tiles_per_row) {
        return nullptr;
    }
    return &set.textures[static_cast<std::size_t>(row) * static_cast<std::size_t>(set.tiles_per_row) +
                         static_cast<std::size_t>(column)];
}

// The window's rows from `top` on, `rows` of them, from graphic row `gy`: segments from graphic column `gx`
// on, each inside one tile. False when the grid does not hold what the tile edge says it does.
bool band(const gl::Functions& gl, const GlTextureSet& set, std::int32_t edge, const Window& w, std::int32_t top,
          std::int32_t rows, std::int32_t gx, std::int32_t gy) {
    const std::int32_t row = gy / edge, ty = gy % edge;
    std::int32_t cx = gx;
    for (std::int32_t columns = 0; columns < w.width;) {
        GlTexture* t = tile(set, row, cx / edge);
        if (t == nullptr) return false;
        const std::int32_t tx = cx % edge;
        const std::int32_t n = std::min({edge - tx, t->width - tx, w.width - columns});
        if (n < 1 || t->height - ty < rows) return false;
        bind(gl, *t, static_cast<GLint>(gl::clamp_to_edge), static_cast<GLint>(gl::clamp_to_edge));
        const auto left = static_cast<float>(std::int64_t{w.x0} + columns);
        const auto upper = static_cast<float>(std::int64_t{w.y0} + top);
        const auto tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
        draw_quad(gl, {left, upper, left + static_cast<float>(n), upper + static_cast<float>(rows)},
                  {static_cast<float>(tx) / tw, static_cast<float>(ty) / th, static_cast<float>(tx + n) / tw,
                   static_cast<float>(ty + rows) / th});
        cx += n;
        if (cx >= set.width) cx = 0;
        columns += n;
    }
    return true;
}

void grid_quads(const gl::Functions& gl, const GlTextureSet& set, std::int32_t edge, const Window& w, std::int32_t x,
                std::int32_t y) {
    const std::int32_t gx = floor_mod(x, set.width);
    std::int32_t gy = floor_mod(y, set.height);
    for (std::int32_t drawn = 0; drawn < w.height;) {
        const GlTexture* first = tile(set, gy / edge, gx / edge);
        if (first == nullptr) return;
        const std::int32_t ty = gy % edge;
        const std::int32_t rows = std::min({edge - ty, first->height - ty, w.height - drawn});
        if (rows < 1 || !band(gl, set, edge, w, drawn, rows, gx, gy)) return;
        gy += rows;
        if (gy >= set.height) gy = 0;
        drawn += rows;
    }
}

}  // namespace

bool plane_quads(const GlTables& tables, const Scroll<OpenGl>& s, GlBitmap& target, GlBitmap& plane, std::int32_t x,
                 std::int32_t y, bool covers, std::int32_t opacity) {
    const gl::Functions* gl = tables.functions;
    const GlTextureSet* set = plane.textures;
    if (gl == nullptr || tables.support == nullptr || set == nullptr || set->width < 1 || set->height < 1) return false;
    const bool single = set->layout == GlLayout::single;
    if (!single && tables.tile_size < 1) return false;
    const Window& w = s.window;
    const GlRect window{w.x0, w.y0, w.width, w.height};
    if (call(tables.support->gl_quad_prepare, &target, &plane, 0, 0, opacity, covers ? 1 : 0, &window) == 0) {
        return false;
    }
    if (single) {
        // Either plane's repeat bit repeats the axis.
        const std::array<bool, 2> repeats{s.wraps(foreground, 0) || s.wraps(background, 0),
                                          s.wraps(foreground, 1) || s.wraps(background, 1)};
        if (set->textures != nullptr) single_quad(*gl, set->textures[0], w, x, y, repeats);
    } else {
        grid_quads(*gl, *set, tables.tile_size, w, x, y);
    }
    gl->glBindTexture(gl::texture_2d, 0);
    return true;
}

}  // namespace qzv::scroll2d::opengl
