// The screen in the host's window: when the host has a window on the machine's display, each frame's screen is
// read back and presented there; on the host's memory display (tests) nothing is.
#pragma once

#include <cstdint>

namespace qzv::gl_host {

void window_configure(std::int32_t width, std::int32_t height);
void window_present();

}  // namespace qzv::gl_host
