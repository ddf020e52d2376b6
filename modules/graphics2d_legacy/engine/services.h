// Filling the graphics service table, and re-choosing the slots that depend on the depth or the renderer.
#pragma once

namespace qzv::graphics2d {

bool fill_graphics_services();
void select_screen_routine();
void select_depth_services();

}  // namespace qzv::graphics2d
