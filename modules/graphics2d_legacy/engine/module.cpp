// The graphics module's exports: its properties, its dependencies and its registration.
#include <array>

#include "angle_functions.h"
#include "collision_functions.h"
#include "collision_pixels.h"
#include "common/script/binding.h"
#include "control_points.h"
#include "draw_objects.h"
#include "fade.h"
#include "fpg_functions.h"
#include "frame.h"
#include "graphic_puts.h"
#include "ground_copy.h"
#include "image_functions.h"
#include "libraries.h"
#include "lifecycle.h"
#include "map_functions.h"
#include "palette_functions.h"
#include "pixel_functions.h"
#include "regions.h"
#include "registration_texts.h"
#include "screen_functions.h"
#include "screen_load.h"
#include "shape_functions.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

// One record per signature: the older names first, in alphabetical order, then the current names family by
// family.
constexpr auto functions = std::to_array<FunctionSpec>({
    // Older names, in alphabetical order, with graphic_info, set_fps and the PCX functions.
    script<screen_clear>("clear_screen").legacy(),
    script<map_convert_palette>("convert_palette").legacy(),
    script<region_define>("define_region").legacy(),
    script<draw_delete>("delete_draw").legacy(),
    script<draw_new_legacy>("draw").legacy(),
    script<screen_fade>("fade").legacy(),
    script<screen_fade_out>("fade_off").legacy().blocking(),
    script<screen_fade_in>("fade_on").legacy(),
    script<find_color>("find_color").legacy(),
    script<palette_force>("force_pal").legacy(),
    script<ground_get_pixel>("get_pixel").legacy(),
    script<map_get_cpoint>("get_point").legacy(),
    script<map_get_realcpoint>("get_real_point").legacy(),
    script<graphic_info>("graphic_info"),
    script<fpg_load>("load_fpg").legacy().blocking(),
    script<map_load>("load_map").legacy().blocking(),
    script<palette_load>("load_pal").legacy(),
    script<load_pcx>("load_pcx").blocking(),
    script<screen_load>("load_screen").legacy().blocking(),
    script<draw_move_legacy>("move_draw").legacy(),
    script<map_new_centre>("new_map").legacy().blocking(),
    script<region_is_out>("out_region").legacy(),
    script<ground_put>("put").legacy(),
    script<put_pixel>("put_pixel").legacy(),
    script<ground_put_centred>("put_screen").legacy(),
    script<palette_roll>("roll_palette").legacy(),
    script<map_save>("save_map").legacy().blocking(),
    script<save_pcx>("save_pcx").blocking(),
    script<palette_set_color>("set_color").legacy(),
    script<set_fps>("set_fps"),
    script<mode_set_code>("set_mode").legacy().blocking(),
    script<fpg_unload>("unload_fpg").legacy(),
    script<map_unload>("unload_map").legacy(),
    script<unload_pcx>("unload_pcx"),
    script<ground_xput>("xput").legacy(),

    // fpg_*: the file functions block while they read or write.
    script<fpg_load>("fpg_load").blocking(),
    script<fpg_load_key>("fpg_load").blocking(),
    script<fpg_load_map>("fpg_load_map").blocking(),
    script<fpg_load_map_key>("fpg_load_map").blocking(),
    script<fpg_save>("fpg_save").blocking(),
    script<fpg_save_packed>("fpg_save").blocking(),
    script<fpg_unload>("fpg_unload"),
    script<fpg_add_map>("fpg_add_map"),
    script<fpg_clone>("fpg_clone"),
    script<fpg_exists>("fpg_exists"),
    script<fpg_get_memoryusage>("fpg_get_memoryusage"),
    script<fpg_get_nummaps>("fpg_get_nummaps"),
    script<fpg_is_empty>("fpg_is_empty"),
    script<fpg_is_full>("fpg_is_full"),
    script<fpg_new>("fpg_new"),
    script<fpg_new_map>("fpg_new_map").blocking(),
    script<fpg_new_map_colour>("fpg_new_map").blocking(),
    script<fpg_new_map_alpha>("fpg_new_map").blocking(),
    script<fpg_new_map_point>("fpg_new_map").blocking(),
    script<fpg_new_map_point_alpha>("fpg_new_map").blocking(),
    script<fpg_unload_map>("fpg_unload_map"),

    // image_*: picture files of every format.
    script<image_load>("image_load").blocking(),
    script<image_load_key>("image_load").blocking(),
    script<image_save>("image_save").blocking(),
    script<image_save_option>("image_save").blocking(),
    script<image_save_key>("image_save").blocking(),
    script<image_unload>("image_unload"),

    // The map drawing functions, control points, and the pixels of a graphic read and changed whole.
    script<map_load>("map_load").blocking(),
    script<map_load_key>("map_load").blocking(),
    script<map_new_size>("map_new").blocking(),
    script<map_new_colour>("map_new").blocking(),
    script<map_new_alpha>("map_new").blocking(),
    script<map_new_centre>("map_new").blocking(),
    script<map_new_all>("map_new").blocking(),
    script<map_save>("map_save").blocking(),
    script<map_save_packed>("map_save").blocking(),
    script<map_unload>("map_unload"),
    script<map_clone>("map_clone"),
    script<map_exists>("map_exists"),
    script<map_get_desc>("map_get_desc"),
    script<map_get_height>("map_get_height"),
    script<map_get_memoryusage>("map_get_memoryusage"),
    script<map_get_name>("map_get_name"),
    script<map_get_numcpoints>("map_get_numcpoints"),
    script<map_get_width>("map_get_width"),
    script<map_has_alphachannel>("map_has_alphachannel"),
    script<map_set_desc>("map_set_desc"),
    script<map_set_name>("map_set_name"),

    // ground_*.
    script<ground_get_pixel>("ground_get_pixel"),
    script<ground_put_centred>("ground_put"),
    script<ground_put>("ground_put"),
    script<ground_put_pixel>("ground_put_pixel"),
    script<ground_put_pixel_keep_alpha>("ground_put_pixel"),
    script<ground_xput>("ground_xput"),
    script<ground_copy>("ground_copy"),
    script<ground_get>("ground_get"),
    script<ground_put_line>("ground_put_line"),
    script<ground_put_csrect>("ground_put_csrect"),
    script<ground_put_rect>("ground_put_rect"),
    script<ground_put_srect>("ground_put_srect"),
    script<ground_put_circle>("ground_put_circle"),
    script<ground_put_csellipse>("ground_put_csellipse"),
    script<ground_put_ellipse>("ground_put_ellipse"),
    script<map_convert_palette>("map_convert_palette"),
    script<map_get_cpoint>("map_get_cpoint"),
    script<map_get_realcpoint>("map_get_realcpoint"),
    script<map_get_realcpoint_of>("map_get_realcpoint"),
    script<map_block_copy>("map_block_copy"),
    script<map_block_copy_two_files>("map_block_copy"),
    script<map_clear>("map_clear"),
    script<map_clear_keep_alpha>("map_clear"),
    script<map_cpoint_exists>("map_cpoint_exists"),
    script<map_delete_cpoint>("map_delete_cpoint"),
    script<map_get_buffer>("map_get_buffer"),
    script<map_get_pixel>("map_get_pixel"),
    script<map_get_rgb>("map_get_rgb"),
    script<map_get_rgba>("map_get_rgba"),
    script<map_get_xcenter>("map_get_xcenter"),
    script<map_get_ycenter>("map_get_ycenter"),
    script<map_new_cpoint>("map_new_cpoint"),
    script<map_put>("map_put"),
    script<map_put_two_files>("map_put"),
    script<map_put_pixel>("map_put_pixel"),
    script<map_put_pixel_keep_alpha>("map_put_pixel"),
    script<map_put_line>("map_put_line"),
    script<map_put_csrect>("map_put_csrect"),
    script<map_put_rect>("map_put_rect"),
    script<map_put_srect>("map_put_srect"),
    script<map_put_circle>("map_put_circle"),
    script<map_put_csellipse>("map_put_csellipse"),
    script<map_put_ellipse>("map_put_ellipse"),
    script<map_set_center>("map_set_center"),
    script<map_set_color>("map_set_color"),
    script<map_set_color>("map_set_colour"),
    script<map_set_cpoint>("map_set_cpoint"),
    script<map_xput>("map_xput"),
    script<map_xput_two_files>("map_xput"),

    // screen_*.
    script<screen_fade>("screen_fade"),
    script<screen_fade_out>("screen_fade_out").blocking(),
    script<screen_fade_in>("screen_fade_in"),
    script<screen_clear>("screen_clear"),
    script<screen_load>("screen_load").blocking(),
    script<screen_load_key>("screen_load").blocking(),
    script<screen_copy>("screen_copy"),
    script<screen_get>("screen_get"),
    script<screen_get_color>("screen_get_color"),
    script<screen_get_color_rgb>("screen_get_color"),
    script<screen_get_color>("screen_get_colour"),
    script<screen_get_color_rgb>("screen_get_colour"),
    script<screen_get_pixel>("screen_get_pixel"),
    script<screen_set_color_value>("screen_set_color"),
    script<screen_set_color_rgb>("screen_set_color"),
    script<screen_set_color_value>("screen_set_colour"),
    script<screen_set_color_rgb>("screen_set_colour"),

    // render_graphic, the colours of a pixel value, and the palettes.
    script<render_graphic>("render_graphic"),
    script<get_rgb>("get_rgb"),
    script<get_rgba>("get_rgba"),
    script<find_color>("palette_find_color"),
    script<find_color>("palette_find_colour"),
    script<palette_force>("palette_force"),
    script<palette_load>("palette_load"),
    script<palette_roll>("palette_roll"),
    script<palette_set_color>("palette_set_color"),
    script<palette_set_color>("palette_set_colour"),
    script<palette_save>("palette_save").blocking(),
    script<palette_set_colors>("palette_set_colors"),
    script<palette_set_colors>("palette_set_colours"),
    script<rgb>("rgb"),
    script<rgba>("rgba"),
    script<rgbx>("rgbx"),

    // draw_*.
    script<draw_delete>("draw_delete"),
    script<draw_new>("draw_new"),
    script<draw_move>("draw_move"),
    script<draw_move_colour>("draw_move"),
    script<draw_exists>("draw_exists"),
    script<draw_fix>("draw_fix"),
    script<draw_get_alpha>("draw_get_alpha"),
    script<draw_get_box>("draw_get_box"),
    script<draw_get_color>("draw_get_color"),
    script<draw_get_height>("draw_get_height"),
    script<draw_get_region>("draw_get_region"),
    script<draw_get_type>("draw_get_type"),
    script<draw_get_visible>("draw_get_visible"),
    script<draw_get_width>("draw_get_width"),
    script<draw_get_x0>("draw_get_x0"),
    script<draw_get_x1>("draw_get_x1"),
    script<draw_get_y0>("draw_get_y0"),
    script<draw_get_y1>("draw_get_y1"),
    script<draw_get_z>("draw_get_z"),
    script<draw_is_fixed>("draw_is_fixed"),
    script<draw_is_locked>("draw_is_locked"),
    script<draw_lock>("draw_lock"),
    script<draw_set_alpha>("draw_set_alpha"),
    script<draw_set_color>("draw_set_color"),
    script<draw_set_target>("draw_set_target"),
    script<draw_set_region>("draw_set_region"),
    script<draw_set_visible>("draw_set_visible"),
    script<draw_set_z>("draw_set_z"),
    script<draw_unlock>("draw_unlock"),

    // region_*.
    script<region_define>("region_define"),
    script<region_is_out>("region_is_out"),
    script<region_is_out_box>("region_is_out"),
    script<region_get_box>("region_get_box"),
    script<region_get_height>("region_get_height"),
    script<region_get_width>("region_get_width"),
    script<region_get_x0>("region_get_x0"),
    script<region_get_x1>("region_get_x1"),
    script<region_get_y0>("region_get_y0"),
    script<region_get_y1>("region_get_y1"),
    script<region_is_defined>("region_is_defined"),
    script<region_is_xout>("region_is_xout"),
    script<region_is_xout_box>("region_is_xout"),
    script<region_undefine>("region_undefine"),

    // The geometry between processes, collisions and overlaps.
    script<advance>("advance"),
    script<advance_process>("advance"),
    script<collision>("collision"),
    script<collision_of>("collision"),
    script<collision_point>("collision"),
    script<collision_get_alphathreshold>("collision_get_alphathreshold"),
    script<collision_set_alphathreshold>("collision_set_alphathreshold"),
    script<get_angle>("get_angle"),
    script<get_angle_between>("get_angle"),
    script<get_dist>("get_dist"),
    script<get_dist_between>("get_dist"),
    script<get_distsq>("get_distsq"),
    script<get_distsq_between>("get_distsq"),
    script<overlap>("overlap"),
    script<overlap_of>("overlap"),
    script<overlap_point>("overlap"),
    script<xadvance>("xadvance"),
    script<xadvance_process>("xadvance"),

    // mode_*.
    script<mode_set_code>("mode_set").blocking(),
    script<mode_set_size>("mode_set").blocking(),
    script<mode_set_depth>("mode_set").blocking(),
    script<mode_set_flags>("mode_set").blocking(),
    script<mode_set_rate>("mode_set").blocking(),
    script<mode_set_scale>("mode_set").blocking(),
    script<mode_set_all>("mode_set").blocking(),
    script<mode_change>("mode_change").blocking(),
    script<mode_change_rate>("mode_change").blocking(),
    script<mode_exists>("mode_exists"),
    script<mode_exists_rate>("mode_exists"),
    script<mode_get_bpp>("mode_get_bpp"),
    script<mode_get_bufferbehaviour>("mode_get_bufferbehaviour"),
    script<mode_get_filter>("mode_get_filter"),
    script<mode_get_height>("mode_get_height"),
    script<mode_get_rate>("mode_get_rate"),
    script<mode_get_realwidth>("mode_get_realwidth"),
    script<mode_get_realheight>("mode_get_realheight"),
    script<mode_get_renderer>("mode_get_renderer").blocking(),
    script<mode_get_type>("mode_get_type"),
    script<mode_get_vsync>("mode_get_vsync"),
    script<mode_get_width>("mode_get_width"),
    script<mode_is_emulated>("mode_is_emulated"),
    script<mode_set_filter>("mode_set_filter").blocking(),
    script<mode_set_filter_scanline>("mode_set_filter").blocking(),
    script<mode_set_filter_rows>("mode_set_filter").blocking(),
    script<mode_set_renderer>("mode_set_renderer").blocking(),
    script<mode_set_renderer_simd>("mode_set_renderer").blocking(),

    // virtualresolution_*.
    script<virtualresolution_get_aspectratio>("virtualresolution_get_aspectratio"),
    script<virtualresolution_get_height>("virtualresolution_get_height"),
    script<virtualresolution_get_ratioheight>("virtualresolution_get_ratioheight"),
    script<virtualresolution_get_ratiowidth>("virtualresolution_get_ratiowidth"),
    script<virtualresolution_get_width>("virtualresolution_get_width"),
    script<virtualresolution_get_xoffset>("virtualresolution_get_xoffset"),
    script<virtualresolution_get_yoffset>("virtualresolution_get_yoffset"),
    script<virtualresolution_is_emulated>("virtualresolution_is_emulated"),
    script<virtualresolution_set>("virtualresolution_set").blocking(),

    // graphiclib_get_*.
    script<graphiclib_get_drawsfixed>("graphiclib_get_drawsfixed"),
    script<graphiclib_get_drawslocked>("graphiclib_get_drawslocked"),
    script<graphiclib_get_drawspainted>("graphiclib_get_drawspainted"),
    script<graphiclib_get_fpgsloaded>("graphiclib_get_fpgsloaded"),
    script<graphiclib_get_mapsloaded>("graphiclib_get_mapsloaded"),
    script<graphiclib_get_regionsdefined>("graphiclib_get_regionsdefined"),
});

// The hooks this module asks for, one for each of the three kinds init, frame and shutdown. Each
// function is a template argument, so it is fixed at compile time and a wrong name fails the
// build. std::array deduces its element type and its size from the list: every entry must have the
// same type, and a fourth hook needs no count changed. The table above uses std::to_array with
// FunctionSpec named instead, which converts each record to that type. Being in the unnamed
// namespace, this array can be named only within this source file, and it reaches the host through
// the registration call at the end.
constexpr auto hooks = std::array{
    hook<graphics_init_hook>(HookKind::init),
    hook<graphics_frame_hook>(HookKind::frame),
    hook<graphics_shutdown_hook>(HookKind::shutdown),
};

}  // namespace
}  // namespace qzv::graphics2d

// The module names this one depends on, as an array of C strings closed by a null pointer. No
// count is exported with it, so the null is what tells a reader where the list stops: here
// elements 0 and 1 are names and element 2 is the end. A new dependency goes before the nullptr; a
// name placed after it would be missed, and without the nullptr a reader would run past the array.
// A const object at namespace scope has internal linkage in C++ unless it is declared otherwise,
// so the export macro in front matters to the array as much as to the functions below.
QZV_MODULE_EXPORT const char* const QZV_mod_voruzari2Vizi_MainLibraryDependencies[] = {"QZV_mod_stdmain",
                                                                                       "QZV_mod_math", nullptr};

// Fills in the module's properties through the table it is given and returns the result of
// set_properties unchanged, so whatever that call reports reaches the caller as it is. The pointer
// is passed on without a test here, and a null table is left to set_properties. Nothing of the
// engine state is read, so this body does not depend on a mode being set or on the init hook
// having run. The function stands outside the namespaces, as the dependency array and the
// registration function do, which is why each name in it is written with qzv:: in full.
QZV_MODULE_EXPORT std::int32_t QZV_mod_voruzari2Vizi_MainLibraryProperties(const qzv::PropertiesTable* table) {
    // The braces build a single value from three members given by position: the category, the
    // family and a number. Their order has to match the declaration of the type, since no member
    // is named here, unlike in the registration call below. The number 0x8000 is 32768, bit 15
    // alone; it is one more than a signed 16-bit integer can hold, so narrowing the member to such
    // a type would make this braced list fail to compile.
    return qzv::set_properties(table, {qzv::Category::graphics, qzv::Family::legacy_graphics, 0x8000});
}

// Hands everything the module offers to the host in one call and returns the result of
// register_module unchanged. The using directive is confined to this body; it makes visible the
// names of qzv::graphics2d, including functions and hooks from the unnamed namespace, which can be
// reached because they are in the same source file. The four declaration lists are not defined
// above and come in through the included headers. A function becomes callable from scripts by its
// record in the functions table, so adding one means adding a record there, with nothing to change
// in this body.
QZV_MODULE_EXPORT std::int32_t QZV_mod_voruzari2Vizi_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::graphics2d;
    // Designated initialisers must follow the order in which the members are declared, and a
    // member left out would silently take its default, so a dropped line here could lose a whole
    // table without a build error. The functions and hooks arrays have static storage and outlive
    // the call, so views of them stay valid afterwards. In the functions table a script name may
    // recur, one record per signature: map_new has five. One C++ function may also serve several
    // names: find_color is registered as find_color, palette_find_color and palette_find_colour.
    // The marks belong to the record, not the function: map_load is legacy under load_map but not
    // under map_load, and blocking under both.
    return qzv::register_module(table, {.int_constants = int_constants,
                                        .types = type_declarations,
                                        .globals = global_declarations,
                                        .locals = local_declarations,
                                        .functions = functions,
                                        .hooks = hooks});
}
