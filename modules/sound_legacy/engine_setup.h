// Building the audio engine from the settings, and the volumes of its four groups.
#pragma once

#include <cstdint>

namespace qzv::sound_legacy {

struct State;

// Builds the engine (the first time, from the declared defaults) or rebuilds it when a setting of `audio_setup` or
// `setup` changed: everything playing stops, and sounds and songs are loaded again into their slots. 1 when the
// engine was built, 0 when nothing changed or the build failed, which leaves it closed.
std::int32_t sound_engine_setup(State& s);

// Takes the volumes of `audio_setup` and `setup` that changed over to their groups; 1 when one did.
std::int32_t audio_volumes_apply(State& s);

}  // namespace qzv::sound_legacy
