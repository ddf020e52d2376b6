#pragma once

#include "qzv/sound_services.h"

namespace qzv::sound_legacy {

void sound_init_hook();
void sound_frame_hook();
void sound_shutdown_hook();

// The table that the init hook publishes and the shutdown hook withdraws.
extern SoundServices sound_services;

}  // namespace qzv::sound_legacy
