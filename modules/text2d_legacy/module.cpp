// The text module's exports: its properties, its dependency and its registration.
#include <array>

#include "common/script/binding.h"
#include "fnt_load.h"
#include "font_functions.h"
#include "lifecycle.h"

namespace qzv::text2d_legacy {
namespace {

// In this module the "all" id is 0: fnt_unload(0) unloads every font, and the texts' functions take 0 for all.
constexpr IntConstantRecord constants[] = {
    {"all_fnt", 0},
    {"all_text", 0},
    {"wri_behaviour_new", 1},
    {"wri_behaviour_overwrite", 2},
};

constexpr const char* globals_declaration = "render_entity texts;int text_z = -256;";

// In their registration order.
constexpr auto functions = std::array{
    script<fnt_load>("load_fnt").legacy().blocking(),
    script<fnt_unload>("unload_fnt").legacy(),
    script<fnt_convert_palette>("fnt_convert_palette"),
    script<fnt_clone>("fnt_clone"),
    script<fnt_get_memoryusage>("fnt_get_memoryusage"),
    script<fnt_get_strheight>("fnt_get_strheight"),
    script<fnt_get_strwidth>("fnt_get_strwidth"),
    script<fnt_load>("fnt_load").blocking(),
    script<fnt_load_key>("fnt_load").blocking(),
    script<fnt_set_color>("fnt_set_color"),
    script<fnt_set_color>("fnt_set_colour"),
    script<fnt_unload>("fnt_unload"),
    script<textlib_get_fntsloaded>("textlib_get_fntsloaded"),
    script<textlib_get_textsfixed>("textlib_get_textsfixed"),
    script<textlib_get_textslocked>("textlib_get_textslocked"),
    script<textlib_get_textswritten>("textlib_get_textswritten"),
};

constexpr auto hooks = std::array{
    hook(HookKind::init, text_init_hook),
    hook(HookKind::frame, text_frame_hook),
    hook(HookKind::mode_change, text_mode_hook),
    hook(HookKind::shutdown, text_shutdown_hook),
};

}  // namespace
}  // namespace qzv::text2d_legacy

QZV_MODULE_EXPORT const char* const QZV_mod_text2Dlgy_MainLibraryDependencies[] = {"QZV_mod_voruzari2Vizi", nullptr};

QZV_MODULE_EXPORT std::int32_t QZV_mod_text2Dlgy_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::graphics, qzv::Family::legacy_graphics});
}

QZV_MODULE_EXPORT std::int32_t QZV_mod_text2Dlgy_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::text2d_legacy;
    return qzv::register_module(
        table, {.int_constants = constants, .globals = globals_declaration, .functions = functions, .hooks = hooks});
}
