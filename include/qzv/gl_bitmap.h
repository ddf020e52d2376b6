// The OpenGL ES graphics module's pictures: a bitmap whose pixels live in GL textures, one texture for a graphic
// up to the tile size and a grid of tiles for a larger one.
//
// The graphics module makes and owns every bitmap, texture set and texture; clients reach them through the
// graphics service table, bind and sample the textures and may change their wrap and filter parameters, keeping
// the caches below true, but never delete or resize them. A texture has exactly its graphic's (or its tile's)
// size in pixels, whatever the size, so a client divides by it and may repeat a texture of any size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qzv/bitmap.h"

namespace qzv {

// How a texture set holds its graphic.
enum class GlLayout : std::int32_t { single = 1, grid = 2 };

// One GL texture: the whole graphic, or one tile of it.
struct GlTexture {
    std::uint32_t name;  // the GL texture name
    std::int32_t width;  // in pixels: the graphic's, or the tile's (an edge tile may be narrower)
    std::int32_t height;
    std::int32_t x;  // where the tile starts in its graphic; 0, 0 for a single texture
    std::int32_t y;
    // The texture's parameters as they stand, true from the texture's creation: a client that sets one with
    // glTexParameteri writes it here too, and compares here before it sets one again.
    std::int32_t wrap_s;  // GL_CLAMP_TO_EDGE or GL_REPEAT; GL_CLAMP_TO_EDGE at creation
    std::int32_t wrap_t;
    std::int32_t filter;        // 0 nearest, any other value linear; 0 at creation
    std::uint32_t framebuffer;  // the graphics module's: drawing into the texture, 0 until it is a target
    std::int32_t reserved_24;
};
static_assert(sizeof(GlTexture) == 40, "texture records lie 40 bytes apart on every target");
static_assert(offsetof(GlTexture, wrap_s) == 0x14 && offsetof(GlTexture, wrap_t) == 0x18);
static_assert(offsetof(GlTexture, filter) == 0x1c);

struct GlTextureSet {
    std::int32_t width;      // of the graphic
    std::int32_t height;     // of the graphic
    std::int32_t tile_size;  // the tile edge that cut a grid; the graphic's larger side for a single texture
    std::int32_t tiles_per_row;
    std::int32_t tile_rows;
    GlLayout layout;
    // One texture (layout single), or tiles_per_row x tile_rows tiles in row order: tile (row, column) is
    // textures[row x tiles_per_row + column], each tile_size square except at the right and bottom edges.
    GlTexture* textures;
};
static_assert(offsetof(GlTextureSet, tiles_per_row) == 0x0c && offsetof(GlTextureSet, layout) == 0x14);
static_assert(offsetof(GlTextureSet, textures) == 0x18, "on every target, since the ints before it fill 8 bytes");

// The fields of a bitmap that clients read keep the legacy bitmap's places (`qzv/bitmap.h`); the pixels' place
// holds the texture set instead. Every picture is 32 bits deep.
struct GlBitmap {
    std::int32_t type;  // bitmap_type
    std::int32_t reserved_04;
    std::int32_t width;  // 1 .. bitmap_max_side
    std::int32_t height;
    std::int32_t reserved_10[4];
    GlTextureSet* textures;
    std::uint8_t has_alpha;            // 1 when the graphic's alpha byte is coverage; 0 when only a pixel of 0 is clear
    std::int32_t control_point_count;  // defined control points
    std::int32_t highest_control_point;  // control_points holds this many plus one
    ControlPoint* control_points;        // point 0 is the graphic's centre
    std::uint8_t anchor_override;        // when set, the next blit anchors at anchor_x, anchor_y and clears it
    std::int32_t anchor_x;
    std::int32_t anchor_y;
};

}  // namespace qzv

#define QZV_GL_BITMAP_AT(member, offset32) \
    static_assert(sizeof(void*) != 4 || offsetof(::qzv::GlBitmap, member) == (offset32), #member " offset")
QZV_GL_BITMAP_AT(width, 0x08);
QZV_GL_BITMAP_AT(height, 0x0c);
QZV_GL_BITMAP_AT(textures, 0x20);
QZV_GL_BITMAP_AT(has_alpha, 0x24);
QZV_GL_BITMAP_AT(control_point_count, 0x28);
QZV_GL_BITMAP_AT(control_points, 0x30);
QZV_GL_BITMAP_AT(anchor_override, 0x34);
QZV_GL_BITMAP_AT(anchor_x, 0x38);
QZV_GL_BITMAP_AT(anchor_y, 0x3c);
#undef QZV_GL_BITMAP_AT
