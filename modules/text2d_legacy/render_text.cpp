#include "render_text.h"

#include <optional>
#include <string_view>

#include "common/graphics/lookup.h"
#include "lifecycle.h"
#include "qzv/scroll_services.h"
#include "rasterise.h"
#include "render_records.h"
#include "state.h"

namespace qzv::text2d_legacy {
namespace {

constexpr std::int32_t frame_list = 0;
constexpr std::int32_t last_character = 255;
constexpr std::int32_t work_side = 64;  // the work bitmap's size before its first text

enum class Ctype : std::int32_t { screen = 0, scroll = 1, mode7 = 2 };

const ScriptError short_of_memory{ErrorCode::out_of_memory, 0, 0};

// What a record carries to its draw: a copy of the text, made before the record is taken so that a want of memory
// leaves no record half made, or nothing for a glyph.
std::optional<QueuedTexts::Ticket> carry(std::optional<std::string_view> text) {
    if (!text) return QueuedTexts::Ticket{};
    return state()->queued.add(*text);
}

// A copy that no record came to carry.
void let_go(const QueuedTexts::Ticket& carried) {
    if (carried.text != nullptr) state()->queued.drop(carried.number);
}

// Both the glyph and where it goes are found when the record is drawn, so that a font unloaded, a system font made
// anew or a screen of a new depth in the meantime is never drawn from or into.
void fill(RenderRecord& record, const RenderEntity& entity, const QueuedTexts::Ticket& carried, const RegionBox* clip) {
    fill_record(record, entity);
    record.own_clip = clip != nullptr ? 1 : 0;
    if (clip != nullptr) record.own_clip_box = *clip;
    record.owner_word = static_cast<std::int32_t>(carried.number);
    record.text_word = carried.text;
    record.source = nullptr;
    record.destination = nullptr;
    record.draw = render_text_draw;
}

Result<std::int32_t> on_screen(const RenderEntity& entity, std::optional<std::string_view> text) {
    State& s = *state();
    const std::optional<QueuedTexts::Ticket> carried = carry(text);
    if (!carried) return short_of_memory;
    if (entity.asset.target.graph != 0) {
        fill(s.render_text_record, entity, *carried, nullptr);
        return render_text_draw(&s.render_text_record);
    }
    RenderRecord* record = graphics().render_list_next_entry(frame_list);
    if (record == nullptr) {
        let_go(*carried);
        return refused;
    }
    fill(*record, entity, *carried, nullptr);
    return 0;
}

Result<std::int32_t> in_scrolls(const RenderEntity& entity, std::optional<std::string_view> text) {
    const ScrollServices* scrolls = graphics().scroll_services;
    if (scrolls == nullptr || scrolls->region_clip == nullptr || scrolls->list_next_entry == nullptr) return 0;
    const RenderEntity::Visibility& v = entity.visibility;
    std::int32_t queued = 0;
    for (std::int32_t scroll = 0; scroll < scroll_count; ++scroll) {
        RegionBox box{};
        if (scrolls->region_clip(scroll, v.cnumber, v.region, &box) != 1) continue;
        const std::optional<QueuedTexts::Ticket> carried = carry(text);
        if (!carried) return short_of_memory;
        RenderRecord* record = scrolls->list_next_entry(scroll);
        if (record == nullptr) {
            let_go(*carried);
            continue;
        }
        fill(*record, entity, *carried, &box);
        queued += 1;
    }
    return queued;
}

// The checks in their order, each a report or a silent refusal; none for an entity that may be drawn.
std::optional<Result<std::int32_t>> refusal(const RenderEntity& e, bool with_text) {
    GraphicsServices& g = graphics();
    const RenderSurface& source = e.asset.source;
    const RenderSurface& target = e.asset.target;
    if (state()->fonts.find(source.fnt) == nullptr) return ScriptError{ErrorCode::bad_font, 1, source.fnt};
    if (source.file != 0) return ScriptError{ErrorCode::bad_library, 4, source.file};
    if (target.file < 0 || target.file >= g.fpg_capacity_get()) {
        return ScriptError{ErrorCode::bad_library, 4, target.file};
    }
    if (!with_text && (source.graph < 1 || source.graph > last_character)) return refused;
    if (target.graph < -1 || target.graph >= graphics::graph_limit(g, target.file))
        return ScriptError{ErrorCode::bad_graph, 5, target.graph};
    const std::int32_t anchor = e.transform.set.anchor;
    if (!is_anchor(anchor)) return ScriptError{ErrorCode::bad_anchor, 4, anchor};
    const std::int32_t region = e.visibility.region;
    if (region < -1 || region >= g.region_capacity_get()) return ScriptError{ErrorCode::bad_region, 14, region};
    return std::nullopt;
}

Result<std::int32_t> render(StructRef<RenderEntity> ref, std::optional<std::string_view> text) {
    if (ref.null() || (text && text->empty())) return refused;
    const RenderEntity entity = ref.load();
    if (auto r = refusal(entity, text.has_value())) return *r;
    follow_screen_depth();
    State& s = *state();
    const RenderSurface& source = entity.asset.source;
    if (entity.visibility.visible == 0) return 0;
    if (!text && glyph_get(source.fnt, source.graph) == nullptr) return 0;
    // Glyphs of another depth than the screen are not drawn.
    if (s.fonts.find(source.fnt)->depth != s.depth) return 0;
    if (s.work_bitmap == nullptr) {
        s.work_bitmap = graphics().bitmap_new(bitmap_type, work_side, work_side, s.depth, 1);
        if (s.work_bitmap == nullptr) return short_of_memory;
    }
    switch (static_cast<Ctype>(entity.visibility.ctype)) {
        case Ctype::screen:
            return on_screen(entity, text);
        case Ctype::scroll:
            return in_scrolls(entity, text);
        case Ctype::mode7:
            return 0;
        default:
            return refused;
    }
}

// The text drawn into the work bitmap, which then has the text's size and the entity's anchor.
Bitmap* text_source(State& s, const Font& font, std::string_view text, std::int32_t anchor) {
    switch (rasterise(font, text, font.direct_codes, anchor, s.work_bitmap)) {
        case Raster::drawn:
            return s.work_bitmap;
        case Raster::no_memory:
            report_out_of_memory("QZV_mod_text2Dlgy internal");
            return nullptr;
        default:
            return nullptr;
    }
}

}  // namespace

Result<std::int32_t> render_text(StructRef<RenderEntity> entity, String text) {
    return render(entity, std::string_view(text.text != nullptr ? text.text : ""));
}

Result<std::int32_t> render_glyph(StructRef<RenderEntity> entity) { return render(entity, std::nullopt); }

std::int32_t render_text_draw(RenderRecord* record) {
    record->drawn = 0;
    State* s = state();
    if (s == nullptr) return 0;
    const RenderSurface& source = record->entity.asset.source;
    const Font* font = s->fonts.find(source.fnt);
    const void* word = record->text_word;
    const auto number = static_cast<std::uint32_t>(record->owner_word);
    const std::string* text = word != nullptr ? s->queued.find(number, word) : nullptr;
    // A copy that is gone: its record was left undrawn for a frame, or is not ours.
    if (word != nullptr && text == nullptr) return 0;
    std::int32_t drawn = 0;
    if (font != nullptr && font->depth == s->depth) {
        record->source = text != nullptr ? text_source(*s, *font, *text, record->entity.transform.set.anchor)
                                         : glyph_get(source.fnt, source.graph);
        const RenderSurface& target = record->entity.asset.target;
        record->destination = graphics::surface_at(graphics(), target.file, target.graph);
        if (record->source != nullptr && record->destination != nullptr) drawn = blit(*record);
    }
    if (text != nullptr) {
        s->queued.drop(number);
        if (s->work_bitmap != nullptr) graphics().bitmap_free_pixels(s->work_bitmap);
    }
    return drawn;
}

}  // namespace qzv::text2d_legacy
