/*
 * Carries out the script's operations on whole fonts, answering an unknown id with a script error
 * at position 1. Texts name their font by id and hold bitmaps of their own, so unloading a font
 * removes its texts, and a colour change reaches them only when texts_too is 1. Functions whose
 * work depends on the screen's depth call follow_screen_depth before they look at the state or the
 * font.
 */
#include "font_functions.h"

#include <cstring>

#include "colour_argument.h"
#include "common/script/arith.h"
#include "platform/script_memory/script_memory.h"
#include "rasterise.h"
#include "state.h"
#include "text_update.h"

namespace qzv::text2d_legacy {
namespace {

constexpr std::int32_t all_fonts = 0;

ScriptError bad_font(std::int32_t id) { return {ErrorCode::bad_font, 1, id}; }

// A flag argument: 0 or 1.
bool is_flag(std::int32_t v) { return static_cast<std::uint32_t>(v) <= 1; }

// The action runs while the list is being walked, so it must not add records to the list or erase
// them from it.
template <class Action>
void each_text_of(State& s, std::int32_t font, Action action) {
    for (Text& t : s.texts.records) {
        if (t.used && t.font == font) action(t);
    }
}

// Each pixel is an index into the table, which therefore needs 256 entries. Only the low 8 bits of
// an entry are kept: 300 writes 44. Rows advance by the pitch, which can exceed the width.
void remap_pixels(Bitmap* bitmap, const std::int32_t* table) {
    if (bitmap == nullptr || bitmap->depth != 8 || bitmap->pixels == nullptr) return;
    auto* row = static_cast<std::uint8_t*>(bitmap->pixels);
    for (std::int32_t y = 0; y < bitmap->height; ++y, row += bitmap->pitch) {
        for (std::int32_t x = 0; x < bitmap->width; ++x) row[x] = static_cast<std::uint8_t>(table[row[x]]);
    }
}

}  // namespace

// Id 0 unloads every font but the system font: in a list of 5 records it covers 1 to 4. An id
// within the list whose record is unused is no error and gives 0.
Result<std::int32_t> fnt_unload(std::int32_t id) {
    State& s = *state();
    if (id < 0 || id >= s.fonts.capacity()) return bad_font(id);
    const std::int32_t first = id == all_fonts ? 1 : id;
    const std::int32_t last = id == all_fonts ? s.fonts.capacity() - 1 : id;
    std::int32_t unloaded = 0;
    for (std::int32_t i = first; i <= last; ++i) {
        Font& f = s.fonts.records[static_cast<std::size_t>(i)];
        if (!f.used) continue;
        // The texts go with the font because its id becomes free for another one, which they would
        // then refer to.
        each_text_of(s, i, [&s](Text& t) { s.texts.remove(t); });
        f.clear();
        f.memory_usage = 0;
        s.fonts.loaded -= 1;
        unloaded += 1;
    }
    return unloaded;
}

Result<std::int32_t> fnt_clone(std::int32_t id) {
    // The system font is copied as the screen's depth has it.
    follow_screen_depth();
    State& s = *state();
    if (s.fonts.find(id) == nullptr) return bad_font(id);
    const std::int32_t copy_id = s.fonts.free_record();
    if (copy_id < 0) return ScriptError{ErrorCode::no_free_font, 1, id};
    // The list may have grown and moved: the source is found again.
    const Font& source = s.fonts.records[static_cast<std::size_t>(id)];
    // Everything but the glyphs, which are bitmaps of the copy's own.
    Font copy = source;
    // The copied pointers still name the source's bitmaps. They are dropped before anything can
    // fail, or copy.clear() below would destroy the source's glyphs.
    copy.glyphs = {};
    copy.used = false;
    GraphicsServices& g = graphics();
    for (std::size_t c = 0; c < glyph_count; ++c) {
        const Bitmap* glyph = source.glyphs[c];
        if (glyph == nullptr) continue;
        Bitmap* b = g.bitmap_new(bitmap_type, glyph->width, glyph->height, source.depth, 1);
        if (b == nullptr) {
            // Destroys the glyphs copied so far; the record at copy_id has not been touched and
            // stays free.
            copy.clear();
            return ScriptError{ErrorCode::out_of_memory, 1, id};
        }
        // Equal byte counts keep the copy within both pixel blocks.
        if (glyph->pixels != nullptr && b->byte_count == glyph->byte_count) {
            std::memcpy(b->pixels, glyph->pixels, static_cast<std::size_t>(glyph->byte_count));
        }
        b->control_points[0].x = glyph->control_points[0].x;
        b->control_points[0].y = glyph->control_points[0].y;
        b->has_alpha = glyph->has_alpha;
        copy.glyphs[c] = b;
    }
    copy.used = true;
    s.fonts.records[static_cast<std::size_t>(copy_id)] = std::move(copy);
    s.fonts.loaded += 1;
    return copy_id;
}

Result<std::int32_t> fnt_set_color(std::int32_t id, Dword old_colour, Dword new_colour, std::int32_t texts_too) {
    follow_screen_depth();
    State& s = *state();
    Font* font = s.fonts.find(id);
    if (font == nullptr) return bad_font(id);
    // Both this and the flag test come before the first glyph is changed, so a refused call leaves
    // the font whole.
    if (auto refusal = colour_refusal(s.depth, old_colour, new_colour)) return *refusal;
    if (!is_flag(texts_too)) return refused;
    GraphicsServices& g = graphics();
    // The colour replace works at the screen's depth: glyphs of another depth are left as they are.
    if (font->depth != s.depth) return 1;
    for (Bitmap* glyph : font->glyphs) {
        if (glyph != nullptr) g.colour_replace(glyph, old_colour.value, new_colour.value);
    }
    if (texts_too == 1 && s.texts.written != 0) {
        each_text_of(s, id, [&](Text& t) {
            // A text without a bitmap is first given the chance to get one; the next test covers
            // the case where it still has none.
            if (t.bitmap == nullptr) text_update(t);
            if (t.bitmap != nullptr) g.colour_replace(t.bitmap, old_colour.value, new_colour.value);
        });
    }
    return 1;
}

Result<std::int32_t> fnt_convert_palette(std::int32_t id, std::int32_t* table, std::int32_t texts_too) {
    follow_screen_depth();
    State& s = *state();
    // Tested before the id, so on other depths even an unknown id gives 0 rather than an error.
    if (s.depth != 8) return 0;
    Font* font = s.fonts.find(id);
    if (font == nullptr) return bad_font(id);
    if (!is_flag(texts_too)) return refused;
    // A pixel can be any value from 0 to 255, so all 256 entries, 1024 bytes, must be script
    // memory.
    if (table == nullptr || !script_memory::owns(table, glyph_count * sizeof *table)) return refused;
    if (font->depth != s.depth) return 1;
    for (Bitmap* glyph : font->glyphs) remap_pixels(glyph, table);
    // A text without a bitmap is passed over by the null test in remap_pixels; none is drawn for
    // it here.
    if (texts_too == 1 && s.texts.written != 0)
        each_text_of(s, id, [table](Text& t) { remap_pixels(t.bitmap, table); });
    return 1;
}

Result<std::int32_t> fnt_get_strwidth(std::int32_t id, String text) {
    const Font* font = state()->fonts.find(id);
    if (font == nullptr) return bad_font(id);
    if (text.text == nullptr || *text.text == 0) return refused;
    return saturate(string_width(*font, text.text, font->direct_codes));
}

// The text decides only whether the call is refused: any text that is not empty has the font's
// line height.
Result<std::int32_t> fnt_get_strheight(std::int32_t id, String text) {
    const Font* font = state()->fonts.find(id);
    if (font == nullptr) return bad_font(id);
    if (text.text == nullptr || *text.text == 0) return refused;
    return font->line_height;
}

// A clone reports the figure copied from its source, as fnt_clone does not work it out anew.
Result<Dword> fnt_get_memoryusage(std::int32_t id) {
    const Font* font = state()->fonts.find(id);
    if (font == nullptr) return bad_font(id);
    return Dword{font->memory_usage};
}

}  // namespace qzv::text2d_legacy
