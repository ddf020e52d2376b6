// The host's side of the input module: the user's keys, characters and mouse turned into the window messages that
// the input service table takes, and the shortcut and system pointer operations of the system record.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "qzv/input_services.h"
#include "state.h"

namespace qzv::host {
namespace {

// Window message numbers.
constexpr std::uint32_t key_down_message = 0x100;
constexpr std::uint32_t key_up_message = 0x101;
constexpr std::uint32_t char_message = 0x102;
constexpr std::uint32_t system_key_down_message = 0x104;  // a key pressed while alt is held
constexpr std::uint32_t system_key_up_message = 0x105;

// Key message lparam: the repeat count in bits 0..15, the scan code in 16..23, the extended flag in 24, the
// previous state in 30 (1: it was down) and the transition in 31 (1: going up).
constexpr std::uint32_t extended_flag = 1u << 24;
constexpr std::uint32_t was_down_flag = 1u << 30;
constexpr std::uint32_t going_up_flag = 1u << 31;

// Mouse message button flags.
constexpr std::uint32_t left_button_flag = 0x01;
constexpr std::uint32_t right_button_flag = 0x02;
constexpr std::uint32_t shift_flag = 0x04;
constexpr std::uint32_t control_flag = 0x08;
constexpr std::uint32_t middle_button_flag = 0x10;

constexpr std::int32_t wheel_notch = 120;

constexpr std::int32_t exit_shortcut = 1000;  // alt+X
constexpr std::int32_t quit_shortcut = 1001;  // command+Q

struct KeyName {
    std::uint8_t code;
    std::uint8_t virtual_key;
};

// The virtual-key number that a key message carries in wparam, by key code.
constexpr KeyName virtual_keys[] = {
    {1, 0x1B},   {14, 0x08},  {15, 0x09},  {28, 0x0D},  {29, 0x11},  {42, 0x10},  {54, 0x10},  {56, 0x12},  {57, 0x20},
    {58, 0x14},  {69, 0x90},  {70, 0x91},  {12, 0xBD},  {13, 0xBB},  {26, 0xDB},  {27, 0xDD},  {39, 0xBA},  {40, 0xDE},
    {41, 0xC0},  {43, 0xDC},  {51, 0xBC},  {52, 0xBE},  {53, 0xBF},  {86, 0xE2},  {55, 0x6A},  {74, 0x6D},  {78, 0x6B},
    {83, 0x6E},  {181, 0x6F}, {156, 0x0D}, {157, 0x11}, {184, 0x12}, {183, 0x2C}, {197, 0x13}, {199, 0x24}, {200, 0x26},
    {201, 0x21}, {203, 0x25}, {205, 0x27}, {207, 0x23}, {208, 0x28}, {209, 0x22}, {210, 0x2D}, {211, 0x2E}, {219, 0x5B},
    {220, 0x5C}, {221, 0x5D}, {71, 0x67},  {72, 0x68},  {73, 0x69},  {75, 0x64},  {76, 0x65},  {77, 0x66},  {79, 0x61},
    {80, 0x62},  {81, 0x63},  {82, 0x60},  {87, 0x7A},  {88, 0x7B},
};

constexpr auto virtual_key_table = [] {
    std::array<std::uint8_t, input::key_count> table{};
    for (const KeyName& k : virtual_keys) table[k.code] = k.virtual_key;
    constexpr char top[] = "QWERTYUIOP";
    constexpr char middle[] = "ASDFGHJKL";
    constexpr char bottom[] = "ZXCVBNM";
    for (int i = 0; i < 10; ++i) table[16 + i] = static_cast<std::uint8_t>(top[i]);
    for (int i = 0; i < 9; ++i) table[30 + i] = static_cast<std::uint8_t>(middle[i]);
    for (int i = 0; i < 7; ++i) table[44 + i] = static_cast<std::uint8_t>(bottom[i]);
    for (int i = 0; i < 9; ++i) table[2 + i] = static_cast<std::uint8_t>('1' + i);
    table[11] = '0';
    for (int i = 0; i < 10; ++i) table[59 + i] = static_cast<std::uint8_t>(0x70 + i);  // F1 .. F10
    return table;
}();

// The characters that typing a key gives but that the machine sends as no text.
std::uint32_t control_character_of(std::uint8_t code) {
    switch (code) {
        case 1:
            return 0x1B;
        case 14:
            return 0x08;
        case 15:
            return 0x09;
        case 28:
        case 156:
            return 0x0D;
        default:
            return 0;
    }
}

const InputServices* services(const State& s) { return static_cast<const InputServices*>(s.api.input_services); }

std::uint32_t key_lparam(std::uint8_t code, bool up, bool repeat) {
    std::uint32_t l = 1u | std::uint32_t{code & 0x7Fu} << 16;
    if ((code & 0x80) != 0) l |= extended_flag;
    if (up) l |= was_down_flag | going_up_flag;
    if (!up && repeat) l |= was_down_flag;
    return l;
}

// Acts on a shortcut that is on; true when the key was one.
bool shortcut(State& s, std::uint8_t code) {
    const input::Modifiers m = s.input->keyboard().modifiers();
    input::KeyBlock keys{};
    const bool meta = s.input->keyboard().read(keys) &&
                      ((keys[input::key_left_system] | keys[input::key_right_system]) & input::held) != 0;
    const bool exit = code == input::key_x && m.alt && s.feed.shortcuts_off.count(exit_shortcut) == 0;
    const bool quit = code == input::key_q && meta && s.feed.shortcuts_off.count(quit_shortcut) == 0;
    if (!exit && !quit) return false;
    s.api.exit_program(0);
    return true;
}

void send_buttons(const State& s, const InputServices& in) {
    const input::Modifiers m = s.input->keyboard().modifiers();
    std::uint32_t flags = s.feed.buttons;
    if (m.left_shift || m.right_shift) flags |= shift_flag;
    if (m.control) flags |= control_flag;
    if (in.mouse_buttons_set != nullptr) in.mouse_buttons_set(flags);
}

std::uint32_t flag_of(input::Button b) {
    switch (b) {
        case input::Button::left:
            return left_button_flag;
        case input::Button::right:
            return right_button_flag;
        case input::Button::middle:
            return middle_button_flag;
    }
    return 0;
}

std::int32_t known(std::int32_t shortcut_id) {
    return shortcut_id == exit_shortcut || shortcut_id == quit_shortcut ? 1 : 0;
}
std::int32_t shortcut_enable(std::int32_t id) {
    if (known(id) == 0) return 0;
    active->feed.shortcuts_off.erase(id);
    return 1;
}
std::int32_t shortcut_disable(std::int32_t id) {
    if (known(id) == 0) return 0;
    active->feed.shortcuts_off.insert(id);
    return 1;
}
void system_cursor_hide() {
    active->feed.cursor_wanted = false;
    (void)active->input->pointer().show_cursor(false);
}
void system_cursor_show() {
    active->feed.cursor_wanted = true;
    (void)active->input->pointer().show_cursor(true);
}
std::int32_t system_cursor_shown() { return active->feed.cursor_wanted ? 1 : 0; }
std::int32_t system_cursor_visible() { return active->input->pointer().cursor_shown() ? 1 : 0; }

}  // namespace

void feed_input(State& s, const input::Event& e) {
    using Kind = input::Event::Kind;
    if (e.kind == Kind::key_down && !e.repeat && shortcut(s, e.key)) return;
    const InputServices* in = services(s);
    if (e.kind == Kind::key_down) s.feed.last_key = e.key;
    if (e.kind == Kind::button_down) s.feed.buttons |= flag_of(e.button);
    if (e.kind == Kind::button_up) s.feed.buttons &= ~flag_of(e.button);
    if (in == nullptr) return;
    switch (e.kind) {
        case Kind::key_down:
        case Kind::key_up: {
            if (in->keyboard_message == nullptr) return;
            const bool up = e.kind == Kind::key_up;
            const bool alt = s.input->keyboard().modifiers().alt;
            const std::uint32_t message =
                alt ? (up ? system_key_up_message : system_key_down_message) : (up ? key_up_message : key_down_message);
            const std::uint32_t lparam = key_lparam(e.key, up, e.repeat);
            in->keyboard_message(virtual_key_table[e.key], lparam, message);
            if (const std::uint32_t c = control_character_of(e.key); c != 0 && !up) {
                in->keyboard_message(c, lparam, char_message);
            }
            return;
        }
        case Kind::character:
            // A character message carries one byte of text: characters beyond it are not passed on.
            if (in->keyboard_message != nullptr && e.character <= 0xFF) {
                in->keyboard_message(e.character, key_lparam(s.feed.last_key, false, false), char_message);
            }
            return;
        case Kind::button_down:
        case Kind::button_up:
            if (in->mouse_position_set != nullptr) in->mouse_position_set(e.position.x, e.position.y);
            send_buttons(s, *in);
            return;
        case Kind::wheel: {
            if (in->mouse_wheel_set == nullptr) return;
            constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max() / wheel_notch;
            in->mouse_wheel_set(std::clamp(e.notches, -most, most) * wheel_notch);
            return;
        }
        case Kind::motion:
            if (in->mouse_position_set != nullptr) in->mouse_position_set(e.position.x, e.position.y);
            return;
    }
}

void feed_focus(State& s, bool gained) {
    const InputServices* in = services(s);
    if (in == nullptr) return;
    auto call = [](std::int32_t (*slot)()) {
        if (slot != nullptr) (void)slot();
    };
    call(gained ? in->keyboard_acquire : in->keyboard_unacquire);
    call(gained ? in->joysticks_acquire : in->joysticks_unacquire);
}

void install_input_operations(HostSystem& h) {
    h.shortcut_enable = shortcut_enable;
    h.shortcut_disable = shortcut_disable;
    h.system_cursor_hide = system_cursor_hide;
    h.system_cursor_show = system_cursor_show;
    h.system_cursor_shown = system_cursor_shown;
    h.system_cursor_visible = system_cursor_visible;
}

}  // namespace qzv::host
