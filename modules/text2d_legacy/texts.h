// Text objects: a text kept on screen until it is deleted, shown from a bitmap of its own that is drawn again
// whenever the text changes. Text ids are list indexes + 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qzv/bitmap.h"
#include "qzv/render.h"
#include "tables.h"

namespace qzv::text2d_legacy {

struct Text {
    bool used = false;
    bool dirty = false;  // the bitmap must be drawn again before the text is shown
    std::int32_t font = 0;
    bool direct_codes = true;  // the font's, as it was when the text was written
    bool locked = false;       // keeps render settings of its own
    bool fixed = false;        // text_delete leaves it alone
    std::string text;
    RenderEntity entity{};
    std::int32_t shown_width = 0;  // of the text last drawn; 0 before the first
    std::int32_t shown_height = 0;
    Bitmap* bitmap = nullptr;  // the graphics module's; null until the text is first drawn, and while it is empty
};

inline constexpr TableShape text_table_shape{16, 16, 65536, "TEXT 2D: Error to Resize TEXT2D list"};

struct TextTable {
    std::vector<Text> records;
    std::int32_t written = 0;  // texts in use
    std::int32_t locked = 0;
    std::int32_t fixed = 0;

    std::int32_t capacity() const { return static_cast<std::int32_t>(records.size()); }
    // Destroys the text's bitmap, forgets its text and frees its record, keeping the counts.
    void remove(Text& text);
    // Destroys every text's bitmap; they are drawn again, at the screen's depth, before they are next shown.
    void drop_bitmaps();
};

}  // namespace qzv::text2d_legacy
