#include "texts.h"

#include "state.h"

namespace qzv::text2d_legacy {

void TextTable::remove(Text& text) {
    if (text.bitmap != nullptr) graphics().bitmap_destroy(text.bitmap);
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

}  // namespace qzv::text2d_legacy
