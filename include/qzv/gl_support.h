// The GL support table and the GL interface: what the OpenGL ES graphics module offers besides the GL entry points,
// and the record in its graphics service slot 0x00 that leads to both tables.
//
// A client reads the interface once, in its init hook; the tables stay valid until the last client's shutdown
// hook has run. The module's context is current throughout, with no array buffer bound. Every picture of one
// texture can be a target (at the default tile size, every picture the driver can hold): drawing goes into its
// texture, row 0 of the picture at clip y = -1.
#pragma once

#include <cstdint>

#include "qzv/gl_bitmap.h"
#include "qzv/gl_functions.h"
#include "qzv/slots.h"

namespace qzv {

// A rectangle of a target in its pixels: the corner and the size.
struct GlRect {
    std::int32_t x, y, width, height;
};

struct GlSupport {
    // The graphics module's own, for tests and the showcase, which have no script functions to make graphics and
    // modes with. 32-bit pixels are words of blue, green, red and alpha bytes in memory order, rows packed, top first.
    //
    // A graphic of `width` x `height` at (file, code), made from `pixels`, in place of what stood there; a library
    // other than 0 is taken into use. Null, nothing changed, for an address outside the libraries, a size outside
    // 1 .. 65535 or a want of memory.
    GlBitmap* (*graphic_add)(std::int32_t file, std::int32_t code, std::int32_t width, std::int32_t height,
                             const std::uint32_t* pixels, std::int32_t has_alpha);
    // Unloads the graphic at (file, code): 1, or 0 when none stands there.
    std::int32_t (*graphic_remove)(std::int32_t file, std::int32_t code);
    // Defines a region as the region functions would, {x, y, width, height}: 1, or 0 when it cannot be.
    std::int32_t (*region_define)(std::int32_t region, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height);
    // A new screen of that size, cleared to 0, with the mode-change hooks run while the mode-change byte is 1:
    // 1, or 0 (the mode unchanged) for a size outside 1 .. 65535 or one the driver cannot draw.
    std::int32_t (*mode_set)(std::int32_t width, std::int32_t height);
    // Copies a rectangle of a picture's pixels into `out` (width x height words): 1, or 0 when the rectangle
    // does not lie inside the picture.
    std::int32_t (*pixels_read)(const GlBitmap* bitmap, std::int32_t x, std::int32_t y, std::int32_t width,
                                std::int32_t height, std::uint32_t* out);
    // The tile edge of graphics made from now on: 1, or 0 for a size below 1 or above what the driver takes.
    std::int32_t (*tile_size_set)(std::int32_t size);
    SlotPadding<4> reserved_18;

    // The tile edge in pixels of a tiled graphic's grid, above 0.
    std::int32_t (*gl_tile_size_get)();
    // Binds the target's framebuffer, the viewport the rectangle, blending and culling off: 1, or 0 (nothing
    // bound) for a null or tiled target or an empty rectangle.
    std::int32_t (*gl_target_prepare)(GlBitmap* target, const GlRect* rect);
    // Readies a textured quad from `source` into `target`: binds the target as gl_target_prepare does, then the
    // module's own program every time, with blending on; the caller then binds a texture of the source on unit
    // 0 and draws. Attribute 0 is a vec2 in whole-target pixels, attribute 1 the texture coordinates. With
    // `opaque` 1 the quad covers what lies below (a texel's alpha, where the source has alpha, darkens it
    // towards black); with 0 a texel of 0, or of alpha 0, shows what lies below and alpha weighs the others.
    // `opacity` 0 .. 255 weighs the quad over what lies below. The two words after the source are 0. 1, or 0
    // (nothing to draw) as gl_target_prepare refuses, or for a null source or an opacity of 0 or less.
    std::int32_t (*gl_quad_prepare)(GlBitmap* target, GlBitmap* source, std::int32_t reserved_a,
                                    std::int32_t reserved_b, std::int32_t opacity, std::int32_t opaque,
                                    const GlRect* rect);
};
QZV_PIN(GlSupport, graphic_add, 0x00);
QZV_PIN(GlSupport, tile_size_set, 0x14);
QZV_PIN(GlSupport, gl_tile_size_get, 0x28);
QZV_PIN(GlSupport, gl_target_prepare, 0x2c);
QZV_PIN(GlSupport, gl_quad_prepare, 0x30);
static_assert(sizeof(GlSupport) == 13 * sizeof(void*));

// Graphics service slot 0x00 of the OpenGL ES graphics module.
struct GlInterface {
    gl::Functions* functions;
    GlSupport* support;
};
QZV_PIN(GlInterface, functions, 0x00);
QZV_PIN(GlInterface, support, 0x04);

}  // namespace qzv
