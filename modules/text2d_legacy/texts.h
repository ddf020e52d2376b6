// Text objects: a text kept on screen until it is deleted, shown from a bitmap of its own that is drawn again
// whenever the text changes. Text ids are list indexes + 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qzv/bitmap.h"
#include "qzv/render.h"
#include "tables.h"

namespace qzv::text2d_legacy {

// What a text shows, as text_get_type gives it. The types from byte to double_ are the integers of 8, 16 and 32
// bits and the floating-point values of a script variable, read again at every draw.
enum class ValueType : std::int32_t {
    fixed = 0,   // the text made when it was written
    copied = 1,  // a character, or a text that is not the host's, copied when it was written
    byte = 2,
    word = 3,
    dword = 4,
    single = 5,
    double_ = 6,
    string = 7,  // a host string, read again at every draw
};

// Where a text's value comes from and how it is written out.
struct ValueSource {
    ValueType type = ValueType::fixed;
    bool is_unsigned = false;       // integers are written as unsigned
    std::int32_t word = 0;          // a text's argument: a character code or the address of a string
    const void* pointer = nullptr;  // a number's variable; null shows 0 (or nothing for floating point)
    std::uint64_t last = 0;         // the bits of the value last shown
    std::int32_t decimals = 0;      // digits after the point of floating-point values; 0 for six
};

// Where a locked text is drawn: the screen for file 0 and graph 0, otherwise a graphic of a library. Found again
// whenever the text is queued, so that a screen made anew or a graphic unloaded is never drawn into.
struct Destination {
    std::int32_t file = 0;
    std::int32_t graph = 0;
};

struct Text {
    bool used = false;
    bool dirty = false;  // the bitmap must be drawn again before the text is shown
    std::int32_t font = 0;
    bool direct_codes = true;  // the font's, as it was when the text was written
    bool locked = false;       // keeps render settings of its own
    bool fixed = false;        // text_delete leaves it alone
    std::string text;          // whole, however long
    ValueSource source;
    RenderEntity entity{};
    Destination destination;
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
    std::size_t free_from = 0;  // no record before this one is free, so that a write does not walk every text

    std::int32_t capacity() const { return static_cast<std::int32_t>(records.size()); }
    // The first free record, the list grown when every one is in use; none when it cannot grow.
    std::optional<std::size_t> free_record();
    // Destroys the text's bitmap, forgets its text and frees its record, keeping the counts.
    void remove(Text& text);
    // Destroys every text's bitmap; they are drawn again, at the screen's depth, before they are next shown.
    void drop_bitmaps();
};

// The bitmap of a destination as it is now, or null for none: the screen, or the graphic (file, graph) when the
// library holds one there; a graph 0 of any other library is none.
Bitmap* destination_bitmap(const Destination& d);

// Replaces a text by another; false, the text as it was, without the memory.
bool store_text(std::string& text, std::string_view value);

}  // namespace qzv::text2d_legacy
