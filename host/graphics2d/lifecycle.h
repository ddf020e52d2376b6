// The module's hooks.
#pragma once

namespace qzv::gl_host {

// Makes the context and the state, publishes the tables and sets the first mode; a machine without a usable
// OpenGL ES driver is reported, and the module runs with no GL interface in slot 0x00 and draws nothing.
void graphics_init_hook();
// Draws render list 0 highest z first, a record at a time through its callback, empties it and shows the screen.
void graphics_frame_hook();
void graphics_shutdown_hook();

}  // namespace qzv::gl_host
