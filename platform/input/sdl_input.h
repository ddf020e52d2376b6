// The machine's input devices through SDL: its keyboard state, its pointer and its joysticks.
#pragma once

#include <memory>

#include "input.h"

namespace qzv::input {

// `window` is the display's SDL_Window, or null: the pointer then counts window coordinates from the desktop's
// corner. The keyboard and the pointer need SDL's video subsystem, which the display starts; without it the
// keyboard reads fail and no pointer is present. The joysticks are opened here, once.
std::unique_ptr<InputDevices> open_sdl(void* window);

// The key code of an SDL scan code, 0 for a key that has none.
std::uint8_t key_code_of_scancode(int scancode);

}  // namespace qzv::input
