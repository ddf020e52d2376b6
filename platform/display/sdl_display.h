// The machine's display through SDL2: one window, or full screen at one of the machine's modes.
#pragma once

#include <string>

#include "display.h"

namespace qzv::display {

// Opens the video system and a hidden window; unavailable when there is no display to open.
Opened open_sdl(const std::string& title);

}  // namespace qzv::display
