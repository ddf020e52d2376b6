// The graphics module's hooks.
#pragma once

namespace qzv::graphics2d {

void graphics_init_hook();
void graphics_frame_hook();
void graphics_shutdown_hook();

}  // namespace qzv::graphics2d
