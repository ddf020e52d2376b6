// The graphics service table: everything the legacy 2D engine offers the other modules and its own front-ends.
//
// Published by the graphics module's init hook in HostApi::graphics_services. A client reloads the table from
// there on every use, treats a slot that holds 0 as "not available" and skips the call, and never frees what it
// reaches through it. Pixel values are a palette index, an RGB565 word or a 32-bit word by the bitmap's depth.
//
// The OpenGL ES graphics module publishes a table of the same slots and meanings over its own pictures and
// records (`qzv/gl_graphics.h`); slot 0x00 is its GL interface there, and 0 here. A graphics flavour F names the
// types: F::Bitmap, the picture; F::Entity, the render entity; F::Interface, what slot 0x00 points at; and
// F::Mode7Callbacks, what slot 0x180 points at.
#pragma once

#include <cstdint>

#include "qzv/bitmap.h"
#include "qzv/library.h"
#include "qzv/render.h"
#include "qzv/scroll_services.h"
#include "qzv/slots.h"
#include "qzv/video_mode.h"

namespace qzv {

// Every live bitmap, in creation order.
template <class Picture>
struct BasicBitmapRegistry {
    std::int32_t count;
    Picture* head;
    Picture* tail;  // meaningless while head is null
};
using BitmapRegistry = BasicBitmapRegistry<Bitmap>;

enum class RendererDriver : std::int32_t { software = 1, simd = 2 };

// The legacy 2D engine's flavour.
struct LegacyGraphics {
    using Bitmap = qzv::Bitmap;
    using Entity = RenderEntity;
    using Interface = void;
    using Mode7Callbacks = void;
};

template <class F>
struct BasicGraphicsServices {
    using Bitmap = typename F::Bitmap;
    using RenderRecord = BasicRenderRecord<typename F::Entity, Bitmap>;
    using DrawCallback = std::int32_t (*)(RenderRecord* record);
    using MapSlot = BasicMapSlot<Bitmap>;
    using FpgRecord = BasicFpgRecord<Bitmap>;
    using RenderListDescriptor = BasicRenderListDescriptor<RenderRecord>;

    typename F::Interface* gl_interface;  // 0 in the legacy 2D engine
    VideoModeState* video_mode;
    Bitmap* ground;  // both 0 until the first mode set; resized in place, remade on a depth change
    Bitmap* screen;
    RegionBox* regions;             // region_capacity_get() boxes; moves when the list grows
    std::uint8_t* palette_changed;  // the text module clears it once it has remapped its fonts
    std::uint8_t* palette_forced;   // loaders remap 8-bit graphics to the current palette while it is set
    void (*screen_dc_get)();        // do nothing: no device context is ever kept
    void (*screen_dc_release)();
    std::int32_t (*set_mode)();      // makes the video mode state real: 1, or 0
    std::int32_t (*restore_mode)();  // the window came back: the device and picture again
    void (*present)();               // shows the finished screen again

    Bitmap* (*bitmap_new)(std::int32_t type, std::int32_t width, std::int32_t height, std::int32_t depth,
                          std::int32_t clear);
    Bitmap* (*bitmap_new_from_pixels)(std::int32_t type, std::int32_t width, std::int32_t height, std::int32_t depth,
                                      std::int32_t has_alpha, std::int32_t copy, void* pixels);
    std::int32_t (*service_stub)();
    SlotPadding<2> reserved_3c;
    std::int32_t (*bitmap_apply_remap)(Bitmap* bitmap);
    Bitmap* (*bitmap_new_view)(std::int32_t width, std::int32_t height, std::int32_t depth);
    std::int32_t (*bitmap_resize)(Bitmap* bitmap, std::int32_t width, std::int32_t height, std::int32_t recentre,
                                  std::int32_t clear);
    std::int32_t (*bitmap_view_resize)(Bitmap* bitmap, std::int32_t width, std::int32_t height, std::int32_t recentre,
                                       std::int32_t clear);
    void (*bitmap_destroy)(Bitmap* bitmap);
    void (*bitmap_free_pixels)(Bitmap* bitmap);

    // The draw callbacks: validate, clip and draw one record; 1 when pixels were written.
    DrawCallback blit_rect;
    DrawCallback blit_scaled;
    SlotPadding<1> reserved_64;
    DrawCallback blit_scaled_sheared;
    DrawCallback blit_rotated;
    DrawCallback blit_rotated_scaled;
    DrawCallback blit_affine;
    DrawCallback blit_tiled;
    DrawCallback blit_block;
    SlotPadding<1> reserved_80;
    std::int32_t (*bitmap_clear)(Bitmap* bitmap, std::uint32_t value, std::int32_t keep_alpha);
    std::int32_t (*ground_clear)();

    std::int32_t (*render_list_create)(const char* name, std::uint32_t capacity, std::uint32_t grow_step);
    std::int32_t (*render_list_valid)(std::int32_t list);
    RenderRecord* (*render_list_next_entry)(std::int32_t list);  // null when the list cannot grow
    std::int32_t (*render_list_store_copy)(std::int32_t index, const RenderRecord* record);
    void (*render_list_zsort)(std::int32_t list);
    void (*render_list_reset)(std::int32_t list);
    RenderListDescriptor* (*render_list_descriptor_get)(std::int32_t list);
    std::int32_t (*render_list_count)(std::int32_t list);
    SlotPadding<1> reserved_ac;

    std::int32_t (*primary_free_code_find)(std::int32_t file);
    std::int32_t (*primary_map_store)(std::int32_t file, std::int32_t code, Bitmap* bitmap);
    std::int32_t (*fpg_capacity_get)();
    std::int32_t (*primary_capacity_get)();
    std::int32_t (*region_capacity_get)();
    FpgRecord* (*fpg_record_get)(std::int32_t file);
    MapSlot* (*map_slot_get)(std::int32_t file, std::int32_t graph);
    Bitmap* (*glyph_get)(std::int32_t font, std::int32_t character);  // the text module's, 0 without it
    std::int32_t (*region_defined_get)(std::int32_t region);

    std::int32_t (*current_driver_get)();
    std::int32_t (*current_simd_get)();
    std::int32_t (*filter_doubled_get)();
    std::uint8_t (*mode_emulated_get)();
    std::int32_t (*real_width_get)();
    std::int32_t (*real_height_get)();
    std::int32_t (*picture_x_offset_get)();
    std::int32_t (*picture_y_offset_get)();
    std::uint8_t (*mode_virtual_get)();
    std::uint8_t (*virtual_aspect_get)();
    std::int32_t (*virtual_width_get)();
    std::int32_t (*virtual_height_get)();
    std::int32_t (*virtual_ratio_width_get)();
    std::int32_t (*virtual_ratio_height_get)();
    std::int32_t (*virtual_x_offset_get)();
    std::int32_t (*virtual_y_offset_get)();

    void (*colour_replace)(Bitmap* bitmap, std::uint32_t old_value, std::uint32_t new_value);
    // 0 at 8 bits: ask palette_find_nearest there.
    std::uint32_t (*colour_pack_rgb)(std::int32_t r, std::int32_t g, std::int32_t b);
    std::uint32_t (*colour_pack_rgbx)(std::int32_t r, std::int32_t g, std::int32_t b);
    std::uint32_t (*colour_pack_rgba)(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a);
    std::int32_t (*colour_unpack_rgb)(std::uint32_t value, std::int32_t* r, std::int32_t* g, std::int32_t* b);
    std::int32_t (*colour_unpack_rgba)(std::uint32_t value, std::int32_t* r, std::int32_t* g, std::int32_t* b,
                                       std::int32_t* a);
    std::uint32_t (*bitmap_get_pixel)(const Bitmap* bitmap, std::int32_t x, std::int32_t y);

    // The palette operations work at 8 bits only; at other depths they give 0 and touch nothing.
    std::int32_t (*palette_set_entry)(std::int32_t index, std::int32_t r, std::int32_t g, std::int32_t b);
    std::int32_t (*palette_find_nearest)(std::int32_t r, std::int32_t g, std::int32_t b);
    std::int32_t (*palette_remap_build)(const std::uint8_t* palette);
    std::int32_t (*palette_get)(std::uint8_t** palette);
    std::int32_t (*palette_set)(const std::uint8_t* palette);
    std::int32_t (*palette_copy)(std::uint8_t* buffer);
    void (*fade_in_start)();
    void (*fade_off_now)();

    // The drawing operations clip to the bitmap and store the value cut to the bitmap's pixel width; keep_alpha
    // keeps the top byte of a 32-bit pixel.
    void (*bitmap_put_pixel)(Bitmap* bitmap, std::int32_t x, std::int32_t y, std::uint32_t value,
                             std::int32_t keep_alpha);
    void (*bitmap_put_circle)(Bitmap* bitmap, std::int32_t cx, std::int32_t cy, std::int32_t radius,
                              std::uint32_t value, std::int32_t filled);
    void (*bitmap_put_csellipse)(Bitmap* bitmap, std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
                                 std::uint32_t value, std::int32_t filled);
    void (*bitmap_put_ellipse)(Bitmap* bitmap, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                               std::uint32_t value, std::int32_t filled);
    void (*bitmap_put_line)(Bitmap* bitmap, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                            std::uint32_t value);
    void (*bitmap_put_hline)(Bitmap* bitmap, std::int32_t x0, std::int32_t x1, std::int32_t y, std::uint32_t value);
    void (*bitmap_put_vline)(Bitmap* bitmap, std::int32_t y0, std::int32_t y1, std::int32_t x, std::uint32_t value);
    void (*bitmap_put_csrect)(Bitmap* bitmap, std::int32_t cx, std::int32_t cy, std::int32_t width, std::int32_t height,
                              std::uint32_t value, std::int32_t filled);
    void (*bitmap_put_rect)(Bitmap* bitmap, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                            std::uint32_t value, std::int32_t filled);
    void (*bitmap_put_srect)(Bitmap* bitmap, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                             std::uint32_t value, std::int32_t filled);
    SlotPadding<1> reserved_178;
    BasicScrollServices<RenderRecord>* scroll_services;  // the scroll module's, 0 without one
    typename F::Mode7Callbacks* mode7_callbacks;         // the mode-7 module's; stays 0 in the legacy 2D engine

    // Renderer settings.
    QZV_SLOT std::int32_t filter_scale_value;  // 0 noscale, 1 normal2x, 2 scale2x
    QZV_SLOT std::int32_t current_simd;        // 0 none, 1 MMX
    QZV_SLOT std::int32_t scanline_percent;    // 0, 16, 32, 64 or 128
    QZV_SLOT std::int32_t fade_on_mode_change;
    QZV_SLOT std::int32_t current_driver;  // a RendererDriver
    QZV_SLOT std::int32_t reserved_198;
    QZV_SLOT std::int32_t filter_extra_rows;
    QZV_SLOT std::int32_t scanline_column;  // 0 .. 4

    BasicRenderListRoot<RenderRecord>* render_lists;
    BasicBitmapRegistry<Bitmap>* bitmaps;
    std::int32_t (*collision_pixel_test_a)(std::int32_t x, std::int32_t y, std::int32_t row_length, const void* pixels);
    std::int32_t (*collision_pixel_test_b)(std::int32_t x, std::int32_t y, std::int32_t row_length, const void* pixels);
    // 1 when some pixel i < width x height is set in both blocks: b's judged by scratch B's alpha flag, a's by A's.
    std::int32_t (*collision_overlap_test)(const void* b, const void* a, std::int32_t width, std::int32_t height);
    QZV_SLOT std::uint32_t collision_alpha_threshold;  // the threshold shifted left by 24
};
using GraphicsServices = BasicGraphicsServices<LegacyGraphics>;
QZV_PIN(GraphicsServices, gl_interface, 0x00);
QZV_PIN(GraphicsServices, video_mode, 0x04);
QZV_PIN(GraphicsServices, regions, 0x10);
QZV_PIN(GraphicsServices, palette_forced, 0x18);
QZV_PIN(GraphicsServices, set_mode, 0x24);
QZV_PIN(GraphicsServices, present, 0x2c);
QZV_PIN(GraphicsServices, bitmap_new, 0x30);
QZV_PIN(GraphicsServices, service_stub, 0x38);
QZV_PIN(GraphicsServices, bitmap_apply_remap, 0x44);
QZV_PIN(GraphicsServices, bitmap_free_pixels, 0x58);
QZV_PIN(GraphicsServices, blit_rect, 0x5c);
QZV_PIN(GraphicsServices, blit_scaled_sheared, 0x68);
QZV_PIN(GraphicsServices, blit_block, 0x7c);
QZV_PIN(GraphicsServices, bitmap_clear, 0x84);
QZV_PIN(GraphicsServices, render_list_create, 0x8c);
QZV_PIN(GraphicsServices, render_list_count, 0xa8);
QZV_PIN(GraphicsServices, primary_free_code_find, 0xb0);
QZV_PIN(GraphicsServices, map_slot_get, 0xc8);
QZV_PIN(GraphicsServices, glyph_get, 0xcc);
QZV_PIN(GraphicsServices, region_defined_get, 0xd0);
QZV_PIN(GraphicsServices, current_driver_get, 0xd4);
QZV_PIN(GraphicsServices, mode_emulated_get, 0xe0);
QZV_PIN(GraphicsServices, virtual_y_offset_get, 0x110);
QZV_PIN(GraphicsServices, colour_replace, 0x114);
QZV_PIN(GraphicsServices, bitmap_get_pixel, 0x12c);
QZV_PIN(GraphicsServices, palette_set_entry, 0x130);
QZV_PIN(GraphicsServices, fade_off_now, 0x14c);
QZV_PIN(GraphicsServices, bitmap_put_pixel, 0x150);
QZV_PIN(GraphicsServices, bitmap_put_srect, 0x174);
QZV_PIN(GraphicsServices, scroll_services, 0x17c);
QZV_PIN(GraphicsServices, mode7_callbacks, 0x180);
QZV_PIN(GraphicsServices, filter_scale_value, 0x184);
QZV_PIN(GraphicsServices, current_driver, 0x194);
QZV_PIN(GraphicsServices, scanline_column, 0x1a0);
QZV_PIN(GraphicsServices, render_lists, 0x1a4);
QZV_PIN(GraphicsServices, bitmaps, 0x1a8);
QZV_PIN(GraphicsServices, collision_pixel_test_a, 0x1ac);
QZV_PIN(GraphicsServices, collision_alpha_threshold, 0x1b8);
static_assert(sizeof(GraphicsServices) == 111 * sizeof(void*));

}  // namespace qzv
