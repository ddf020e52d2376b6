// The GL support table: the tile size, the target and quad preparations the clients draw with, and the stand-in's
// own slots for tests and the showcase.
#include "support.h"

#include <span>

#include "drawing.h"
#include "graphics.h"
#include "mode.h"

namespace qzv::gl_host {
namespace {

constexpr std::int32_t full_opacity = 255;

std::int32_t gl_tile_size_get() {
    const State* s = state();
    // Without a state the answer is 1, not 0, so a client can still divide by it.
    return s != nullptr ? s->tile_size : 1;
}

std::int32_t gl_target_prepare(GlBitmap* target, const GlRect* rect) {
    State* s = state();
    return s != nullptr && rect != nullptr && target_bind(*s, target, *rect) ? 1 : 0;
}

// The source is only checked for null and is not passed on to quad_bind. The two unnamed integers
// are ignored.
std::int32_t gl_quad_prepare(GlBitmap* target, GlBitmap* source, std::int32_t, std::int32_t, std::int32_t opacity,
                             std::int32_t opaque, const GlRect* rect) {
    State* s = state();
    if (s == nullptr || source == nullptr || rect == nullptr || opacity <= 0) return 0;
    // Opacity 128 becomes about 0.502, and 300 is capped at 255 and becomes 1. The empty braces
    // leave the tint at its default.
    const QuadLook look{static_cast<float>(std::min(opacity, full_opacity)) / full_opacity, opaque != 0, {}};
    return quad_bind(*s, target, *rect, look) ? 1 : 0;
}

// Makes a picture and places it in a library under `code`, returning null when any step fails. The
// file and code are checked before the picture is made, so a refused request leaves no picture
// without an owner.
GlBitmap* graphic_add(std::int32_t file, std::int32_t code, std::int32_t width, std::int32_t height,
                      const std::uint32_t* pixels, std::int32_t has_alpha) {
    State* s = state();
    if (s == nullptr) return nullptr;
    graphics::LibraryStore<GlBitmap>& libs = s->libraries;
    const GlFpgRecord* record = libs.record(file);
    // Codes run from 1 to one below the file's limit; 0 is refused.
    if (record == nullptr || code < 1 || code >= libs.graph_limit(file)) return nullptr;
    // File 0 skips both this step and the marking as loaded below; any other file must have its
    // slots before a picture can be placed.
    if (file != 0 && !libs.slots_ensure(file)) return nullptr;
    GlBitmap* made = graphic_make(*s, width, height, pixels, has_alpha != 0, s->tile_size);
    if (made == nullptr) return nullptr;
    if (file != 0 && record->in_use == 0) libs.mark_loaded(file);
    libs.place(file, code, {made, 0, {}, {}, 0}, graphics::made_by_map);
    return made;
}

std::int32_t graphic_remove(std::int32_t file, std::int32_t code) {
    State* s = state();
    // An empty or unknown slot gives 0 before the library is asked to remove anything.
    if (s == nullptr || s->libraries.map_slot(file, code) == nullptr) return 0;
    return s->libraries.remove(file, code) ? 1 : 0;
}

std::int32_t region_define(std::int32_t region, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) {
    State* s = state();
    // The highest region number is itself allowed.
    if (s == nullptr || region < 0 || region > graphics::highest_region) return 0;
    // The current mode's size goes along with the rectangle, so a region is defined against the
    // screen as it is now.
    return s->regions.define(region, x, y, width, height, mode().width, mode().height) ? 1 : 0;
}

std::int32_t pixels_read_slot(const GlBitmap* bitmap, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, std::uint32_t* out) {
    State* s = state();
    if (s == nullptr || bitmap == nullptr || out == nullptr || width < 1 || height < 1) return 0;
    // The sizes are known to be positive here, and each is widened before the product, which a
    // 32-bit integer could not hold for 65536 by 65536. The caller's buffer must have room for
    // width times height pixels.
    const std::span<std::uint32_t> into(out, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return pixels_read(*s, *bitmap, x, y, width, height, into) ? 1 : 0;
}

std::int32_t tile_size_set(std::int32_t size) {
    State* s = state();
    // A tile is one texture, so its side cannot exceed what the driver takes.
    if (s == nullptr || size < 1 || size > s->context->max_texture_size()) return 0;
    s->tile_size = size;
    return 1;
}

}  // namespace

// Fills these nine slots and leaves the rest of the table alone. Each function tests for the state
// itself, so a client that keeps the table can call it before init or after shutdown and gets 0,
// null or, for the tile size, 1.
void support_fill(GlSupport& t) {
    t.graphic_add = graphic_add;
    t.graphic_remove = graphic_remove;
    t.region_define = region_define;
    t.mode_set = mode_set;
    t.pixels_read = pixels_read_slot;
    t.tile_size_set = tile_size_set;
    t.gl_tile_size_get = gl_tile_size_get;
    t.gl_target_prepare = gl_target_prepare;
    t.gl_quad_prepare = gl_quad_prepare;
}

}  // namespace qzv::gl_host
