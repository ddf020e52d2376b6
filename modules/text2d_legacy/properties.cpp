/*
 * Finds texts by id and reads or changes them for game programs. Ids count from 1 and records from
 * 0, so id 1 is records[0]. The functions built on each_text give it a check of the values, a test
 * of which texts qualify and an action, and return how many texts were acted on. Locking and
 * fixing also move the table's counters, so a flag changed elsewhere has to move its counter too.
 */
#include "properties.h"

#include "colour_argument.h"
#include "text_update.h"

namespace qzv::text2d_legacy {
namespace {

constexpr std::int32_t undefined_region = -1;  // the x0 of a region box that is not defined

// For the functions without a value to check.
const auto no_check = [] { return std::optional<Result<std::int32_t>>{}; };

}  // namespace

Result<Text*> text_at(std::int32_t id) {
    TextTable& texts = state()->texts;
    // The range is tested before the index is made: id 0 would give -1, a huge number once cast to
    // std::size_t.
    if (id < 1 || id > texts.capacity()) return ScriptError{ErrorCode::bad_text, 1, id};
    Text& t = texts.records[static_cast<std::size_t>(id - 1)];
    return t.used ? &t : nullptr;
}

std::optional<Result<std::int32_t>> ARegion::refusal(std::int32_t v) {
    GraphicsServices& g = graphics();
    // The tests run from left to right, so regions[v] is read only when v is inside the list.
    if (v < 0 || v >= g.region_capacity_get() || g.regions[v].x0 == undefined_region) {
        return ScriptError{ErrorCode::bad_region, 2, v};
    }
    return std::nullopt;
}

std::int32_t text_exists(std::int32_t id) {
    const TextTable& texts = state()->texts;
    // Unlike text_at, an id out of range is answered with 0 and no script error.
    return id >= 1 && id <= texts.capacity() && texts.records[static_cast<std::size_t>(id - 1)].used ? 1 : 0;
}

// The text as it was last drawn; a string result holds its first 256 characters.
Result<qzv::Text> text_get_value(std::int32_t id) {
    return one_text(id, qzv::Text::none(), [](Text& t) { return qzv::Text{t.text}; });
}

// Locked or not.
Result<std::int32_t> text_move(std::int32_t id, std::int32_t x, std::int32_t y) {
    const Result<Text*> t = text_at(id);
    if (const ScriptError* error = t.error()) return *error;
    if (t.value() == nullptr) return 0;
    IntTriple& at = t.value()->entity.transform.position;
    at.x = x;
    at.y = y;
    return 1;
}

Result<std::int32_t> text_delete(std::int32_t id) {
    TextTable& texts = state()->texts;
    // A fixed text does not qualify and is left out of the count. With id 0, remove runs while
    // each_text walks the records, so it must not shift or resize them.
    return each_text(
        id, no_check, [](const Text& t) { return !t.fixed; }, [&texts](Text& t) { texts.remove(t); });
}

Result<std::int32_t> text_lock(std::int32_t id) {
    TextTable& texts = state()->texts;
    // A text already locked does not qualify, so the counter rises once for each text that really
    // changes.
    return each_text(
        id, no_check, [](const Text& t) { return !t.locked; },
        [&texts](Text& t) {
            t.locked = true;
            texts.locked += 1;
        });
}

Result<std::int32_t> text_unlock(std::int32_t id) {
    TextTable& texts = state()->texts;
    return each_text(id, no_check, is_locked, [&texts](Text& t) {
        t.locked = false;
        texts.locked -= 1;
    });
}

Result<std::int32_t> text_fix(std::int32_t id, std::int32_t flag) {
    TextTable& texts = state()->texts;
    // Only texts whose state differs from the flag qualify. With three texts, one of them fixed,
    // id 0 and flag 1 give 2 and take the counter from 1 to 3.
    return each_text(
        id, [flag] { return AtMost<1>::refusal(flag); }, [flag](const Text& t) { return t.fixed != (flag == 1); },
        [&texts, flag](Text& t) {
            t.fixed = flag == 1;
            texts.fixed += t.fixed ? 1 : -1;
        });
}

Result<std::int32_t> text_set_target(std::int32_t id, std::int32_t file, std::int32_t graph) {
    GraphicsServices& g = graphics();
    // each_text runs this before it looks for texts, so a bad file or graph is reported even when
    // none is written. Numbers in range that name no bitmap give 0 without an error.
    const auto check = [&]() -> std::optional<Result<std::int32_t>> {
        if (file < 0 || file >= g.fpg_capacity_get()) return ScriptError{ErrorCode::bad_library, 2, file};
        if (graph < 0 || graph >= g.primary_capacity_get()) return ScriptError{ErrorCode::bad_graph, 3, graph};
        if (destination_bitmap({file, graph}) == nullptr) return 0;
        return std::nullopt;
    };
    // The target is kept twice, in the entity, where text_get_target reads it, and in destination;
    // both have to change together.
    return each_text(id, check, is_locked, [file, graph](Text& t) {
        t.entity.asset.target.file = file;
        t.entity.asset.target.graph = graph;
        t.destination = {file, graph};
    });
}

Result<std::int32_t> text_set_fx_mode(std::int32_t id, std::int32_t mode, IntPointer fxref) {
    return each_text(id, no_check, is_locked, [mode, fxref](Text& t) {
        t.entity.fx.mode = mode;
        t.entity.fx.fxref = script_ptr<void>::from(fxref.data);
    });
}

// Locked or not; a text not yet drawn is drawn first. The colour stays until the text is drawn again.
Result<std::int32_t> text_set_color(std::int32_t id, Dword old_colour, Dword new_colour) {
    // Comes first because the colours are checked against the current depth, and a bitmap of an
    // old depth must not be recoloured.
    follow_screen_depth();
    const auto check = [old_colour, new_colour] { return colour_refusal(state()->depth, old_colour, new_colour); };
    // This test also acts: it tries to draw a text that has no bitmap. One that still has none
    // afterwards is not counted.
    const auto has_bitmap = [](Text& t) {
        if (t.bitmap == nullptr) text_update(t);
        return t.bitmap != nullptr;
    };
    return each_text(id, check, has_bitmap, [old_colour, new_colour](Text& t) {
        graphics().colour_replace(t.bitmap, old_colour.value, new_colour.value);
    });
}

}  // namespace qzv::text2d_legacy
