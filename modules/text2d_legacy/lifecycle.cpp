// The four hooks: the module comes up at init, follows the palette each frame and the depth at each mode change,
// and goes at shutdown.
#include "lifecycle.h"

#include <optional>

#include "common/script/error_codes.h"
#include "qzv/host_system.h"
#include "state.h"
#include "system_font.h"
#include "text_frame.h"

namespace qzv::text2d_legacy {
namespace {

// Made in place at init, so that the module never starts without its state for want of memory.
std::optional<State> current;

// The depth that text_init_hook writes into the template's position.z.
constexpr std::int32_t texts_depth = -256;  // where texts are drawn until the program moves them

template <class T>
T* global(const char* name) {
    // A variable's place comes as an offset from global_memory_base, so 0 is a valid answer and
    // only a negative one means not found.
    const std::int32_t offset = host_api->find_variable(static_cast<std::int32_t>(VariableScope::global), name);
    return offset < 0 ? nullptr : reinterpret_cast<T*>(host_api->global_memory_base + offset);
}

}  // namespace

// Null before text_init_hook has run and after text_shutdown_hook has reset it, so the other hooks
// and glyph_get test it before use.
State* state() { return current ? &*current : nullptr; }

GraphicsServices& graphics() { return *static_cast<GraphicsServices*>(host_api->graphics_services); }

std::int32_t screen_depth() { return graphics().video_mode->depth; }

void report_out_of_memory(const char* name) {
    host_api->runtime_error(static_cast<std::int32_t>(ErrorCode::out_of_memory), name, 0, 0, 0);
}

void text_init_hook() {
    // The state has to exist before the steps below, which fill its tables and its template.
    State& s = current.emplace();
    s.depth = screen_depth();
    if (!create_table(s.fonts.records, font_table_shape))
        host_api->engine_error(2, "TEXT 2D: Error to Create FNT list");
    if (!create_table(s.texts.records, text_table_shape)) {
        host_api->engine_error(2, "TEXT 2D: Error to Create TEXT2D list");
    }
    system_font_build();
    // When the program has its own "texts" variable, the template points straight into script
    // memory; otherwise it points at the module's own copy, so that it is not null from here on.
    s.texts_template = global<RenderEntity>("texts");
    if (s.texts_template == nullptr) s.texts_template = &s.own_texts;
    s.behaviour = WriterBehaviour::new_text;
    s.texts_template->transform.position.z = texts_depth;
    graphics().glyph_get = glyph_get;
}

void text_frame_hook() {
    State* s = state();
    if (s == nullptr) return;
    // The depth is brought up to date first, since the palette test below reads s->depth.
    follow_screen_depth();
    if (s->depth == 8 && *graphics().palette_changed != 0) system_font_recolour();
    // Stands before the early return, so that queued copies grow old even in a skipped frame or
    // when no text is written.
    s->queued.next_frame();
    const HostSystem* system = host_api->host_system;
    // Either pointer may be null, and the frame then counts as not skipped.
    const bool skipped = system != nullptr && system->frame_skipped != nullptr && *system->frame_skipped != 0;
    if (s->texts.written == 0 || skipped) return;
    text_queue_frame();
}

void follow_screen_depth() {
    State* s = state();
    if (s == nullptr || screen_depth() == s->depth) return;
    // The new depth is stored before the rebuild, because rasterise refuses a font whose depth
    // differs from it.
    s->depth = screen_depth();
    system_font_free();
    system_font_build();
    // Bitmaps of the old depth cannot be drawn into again: copy_glyph skips a glyph whose depth is
    // not the target's.
    s->texts.drop_bitmaps();
    if (s->work_bitmap != nullptr) {
        graphics().bitmap_destroy(s->work_bitmap);
        s->work_bitmap = nullptr;
    }
}

void text_mode_hook() { follow_screen_depth(); }

void text_shutdown_hook() {
    State* s = state();
    if (s == nullptr) return;
    // The bitmaps go while the records still hold their pointers; reset ends the state only after
    // that.
    for (Text& t : s->texts.records) {
        if (t.used && t.bitmap != nullptr) graphics().bitmap_destroy(t.bitmap);
    }
    for (Font& f : s->fonts.records) f.clear();
    current.reset();
}

Bitmap* glyph_get(std::int32_t font, std::int32_t character) {
    State* s = state();
    // The unsigned cast turns -1 into 4294967295, so one comparison refuses negative codes as well
    // as those that are too large.
    if (s == nullptr || static_cast<std::uint32_t>(character) >= glyph_count) return nullptr;
    const Font* f = s->fonts.find(font);
    return f == nullptr ? nullptr : f->glyphs[static_cast<std::size_t>(character)];
}

std::int32_t textlib_get_fntsloaded() { return state()->fonts.loaded; }
std::int32_t textlib_get_textsfixed() { return state()->texts.fixed; }
std::int32_t textlib_get_textslocked() { return state()->texts.locked; }
std::int32_t textlib_get_textswritten() { return state()->texts.written; }

}  // namespace qzv::text2d_legacy
