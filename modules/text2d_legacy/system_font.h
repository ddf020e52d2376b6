// The system font, font 0: built in, 6 x 8 pixels a glyph with a drop shadow to the right, there from init to
// shutdown at the screen's depth, and on an 8-bit screen drawn in the palette's nearest white and black.
#pragma once

#include <array>
#include <cstdint>

namespace qzv::text2d_legacy {

inline constexpr std::int32_t system_glyph_width = 6;
inline constexpr std::int32_t system_glyph_height = 8;
inline constexpr std::size_t system_glyph_pixels = std::size_t{system_glyph_width} * system_glyph_height;

// The three kinds of pixel, as the glyph table holds them.
inline constexpr std::uint8_t system_transparent = 0;
inline constexpr std::uint8_t system_ink = 1;
inline constexpr std::uint8_t system_shadow = 2;

using SystemGlyphs = std::array<std::array<std::uint8_t, system_glyph_pixels>, 256>;
extern const SystemGlyphs system_glyphs;  // row by row, top first

// Makes font 0 at the screen's depth, in the colours of that depth. A glyph that cannot be made ends the program.
void system_font_build();
// Destroys font 0's glyphs and leaves the record unused.
void system_font_free();
// On an 8-bit screen, follows the palette: the system font and the texts drawn in it take the palette's nearest
// white and black, and the palette-changed byte is cleared. Nothing changes while those stay the same.
void system_font_recolour();

}  // namespace qzv::text2d_legacy
