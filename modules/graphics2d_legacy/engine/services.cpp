// Filling the graphics service table, its small state getters, and the slots that follow the depth.
#include "services.h"

#include <new>

#include "bitmap_primitives.h"
#include "bitmaps.h"
#include "blit.h"
#include "collision_pixels.h"
#include "colour_replace.h"
#include "engine.h"
#include "fade.h"
#include "libraries.h"
#include "palette.h"
#include "regions.h"
#include "render_lists.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

// Fills the table of function and state pointers through which other modules reach this one.
// fill_graphics_services resets the table and sets the slots that are the same at every depth.
// select_depth_services adds colour packing, drawing and collision tests for the mode's depth, and
// select_screen_routine chooses the colour replacer by the driver recorded in the table. The reset
// also wipes what these two set, so they have to run after it, and the depth one again whenever
// the depth changes.
void no_device_context() {}  // no device context is ever kept, so there is none to take or give back
std::int32_t service_stub() { return 0; }

template <auto Member>
auto mode_field() {
    // Each member pointer yields its own function without arguments, which fits a table slot. The
    // field is read at the call, so a getter follows later mode changes without the table being
    // filled again.
    return mode().*Member;
}

// Driver and SIMD level live in the table itself, so these getters report whatever was last
// written there.
std::int32_t current_driver_get() { return services().current_driver; }
std::int32_t current_simd_get() { return services().current_simd; }
std::int32_t filter_doubled_get() { return mode().filter_doubled; }

void fill_getters(GraphicsServices& s) {
    s.current_driver_get = current_driver_get;
    s.current_simd_get = current_simd_get;
    s.filter_doubled_get = filter_doubled_get;
    s.mode_emulated_get = mode_field<&VideoModeState::mode_is_emulated>;
    s.real_width_get = mode_field<&VideoModeState::real_width>;
    s.real_height_get = mode_field<&VideoModeState::real_height>;
    s.picture_x_offset_get = mode_field<&VideoModeState::picture_x_offset_copy>;
    s.picture_y_offset_get = mode_field<&VideoModeState::picture_y_offset_copy>;
    s.mode_virtual_get = mode_field<&VideoModeState::mode_is_virtual>;
    s.virtual_aspect_get = mode_field<&VideoModeState::virtual_aspect>;
    s.virtual_width_get = mode_field<&VideoModeState::virtual_width>;
    s.virtual_height_get = mode_field<&VideoModeState::virtual_height>;
    s.virtual_ratio_width_get = mode_field<&VideoModeState::virtual_ratio_width>;
    s.virtual_ratio_height_get = mode_field<&VideoModeState::virtual_ratio_height>;
    s.virtual_x_offset_get = mode_field<&VideoModeState::virtual_x_offset>;
    s.virtual_y_offset_get = mode_field<&VideoModeState::virtual_y_offset>;
}

// A drawing operation as a service: it marks the ground as in use when it drew there.
template <auto Draw, class... Args>
void marking(Bitmap* bitmap, Args... args) {
    // Dropped before the drawing and whatever its outcome, because key runs worked out from the
    // old pixels would no longer match the new ones.
    key_runs_drop(bitmap);
    // Draw has to stand first: it then runs for every bitmap, while the ground test only decides
    // about the mark. With the operands swapped, drawing into any other bitmap would be skipped.
    if (Draw(bitmap, args...) && bitmap == ground()) engine().frame.ground_in_use = 1;
}

template <auto Draw, class... Args>
constexpr auto marking_for(bool (*)(Bitmap*, Args...)) {
    // The parameter exists only so that Args can be deduced from the operation's type; its value
    // is not used. An operation that does not return bool or does not take a Bitmap* first fails
    // to compile here.
    return &marking<Draw, Args...>;
}

// Draw is passed twice, as the template argument that marking calls and as the value from which
// its parameter types are deduced.
template <auto Draw>
constexpr auto marked = marking_for<Draw>(Draw);

void fill_drawing(GraphicsServices& s) {
    // Reading changes no pixels, so this slot needs no wrapper: key runs stay and the ground is
    // not marked.
    s.bitmap_get_pixel = shapes::get_pixel;
    s.bitmap_put_pixel = marked<shapes::put_pixel>;
    s.bitmap_put_line = marked<shapes::put_line>;
    s.bitmap_put_hline = marked<shapes::put_hline>;
    s.bitmap_put_vline = marked<shapes::put_vline>;
    s.bitmap_put_rect = marked<shapes::put_rect>;
    s.bitmap_put_srect = marked<shapes::put_srect>;
    s.bitmap_put_csrect = marked<shapes::put_csrect>;
    s.bitmap_put_ellipse = marked<shapes::put_ellipse>;
    s.bitmap_put_csellipse = marked<shapes::put_csellipse>;
    s.bitmap_put_circle = marked<shapes::put_circle>;
}

void fill_bitmaps(GraphicsServices& s) {
    s.bitmap_new = bitmap_new;
    s.bitmap_new_from_pixels = bitmap_new_from_pixels;
    s.bitmap_apply_remap = bitmap_apply_remap;
    s.bitmap_new_view = bitmap_new_view;
    s.bitmap_resize = bitmap_resize;
    s.bitmap_view_resize = bitmap_view_resize;
    s.bitmap_destroy = bitmap_destroy;
    s.bitmap_free_pixels = bitmap_free_pixels;
    s.bitmap_clear = bitmap_clear;
    s.ground_clear = ground_clear;
}

// A slot handed to another module: its graphic may be written through it at any time, so it takes no key runs again.
MapSlot* handed_map_slot(std::int32_t file, std::int32_t graph) {
    MapSlot* slot = map_slot_get(file, graph);
    // An empty answer is passed on as it is; only a slot that was found has its graphic's key runs
    // given up.
    if (slot != nullptr) key_runs_forget(slot->bitmap);
    return slot;
}

void fill_lists_and_libraries(GraphicsServices& s) {
    s.render_list_create = render_list_create;
    s.render_list_valid = render_list_valid;
    s.render_list_next_entry = render_list_next_entry;
    s.render_list_store_copy = render_list_store_copy;
    s.render_list_zsort = render_list_zsort;
    s.render_list_reset = render_list_reset;
    s.render_list_descriptor_get = render_list_descriptor_get;
    s.render_list_count = render_list_count;
    s.primary_free_code_find = primary_free_code_find;
    s.primary_map_store = primary_map_store;
    s.fpg_capacity_get = fpg_capacity_get;
    s.primary_capacity_get = primary_capacity_get;
    s.region_capacity_get = region_capacity_get;
    s.fpg_record_get = fpg_record_get;
    // The wrapper and not map_slot_get itself, which code inside the engine calls directly so that
    // its graphics keep their key runs.
    s.map_slot_get = handed_map_slot;
    s.region_defined_get = region_defined_get;
}

void fill_palette(GraphicsServices& s) {
    Engine& e = engine();
    // These two slots point at the engine's own flags, so a write through the table is seen by the
    // engine at once, and the pointers hold only as long as that engine does.
    s.palette_changed = &e.palette.changed;
    s.palette_forced = &e.palette.forced;
    s.palette_set_entry = palette_set_entry;
    s.palette_find_nearest = palette_find_nearest;
    s.palette_remap_build = palette_remap_build;
    s.palette_get = palette_get;
    s.palette_set = palette_set;
    s.palette_copy = palette_copy;
    s.fade_in_start = fade_in_start;
    s.fade_off_now = fade_off_now;
}

}  // namespace

bool fill_graphics_services() {
    GraphicsServices& s = services();
    // Has to come before every assignment. It also resets current_driver and current_simd, so
    // those must be written after this function has run.
    s = {};
    s.video_mode = &mode();
    s.screen_dc_get = no_device_context;
    s.screen_dc_release = no_device_context;
    s.set_mode = set_mode;
    s.restore_mode = restore_mode;
    s.present = present_windowed;
    s.service_stub = service_stub;
    fill_bitmaps(s);
    s.blit_rect = blit_rect;
    s.blit_block = blit_block;
    s.blit_scaled = blit_scaled;
    s.blit_scaled_sheared = blit_scaled_sheared;
    s.blit_rotated = blit_rotated;
    s.blit_rotated_scaled = blit_rotated_scaled;
    s.blit_affine = blit_affine;
    s.blit_tiled = blit_tiled;
    fill_lists_and_libraries(s);
    fill_getters(s);
    fill_palette(s);
    // The registry and the list root are shared by address and not copied, so other modules see
    // bitmaps and lists that are added later.
    s.bitmaps = &engine().bitmaps.registry;
    s.render_lists = &engine().render_lists.root();
    // True when the render list root has room, false when its capacity is 0; the table is filled
    // in either case.
    return s.render_lists->capacity != 0;  // the render list root could not be made
}

void select_screen_routine() {
    GraphicsServices& s = services();
    // Reads the driver from the table, so current_driver must be set first, and a later change of
    // driver takes effect only when this runs again.
    s.colour_replace =
        s.current_driver == static_cast<std::int32_t>(RendererDriver::simd) ? mmx_colour_replace : colour_replace;
}

void select_depth_services() {
    const std::int32_t depth = mode().depth;
    // Any other depth leaves the slots as they are: null after a fresh fill, or still those of the
    // previous depth.
    if (depth != 8 && depth != 16 && depth != 32) return;
    GraphicsServices& s = services();
    // Packers and unpackers come from one set, so a value packed through the table is split by the
    // same depth's layout.
    const ColourPacking packing = colour_packing(depth);
    s.colour_pack_rgb = packing.pack_rgb;
    s.colour_pack_rgbx = packing.pack_rgbx;
    s.colour_pack_rgba = packing.pack_rgba;
    s.colour_unpack_rgb = packing.unpack_rgb;
    s.colour_unpack_rgba = packing.unpack_rgba;
    // The drawing operations address each bitmap by its own depth, so one set serves every screen depth.
    fill_drawing(s);
    // The three testers are replaced together, so point and overlap tests do not mix depths.
    const CollisionTesters testers = collision_testers(depth);
    s.collision_pixel_test_a = testers.point_a;
    s.collision_pixel_test_b = testers.point_b;
    s.collision_overlap_test = testers.overlap;
}

}  // namespace qzv::graphics2d
