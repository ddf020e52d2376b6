// The map script functions.
#include "map_functions.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "bitmaps.h"
#include "blank_graphic.h"
#include "engine.h"
#include "graph_arguments.h"
#include "libraries.h"
#include "loose_graphics.h"
#include "map_format.h"

namespace qzv::graphics2d {
namespace {

// Answers the script's questions about a graphic, and makes, copies, loads, saves and unloads
// graphics. Apart from map_exists, the functions that take a library and a graph check the pair
// through one lookup, which gives either the error to report or the bitmap; only then is the slot
// itself read. New, cloned and loaded graphics go into library 0: a free code is found first, the
// bitmap is built next and the slot is filled last, so a failure on the way leaves no half-made
// entry. The short functions at the end only choose the defaults of the shared routines.
enum class Info : std::int32_t { width = 0, height = 1, x_centre = 2, y_centre = 3, points = 4, alpha = 5 };

constexpr std::size_t description_limit = 255;  // characters, before the terminator
constexpr std::size_t name_limit = 256;
constexpr std::int32_t second_code_of_new = 1;
constexpr std::int32_t new_usage = 620;
constexpr std::int32_t widest_index = 255;
constexpr std::int32_t widest_565 = 65535;
constexpr std::int32_t colour_position = 5;  // in every form of map_new
constexpr const char* null_text = "(null)";

// The 1 and 2 are the argument positions that the errors name, the library first and then the
// graph.
GraphLookup lookup(std::int32_t file, std::int32_t graph) { return {file, graph, 1, 2}; }
// Checks nothing, so a lookup must have accepted the pair before. The reference points into the
// library's slot array and must not be kept across a call that can grow it.
MapSlot& slot_of(std::int32_t file, std::int32_t graph) { return fpg_record_get(file)->map_slots[graph]; }

// A field filled to its last byte has no terminator, so the length stops at N. The view points
// into the slot and holds only while the slot's text stays unchanged.
template <std::size_t N>
std::string_view field_text(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// The field holds the first `limit` characters and is zero to its end.
template <std::size_t N>
void set_field(char (&field)[N], const char* text, std::size_t limit) {
    // Clearing first leaves nothing of a longer old text behind, and a null text simply empties
    // the field. A description of 300 characters keeps its first 255. `limit` must not exceed the
    // field's size.
    std::memset(field, 0, N);
    if (text != nullptr) std::memcpy(field, text, strnlen(text, limit));
}

// `read` runs only once the lookup has passed, so the callers' lambdas can use the bitmap without
// a test of their own.
template <class Read>
Result<std::int32_t> with_bitmap(std::int32_t file, std::int32_t graph, Read read) {
    const GraphLookup l = lookup(file, graph);
    if (auto error = l.check()) return *error;
    return read(l.bitmap());
}

// The text of a slot's field, or "(null)" after the lookup's report.
template <class Field>
Result<Text> slot_text(std::int32_t file, std::int32_t graph, Field field) {
    // A failed lookup carries both the error and a text, so the script still gets a string to use.
    const GraphLookup l = lookup(file, graph);
    if (auto error = l.check()) return {*error, Text{null_text}};
    // Copied into a string of its own, so the result does not depend on the slot staying as it is.
    return Text{std::string(field(slot_of(file, graph)))};
}

// New, cloned and loaded maps carry this mark alike, so map_unload takes all three and leaves what
// the image loaders made.
bool made_by_map_functions(std::int32_t made_by) { return made_by == made_by_map; }

// The graphic's own control points, into a clone that has its single one.
bool copy_points(Bitmap& to, const Bitmap& from) {
    // Nothing to copy: the clone keeps the point it was made with.
    if (from.control_points == nullptr) return true;
    // The field is the highest index, not a count: 4 means five entries, and undefined ones
    // between are copied too so that the numbers stay the same.
    const auto count = static_cast<std::size_t>(from.highest_control_point) + 1;
    // When realloc fails, the old block is still valid and still belongs to `to`, so the caller
    // can destroy the clone as usual. The pointer and both counts change only after success.
    auto* points = static_cast<ControlPoint*>(std::realloc(to.control_points, count * sizeof(ControlPoint)));
    if (points == nullptr) return false;
    std::memcpy(points, from.control_points, count * sizeof(ControlPoint));
    to.control_points = points;
    to.control_point_count = from.control_point_count;
    to.highest_control_point = from.highest_control_point;
    return true;
}

// The callers fill this by position, so the order of the fields is part of how they call it.
struct NewMap {
    std::int32_t width, height;
    std::optional<std::int32_t> cx, cy;  // none: the centre, not defined
    std::int32_t colour = 0;
    std::int32_t alpha = 0;
};

// Three outcomes: an error to report, `silent` set for a refusal without a report, or neither when
// the map can be made. The order of the tests decides which fault is told when there are several.
std::optional<ScriptError> new_map_error(const NewMap& m, std::int32_t x, std::int32_t y, bool& silent) {
    silent = false;
    if (m.width < 1 || m.width > bitmap_max_side) return ScriptError{ErrorCode::bad_map_size, 1, m.width};
    if (m.height < 1 || m.height > bitmap_max_side) return ScriptError{ErrorCode::bad_map_size, 2, m.height};
    const std::int32_t depth = mode().depth;
    if (depth == 8 && m.colour > widest_index)
        return ScriptError{ErrorCode::bad_colour_index, colour_position, m.colour};
    // A colour too large is reported on an 8-bit screen but refused quietly on a 16-bit one: 256
    // gives an error there, 65536 none here. This comes before the centre is looked at, so a bad
    // centre goes unreported as well.
    silent = depth == 16 && m.colour > widest_565;
    if (silent) return std::nullopt;
    // The centre must be a pixel of the map: a width of 320 allows 0 to 319.
    if (x < 0 || x >= m.width) return ScriptError{ErrorCode::bad_map_centre, 3, x};
    if (y < 0 || y >= m.height) return ScriptError{ErrorCode::bad_map_centre, 4, y};
    silent = m.alpha != 0 && m.alpha != 1;
    return std::nullopt;
}

Result<std::int32_t> new_map(const NewMap& m) {
    // Without a given centre the middle is used, rounded down: 321 gives 160 and 1 gives 0. For a
    // size that passes its test this is inside the map, so only a given centre can fail.
    const std::int32_t x = m.cx.value_or(m.width / 2), y = m.cy.value_or(m.height / 2);
    bool silent = false;
    if (auto error = new_map_error(m, x, y, silent)) return *error;
    if (silent) return refused;
    // Looked for after the checks, so bad arguments are reported even when no code is free; 0
    // means none and is refused without a report.
    const std::int32_t code = primary_free_code_find(0);
    if (code == 0) return refused;
    // Whether a centre was given travels along with its position, because the default middle is
    // used but does not count as a defined point.
    Bitmap* b =
        make_blank({m.width, m.height, x, y, m.cx.has_value(), static_cast<std::uint32_t>(m.colour), m.alpha == 1});
    if (b == nullptr) return ScriptError{ErrorCode::out_of_memory, 0, 0};
    // The slot takes the bitmap over here. The usage passed is a flat 620 whatever the size, while
    // a loaded map adds its points and pixels.
    library_place(0, code, {b, second_code_of_new, {}, {}, new_usage}, made_by_map);
    return code;
}

Result<std::int32_t> load(const char* name, files::Key key) {
    // Before the file is touched, so with no free code nothing is read and the file's own faults
    // are not reported.
    const std::int32_t code = primary_free_code_find(0);
    if (code == 0) return refused;
    // A file that the probe refuses is an unknown format; once it has passed, a failure carries
    // the reader's own error code.
    if (!map_file_probe(name, key)) return ScriptError{ErrorCode::unknown_file_format, 1, name};
    // The reader gets the engine's image palette to leave the file's colours in, and load_loose
    // takes them from there, so nothing may write that palette between the two calls.
    MapRead read = map_file_read(name, key, {mode().depth, engine().files.image_palette});
    if (!read.picture) return ScriptError{read.error, 1, name};
    // Usage starts at 620: two defined points and 64000 bytes of pixels make 620 + 24 + 64000 =
    // 64644. The `true` keeps the alpha mark when the picture is widened to 16 bits.
    return load_loose(std::move(*read.picture), code, {made_by_map, map_base_usage, true}, name);
}

// Bits 0 .. 11 count the points that the file carries: all of them, or none for a lone point 0 that was never
// set; bit 12 tells that the pixels carry alpha.
std::uint32_t points_word(const Bitmap& b) {
    // A highest index of 0 gives 0 while that point is undefined and 1 once it is set.
    const bool lone_centre =
        b.highest_control_point == 0 && (b.control_points == nullptr || b.control_points[0].defined == 0);
    const std::uint32_t count = lone_centre ? 0 : static_cast<std::uint32_t>(b.highest_control_point) + 1;
    // A highest index of 3 counts four points, undefined ones included; with alpha the word is 4 +
    // 4096 = 4100.
    return count | (b.has_alpha != 0 ? map_alpha_bit : 0);
}

Result<std::int32_t> save(std::int32_t file, std::int32_t graph, const char* name, std::int32_t compress,
                          files::Key key) {
    const GraphLookup l = lookup(file, graph);
    // Range and presence are tested apart so that the compression test falls between them: a bad
    // address is reported first, but a bad `compress` on an empty slot is refused without a
    // report.
    if (auto error = l.range()) return *error;
    if (compress < -1 || compress > 1) return refused;
    if (auto error = l.presence()) return *error;
    const Bitmap& b = l.bitmap();
    const MapSlot& slot = slot_of(file, graph);
    const ScriptError not_written{ErrorCode::file_not_written, 3, name};
    // A graphic made before a change of depth would be written under a depth that its pixels do not have.
    if (b.depth != mode().depth) return not_written;
    const PaletteState& palette = engine().palette;
    // Without palettes the writer is handed a null one.
    const Palette* current = palette.palettes != nullptr ? &palette.palettes->current : nullptr;
    const std::size_t points = b.control_points == nullptr ? 0 : static_cast<std::size_t>(b.highest_control_point) + 1;
    // Holds pointers and views into the bitmap and its slot instead of copies, so it is good only
    // for the write that follows.
    const MapGraphic g{{b.width, b.height, b.depth, static_cast<const std::uint8_t*>(b.pixels), b.has_alpha, current},
                       slot.second_code,
                       field_text(slot.description),
                       points_word(b),
                       {b.control_points, points}};
    // Only 1 packs the file; -1 and 0 both write it plain.
    if (!map_file_write(name, compress > 0, key, g)) return not_written;
    return 1;
}

}  // namespace

Result<std::int32_t> graphic_info(std::int32_t file, std::int32_t graph, std::int32_t info) {
    return with_bitmap(file, graph, [&](const Bitmap& b) -> Result<std::int32_t> {
        switch (static_cast<Info>(info)) {
            case Info::width:
                return b.width;
            case Info::height:
                return b.height;
            case Info::x_centre:
                // The centre is control point 0, so a script that moves this point changes the
                // answer.
                return b.control_points[0].x;
            case Info::y_centre:
                return b.control_points[0].y;
            case Info::points:
                return b.control_point_count;
            case Info::alpha:
                return b.has_alpha;
            default:
                return ScriptError{ErrorCode::bad_graph, 2, graph};
        }
    });
}

Result<std::int32_t> map_get_width(std::int32_t file, std::int32_t graph) {
    return with_bitmap(file, graph, [](const Bitmap& b) { return b.width; });
}
Result<std::int32_t> map_get_height(std::int32_t file, std::int32_t graph) {
    return with_bitmap(file, graph, [](const Bitmap& b) { return b.height; });
}
Result<std::int32_t> map_get_numcpoints(std::int32_t file, std::int32_t graph) {
    return with_bitmap(file, graph, [](const Bitmap& b) { return b.control_point_count; });
}
Result<std::int32_t> map_has_alphachannel(std::int32_t file, std::int32_t graph) {
    return with_bitmap(file, graph, [](const Bitmap& b) { return std::int32_t{b.has_alpha}; });
}

// A library number out of range gives 0 with its report; the other refusals INT_MIN.
Result<Dword> map_get_memoryusage(std::int32_t file, std::int32_t graph) {
    const GraphLookup l = lookup(file, graph);
    if (auto error = l.range()) {
        if (error->code == ErrorCode::bad_library) return {*error, Dword{0}};
        return *error;
    }
    if (auto error = l.presence()) return *error;
    return Dword{static_cast<std::uint32_t>(slot_of(file, graph).memory_usage)};
}

Result<Text> map_get_desc(std::int32_t file, std::int32_t graph) {
    return slot_text(file, graph, [](const MapSlot& s) { return field_text(s.description); });
}
Result<Text> map_get_name(std::int32_t file, std::int32_t graph) {
    return slot_text(file, graph, [](const MapSlot& s) { return field_text(s.file_name).substr(0, name_limit); });
}

Result<std::int32_t> map_set_desc(std::int32_t file, std::int32_t graph, String text) {
    if (auto error = lookup(file, graph).check()) return *error;
    set_field(slot_of(file, graph).description, text.text, description_limit);
    return 1;
}
Result<std::int32_t> map_set_name(std::int32_t file, std::int32_t graph, String text) {
    if (auto error = lookup(file, graph).check()) return *error;
    set_field(slot_of(file, graph).file_name, text.text, name_limit);
    return 1;
}

// A plain question, so a bad address gives 0 without a report. It goes by the slot's code and does
// not look at the bitmap.
std::int32_t map_exists(std::int32_t file, std::int32_t graph) {
    const FpgRecord* record = fpg_record_get(file);
    if (record == nullptr || record->map_slots == nullptr || graph < 0 || graph >= graph_limit(file)) return 0;
    return record->map_slots[graph].code != 0 ? 1 : 0;
}

// The copy keeps the source's own depth, so that its bytes fit whatever the screen has become.
Result<std::int32_t> map_clone(std::int32_t file, std::int32_t graph) {
    const GraphLookup l = lookup(file, graph);
    if (auto error = l.range()) return *error;
    // The search can grow library 0, where the source itself may live, so no slot reference is
    // taken before it. It also means that a lack of codes is reported ahead of an empty source
    // slot.
    const std::int32_t code = primary_free_code_find(0);
    if (code == 0) return ScriptError{ErrorCode::no_free_library, 1, file};
    if (auto error = l.presence()) return *error;
    const MapSlot& source = slot_of(file, graph);  // after any growth of library 0
    const Bitmap& from = *source.bitmap;
    const ScriptError no_memory{ErrorCode::out_of_memory, 0, 0};
    Bitmap* b = bitmap_new(bitmap_type, from.width, from.height, from.depth, 0);
    if (b == nullptr) return no_memory;
    if (!copy_points(*b, from)) {
        // No slot owns the copy yet, so it has to be freed here.
        bitmap_destroy(b);
        return no_memory;
    }
    b->has_alpha = from.has_alpha;
    // A graphic whose pixels were freed gives a copy of zeros.
    if (from.pixels != nullptr) std::memcpy(b->pixels, from.pixels, static_cast<std::size_t>(from.byte_count));
    // The second code, texts and usage follow the source, but the maker does not: the clone of a
    // picture that an image loader made counts as a map, and map_unload takes it.
    library_place(
        0, code,
        {b, source.second_code, field_text(source.description), field_text(source.file_name), source.memory_usage},
        made_by_map);
    return code;
}

Result<std::int32_t> map_new_size(std::int32_t width, std::int32_t height) { return new_map({width, height}); }
Result<std::int32_t> map_new_colour(std::int32_t width, std::int32_t height, std::int32_t colour) {
    // The empty braces leave both centre values unset: a map of 100 by 50 gets its centre at 50,
    // 25, not defined.
    return new_map({width, height, {}, {}, colour});
}
Result<std::int32_t> map_new_alpha(std::int32_t width, std::int32_t height, std::int32_t colour, std::int32_t alpha) {
    return new_map({width, height, {}, {}, colour, alpha});
}
Result<std::int32_t> map_new_centre(std::int32_t width, std::int32_t height, std::int32_t cx, std::int32_t cy,
                                    std::int32_t colour) {
    // Given coordinates count as a defined point even when they equal the middle.
    return new_map({width, height, cx, cy, colour});
}
Result<std::int32_t> map_new_all(std::int32_t width, std::int32_t height, std::int32_t cx, std::int32_t cy,
                                 std::int32_t colour, std::int32_t alpha) {
    return new_map({width, height, cx, cy, colour, alpha});
}

// A loose code whose graphic another loader made gives 0 unloaded, not a refusal.
Result<std::int32_t> map_unload(std::int32_t graph) { return unload_loose(graph, made_by_map_functions); }

Result<std::int32_t> map_load(String name) { return load(name.text, {}); }
Result<std::int32_t> map_load_key(String name, String key) { return load(name.text, {key.text}); }

Result<std::int32_t> map_save(std::int32_t file, std::int32_t graph, String name) {
    return save(file, graph, name.text, 0, {});
}
Result<std::int32_t> map_save_packed(std::int32_t file, std::int32_t graph, String name, std::int32_t compress,
                                     String key) {
    return save(file, graph, name.text, compress, {key.text});
}

}  // namespace qzv::graphics2d
