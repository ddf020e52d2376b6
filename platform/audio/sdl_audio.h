// The machine's audio output through SDL.
#pragma once

#include <memory>

#include "audio.h"

namespace qzv::audio {

// Null when SDL's audio cannot be started at all; an engine without outputs when SDL finds none.
std::unique_ptr<Engine> open_sdl();

}  // namespace qzv::audio
