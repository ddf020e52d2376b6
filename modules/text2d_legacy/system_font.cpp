#include "system_font.h"

#include <cstring>

#include "state.h"

namespace qzv::text2d_legacy {
namespace {

// The palette's white and black are looked for in 6-bit components.
constexpr std::int32_t palette_white = 63;
constexpr std::int32_t palette_black = 0;
// Until a palette has been set, the default palette's white and its darkest grey.
constexpr std::uint32_t default_ink = 15;
constexpr std::uint32_t default_shadow = 1;
constexpr std::int32_t shadow_grey = 4;  // a shadow that stays a colour, not the colour key

SystemColours colours_at(std::int32_t depth) {
    GraphicsServices& g = graphics();
    if (depth == 8) {
        if (*g.palette_changed == 0) return {0, default_ink, default_shadow};
        return {0, static_cast<std::uint32_t>(g.palette_find_nearest(palette_white, palette_white, palette_white)),
                static_cast<std::uint32_t>(g.palette_find_nearest(palette_black, palette_black, palette_black))};
    }
    return {g.colour_pack_rgb(0, 0, 0), g.colour_pack_rgb(255, 255, 255),
            g.colour_pack_rgb(shadow_grey, shadow_grey, shadow_grey)};
}

template <class Pixel>
void paint_as(Bitmap& glyph, const std::array<std::uint8_t, system_glyph_pixels>& values, const SystemColours& c) {
    auto* row = static_cast<std::uint8_t*>(glyph.pixels);
    for (std::int32_t y = 0; y < system_glyph_height; ++y, row += glyph.pitch) {
        for (std::int32_t x = 0; x < system_glyph_width; ++x) {
            const std::uint8_t v =
                values[(static_cast<std::size_t>(y) * system_glyph_width) + static_cast<std::size_t>(x)];
            const auto p = static_cast<Pixel>(v == system_ink ? c.ink : v == system_shadow ? c.shadow : c.transparent);
            std::memcpy(row + x * sizeof(Pixel), &p, sizeof p);
        }
    }
}

// Writes the glyph's table values as pixels of its depth.
void paint(Bitmap& glyph, const std::array<std::uint8_t, system_glyph_pixels>& values, const SystemColours& c) {
    if (glyph.depth == 8) return paint_as<std::uint8_t>(glyph, values, c);
    if (glyph.depth == 16) return paint_as<std::uint16_t>(glyph, values, c);
    paint_as<std::uint32_t>(glyph, values, c);
}

// Each ink pixel of an 8-bit bitmap takes the new ink, each other shadow pixel the new shadow.
void swap_colours(Bitmap* bitmap, const SystemColours& from, const SystemColours& to) {
    if (bitmap == nullptr || bitmap->depth != 8 || bitmap->pixels == nullptr) return;
    auto* row = static_cast<std::uint8_t*>(bitmap->pixels);
    for (std::int32_t y = 0; y < bitmap->height; ++y, row += bitmap->pitch) {
        for (std::int32_t x = 0; x < bitmap->width; ++x) {
            std::uint8_t& p = row[x];
            if (p == 0) continue;
            if (p == from.ink) {
                p = static_cast<std::uint8_t>(to.ink);
            } else if (p == from.shadow) {
                p = static_cast<std::uint8_t>(to.shadow);
            }
        }
    }
}

}  // namespace

void system_font_build() {
    State& s = *state();
    if (s.fonts.records.empty()) return;
    GraphicsServices& g = graphics();
    s.colours = colours_at(s.depth);
    Font& f = s.fonts.records[0];
    f.depth = s.depth;
    f.space_width = 0;
    f.direct_codes = true;
    f.line_height = system_glyph_height;
    for (std::size_t c = 0; c < glyph_count; ++c) {
        Bitmap* glyph = g.bitmap_new(bitmap_type, system_glyph_width, system_glyph_height, s.depth, 0);
        if (glyph == nullptr) {
            report_out_of_memory("QZV_mod_text2D internal LOAD_SYS_FNT (glyphs)");
            host_api->exit_program(-1);
            return;
        }
        glyph->control_points[0].x = glyph->control_points[0].y = 0;
        f.glyphs[c] = glyph;
        f.metrics[c] = {static_cast<std::int32_t>(c) * system_glyph_width, 0, system_glyph_width, system_glyph_height};
        paint(*glyph, system_glyphs[c], s.colours);
    }
    f.used = true;
}

void system_font_free() {
    State& s = *state();
    if (!s.fonts.records.empty()) s.fonts.records[0].clear();
}

void system_font_recolour() {
    State& s = *state();
    if (s.fonts.records.empty()) return;
    GraphicsServices& g = graphics();
    const SystemColours now{
        0, static_cast<std::uint32_t>(g.palette_find_nearest(palette_white, palette_white, palette_white)),
        static_cast<std::uint32_t>(g.palette_find_nearest(palette_black, palette_black, palette_black))};
    const SystemColours before = s.colours;
    if (now.ink == before.ink && now.shadow == before.shadow) return;
    Font& f = s.fonts.records[0];
    // Once ink and shadow have fallen on one index, the pixels no longer tell which was which: the glyphs are
    // painted again from the table, and the texts drawn again from them.
    const bool merged = before.ink == before.shadow;
    for (std::size_t c = 0; c < glyph_count; ++c) {
        if (f.glyphs[c] == nullptr) continue;
        if (merged) {
            paint(*f.glyphs[c], system_glyphs[c], now);
        } else {
            swap_colours(f.glyphs[c], before, now);
        }
    }
    for (Text& t : s.texts.records) {
        if (!t.used || t.font != 0) continue;
        if (merged) {
            t.dirty = true;
        } else {
            swap_colours(t.bitmap, before, now);
        }
    }
    s.colours = now;
    *g.palette_changed = 0;
}

}  // namespace qzv::text2d_legacy
