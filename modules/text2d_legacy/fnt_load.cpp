// A font file becomes a font: its glyphs made bitmaps at the screen's depth, remapped to the palette in force on
// an 8-bit screen, and its metrics worked out from its descriptors.
#include "fnt_load.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <variant>

#include "fnt_file.h"
#include "state.h"

namespace qzv::text2d_legacy {
namespace {

constexpr std::size_t longest_name = 79;  // a longer name is not kept
constexpr std::uint32_t font_record_usage = 5224;
constexpr std::uint32_t character_usage = 76;

// A font being made: the glyphs made so far go when the load fails.
struct PendingFont {
    Font font;
    PendingFont() = default;
    PendingFont(const PendingFont&) = delete;
    PendingFont& operator=(const PendingFont&) = delete;
    ~PendingFont() { font.clear(); }
};

std::optional<ErrorCode> make_glyphs(FntReader& reader, Font& font, bool remap) {
    GraphicsServices& g = graphics();
    const FntHeader& h = reader.header();
    std::uint64_t present = 0, bytes = 0;
    for (std::size_t c = 0; c < glyph_count; ++c) {
        const GlyphMetrics& d = h.descriptors[c];
        if (!h.present(c)) continue;
        Bitmap* glyph = nullptr;
        if (c == ' ' && font.space_width != 0) {
            glyph = g.bitmap_new(bitmap_type, font.space_width, font.line_height, font.depth, 1);
            if (glyph == nullptr) return ErrorCode::out_of_memory;
        } else if (d.width > 0) {
            GlyphPixels pixels = reader.glyph(c);
            if (pixels == nullptr) return ErrorCode::out_of_memory;
            glyph = g.bitmap_new_from_pixels(bitmap_type, d.width, d.height, font.depth, font.alpha, 1, pixels.get());
            if (glyph == nullptr) return ErrorCode::out_of_memory;
            glyph->has_alpha = font.alpha;
            if (remap) g.bitmap_apply_remap(glyph);
        }
        if (glyph != nullptr) {
            glyph->control_points[0].x = glyph->control_points[0].y = 0;
            bytes += static_cast<std::uint32_t>(glyph->byte_count);
        }
        font.glyphs[c] = glyph;
        font.metrics[c] = d;
        present += 1;
    }
    // Held at the largest count that the script is given rather than wrapped.
    const std::uint64_t usage = font_record_usage + character_usage * present + bytes;
    font.memory_usage = static_cast<std::uint32_t>(std::min<std::uint64_t>(usage, UINT32_MAX));
    return std::nullopt;
}

Result<std::int32_t> load(const char* name, files::Key key) {
    follow_screen_depth();
    State& s = *state();
    const auto failed = [name](ErrorCode code, std::int32_t position) { return ScriptError{code, position, name}; };
    const std::int32_t id = s.fonts.free_record();
    if (id < 0) return failed(ErrorCode::no_free_font, 1);
    std::variant<FntReader, FntError> opened = FntReader::open(name, key, s.depth);
    if (const FntError* e = std::get_if<FntError>(&opened)) return failed(e->code, e->position);
    FntReader& reader = std::get<FntReader>(opened);
    const FntHeader& h = reader.header();

    GraphicsServices& g = graphics();
    // Only 8-bit files load on an 8-bit screen.
    const bool remap = s.depth == 8 && *g.palette_forced != 0;
    if (remap) g.palette_remap_build(h.palette.data());
    PendingFont made;
    Font& font = made.font;
    font.metrics.fill(absent_glyph);
    if (name != nullptr && std::strlen(name) <= longest_name) font.name = name;
    const FntMetrics m = fnt_metrics(h);
    font.space_width = m.space_width;
    font.line_height = m.line_height;
    font.depth = s.depth;
    font.direct_codes = !h.layout.legacy;
    // Glyphs widened to 32 bits have alpha bytes of 0, which would hide them.
    const bool widened_to_32 = s.depth == 32 && h.layout.depth != 32;
    font.alpha = h.has_alpha() && !widened_to_32 ? 1 : 0;
    if (const std::optional<ErrorCode> e = make_glyphs(reader, font, remap)) return failed(*e, 1);
    font.used = true;
    s.fonts.records[static_cast<std::size_t>(id)] = std::move(font);
    font = Font{};
    s.fonts.loaded += 1;
    return id;
}

}  // namespace

Result<std::int32_t> fnt_load(String name) { return load(name.text, {}); }

Result<std::int32_t> fnt_load_key(String name, String key) { return load(name.text, {key.text}); }

}  // namespace qzv::text2d_legacy
