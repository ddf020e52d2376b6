// The screen in the host's window: when the host has a window on the machine's display, each frame's screen is
// read back and presented there; on the host's memory display (tests) nothing is.
#pragma once

#include <cstdint>
#include <string>

namespace qzv::gl_host {

// The host's window gives up its own GL context, which would keep the module's from being current on the host's
// thread, and presents through the machine's window surface; false, with the display's reason in `failure`,
// when it cannot present any more.
bool window_release_gl(std::string& failure);
void window_configure(std::int32_t width, std::int32_t height);
void window_present();

}  // namespace qzv::gl_host
