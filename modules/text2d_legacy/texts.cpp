/*
 * Keeps the text table's slots, counts and bitmaps in step. Slots are reused from the lowest free
 * one, and the table grows only when none is left.
 */
#include "texts.h"

#include <algorithm>
#include <new>

#include "common/graphics/lookup.h"
#include "state.h"

namespace qzv::text2d_legacy {

// With all 16 records in use, free_from reaches 16, the table grows to 32 and 16 is returned. The
// slot is not marked used here, so that is left to the caller.
std::optional<std::size_t> TextTable::free_record() {
    while (free_from < records.size() && records[free_from].used) ++free_from;
    if (free_from == records.size() && !grow_table(records, text_table_shape)) return std::nullopt;
    return free_from;
}

void TextTable::remove(Text& text) {
    free_from = std::min(free_from, static_cast<std::size_t>(&text - records.data()));
    if (text.bitmap != nullptr) graphics().bitmap_destroy(text.bitmap);
    // The flags are read before the reset below clears them.
    written -= 1;
    if (text.locked) locked -= 1;
    if (text.fixed) fixed -= 1;
    text = Text{};
}

void TextTable::drop_bitmaps() {
    for (Text& t : records) {
        if (!t.used || t.bitmap == nullptr) continue;
        graphics().bitmap_destroy(t.bitmap);
        t.bitmap = nullptr;
        t.dirty = true;
    }
}

Bitmap* destination_bitmap(const Destination& d) { return graphics::target_at(graphics(), d.file, d.graph); }

bool store_text(std::string& text, std::string_view value) {
    try {
        text.assign(value);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace qzv::text2d_legacy
