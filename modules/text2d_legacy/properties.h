// The text property functions: what game programs read and change of a text after it was written. Each getter
// and setter is a row of the registration table, a field of the text with its value check, over two walks:
// one_text for the functions of a single text, each_text for those that take 0 for every text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "common/render/script_structs.h"
#include "common/script/binding.h"
#include "qzv/render.h"
#include "rasterise.h"
#include "state.h"

namespace qzv::text2d_legacy {

// The text of a single text's id: a script error outside 1 .. capacity, null for a text not in use.
Result<Text*> text_at(std::int32_t id);

// A single-text function: what `read` gives of the text, or `unused` for a text not in use, which also follows
// the report of a bad id.
template <class R, class Read>
Result<R> one_text(std::int32_t id, R unused, Read read) {
    const Result<Text*> t = text_at(id);
    if (const ScriptError* e = t.error()) return {*e, unused};
    if (t.value() == nullptr) return unused;
    return read(*t.value());
}

// A multi-text function: id 0 is every text, another id that one alone (a script error outside 0 .. capacity).
// After `check` has passed the value, `action` is taken on each text in use that `qualifies`; the result counts
// them.
template <class Check, class Qualifies, class Action>
Result<std::int32_t> each_text(std::int32_t id, Check check, Qualifies qualifies, Action action) {
    TextTable& texts = state()->texts;
    if (id < 0 || id > texts.capacity()) return ScriptError{ErrorCode::bad_text, 1, id};
    if (std::optional<Result<std::int32_t>> refusal = check()) return *refusal;
    if (texts.written == 0) return 0;
    if (id != 0) {
        Text& t = texts.records[static_cast<std::size_t>(id - 1)];
        if (!t.used || !qualifies(t)) return 0;
        action(t);
        return 1;
    }
    std::int32_t acted = 0;
    for (Text& t : texts.records) {
        if (!t.used || !qualifies(t)) continue;
        action(t);
        acted += 1;
    }
    return acted;
}

// The fields, each read (and where it can be set, written) through `of`.
namespace field {

#define QZV_TEXT_FIELD(Name, member)                  \
    struct Name {                                     \
        static auto& of(Text& t) { return t.member; } \
    }
QZV_TEXT_FIELD(Ctype, entity.visibility.ctype);
QZV_TEXT_FIELD(Cnumber, entity.visibility.cnumber);
QZV_TEXT_FIELD(Region, entity.visibility.region);
QZV_TEXT_FIELD(Visible, entity.visibility.visible);
QZV_TEXT_FIELD(Anchor, entity.transform.set.anchor);
QZV_TEXT_FIELD(Flags, entity.transform.set.flags);
QZV_TEXT_FIELD(Order, entity.transform.set.order);
QZV_TEXT_FIELD(Resolution, entity.transform.set.resolution);
QZV_TEXT_FIELD(X, entity.transform.position.x);
QZV_TEXT_FIELD(Y, entity.transform.position.y);
QZV_TEXT_FIELD(Z, entity.transform.position.z);
QZV_TEXT_FIELD(Position, entity.transform.position);
QZV_TEXT_FIELD(Rotation, entity.transform.rotation);
QZV_TEXT_FIELD(Scale, entity.transform.scale);
QZV_TEXT_FIELD(Shear, entity.transform.shear);
QZV_TEXT_FIELD(Alpha, entity.fx.alpha);
QZV_TEXT_FIELD(Fx, entity.fx);
QZV_TEXT_FIELD(Font, font);
QZV_TEXT_FIELD(Width, shown_width);
QZV_TEXT_FIELD(Height, shown_height);
#undef QZV_TEXT_FIELD

struct Type {
    static std::int32_t of(const Text& t) { return static_cast<std::int32_t>(t.source.type); }
};
struct Locked {
    static std::int32_t of(const Text& t) { return t.locked ? 1 : 0; }
};
struct Fixed {
    static std::int32_t of(const Text& t) { return t.fixed ? 1 : 0; }
};
// The two ints that the out-pointer getters give of a target and of an fx.
struct Target {
    static IntPair of(const Text& t) { return {t.entity.asset.target.file, t.entity.asset.target.graph}; }
};
struct FxRef {
    static IntPair of(const Text& t) {
        return {t.entity.fx.mode, static_cast<std::int32_t>(t.entity.fx.fxref.address())};
    }
};

}  // namespace field

template <class Field>
using FieldValue = std::remove_cvref_t<decltype(Field::of(std::declval<Text&>()))>;

// What a structure getter gives for a text not in use: INT_MIN in every int, no fxref.
template <class Value>
constexpr Value unset = {};
template <>
inline constexpr IntPair unset<IntPair> = {int_min, int_min};
template <>
inline constexpr IntTriple unset<IntTriple> = {int_min, int_min, int_min};
template <>
inline constexpr RenderEntity::Fx unset<RenderEntity::Fx> = {int_min, {}, int_min, int_min};

// The value checks of the setters: none when the value may be set.
struct AnyValue {
    static std::optional<Result<std::int32_t>> refusal(const auto&) { return std::nullopt; }
};
// Unsigned: a negative value is too large too. A silent refusal.
template <std::uint32_t Largest>
struct AtMost {
    static std::optional<Result<std::int32_t>> refusal(std::int32_t v) {
        if (static_cast<std::uint32_t>(v) > Largest) return refused;
        return std::nullopt;
    }
};
struct AnAnchor {
    static std::optional<Result<std::int32_t>> refusal(std::int32_t v) {
        if (!is_anchor(v)) return ScriptError{ErrorCode::bad_anchor, 4, v};
        return std::nullopt;
    }
};
// A region in the list whose box is defined.
struct ARegion {
    static std::optional<Result<std::int32_t>> refusal(std::int32_t v);
};

inline bool is_locked(const Text& t) { return t.locked; }

// Rules of the out-pointer getters: `each` fills every pointer given and gives 1 when there was one; `from_first`
// gives 0 and fills nothing when the first is null, otherwise fills it and the others given, and gives 1.
enum class Fill { each, from_first };

template <std::size_t N>
std::int32_t fill(Fill rule, const std::array<std::int32_t, N>& values, const std::array<std::int32_t*, N>& out) {
    if (rule == Fill::from_first && out[0] == nullptr) return 0;
    bool any = false;
    for (std::size_t i = 0; i < N; ++i) {
        if (out[i] == nullptr) continue;
        *out[i] = values[i];
        any = true;
    }
    return any ? 1 : 0;
}

inline std::array<std::int32_t, 2> parts(const IntPair& v) { return {v.x, v.y}; }
inline std::array<std::int32_t, 3> parts(const IntTriple& v) { return {v.x, v.y, v.z}; }

// The script functions of the rows.

template <class Field>
Result<std::int32_t> text_get(std::int32_t id) {
    return one_text(id, int_min, [](Text& t) { return static_cast<std::int32_t>(Field::of(t)); });
}

template <class Field>
Result<FieldValue<Field>> text_get_struct(std::int32_t id) {
    return one_text(id, unset<FieldValue<Field>>, [](Text& t) { return Field::of(t); });
}

template <class Field, Fill rule>
Result<std::int32_t> text_get_two(std::int32_t id, std::int32_t* a, std::int32_t* b) {
    return one_text(id, int_min, [a, b](Text& t) { return fill(rule, parts(Field::of(t)), {a, b}); });
}

template <class Field>
Result<std::int32_t> text_get_three(std::int32_t id, std::int32_t* a, std::int32_t* b, std::int32_t* c) {
    return one_text(id, int_min, [a, b, c](Text& t) { return fill(Fill::each, parts(Field::of(t)), {a, b, c}); });
}

// Setters change locked texts only.
template <class Field, class Check = AnyValue>
Result<std::int32_t> text_set(std::int32_t id, FieldValue<Field> value) {
    return each_text(
        id, [&value] { return Check::refusal(value); }, is_locked, [&value](Text& t) { Field::of(t) = value; });
}

template <class Field>
Result<std::int32_t> text_set_two(std::int32_t id, std::int32_t x, std::int32_t y) {
    return text_set<Field>(id, {x, y});
}

template <class Field>
Result<std::int32_t> text_set_three(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t z) {
    return text_set<Field>(id, {x, y, z});
}

// The functions of their own.
std::int32_t text_exists(std::int32_t id);
Result<qzv::Text> text_get_value(std::int32_t id);
Result<std::int32_t> text_move(std::int32_t id, std::int32_t x, std::int32_t y);
Result<std::int32_t> text_delete(std::int32_t id);
Result<std::int32_t> text_lock(std::int32_t id);
Result<std::int32_t> text_unlock(std::int32_t id);
Result<std::int32_t> text_fix(std::int32_t id, std::int32_t flag);
Result<std::int32_t> text_set_target(std::int32_t id, std::int32_t file, std::int32_t graph);
Result<std::int32_t> text_set_fx_mode(std::int32_t id, std::int32_t mode, IntPointer fxref);
Result<std::int32_t> text_set_color(std::int32_t id, Dword old_colour, Dword new_colour);

}  // namespace qzv::text2d_legacy
