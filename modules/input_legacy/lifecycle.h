#pragma once

#include "qzv/input_services.h"

namespace qzv::input_legacy {

void input_init_hook();
void input_frame_hook();
void input_mode_hook();
void input_shutdown_hook();

// The table that the init hook publishes; it stays published after shutdown, when its slots do nothing.
extern InputServices input_services;

}  // namespace qzv::input_legacy
