// Fonts: 256 glyphs, each a bitmap of its own with its metrics, in the font list that the font ids index.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qzv/bitmap.h"
#include "tables.h"

namespace qzv::text2d_legacy {

inline constexpr std::size_t glyph_count = 256;

// Where a character's glyph lies in its file, and its size. A character that the font lacks has absent_glyph.
struct GlyphMetrics {
    std::int32_t offset;  // 0 in the file: the font lacks the character
    std::int32_t y_offset;
    std::int32_t width;  // never below 0
    std::int32_t height;
    friend bool operator==(const GlyphMetrics&, const GlyphMetrics&) = default;
};
inline constexpr GlyphMetrics absent_glyph{-1, -1, 0, 0};

struct Font {
    bool used = false;
    std::uint8_t alpha = 0;  // the has-alpha byte of every glyph and of the texts drawn with them
    std::string name;
    std::int32_t space_width = 0;  // a space advances this far when its own glyph has no width; 0: by its glyph
    std::int32_t line_height = 0;  // the height of every text drawn in the font
    std::int32_t depth = 0;        // of the glyph bitmaps
    bool direct_codes = true;      // false: characters pass through the legacy character map first
    std::array<GlyphMetrics, glyph_count> metrics{};
    std::array<Bitmap*, glyph_count> glyphs{};  // null for a character without a glyph; the graphics module's
    std::uint32_t memory_usage = 0;

    // Destroys every glyph bitmap and leaves the record unused.
    void clear();
};

// The font list. Record 0 is the system font; loaded and cloned fonts take the first free record from 1 up.
struct FontTable {
    std::vector<Font> records;
    std::int32_t loaded = 0;  // fonts loaded or cloned and not unloaded; the system font is not counted

    std::int32_t capacity() const { return static_cast<std::int32_t>(records.size()); }
    // The font of that id when it is in the list and in use.
    Font* find(std::int32_t id);
    // The first free record from 1 up, the list grown when it has none; -1 when it cannot grow.
    std::int32_t free_record();
};

inline constexpr TableShape font_table_shape{5, 4, 65537, "TEXT 2D: Error to Resize FNT list"};

}  // namespace qzv::text2d_legacy
