/*
 * Shows the texts in two phases. Queueing walks the text table and takes one list entry for each
 * text to be shown, storing little more than its index, z and destination. When the list is drawn,
 * the callback finds the text again by that index, brings it up to date and only then fills the
 * record from its entity. What was true at queueing is therefore checked again, since a text may
 * have gone in between.
 */
#include "text_frame.h"

#include "common/graphics/lookup.h"
#include "common/script/arith.h"
#include "qzv/scroll_services.h"
#include "render_records.h"
#include "state.h"
#include "text_update.h"

namespace qzv::text2d_legacy {
namespace {

constexpr std::int32_t frame_list = 0;

enum class Ctype : std::int32_t { screen = 0, scroll = 1 };

// Where the unlocked texts go this frame, by `texts`' target; null when they are not shown.
Bitmap* unlocked_destination(const RenderEntity& texts) {
    GraphicsServices& g = graphics();
    const RenderSurface& target = texts.asset.target;
    if (texts.visibility.visible == 0) return nullptr;
    if (target.file < 0 || target.file >= g.fpg_capacity_get()) return nullptr;
    if (target.graph < 0 || target.graph >= g.primary_capacity_get()) return nullptr;
    return destination_bitmap({target.file, target.graph});
}

// Once for every scroll whose offset and clip the text's mask and region give, at the scroll's offset.
std::int32_t draw_in_scrolls(RenderRecord& record, const Text& t) {
    const ScrollServices* scrolls = graphics().scroll_services;
    if (scrolls == nullptr) return 0;
    const RenderEntity::Visibility& v = t.entity.visibility;
    std::int32_t drawn = 0;
    for (std::int32_t scroll = 0; scroll < scroll_count; ++scroll) {
        std::int32_t offset[2] = {};
        if (graphics::call(scrolls->offset_get, scroll, v.cnumber, offset) != 1) continue;
        if (graphics::call(scrolls->region_clip, scroll, v.cnumber, v.region, &record.own_clip_box) != 1) continue;
        // Filled anew for each scroll, because the offset is added to the record's own position:
        // with no resolution set, x 100 and an offset of -30 give 70, and the next scroll starts
        // from 100 again. The clip box obtained just before survives, as filling does not touch
        // it.
        fill_record(record, t.entity);
        IntTriple& at = record.entity.transform.position;
        at.x = wrap_add(at.x, offset[0]);
        at.y = wrap_add(at.y, offset[1]);
        record.own_clip = 1;
        record.source = t.bitmap;
        drawn = wrap_add(drawn, blit(record));
    }
    return drawn;
}

}  // namespace

void text_queue_frame() {
    State& s = *state();
    GraphicsServices& g = graphics();
    if (g.render_list_valid(frame_list) == 0) return;
    const RenderEntity& texts = *s.texts_template;
    Bitmap* const shared = unlocked_destination(texts);
    std::int32_t seen = 0;
    // Stops once every text in use has been met, hidden ones included: with texts in records 0 and
    // 5, the walk ends after record 5.
    for (std::size_t i = 0; i < s.texts.records.size() && seen < s.texts.written; ++i) {
        Text& t = s.texts.records[i];
        if (!t.used) continue;
        seen += 1;
        Bitmap* destination = nullptr;
        if (t.locked) {
            if (t.entity.visibility.visible == 0) continue;
            destination = destination_bitmap(t.destination);
        } else {
            if (shared == nullptr) continue;
            // The remaining settings are taken over in text_update, at draw time, but the record
            // needs its z now.
            t.entity.transform.position.z = texts.transform.position.z;
            destination = shared;
        }
        RenderRecord* record = g.render_list_next_entry(frame_list);
        if (record == nullptr) continue;
        // An index, not a pointer, because records move when the table grows.
        record->owner_word = static_cast<std::int32_t>(i);
        record->owner_process = 0;
        record->drawn = 0;
        record->entity.transform.position.z = t.entity.transform.position.z;
        record->destination = destination;
        record->draw = text_draw;
    }
}

std::int32_t text_draw(RenderRecord* record) {
    record->drawn = 0;
    State* s = state();
    // The cast makes a negative index huge, -1 becoming 4294967295, so one comparison rejects both
    // ends.
    if (s == nullptr || static_cast<std::uint32_t>(record->owner_word) >= s->texts.records.size()) return 0;
    Text& t = s->texts.records[static_cast<std::size_t>(record->owner_word)];
    if (!t.used || !text_update(t)) return 0;
    // Nothing to draw: a text that measures nothing, or a destination that is gone.
    if (t.bitmap == nullptr || record->destination == nullptr) return 0;
    switch (static_cast<Ctype>(t.entity.visibility.ctype)) {
        case Ctype::screen:
            // Comes after text_update, which may change the entity. It replaces the queued z as
            // well, but leaves the record's destination and callback as queued.
            fill_record(*record, t.entity);
            record->own_clip = 0;
            record->source = t.bitmap;
            return blit(*record);
        case Ctype::scroll:
            return draw_in_scrolls(*record, t);
        default:
            return 0;
    }
}

}  // namespace qzv::text2d_legacy
