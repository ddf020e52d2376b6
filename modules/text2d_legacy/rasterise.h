// How every text is shown: measured in its font, drawn glyph by glyph into a bitmap of exactly that size, and
// given the control point of its anchor. Text objects, render_text and write_in_map all draw through rasterise.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/render/anchors.h"
#include "font.h"
#include "texts.h"

namespace qzv::text2d_legacy {

// The glyph that character c takes in a font: c itself, or its entry in the legacy character map.
std::uint8_t glyph_of(unsigned char c, bool direct_codes);

// The sum of the characters' advances: a space takes the font's space width when it has one, every other
// character its glyph's width.
std::int64_t string_width(const Font& font, std::string_view text, bool direct_codes);

// Control point 0 at the anchor: 0 .. 8 are the corners, edge middles and centre, row by row from the top left.
// Any other anchor leaves it where it is.
void anchor_control_point(Bitmap& bitmap, std::int32_t anchor);

// The anchors that a text may take: those above, and -1, control point 0 wherever it is.

// Copies a glyph's pixels, transparent ones too, with its top left corner at (x, y) of the target, held inside
// the target. A glyph of another depth than the target is not copied.
void copy_glyph(Bitmap& target, const Bitmap& glyph, std::int64_t x, std::int64_t y);

// Draws the glyphs of the text side by side from the left edge, each at its y offset.
void draw_string(Bitmap& target, const Font& font, std::string_view text, bool direct_codes);

enum class Raster {
    drawn,
    empty,        // the text measures 0 (or less) wide or high: there is nothing to draw, and no bitmap
    no_memory,    // its bitmap cannot be made or resized
    other_depth,  // the font's glyphs are not of the screen's depth
};

// Shows the text in `bitmap`: one is made at the screen's depth when there is none, a bitmap of another size is
// resized, and either then takes the anchor's control point; a bitmap of the same size is cleared and keeps its
// point. The bitmap takes the font's has-alpha byte. An empty text leaves the bitmap as it is.
Raster rasterise(const Font& font, std::string_view text, bool direct_codes, std::int32_t anchor, Bitmap*& bitmap);

// Draws a text object again when it is dirty: its bitmap then shows its text, or it has none when the text is
// empty. False, the text still dirty, when its font is gone or of another depth, or its bitmap cannot be made.
bool text_rasterise(Text& text);

}  // namespace qzv::text2d_legacy
