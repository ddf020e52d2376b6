// The input module's exports: its properties, its dependencies and its registration.
#include <array>
#include <string>

#include "common/script/binding.h"
#include "joysticks.h"
#include "keyboard.h"
#include "lifecycle.h"
#include "mouse.h"

namespace qzv::input_legacy {
namespace {

// "joy_button1" .. "joy_button32", made once.
struct ButtonNames {
    // The braces zero every character, and that ends the strings. The longest name, such as
    // "joy_button32", takes 12 of the 16 characters, so a terminator remains.
    std::array<std::array<char, 16>, joystick_buttons> names{};
};

// Builds the names during compilation, writing the digits by hand. It handles one or two digits,
// so it holds up to 99 buttons; a third digit would need another step.
constexpr ButtonNames make_button_names() {
    ButtonNames b;
    for (int i = 0; i < joystick_buttons; ++i) {
        auto& name = b.names[i];
        constexpr char stem[] = "joy_button";
        std::size_t at = 0;
        for (char c : std::string_view(stem)) name[at++] = c;
        const int n = i + 1;
        // The tens digit is written only from 10 on, so no name gets a leading zero: i = 6 gives n
        // = 7 and "joy_button7", i = 31 gives n = 32, then '3' and '2'.
        if (n >= 10) name[at++] = static_cast<char>('0' + n / 10);
        name[at++] = static_cast<char>('0' + n % 10);
    }
    return b;
}
// Must stay at namespace scope and ahead of the constants table: that table keeps pointers into
// these arrays, which is possible in a constant expression only for static storage.
constexpr ButtonNames button_names = make_button_names();

// Script names for key codes. Several names may share a code: _home and _c_home are both 71,
// _enter and _c_enter both 28, so a program cannot tell such a pair apart by the code. The poll of
// the mouse indexes key_table with the same numbers for Enter (28) and the arrows (72, 75, 77,
// 80), so a change here must agree with those.
constexpr IntConstantRecord key_constants[] = {
    {"_esc", 1},
    {"_f1", 59},
    {"_f2", 60},
    {"_f3", 61},
    {"_f4", 62},
    {"_f5", 63},
    {"_f6", 64},
    {"_f7", 65},
    {"_f8", 66},
    {"_f9", 67},
    {"_f10", 68},
    {"_f11", 87},
    {"_f12", 88},
    {"_prn_scr", 55},
    {"_scroll_lock", 70},
    {"_wave", 41},
    {"_1", 2},
    {"_2", 3},
    {"_3", 4},
    {"_4", 5},
    {"_5", 6},
    {"_6", 7},
    {"_7", 8},
    {"_8", 9},
    {"_9", 10},
    {"_0", 11},
    {"_minus", 12},
    {"_plus", 13},
    {"_backspace", 14},
    {"_tab", 15},
    {"_q", 16},
    {"_w", 17},
    {"_e", 18},
    {"_r", 19},
    {"_t", 20},
    {"_y", 21},
    {"_u", 22},
    {"_i", 23},
    {"_o", 24},
    {"_p", 25},
    {"_l_bracket", 26},
    {"_r_bracket", 27},
    {"_enter", 28},
    {"_caps_lock", 58},
    {"_a", 30},
    {"_s", 31},
    {"_d", 32},
    {"_f", 33},
    {"_g", 34},
    {"_h", 35},
    {"_j", 36},
    {"_k", 37},
    {"_l", 38},
    {"_semicolon", 39},
    {"_apostrophe", 40},
    {"_backslash", 43},
    {"_l_shift", 42},
    {"_z", 44},
    {"_x", 45},
    {"_c", 46},
    {"_v", 47},
    {"_b", 48},
    {"_n", 49},
    {"_m", 50},
    {"_comma", 51},
    {"_point", 52},
    {"_slash", 53},
    {"_r_shift", 54},
    {"_control", 29},
    {"_alt", 56},
    {"_space", 57},
    {"_ins", 82},
    {"_home", 71},
    {"_pgup", 73},
    {"_del", 83},
    {"_end", 79},
    {"_pgdn", 81},
    {"_up", 72},
    {"_down", 80},
    {"_left", 75},
    {"_right", 77},
    {"_num_lock", 69},
    {"_c_backslash", 53},
    {"_c_asterisk", 55},
    {"_c_minus", 74},
    {"_c_home", 71},
    {"_c_up", 72},
    {"_c_pgup", 73},
    {"_c_left", 75},
    {"_c_center", 76},
    {"_c_right", 77},
    {"_c_end", 79},
    {"_c_down", 80},
    {"_c_pgdn", 81},
    {"_c_ins", 82},
    {"_c_del", 83},
    {"_c_plus", 78},
    {"_c_enter", 28},
    {"_less", 86},
    {"_shift", 190},
    {"_l_alt", 193},
    {"_r_alt", 184},
    {"_l_control", 192},
    {"_r_control", 157},
    {"_oem_102", 86},
    {"_pause", 197},
    {"_meta", 218},
    {"_l_meta", 219},
    {"_r_meta", 220},
    // Not keys: the host's shortcuts, for key_enable_shortcut and key_disable_shortcut.
    {"_alt_x", 1000},
    {"_command_q", 1001},
};

// The hat directions are bits, and a diagonal is the sum of its two neighbours: right and up is 2
// + 1 = 3, left and down is 8 + 4 = 12. Centred is 0, which is why an unavailable hat needs the
// separate value -1. The mouse statuses match the range 0 to 1 to which the frame's mouse step
// holds mouse_status.
constexpr IntConstantRecord joystick_constants[] = {
    {"joy_axis_x", 0},
    {"joy_axis_y", 1},
    {"joy_axis_z", 2},
    {"joy_axis_r", 3},
    {"joy_axis_u", 4},
    {"joy_axis_v", 5},
    {"joy_hat1", 0},
    {"joy_hat2", 1},
    {"joy_hat3", 2},
    {"joy_hat4", 3},
    {"joy_hat_notavailable", -1},
    {"joy_hat_centered", 0},
    {"joy_hat_up", 1},
    {"joy_hat_right", 2},
    {"joy_hat_down", 4},
    {"joy_hat_left", 8},
    {"joy_hat_rightup", 3},
    {"joy_hat_rightdown", 6},
    {"joy_hat_leftdown", 12},
    {"joy_hat_leftup", 9},
    {"mouse_status_off", 0},
    {"mouse_status_on", 1},
    {"joy_status_off", 0},
    {"joy_status_on", 1},
    {"joy_status_forced", 2},
};

// The size of the joined table; the three loops that fill it must add exactly this many records,
// in the same three groups.
constexpr std::size_t constant_count = std::size(key_constants) + joystick_buttons + std::size(joystick_constants);

// The keys, the buttons (button N is N - 1), then the axes, hats and statuses.
constexpr auto constants = [] {
    std::array<IntConstantRecord, constant_count> all{};
    std::size_t at = 0;
    for (const IntConstantRecord& c : key_constants) all[at++] = c;
    // The record keeps a pointer to the name, not a copy of its characters.
    for (int i = 0; i < joystick_buttons; ++i) all[at++] = {button_names.names[i].data(), i};
    for (const IntConstantRecord& c : joystick_constants) all[at++] = c;
    return all;
}();
// Catches a record added or lost by accident: 111 keys and shortcuts, 32 buttons and 25 joystick
// and status values make 168. A deliberate change to a table must change this number too.
static_assert(constant_count == 168);

// The fields of the mouse struct must keep the order and the number of those in MouseGlobal, since
// the module reads and writes the script's memory through that type: the render entity, then ten
// ints from cursor to size. The defaults leave the graphic alone, because an angle of 0 and a size
// of 100 do not replace the entity's own rotation and scales.
constexpr const char* mouse_declaration =
    "int ascii        = 0;int scan_code    = 0;int shift_status = 0;int mouse_status = mouse_status_on;"
    "int joy_filter   = 10;int joy_status   = joy_status_on;"
    "struct mouse render_entity render;int           cursor    = 0;int           speed     = 0;"
    "int           left      = 0;int           middle    = 0;int           right     = 0;"
    "int           wheelup   = 0;int           wheeldown = 0;int           wheelroll = 0;"
    "angle                   = 0;size                    = 100;end ";

// The joystick records: four directions, then the buttons with their names padded to eight characters.
std::string joystick_declaration() {
    std::string text = "struct joy[8] int left     = 0;int right    = 0;int up       = 0;int down     = 0;";
    for (int n = 1; n <= joystick_buttons; ++n) {
        std::string field = "button" + std::to_string(n);
        // "button1" gains one space and "button32" already fits. A resize also cuts: a three-digit
        // number would lose its last digit and repeat an earlier field name.
        field.resize(8, ' ');
        text += "int " + field + " = 0;";
    }
    return text + "end ";
}

const std::string& globals_declaration() {
    // Built at the first call and kept until the program ends, so the pointer handed to
    // registration stays valid after the export returns. If building it throws, the static counts
    // as not yet made and a later call tries again.
    static const std::string text = mouse_declaration + joystick_declaration();
    return text;
}

// The records in the order that game programs know them by.
constexpr auto functions = std::array{
    script<key>("key"),
    script<key>("keydown"),
    script<joy_get_button>("get_joy_button").legacy(),
    script<joy_get_position>("get_joy_position").legacy(),
    script<key_disable_shortcut>("key_disable_shortcut"),
    script<key_enable_shortcut>("key_enable_shortcut"),
    script<systemmouse_hide>("systemmouse_hide"),
    script<systemmouse_is_visible>("systemmouse_is_visible"),
    script<systemmouse_show>("systemmouse_show"),
    script<joy_axis_exists>("joy_axis_exists"),
    script<joy_get_button>("joy_get_button"),
    script<joy_get_button_of>("joy_get_button"),
    script<joy_get_forcefeedback>("joy_get_forcefeedback"),
    script<joy_get_hat>("joy_get_hat"),
    script<joy_get_model>("joy_get_model"),
    script<joy_get_name>("joy_get_name"),
    script<joy_get_numaxes>("joy_get_numaxes"),
    script<joy_get_numbuttons>("joy_get_numbuttons"),
    script<joy_get_numhats>("joy_get_numhats"),
    script<joy_get_position>("joy_get_position"),
    script<joy_get_position_of>("joy_get_position"),
    script<inputlib_get_mouseavailable>("inputlib_get_mouseavailable"),
    script<inputlib_get_joysconnected>("inputlib_get_joysconnected"),
};

// Ties each lifecycle function to its event. The state exists only between init and shutdown, so
// the service slots of the mouse test it for null and do nothing outside that span.
constexpr auto hooks = std::array{
    hook<input_init_hook>(HookKind::init),
    hook<input_frame_hook>(HookKind::frame),
    hook<input_mode_hook>(HookKind::mode_change),
    hook<input_shutdown_hook>(HookKind::shutdown),
};

}  // namespace
}  // namespace qzv::input_legacy

// The null entry marks the end of the list; new names go before it.
QZV_MODULE_EXPORT const char* const QZV_mod_inputlgy_MainLibraryDependencies[] = {"QZV_mod_voruzari2Vizi", nullptr};

QZV_MODULE_EXPORT std::int32_t QZV_mod_inputlgy_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::graphics, qzv::Family::legacy_graphics, 0x4000});
}

QZV_MODULE_EXPORT std::int32_t QZV_mod_inputlgy_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::input_legacy;
    // Without the memory for its declarations the module does not register.
    try {
        // The tables and the text all have static storage, so nothing passed here dies with this
        // call.
        return qzv::register_module(table, {.int_constants = constants,
                                            .globals = globals_declaration().c_str(),
                                            .functions = functions,
                                            .hooks = hooks});
    } catch (...) {
        // Catching everything also keeps a C++ exception from crossing the exported function into
        // its caller.
        return 0;
    }
}
