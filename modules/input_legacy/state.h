// The input module's state: made by the init hook, gone at the shutdown hook.
#pragma once

#include <cstdint>
#include <string>

#include "joysticks.h"
#include "keyboard.h"
#include "mouse.h"
#include "platform/input/input.h"

namespace qzv::input_legacy {

// The script globals, bound once at init.
struct Globals {
    KeyGlobals keys;
    std::int32_t* mouse_status = nullptr;
    MouseGlobal* mouse = nullptr;
    JoyGlobals joy;
};

struct State {
    Globals globals;
    // The host's full-screen byte, read at every use.
    const std::uint8_t* fullscreen = nullptr;
    bool full_screen() const { return fullscreen != nullptr && *fullscreen != 0; }
    // The devices while they are open; null when they could not be, or after they were closed.
    input::InputDevices* devices = nullptr;
    Keyboard keyboard;
    Mouse mouse;
    Joysticks joysticks;
};

// Null before init and after shutdown.
State* state();

// An engine error of level 2. The text is passed as it is, so that a report made where memory ran out needs none.
void report(const char* text);

}  // namespace qzv::input_legacy
