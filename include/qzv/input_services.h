// The input service table: how the host's window and the graphics module feed the input module.
//
// Published by the input module's init hook in HostApi::input_services and kept until the module is unloaded. A
// caller tests the pointer for null (no input module) before each use. A bool result is carried in the low byte
// of the int; no caller reads the results.
#pragma once

#include <cstdint>

#include "qzv/slots.h"

namespace qzv {

struct InputServices {
    // The graphics module, after a video mode set or restore: the keyboard attached to the window again.
    std::int32_t (*reattach)();
    // The host's window, for the keyboard: take and give back the device, and pass on a key message.
    std::int32_t (*keyboard_acquire)();
    void (*keyboard_message)(std::uint32_t wparam, std::uint32_t lparam, std::uint32_t message);
    std::int32_t (*keyboard_unacquire)();
    // The host's window, for the mouse: the button flags, the signed wheel delta, the pointer in window
    // coordinates.
    void (*mouse_buttons_set)(std::uint32_t flags);
    void (*mouse_wheel_set)(std::int32_t delta);
    void (*mouse_position_set)(std::int32_t x, std::int32_t y);
    // The graphics module, after a mode set: 1 centres the mouse and the system cursor on the picture, 0 moves the
    // system cursor to where the mouse is. Only the low byte of `flag` is read.
    void (*cursor_focus)(std::int32_t flag);
    std::int32_t (*joysticks_acquire)();
    std::int32_t (*joysticks_unacquire)();
};
QZV_PIN(InputServices, reattach, 0x00);
QZV_PIN(InputServices, keyboard_message, 0x08);
QZV_PIN(InputServices, mouse_position_set, 0x18);
QZV_PIN(InputServices, cursor_focus, 0x1c);
QZV_PIN(InputServices, joysticks_unacquire, 0x24);
static_assert(sizeof(InputServices) == 10 * sizeof(void*));

}  // namespace qzv
