// The legacy character map: legacy fonts keep their glyphs in the order of the IBM PC's Western European code
// page, so a character of the program's Latin-1 text is drawn with the glyph of the same character there. The
// ASCII codes are their own glyphs; of the codes 0x80 .. 0x9f, which Latin-1 leaves to control characters, the
// euro sign, the low quotation mark and the florin of the Windows code page are drawn, the rest with glyph 0.
#pragma once

#include <array>
#include <cstdint>

namespace qzv::text2d_legacy {

extern const std::array<std::uint8_t, 256> legacy_character_map;

}  // namespace qzv::text2d_legacy
