/*
 * Looks up, hands out and empties font records, whose index is the font's id. free_record may grow
 * the list and so move the records, after which a pointer from find must be fetched again.
 */
#include "font.h"

#include "state.h"

namespace qzv::text2d_legacy {

void Font::clear() {
    for (Bitmap*& glyph : glyphs) {
        if (glyph != nullptr) graphics().bitmap_destroy(glyph);
        glyph = nullptr;
    }
    used = false;
}

Font* FontTable::find(std::int32_t id) {
    if (id < 0 || id >= capacity() || !records[static_cast<std::size_t>(id)].used) return nullptr;
    return &records[static_cast<std::size_t>(id)];
}

// The record is not reserved: it stays free until the caller stores a font with used set.
std::int32_t FontTable::free_record() {
    for (std::int32_t i = 1; i < capacity(); ++i) {
        if (!records[static_cast<std::size_t>(i)].used) return i;
    }
    const std::int32_t first_new = capacity();
    return grow_table(records, font_table_shape) ? first_new : -1;
}

}  // namespace qzv::text2d_legacy
