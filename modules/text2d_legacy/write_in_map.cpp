/*
 * Measures a text in a font, draws it into a new bitmap of that size and stores the bitmap under a
 * free code of the primary library. The store is the last step that can fail, so a refused call
 * adds no graphic. The string is viewed in place, not copied, and PendingBitmap holds the bitmap
 * meanwhile, so the early returns need no cleanup of their own.
 */
#include "write_in_map.h"

#include <optional>
#include <string_view>

#include "common/script/arith.h"
#include "platform/script_memory/script_memory.h"
#include "rasterise.h"
#include "state.h"
#include "system_font.h"

namespace qzv::text2d_legacy {
namespace {

constexpr std::int32_t primary_library = 0;
constexpr std::int32_t frame_list = 0;
constexpr std::uint32_t largest_code = 255;

// A new bitmap is the caller's until the library takes it.
struct PendingBitmap {
    Bitmap* bitmap;
    explicit PendingBitmap(Bitmap* b) : bitmap(b) {}
    // A copy would destroy the same bitmap a second time.
    PendingBitmap(const PendingBitmap&) = delete;
    PendingBitmap& operator=(const PendingBitmap&) = delete;
    ~PendingBitmap() {
        if (bitmap != nullptr) graphics().bitmap_destroy(bitmap);
    }
};

// The text of the argument, in `character` for a character code; none for an address that holds no string in
// script memory.
std::optional<std::string_view> text_of(AnyWord word, char& character) {
    const auto code = static_cast<std::uint32_t>(word.word);
    if (code <= largest_code) {
        character = static_cast<char>(code);
        // The view points into the caller's `character`, which must outlive it. Code 65 gives one
        // byte, code 0 an empty view, and 256 is already read as an address.
        return std::string_view(&character, code == 0 ? 0 : 1);
    }
    const char* string = script_ptr<const char>::from_address(code).get();
    const std::optional<std::size_t> length = script_memory::string_length(string);
    if (!length) return std::nullopt;
    return std::string_view(string, *length);
}

}  // namespace

Result<std::int32_t> write_in_map(std::int32_t font_id, AnyWord word, std::int32_t anchor) {
    follow_screen_depth();
    State& s = *state();
    const Font* font = s.fonts.find(font_id);
    if (font == nullptr) return ScriptError{ErrorCode::bad_font, 1, font_id};
    if (!is_anchor(anchor)) {
        // Reported here, with a plain refusal returned, whereas a bad font returns its error to
        // the caller.
        binding::report("WRITEIN_MAP", ScriptError{ErrorCode::bad_anchor, 4, anchor});
        return refused;
    }
    if (font->depth != s.depth) return refused;
    GraphicsServices& g = graphics();
    const std::int32_t code = g.primary_free_code_find(primary_library);
    if (code == 0) return refused;
    char character = 0;
    const std::optional<std::string_view> text = text_of(word, character);
    if (!text) return refused;
    const std::int32_t w = saturate(string_width(*font, *text, font->direct_codes));
    const std::int32_t h = font->line_height;
    if (w <= 0 || h <= 0) return refused;
    PendingBitmap made{g.bitmap_new(bitmap_type, w, h, s.depth, 1)};
    if (made.bitmap == nullptr) return ScriptError{ErrorCode::out_of_memory, 1, font_id};
    made.bitmap->has_alpha = font->alpha;
    anchor_control_point(*made.bitmap, anchor);
    if (g.render_list_valid(frame_list) == 0) return refused;
    if (font_id == 0 && s.depth == 8 && *g.palette_changed != 0) system_font_recolour();
    draw_string(*made.bitmap, *font, *text, font->direct_codes);
    if (g.primary_map_store(primary_library, code, made.bitmap) == 0) return refused;
    // Cleared only after the store succeeds, or the destructor would destroy a bitmap that the
    // library now holds.
    made.bitmap = nullptr;
    return code;
}

}  // namespace qzv::text2d_legacy
