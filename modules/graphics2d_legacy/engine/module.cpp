// The graphics module's exports: its properties, its dependencies and its registration.
#include <array>

#include "common/script/binding.h"
#include "fade.h"
#include "frame.h"
#include "libraries.h"
#include "lifecycle.h"
#include "regions.h"
#include "registration_texts.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

// One record per signature. The older names come first, in alphabetical order, then the current names family
// by family; a family's functions appear here as they are built.
constexpr auto functions = std::array{
    // Older names.
    script<region_define>("define_region").legacy(),
    script<screen_fade>("fade").legacy(),
    script<screen_fade_out>("fade_off").legacy().blocking(),
    script<screen_fade_in>("fade_on").legacy(),
    script<region_is_out>("out_region").legacy(),

    // screen_*.
    script<screen_fade>("screen_fade"),
    script<screen_fade_out>("screen_fade_out").blocking(),
    script<screen_fade_in>("screen_fade_in"),
    script<render_graphic>("render_graphic"),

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

    // graphiclib_get_*.
    script<graphiclib_get_fpgsloaded>("graphiclib_get_fpgsloaded"),
    script<graphiclib_get_mapsloaded>("graphiclib_get_mapsloaded"),
    script<graphiclib_get_regionsdefined>("graphiclib_get_regionsdefined"),
};

constexpr auto hooks = std::array{
    hook(HookKind::init, graphics_init_hook),
    hook(HookKind::frame, graphics_frame_hook),
    hook(HookKind::shutdown, graphics_shutdown_hook),
};

}  // namespace
}  // namespace qzv::graphics2d

QZV_MODULE_EXPORT const char* const QZV_mod_voruzari2Vizi_MainLibraryDependencies[] = {"QZV_mod_stdmain",
                                                                                       "QZV_mod_math", nullptr};

QZV_MODULE_EXPORT std::int32_t QZV_mod_voruzari2Vizi_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::graphics, qzv::Family::legacy_graphics, 0x8000});
}

QZV_MODULE_EXPORT std::int32_t QZV_mod_voruzari2Vizi_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::graphics2d;
    return qzv::register_module(table, {.int_constants = int_constants,
                                        .types = type_declarations,
                                        .globals = global_declarations,
                                        .locals = local_declarations,
                                        .functions = functions,
                                        .hooks = hooks});
}
