// The DRAW2D list and the draw object script functions.
#include "draw_objects.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "colour_argument.h"
#include "common/graphics/lookup.h"
#include "common/script/arith.h"
#include "common/script/binding.h"
#include "engine.h"
#include "libraries.h"
#include "regions.h"

namespace qzv::graphics2d {
namespace {

// The list begins with 16 records and grows by 16 at a time. The limit of 65536 is a multiple of
// the step, so growth lands on it exactly, and the highest id, 2 x 65535 + 1 = 131071, stays far
// inside an int.
constexpr std::size_t list_start = 16;
constexpr std::size_t list_step = 16;
constexpr std::size_t list_limit = 65536;
// Odd like an id but below 1, so names_record refuses it; the functions that take one id or all
// must test for it before they treat the value as an id.
constexpr std::int32_t all_drawing = -1;
constexpr std::int32_t first_type = 1;     // a line
constexpr std::int32_t last_type = 5;      // a filled ellipse
constexpr std::int32_t opaque_level = 15;  // the alpha levels of an 8-bit screen are 0 .. 15
constexpr std::int32_t opaque_alpha = 255;

DrawState& draws() { return engine().draws; }
std::int32_t capacity() { return static_cast<std::int32_t>(draws().objects.size()); }
// The index is not checked: it must come from an id that passed names_record, or from a loop
// bounded by capacity(). The reference dies when the list grows.
DrawObject& record(std::int32_t index) { return draws().objects[static_cast<std::size_t>(index)]; }
// Ids are odd so that 0 and the even numbers name nothing: index 0 is id 1, index 3 is id 7, and 7
// >> 1 gives 3 again.
std::int32_t id_of(std::int32_t index) { return 2 * index + 1; }
std::int32_t index_of(std::int32_t id) { return id >> 1; }

ScriptError bad_draw(std::int32_t value) { return {ErrorCode::bad_draw, 1, value}; }

// An id names a record of the list when it is odd and lies in 1 .. 2 x capacity - 1.
bool names_record(std::int32_t id) {
    // With 16 records the highest id is 31; 33 is refused until the list has grown. An empty list
    // gives a bound of -1, which no id meets.
    return id >= 1 && (id & 1) != 0 && std::int64_t{id} <= 2 * std::int64_t{capacity()} - 1;
}

// Tests the range alone. Whether the record is in use is a separate check, because some functions
// report a bad colour or other argument between the two.
std::optional<ScriptError> check_one(std::int32_t id) {
    if (!names_record(id)) return bad_draw(id);
    return std::nullopt;
}
std::optional<ScriptError> check_one_or_all(std::int32_t id) {
    if (id == all_drawing) return std::nullopt;
    return check_one(id);
}
// For an id that names a record; reported with the record's index.
std::optional<ScriptError> check_in_use(std::int32_t id) {
    // For id 7 on a free record the value reported is 3, where check_one would report the id
    // itself.
    if (record(index_of(id)).used == 0) return bad_draw(index_of(id));
    return std::nullopt;
}

// The alpha check of the screen depth of the moment: reported at 8 bits, refused silently at 16 and 32; the colour
// check is the drawing functions' own.
std::optional<Result<std::int32_t>> check_alpha(std::int32_t alpha, std::int32_t position) {
    // An empty optional means the alpha passed; a filled one holds the result the caller must
    // return. Alpha 200 is an error at 8 bits and passes at 32, while 300 at 32 bits gives the
    // plain refused value with no error attached.
    if (mode().depth == 8) {
        if (alpha < 0 || alpha > opaque_level)
            return Result<std::int32_t>{ScriptError{ErrorCode::bad_alpha, position, alpha}};
    } else if (alpha < 0 || alpha > opaque_alpha) {
        return Result<std::int32_t>{refused};
    }
    return std::nullopt;
}
std::optional<ScriptError> check_region(std::int32_t region, std::int32_t position) {
    // The range test must stay in front, so that region_defined_get is asked only about an index
    // inside the capacity.
    if (region < 0 || region >= region_capacity_get() || region_defined_get(region) == 0) {
        return ScriptError{ErrorCode::bad_region, position, region};
    }
    return std::nullopt;
}

// An error reported under another name than the function's own, the call then refused.
Result<std::int32_t> reported_as(const char* name, const Result<std::int32_t>& result) {
    // A result without an error, including a plain refusal, passes through unchanged. An error is
    // reported here and replaced by the refused value, so the caller no longer sees it as an
    // error.
    if (const ScriptError* error = result.error()) {
        binding::report(name, *error);
        return refused;
    }
    return result;
}

// The rule of every function that takes one id or all: checks come first (the id, then `checks`, then whether one
// id's record is in use); then each record in use of the range that meets `condition` takes `action`, and the
// count of them is the result.
template <class Checks, class Condition, class Action>
Result<std::int32_t> for_each_draw(std::int32_t id, Checks checks, Condition condition, Action action) {
    // The checks run even when no object exists, so a bad argument is refused on an empty list
    // too.
    if (auto error = check_one_or_all(id)) return *error;
    if (std::optional<Result<std::int32_t>> refusal = checks()) return *refusal;
    if (id != all_drawing) {
        if (auto error = check_in_use(id)) return *error;
    }
    // A single id has already been found in use, so this shortcut serves the call for all objects.
    if (draws().count == 0) return 0;
    const std::int32_t first = id == all_drawing ? 0 : index_of(id);
    const std::int32_t last = id == all_drawing ? capacity() - 1 : index_of(id);
    // Counts the records acted on. A single id that is in use but fails the condition gives 0, not
    // an error.
    std::int32_t changed = 0;
    for (std::int32_t i = first; i <= last; ++i) {
        DrawObject& d = record(i);
        // The use test matters for the sweep over all records, where free ones lie between those
        // in use.
        if (d.used == 0 || !condition(d)) continue;
        action(d);
        ++changed;
    }
    return changed;
}

constexpr auto no_checks = [] { return std::optional<Result<std::int32_t>>{}; };
constexpr auto every = [](const DrawObject&) { return true; };
constexpr auto if_locked = [](const DrawObject& d) { return d.locked != 0; };

// A setter of a locked object's field.
template <auto Field, class Value, class Checks = decltype(no_checks)>
Result<std::int32_t> set_locked(std::int32_t id, Value value, Checks checks = no_checks) {
    // An unlocked object is skipped without an error, so setting its field returns 0 and leaves
    // the record as it was.
    return for_each_draw(id, checks, if_locked, [&](DrawObject& d) { d.*Field = value; });
}

// The rule of the getters: one id, whose record is in use.
template <class Read>
Result<std::int32_t> read(std::int32_t id, Read read_field) {
    if (auto error = check_one(id)) return *error;
    if (auto error = check_in_use(id)) return *error;
    return read_field(record(index_of(id)));
}
template <auto Field>
Result<std::int32_t> getter(std::int32_t id) {
    return read(id, [](const DrawObject& d) { return static_cast<std::int32_t>(d.*Field); });
}

// The distance between two coordinates, counting both ends.
std::int32_t extent(std::int32_t a, std::int32_t b) { return saturate(std::llabs(std::int64_t{b} - a) + 1); }

std::optional<Result<std::int32_t>> check_colour_alpha(std::uint32_t colour, std::int32_t alpha) {
    // Colour comes before alpha, so when both are bad the colour decides the result. The positions
    // 2 and 3 fit the argument order of draw_new and draw_move_colour.
    if (auto refusal = colour_refusal(colour, 2)) return refusal;
    return check_alpha(alpha, 3);
}

// The first record not in use, the list grown when there is none; -1 when it cannot grow.
std::int32_t free_record() {
    // No free record lies below lowest_free, so the scan can start there. Functions that free a
    // record must lower it, or the gap would not be found again.
    for (std::int32_t i = draws().lowest_free; i < capacity(); ++i) {
        if (record(i).used == 0) return i;
    }
    // Taken before the growth, because the old size is the index of the first added record: a full
    // list of 16 gives index 16, which is id 33.
    const std::int32_t first_new = capacity();
    return resize_draw2d_list() ? first_new : -1;
}

}  // namespace

void draw_list_create() {
    try {
        draws().objects.assign(list_start, DrawObject{});
    } catch (const std::bad_alloc&) {
        engine_error("ENGINE 2D: Error to Create DRAW2D list");
    }
}

DrawGlobals draw_globals() {
    // What the globals hold as a game program starts, should one not have been bound.
    constexpr DrawGlobals start{.z = -255, .file = 0, .graph = 0, .visible = 1};
    // Each global is looked up on its own, so one that is not bound takes its start value while
    // the others are still read live.
    const Bindings& b = engine().bindings;
    const auto value = [](const std::int32_t* global, std::int32_t otherwise) {
        return global != nullptr ? *global : otherwise;
    };
    return {value(b.draw_z, start.z), value(b.draw_target_file, start.file), value(b.draw_target_graph, start.graph),
            value(b.draw_visible, start.visible)};
}

// The frame code compares an object's alpha with this value to choose between an opaque and a
// translucent pen, so 15 is opaque at 8 bits but translucent at the other depths.
std::int32_t opaque_alpha_of(std::int32_t depth) { return depth == 8 ? opaque_level : opaque_alpha; }

bool resize_draw2d_list() {
    std::vector<DrawObject>& objects = draws().objects;
    if (objects.size() >= list_limit) return false;
    // A vector grows its storage by more than one step at a time, and keeps what it held when that fails.
    try {
        // Growth may move the records, so a reference from record() must not be held across this
        // call; draw_new takes its own only after free_record has returned.
        objects.resize(objects.size() + list_step);
    } catch (const std::bad_alloc&) {
        engine_error("ENGINE 2D: Error to Resize DRAW2D list");
        return false;
    }
    return true;
}

Bitmap* draw_target(std::int32_t file, std::int32_t graph) { return graphics::target_at(services(), file, graph); }

Result<std::int32_t> draw_new(std::int32_t type, Dword colour, std::int32_t alpha, std::int32_t region, std::int32_t x0,
                              std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // All arguments are checked before a record is sought, so a refused call never grows the list.
    if (type < first_type || type > last_type) return ScriptError{ErrorCode::bad_draw_type, 1, type};
    if (auto refusal = check_colour_alpha(colour.value, alpha)) return *refusal;
    if (auto error = check_region(region, 4)) return *error;
    const std::int32_t index = free_record();
    // Reached when the list is at its limit or when memory for another step could not be had.
    if (index < 0) return ScriptError{ErrorCode::no_free_draw, 1, type};
    const DrawGlobals globals = draw_globals();
    DrawObject& d = record(index);
    // The whole record is overwritten, so nothing of a deleted object remains. The object starts
    // unlocked, and while it is so the frame takes z, visibility and target from the globals; the
    // z and visibility stored here count once it is locked.
    d = {.used = 1,
         .locked = 0,
         .fixed = 0,
         .visible = static_cast<std::uint8_t>(globals.visible),
         .type = type,
         .colour = colour.value,
         .alpha = alpha,
         .region = region,
         .z = globals.z,
         .x0 = x0,
         .y0 = y0,
         .x1 = x1,
         .y1 = y1,
         .target_file = 0,
         .target_graph = 0};
    ++draws().count;
    // The record taken was the first free one, so those up to index are all in use. With 0 to 4 in
    // use and 2 deleted, the next object takes 2 and sets this to 3; the one after it scans past 3
    // and 4 to 5.
    draws().lowest_free = index + 1;
    return id_of(index);
}

Result<std::int32_t> draw_new_legacy(std::int32_t type, std::int32_t colour, std::int32_t alpha, std::int32_t region,
                                     std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return reported_as("DRAW_NEW", draw_new(type, {static_cast<std::uint32_t>(colour)}, alpha, region, x0, y0, x1, y1));
}

Result<std::int32_t> draw_move(std::int32_t id, Dword x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    if (auto error = check_one(id)) return *error;
    if (auto error = check_in_use(id)) return *error;
    DrawObject& d = record(index_of(id));
    // The cast restores the sign: -1 arrives as 0xFFFFFFFF and is stored as -1. Corners are kept
    // as given, in whatever order, and the object need not be locked.
    d.x0 = static_cast<std::int32_t>(x0.value);
    d.y0 = y0;
    d.x1 = x1;
    d.y1 = y1;
    return 1;
}

Result<std::int32_t> draw_move_colour(std::int32_t id, Dword colour, std::int32_t alpha, std::int32_t x0,
                                      std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // The order decides which error is reported: id range, then colour and alpha, then whether the
    // record is in use. Nothing is written until all have passed.
    if (auto error = check_one(id)) return *error;
    if (auto refusal = check_colour_alpha(colour.value, alpha)) return *refusal;
    if (auto error = check_in_use(id)) return *error;
    DrawObject& d = record(index_of(id));
    d.colour = colour.value;
    d.alpha = alpha;
    // The id checks are repeated there and pass; the result is its 1.
    return draw_move(id, {static_cast<std::uint32_t>(x0)}, y0, x1, y1);
}

Result<std::int32_t> draw_move_legacy(std::int32_t id, std::int32_t colour, std::int32_t alpha, std::int32_t x0,
                                      std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return reported_as("DRAW_MOVE", draw_move_colour(id, {static_cast<std::uint32_t>(colour)}, alpha, x0, y0, x1, y1));
}

Result<std::int32_t> draw_delete(std::int32_t id) {
    // A fixed object is skipped: deleting it by id returns 0, and deleting all leaves it in place.
    return for_each_draw(
        id, no_checks, [](const DrawObject& d) { return d.fixed == 0; },
        [](DrawObject& d) {
            DrawState& s = draws();
            // Must come before the flags are cleared. The fixed counter needs no change, since the
            // condition lets through only objects that are not fixed.
            if (d.locked != 0) --s.locked;
            d.used = d.locked = d.fixed = 0;
            --s.count;
            // The record's address less the start of the list is its index. Taking the smaller
            // value keeps lowest_free at or below the lowest gap when several objects are deleted.
            s.lowest_free = std::min(s.lowest_free, static_cast<std::int32_t>(&d - s.objects.data()));
        });
}

// The id test comes first and guards the lookup, so any number may be asked about; -1 gives 0.
std::int32_t draw_exists(std::int32_t id) { return names_record(id) && record(index_of(id)).used != 0 ? 1 : 0; }

Result<std::int32_t> draw_fix(std::int32_t id, std::int32_t fix) {
    const auto checks = [&] {
        // A value other than 0 or 1 is refused without an error.
        return fix == 0 || fix == 1 ? std::optional<Result<std::int32_t>>{} : Result<std::int32_t>{refused};
    };
    const std::uint8_t wanted = fix == 1 ? 1 : 0;
    // Only objects whose state changes are taken, which keeps the fixed counter exact: fixing the
    // same object twice returns 1, then 0.
    return for_each_draw(
        id, checks, [&](const DrawObject& d) { return d.fixed != wanted; },
        [&](DrawObject& d) {
            d.fixed = wanted;
            draws().fixed += wanted != 0 ? 1 : -1;
        });
}

Result<std::int32_t> draw_lock(std::int32_t id) {
    // Counts objects already locked as well, unlike draw_fix: with five objects, two of them
    // locked, locking all returns 5 while the locked counter rises by 3.
    return for_each_draw(id, no_checks, every, [](DrawObject& d) {
        if (d.locked == 0) ++draws().locked;
        d.locked = 1;
    });
}

Result<std::int32_t> draw_unlock(std::int32_t id) {
    return for_each_draw(id, no_checks, every, [](DrawObject& d) {
        // The counter falls only for an object that was locked. Its own z, visibility and target
        // stay in the record and apply again at the next lock.
        if (d.locked != 0) --draws().locked;
        d.locked = 0;
    });
}

Result<std::int32_t> draw_set_z(std::int32_t id, std::int32_t z) { return set_locked<&DrawObject::z>(id, z); }

Result<std::int32_t> draw_set_visible(std::int32_t id, std::int32_t visible) {
    return set_locked<&DrawObject::visible>(id, static_cast<std::uint8_t>(visible));
}

Result<std::int32_t> draw_set_region(std::int32_t id, std::int32_t region) {
    return set_locked<&DrawObject::region>(id, region, [&] {
        const std::optional<ScriptError> error = check_region(region, 2);
        return error ? std::optional<Result<std::int32_t>>{*error} : std::nullopt;
    });
}

Result<std::int32_t> draw_set_color(std::int32_t id, Dword colour) {
    return set_locked<&DrawObject::colour>(id, colour.value, [&] { return colour_refusal(colour.value, 2); });
}

Result<std::int32_t> draw_set_alpha(std::int32_t id, std::int32_t alpha) {
    // Alpha is the second argument here, so it is reported at position 2 and not 3.
    return set_locked<&DrawObject::alpha>(id, alpha, [&] { return check_alpha(alpha, 2); });
}

Result<std::int32_t> draw_set_target(std::int32_t id, std::int32_t file, std::int32_t graph) {
    const auto checks = [&]() -> std::optional<Result<std::int32_t>> {
        if (file < 0 || file >= fpg_capacity_get())
            return Result<std::int32_t>{ScriptError{ErrorCode::bad_library, 2, file}};
        if (graph < 0 || graph >= primary_capacity_get()) {
            return Result<std::int32_t>{ScriptError{ErrorCode::bad_graph, 3, graph}};
        }
        return std::nullopt;
    };
    // The target must hold a graphic now; the objects keep its address and find it again each frame.
    const bool has_target = draw_target(file, graph) != nullptr;
    // When the slot is in range but holds no graphic, no object changes and the result is 0, with
    // no error.
    return for_each_draw(
        id, checks, [&](const DrawObject& d) { return has_target && d.locked != 0; },
        [&](DrawObject& d) {
            d.target_file = file;
            d.target_graph = graph;
        });
}

Result<std::int32_t> draw_is_locked(std::int32_t id) { return getter<&DrawObject::locked>(id); }
Result<std::int32_t> draw_is_fixed(std::int32_t id) { return getter<&DrawObject::fixed>(id); }
Result<std::int32_t> draw_get_type(std::int32_t id) { return getter<&DrawObject::type>(id); }
Result<std::int32_t> draw_get_alpha(std::int32_t id) { return getter<&DrawObject::alpha>(id); }
Result<std::int32_t> draw_get_region(std::int32_t id) { return getter<&DrawObject::region>(id); }
// This is the stored z. For an unlocked object the frame uses the global z, which may differ.
Result<std::int32_t> draw_get_z(std::int32_t id) { return getter<&DrawObject::z>(id); }
Result<std::int32_t> draw_get_visible(std::int32_t id) { return getter<&DrawObject::visible>(id); }
Result<std::int32_t> draw_get_x0(std::int32_t id) { return getter<&DrawObject::x0>(id); }
Result<std::int32_t> draw_get_y0(std::int32_t id) { return getter<&DrawObject::y0>(id); }
Result<std::int32_t> draw_get_x1(std::int32_t id) { return getter<&DrawObject::x1>(id); }
Result<std::int32_t> draw_get_y1(std::int32_t id) { return getter<&DrawObject::y1>(id); }

// A deleted object's colour is reported under the function's older name.
Result<std::int32_t> draw_get_color(std::int32_t id) {
    if (auto error = check_one(id)) return *error;
    // Only a free record is reported this way; an id outside the list goes back as an ordinary
    // error.
    if (auto error = check_in_use(id)) return reported_as("GET_DRAW_COLOR", *error);
    return getter<&DrawObject::colour>(id);
}

Result<std::int32_t> draw_get_width(std::int32_t id) {
    // Both ends count and the order of the corners does not matter: 10 to 10 is 1 wide, and 10 to
    // 4 is 7. The difference is taken in 64 bits, so corners far apart do not overflow it.
    return read(id, [](const DrawObject& d) { return extent(d.x0, d.x1); });
}
Result<std::int32_t> draw_get_height(std::int32_t id) {
    return read(id, [](const DrawObject& d) { return extent(d.y0, d.y1); });
}

Result<std::int32_t> draw_get_box(std::int32_t id, std::int32_t* x0, std::int32_t* y0, std::int32_t* x1,
                                  std::int32_t* y1) {
    return read(id, [&](const DrawObject& d) {
        // A null pointer skips that coordinate, so a caller can ask for some of the four; the
        // result is 1 either way.
        if (x0 != nullptr) *x0 = d.x0;
        if (y0 != nullptr) *y0 = d.y0;
        if (x1 != nullptr) *x1 = d.x1;
        if (y1 != nullptr) *y1 = d.y1;
        return 1;
    });
}

// The number of objects in use, whether or not they show in the frame.
std::int32_t graphiclib_get_drawspainted() { return draws().count; }
std::int32_t graphiclib_get_drawslocked() { return draws().locked; }
std::int32_t graphiclib_get_drawsfixed() { return draws().fixed; }

}  // namespace qzv::graphics2d
