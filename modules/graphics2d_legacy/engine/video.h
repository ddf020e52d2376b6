// The video mode: the display mode lists, the presenter over the platform display, the mode set and restore,
// and the mode script functions.
#pragma once

#include <cstdint>

#include "common/script/result.h"

namespace qzv::graphics2d {

// The mode lists, taken from the display at engine start; published into the script globals at init.
bool video_modes_open();
void video_close();  // the shutdown: the presenter lets the display go
void video_modes_publish();
std::int32_t video_mode_exists(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t rate);

// Service slots 0x24, 0x28 and 0x2c.
std::int32_t set_mode();
std::int32_t restore_mode();
void present_windowed();

// Picks the converter and the restore and clear routines for the mode and settings in force.
void select_present_routine();
void screen_color_convert();

// Script functions.
std::int32_t mode_set_code(std::int32_t code);
// ... the other mode_* and virtualresolution_* functions are declared with their definitions.

}  // namespace qzv::graphics2d
