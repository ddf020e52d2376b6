#include "write.h"

#include <optional>
#include <string>
#include <utility>

#include "followed_value.h"
#include "platform/script_memory/script_memory.h"
#include "rasterise.h"
#include "state.h"

namespace qzv::text2d_legacy {
namespace {

constexpr std::uint32_t largest_code = 255;  // a string argument up to this is a character
constexpr std::uint32_t most_decimals = 128;
constexpr std::int32_t most_texts = 65536;

bool is_floating(ValueType t) { return t == ValueType::single || t == ValueType::double_; }

// The checks of every form before its own: the font and the anchor.
std::optional<ScriptError> place_refused(std::int32_t font, std::int32_t anchor) {
    if (state()->fonts.find(font) == nullptr) return ScriptError{ErrorCode::bad_font, 1, font};
    if (!is_anchor(anchor)) return ScriptError{ErrorCode::bad_anchor, 4, anchor};
    return std::nullopt;
}

bool same_place(const Text& t, std::int32_t anchor, std::int32_t x, std::int32_t y) {
    const RenderEntity::Transform& at = t.entity.transform;
    return at.set.anchor == anchor && at.position.x == x && at.position.y == y;
}

// The record that a write takes: the first free one, or under the overwrite behaviour the first used one at the
// same anchor and place before it; the list grows when every text is in use. None when it cannot grow.
std::optional<std::size_t> record_for(State& s, std::int32_t anchor, std::int32_t x, std::int32_t y) {
    if (s.behaviour == WriterBehaviour::overwrite) {
        const std::vector<Text>& records = s.texts.records;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!records[i].used || same_place(records[i], anchor, x, y)) return i;
        }
    }
    return s.texts.free_record();
}

// A new text takes its render settings and its destination from `texts`, at the given anchor and place.
void start_text(State& s, Text& t, std::int32_t font, std::int32_t anchor, std::int32_t x, std::int32_t y) {
    const Font& f = *s.fonts.find(font);
    t = Text{};
    t.font = font;
    t.direct_codes = f.direct_codes;
    t.entity = *s.texts_template;
    t.entity.transform.set.anchor = anchor;
    t.entity.transform.position.x = x;
    t.entity.transform.position.y = y;
    t.destination = {t.entity.asset.target.file, t.entity.asset.target.graph};
    s.texts.written += 1;
}

// Stores the text and its source in the record that the write takes: a new one, or a used one whose font, render
// settings, flags, bitmap and destination stay.
Result<std::int32_t> place_text(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t anchor,
                                std::string&& text, const ValueSource& source) {
    State& s = *state();
    const ScriptError no_room{ErrorCode::no_free_text, 1, font};
    if (s.texts.written == most_texts) return no_room;
    const std::optional<std::size_t> index = record_for(s, anchor, x, y);
    if (!index) return no_room;
    Text& t = s.texts.records[*index];
    if (!t.used) start_text(s, t, font, anchor, x, y);
    t.text = std::move(text);
    t.source = source;
    t.used = true;
    t.dirty = true;
    return static_cast<std::int32_t>(*index + 1);
}

}  // namespace

Result<std::int32_t> write_value(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t anchor,
                                 const NumberForm& form, const void* variable, std::int32_t follow,
                                 std::int32_t decimals) {
    if (auto refusal = place_refused(font, anchor)) return *refusal;
    if (is_floating(form.now)) {
        if (static_cast<std::uint32_t>(decimals) > most_decimals) return refused;
    } else if (static_cast<std::uint32_t>(follow) > 1) {
        return refused;
    }
    ValueSource source{.type = follow != 0 ? form.followed : ValueType::fixed,
                       .is_unsigned = form.is_unsigned,
                       .pointer = variable,
                       .decimals = decimals};
    const std::optional<std::uint64_t> now =
        source.pointer == nullptr ? std::nullopt : read_value(form.now, source.pointer);
    if (!now) source.pointer = nullptr;
    source.last = now.value_or(0);
    std::string text;
    // Without a variable an integer shows 0 and a floating-point value nothing.
    if ((now || !is_floating(form.now)) && !format_value(form.now, form.is_unsigned, source.last, decimals, text)) {
        return ScriptError{ErrorCode::out_of_memory, 1, font};
    }
    return place_text(font, x, y, anchor, std::move(text), source);
}

Result<std::int32_t> write_string_following(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t anchor,
                                            StringWord value, std::int32_t follow) {
    if (auto refusal = place_refused(font, anchor)) return *refusal;
    if (static_cast<std::uint32_t>(follow) > 1) return refused;
    ValueSource source{.type = follow != 0 ? ValueType::copied : ValueType::fixed, .word = value.word};
    source.last = static_cast<std::uint32_t>(value.word);
    std::string text;
    if (const auto code = static_cast<std::uint32_t>(value.word); code <= largest_code) {
        if (code != 0) text.assign(1, static_cast<char>(code));
    } else {
        // Any other word is the address of a string, which must lie whole in script memory.
        const char* string = script_ptr<const char>::from_address(code).get();
        const std::optional<std::size_t> length = script_memory::string_length(string);
        if (!length) return refused;
        if (!store_text(text, {string, *length})) return ScriptError{ErrorCode::out_of_memory, 1, font};
        if (follow != 0 && host_api->is_host_string(string) != 0 && host_api->host_string_flag(string) == 0) {
            source.type = ValueType::string;
        }
    }
    return place_text(font, x, y, anchor, std::move(text), source);
}

Result<std::int32_t> write_string(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t anchor,
                                  StringWord value) {
    return write_string_following(font, x, y, anchor, value, 1);
}

std::int32_t writer_get_behaviour() { return static_cast<std::int32_t>(state()->behaviour); }

Result<std::int32_t> writer_set_behaviour(std::int32_t behaviour) {
    if (behaviour != static_cast<std::int32_t>(WriterBehaviour::new_text) &&
        behaviour != static_cast<std::int32_t>(WriterBehaviour::overwrite)) {
        return refused;
    }
    state()->behaviour = static_cast<WriterBehaviour>(behaviour);
    return 1;
}

}  // namespace qzv::text2d_legacy
