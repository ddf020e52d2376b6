/*
 * Measures a string in a font and draws it into a bitmap of that size at the screen's depth.
 * text_rasterise finds a text object's font and passes its bitmap pointer to rasterise, which
 * makes, clears or resizes the bitmap; draw_string then places the glyphs through copy_glyph. The
 * depth comes from the module's state, which must exist before rasterise is called.
 */
#include "rasterise.h"

#include <algorithm>
#include <cstring>

#include "character_map.h"
#include "common/script/arith.h"
#include "state.h"

namespace qzv::text2d_legacy {
namespace {

// The pitch counts bytes, not pixels, hence the cast before the sum.
std::uint8_t* row_of(const Bitmap& b, std::int64_t y) { return static_cast<std::uint8_t*>(b.pixels) + y * b.pitch; }

}  // namespace

std::uint8_t glyph_of(unsigned char c, bool direct_codes) { return direct_codes ? c : legacy_character_map[c]; }

std::int64_t string_width(const Font& font, std::string_view text, bool direct_codes) {
    std::int64_t width = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        width += c == ' ' && font.space_width != 0 ? font.space_width : font.metrics[glyph_of(c, direct_codes)].width;
    }
    return width;
}

void anchor_control_point(Bitmap& bitmap, std::int32_t anchor) {
    if (!is_box_anchor(anchor) || bitmap.control_points == nullptr) return;
    const IntPair at = box_anchor(bitmap.width, bitmap.height, anchor);
    bitmap.control_points[0].x = at.x;
    bitmap.control_points[0].y = at.y;
}

void copy_glyph(Bitmap& target, const Bitmap& glyph, std::int64_t x, std::int64_t y) {
    if (glyph.depth != target.depth || glyph.pixels == nullptr || target.pixels == nullptr) return;
    // The part of the glyph inside the target. A glyph 10 wide at x = -3 in a target 100 wide
    // gives x0 = 0 and x1 = 7: 7 pixels are copied, from the glyph's column 3.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(x + glyph.width, target.width);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min<std::int64_t>(y + glyph.height, target.height);
    if (x0 >= x1 || y0 >= y1) return;
    const std::int64_t pixel = target.depth / 8;
    const auto bytes = static_cast<std::size_t>((x1 - x0) * pixel);
    for (std::int64_t row = y0; row < y1; ++row) {
        std::memcpy(row_of(target, row) + x0 * pixel, row_of(glyph, row - y) + (x0 - x) * pixel, bytes);
    }
}

void draw_string(Bitmap& target, const Font& font, std::string_view text, bool direct_codes) {
    std::int64_t x = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const std::uint8_t g = glyph_of(c, direct_codes);
        const GlyphMetrics& d = font.metrics[g];
        if (d.width > 0) {
            if (const Bitmap* glyph = font.glyphs[g]; glyph != nullptr) copy_glyph(target, *glyph, x, d.y_offset);
            x += d.width;
        } else if (c == ' ' && font.space_width != 0) {
            x += font.space_width;
        }
    }
}

Raster rasterise(const Font& font, std::string_view text, bool direct_codes, std::int32_t anchor, Bitmap*& bitmap) {
    const State& s = *state();
    // Tested before the bitmap is touched, since copy_glyph would skip every glyph and leave it
    // blank.
    if (font.depth != s.depth) return Raster::other_depth;
    const std::int32_t w = saturate(string_width(font, text, direct_codes));
    const std::int32_t h = font.line_height;
    if (w <= 0 || h <= 0) return Raster::empty;
    GraphicsServices& g = graphics();
    if (bitmap == nullptr) {
        // The pointer is the caller's own, passed by reference, so the new bitmap belongs to the
        // caller from here on.
        bitmap = g.bitmap_new(bitmap_type, w, h, s.depth, 1);
        if (bitmap == nullptr) return Raster::no_memory;
        anchor_control_point(*bitmap, anchor);
    } else if (bitmap->width == w && bitmap->height == h && bitmap->pixels != nullptr) {
        // The control point is not set again here, so one that was moved since stays where it is.
        g.bitmap_clear(bitmap, 0, 0);
    } else {
        if (g.bitmap_resize(bitmap, w, h, 1, 1) == 0) return Raster::no_memory;
        anchor_control_point(*bitmap, anchor);
    }
    bitmap->has_alpha = font.alpha;
    draw_string(*bitmap, font, text, direct_codes);
    return Raster::drawn;
}

bool text_rasterise(Text& text) {
    if (!text.dirty) return true;
    const Font* font = state()->fonts.find(text.font);
    if (font == nullptr) return false;
    const Raster r = rasterise(*font, text.text, text.direct_codes, text.entity.transform.set.anchor, text.bitmap);
    // Returns without a report, and the text stays dirty, so a later call tries again.
    if (r == Raster::other_depth) return false;
    if (r == Raster::no_memory) {
        report_out_of_memory("QZV_mod_text2Dlgy internal");
        return false;
    }
    // rasterise leaves the bitmap alone for an empty text, so the old picture has to be destroyed
    // here or it would go on being shown.
    if (r == Raster::empty && text.bitmap != nullptr) {
        graphics().bitmap_destroy(text.bitmap);
        text.bitmap = nullptr;
    }
    // The size is stored for an empty text too: with no characters the width is 0, while the
    // height is still the font's line height.
    text.shown_width = saturate(string_width(*font, text.text, text.direct_codes));
    text.shown_height = font->line_height;
    // Cleared last, so that each failure above leaves the text to be drawn again.
    text.dirty = false;
    return true;
}

}  // namespace qzv::text2d_legacy
