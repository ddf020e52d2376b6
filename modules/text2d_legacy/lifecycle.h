#pragma once

#include <cstdint>

#include "qzv/bitmap.h"

namespace qzv::text2d_legacy {

void text_init_hook();
void text_frame_hook();
void text_mode_hook();
void text_shutdown_hook();

// The glyph of a character of a font, for the graphics module's processes whose graphic is a glyph: the glyph
// at the character's own code, null for a character without one, a bad font or a character outside 0 .. 255.
Bitmap* glyph_get(std::int32_t font, std::int32_t character);

// The counters of fonts and texts.
std::int32_t textlib_get_fntsloaded();
std::int32_t textlib_get_textsfixed();
std::int32_t textlib_get_textslocked();
std::int32_t textlib_get_textswritten();

}  // namespace qzv::text2d_legacy
