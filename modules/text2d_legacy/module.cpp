// The text module's exports: its properties, its dependency and its registration.
#include <array>

#include "common/script/binding.h"
#include "fnt_load.h"
#include "font_functions.h"
#include "lifecycle.h"
#include "properties.h"
#include "render_text.h"
#include "write.h"
#include "write_in_map.h"

namespace qzv::text2d_legacy {
namespace {

// In this module the "all" id is 0: fnt_unload(0) unloads every font, and the texts' functions take 0 for all.
constexpr IntConstantRecord constants[] = {
    {"all_fnt", 0},
    {"all_text", 0},
    {"wri_behaviour_new", 1},
    {"wri_behaviour_overwrite", 2},
};

// Script source for the module's global variables. The name texts has to stay the one that
// text_init_hook looks up: if the lookup fails, the hook falls back on the module's own template
// without an error, and what a program sets in its variable no longer reaches the template. The
// script type render_entity is read in place as a RenderEntity, so the two layouts must agree. The
// -256 of text_z equals texts_depth in lifecycle.cpp, which is written to the template's
// position.z; the init hook does not look text_z up, so a change to one number does not carry over
// to the other.
constexpr const char* globals_declaration = "render_entity texts;int text_z = -256;";

// In their registration order.
constexpr auto functions = std::array{
    script<fnt_load>("load_fnt").legacy().blocking(),
    script<fnt_unload>("unload_fnt").legacy(),
    script<fnt_convert_palette>("fnt_convert_palette"),
    script<write_number<IntPointer>>("write_int").reports_as("write"),
    script<text_delete>("delete_text").legacy(),
    script<text_move>("move_text").legacy(),
    script<fnt_clone>("fnt_clone"),
    script<fnt_get_memoryusage>("fnt_get_memoryusage"),
    script<fnt_get_strheight>("fnt_get_strheight"),
    script<fnt_get_strwidth>("fnt_get_strwidth"),
    script<fnt_load>("fnt_load").blocking(),
    script<fnt_load_key>("fnt_load").blocking(),
    script<fnt_set_color>("fnt_set_color"),
    script<fnt_set_color>("fnt_set_colour"),
    script<fnt_unload>("fnt_unload"),
    script<write_string>("write"),
    script<write_string_following>("write"),
    script<write_number<BytePointer>>("write"),
    script<write_number_following<BytePointer>>("write"),
    script<write_number<std::int8_t*>>("write"),
    script<write_number_following<std::int8_t*>>("write"),
    script<write_number<std::uint8_t*>>("write"),
    script<write_number_following<std::uint8_t*>>("write"),
    script<write_number<std::int16_t*>>("write"),
    script<write_number_following<std::int16_t*>>("write"),
    script<write_number<std::uint16_t*>>("write"),
    script<write_number_following<std::uint16_t*>>("write"),
    script<write_number<std::int32_t*>>("write"),
    script<write_number_following<std::int32_t*>>("write"),
    script<write_number<std::uint32_t*>>("write"),
    script<write_number_following<std::uint32_t*>>("write"),
    script<write_number<float*>>("write"),
    script<write_number_following<float*>>("write"),
    script<write_number_decimals<float*>>("write"),
    script<write_number<double*>>("write"),
    script<write_number_following<double*>>("write"),
    script<write_number_decimals<double*>>("write"),
    script<write_in_map>("write_in_map"),
    script<writer_get_behaviour>("writer_get_behaviour"),
    script<writer_set_behaviour>("writer_set_behaviour"),
    script<text_delete>("text_delete"),
    script<text_exists>("text_exists"),
    script<text_fix>("text_fix"),
    script<text_get<field::Fixed>>("text_is_fixed"),
    script<text_get<field::Font>>("text_get_fnt"),
    script<text_get_two<field::Target, Fill::each>>("text_get_target"),
    script<text_get<field::Ctype>>("text_get_ctype"),
    script<text_get<field::Cnumber>>("text_get_cnumber"),
    script<text_get<field::Region>>("text_get_region"),
    script<text_get<field::Visible>>("text_get_visible"),
    script<text_get<field::Anchor>>("text_get_anchor"),
    script<text_get<field::Flags>>("text_get_flags"),
    script<text_get<field::Resolution>>("text_get_resolution"),
    script<text_get<field::Order>>("text_get_order"),
    script<text_get<field::X>>("text_get_x"),
    script<text_get<field::Y>>("text_get_y"),
    script<text_get<field::Z>>("text_get_z").reports_as("get_text_z"),
    script<text_get_three<field::Position>>("text_get_position"),
    script<text_get_struct<field::Position>>("text_get_position"),
    script<text_get_three<field::Rotation>>("text_get_rotation"),
    script<text_get_struct<field::Rotation>>("text_get_rotation"),
    script<text_get_two<field::Scale, Fill::from_first>>("text_get_scale"),
    script<text_get_struct<field::Scale>>("text_get_scale"),
    script<text_get_two<field::Shear, Fill::from_first>>("text_get_shear"),
    script<text_get_struct<field::Shear>>("text_get_shear"),
    script<text_get<field::Alpha>>("text_get_alpha"),
    script<text_get_two<field::FxRef, Fill::each>>("text_get_fx"),
    script<text_get_struct<field::Fx>>("text_get_fx"),
    script<text_get<field::Type>>("text_get_type"),
    script<text_get_value>("text_get_value"),
    script<text_get<field::Width>>("text_get_width"),
    script<text_get<field::Height>>("text_get_height"),
    script<text_lock>("text_lock"),
    script<text_unlock>("text_unlock"),
    script<text_get<field::Locked>>("text_is_locked"),
    script<text_set_target>("text_set_target"),
    script<text_set<field::Ctype, AtMost<2>>>("text_set_ctype"),
    script<text_set<field::Cnumber>>("text_set_cnumber"),
    script<text_set<field::Region, ARegion>>("text_set_region"),
    script<text_set<field::Visible>>("text_set_visible"),
    script<text_set<field::Anchor, AnAnchor>>("text_set_anchor"),
    script<text_set<field::Flags, AtMost<11>>>("text_set_flags"),
    script<text_set<field::Order, AtMost<5>>>("text_set_order"),
    script<text_set<field::Resolution>>("text_set_resolution"),
    script<text_move>("text_move"),
    script<text_set<field::Z>>("text_set_z"),
    script<text_set_three<field::Rotation>>("text_set_rotation"),
    script<text_set<field::Rotation>>("text_set_rotation"),
    script<text_set_two<field::Scale>>("text_set_scale"),
    script<text_set<field::Scale>>("text_set_scale"),
    script<text_set_two<field::Shear>>("text_set_shear"),
    script<text_set<field::Shear>>("text_set_shear"),
    script<text_set<field::Alpha, AtMost<255>>>("text_set_alpha"),
    script<text_set_fx_mode>("text_set_fx"),
    script<text_set<field::Fx>>("text_set_fx"),
    script<text_set_color>("text_set_color"),
    script<text_set_color>("text_set_colour").legacy(),
    script<render_glyph>("render_text"),
    script<render_text>("render_text"),
    script<textlib_get_fntsloaded>("textlib_get_fntsloaded"),
    script<textlib_get_textsfixed>("textlib_get_textsfixed"),
    script<textlib_get_textslocked>("textlib_get_textslocked"),
    script<textlib_get_textswritten>("textlib_get_textswritten"),
};

// Ties each function to the moment it runs. The init hook makes the state that the others work on,
// and the shutdown hook ends it. The frame and mode change hooks both go through
// follow_screen_depth, so a change of depth is handled by whichever runs first: going from 16 to
// 32, the first call stores 32 and rebuilds the system font, and the next one finds the depths
// equal and returns at once. That makes it harmless for both to run after the same mode change.
constexpr auto hooks = std::array{
    hook<text_init_hook>(HookKind::init),
    hook<text_frame_hook>(HookKind::frame),
    hook<text_mode_hook>(HookKind::mode_change),
    hook<text_shutdown_hook>(HookKind::shutdown),
};

}  // namespace
}  // namespace qzv::text2d_legacy

// The names of the modules that this one depends on, closed by a null pointer. The exported symbol
// carries no length, so the null has to stay last, and a further name goes in before it. The
// symbol begins with the same module name as the two functions below; a rename has to cover all
// three.
QZV_MODULE_EXPORT const char* const QZV_mod_text2Dlgy_MainLibraryDependencies[] = {"QZV_mod_voruzari2Vizi", nullptr};

// Fills in the module's category and family through the table it is given, and passes the result
// of set_properties back unchanged. It does not touch the module's state, so it does not depend on
// text_init_hook having run.
QZV_MODULE_EXPORT std::int32_t QZV_mod_text2Dlgy_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::graphics, qzv::Family::legacy_graphics});
}

// Hands the constants, the globals' source, the functions and the hooks over in one call. The
// tables are constants at namespace scope and so live as long as the module is loaded; pointers to
// them stay good after this function returns. The using directive is what lets this function,
// which stands outside the namespace, name the tables, the unnamed namespace around them included.
QZV_MODULE_EXPORT std::int32_t QZV_mod_text2Dlgy_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::text2d_legacy;
    // Designated initialisers have to follow the order in which the structure declares its
    // members, so a new entry cannot be put in just anywhere. Nothing is created here: the fonts'
    // and texts' tables are made later, in text_init_hook.
    return qzv::register_module(
        table, {.int_constants = constants, .globals = globals_declaration, .functions = functions, .hooks = hooks});
}
