// Pictures: a bitmap header over GL textures of exactly the picture's size, one texture up to the tile size and a
// grid of tiles above it, made from 32-bit pixels, read back, and drawn into through framebuffer objects.
#pragma once

#include <cstdint>
#include <span>

#include "state.h"

namespace qzv::gl_host {

// A picture of width x height from `pixels` (rows packed, top first; null for a cleared one), cut at `tile_size`;
// null for a size outside 1 .. 65535, a tile size below 1, or when the driver refuses the textures.
GlBitmap* graphic_make(State& s, std::int32_t width, std::int32_t height, const std::uint32_t* pixels, bool has_alpha,
                       std::int32_t tile_size);

// The framebuffer that draws into a texture, made the first time; 0 when the driver cannot draw into it.
GLuint framebuffer_of(const Api& api, GlTexture& texture);

// The picture's one texture when it has a single one, else null: only such a picture can be a target.
GlTexture* target_texture(GlBitmap* bitmap);

// A rectangle of the picture into `out` (width x height words); false outside the picture.
bool pixels_read(State& s, const GlBitmap& bitmap, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, std::span<std::uint32_t> out);

// Deletes every texture and framebuffer of a picture.
void graphic_release(const Api& api, Graphic& g);

}  // namespace qzv::gl_host
