/*
 * Works in a fixed order: the followed value is read, the bitmap is made to match, and only then
 * are shared settings copied. A failure in either of the first two leaves the settings untouched.
 */
#include "text_update.h"

#include <optional>
#include <string_view>

#include "followed_value.h"
#include "platform/script_memory/script_memory.h"
#include "rasterise.h"
#include "state.h"

namespace qzv::text2d_legacy {
namespace {

// A followed value that is no longer script memory keeps the text it showed last.
bool read_number(Text& t) {
    ValueSource& s = t.source;
    if (s.pointer == nullptr) return true;
    const std::optional<std::uint64_t> bits = read_value(s.type, s.pointer);
    // A dirty text is written out again even when its value is the same.
    if (!bits || (*bits == s.last && !t.dirty)) return true;
    s.last = *bits;
    t.dirty = true;
    return format_value(s.type, s.is_unsigned, s.last, s.decimals, t.text);
}

bool read_string(Text& t) {
    const char* string = script_ptr<const char>::from_address(static_cast<std::uint32_t>(t.source.word)).get();
    const std::optional<std::size_t> length = script_memory::string_length(string);
    if (!length) return true;
    // The stored text stays as it was, so the same string coming back later needs no new copy.
    if (*length == 0) return false;
    const std::string_view now(string, *length);
    if (now == t.text) return true;
    t.dirty = true;
    return store_text(t.text, now);
}

bool read_again(Text& t) {
    switch (t.source.type) {
        case ValueType::fixed:
        case ValueType::copied:
            return true;
        case ValueType::string:
            return read_string(t);
        default:
            return read_number(t);
    }
}

void take_settings(RenderEntity& own, const RenderEntity& texts) {
    RenderEntity::Transform& t = own.transform;
    // Saved first because t refers into own, which the assignment below overwrites whole.
    const std::int32_t anchor = t.set.anchor, x = t.position.x, y = t.position.y;
    own = texts;
    t.set.anchor = anchor;
    t.position.x = x;
    t.position.y = y;
}

}  // namespace

bool text_update(Text& text) {
    if (!read_again(text) || !text_rasterise(text)) return false;
    if (!text.locked) take_settings(text.entity, *state()->texts_template);
    return true;
}

}  // namespace qzv::text2d_legacy
