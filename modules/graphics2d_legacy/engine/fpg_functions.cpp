// The library script functions that need no file: new libraries and graphics, copies, unloads and questions.
#include "fpg_functions.h"

#include <cstdlib>
#include <cstring>
#include <numeric>

#include "bitmaps.h"
#include "blank_graphic.h"
#include "engine.h"
#include "libraries.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t library_base_usage = 16;
constexpr std::int32_t blank_usage = 620;
constexpr std::int32_t not_loose = 0;  // these functions fill codes 1 .. 999 only
constexpr std::int32_t first_code = 1;
constexpr std::int32_t last_code = 999;
// The one negative number that fpg_unload accepts.
constexpr std::int32_t all_libraries = -1;
constexpr std::int32_t full_count = 999;
constexpr std::int32_t largest_index8 = 255;
constexpr std::int32_t largest_rgb565 = 65535;

// Argument positions of fpg_new_map, those of its eight-argument form whatever the form.
constexpr std::int32_t file_at = 1, graph_at = 2, width_at = 3, height_at = 4, x_at = 5, y_at = 6, colour_at = 7;
// Source arguments of fpg_add_map, whose first two arguments share file_at and graph_at.
constexpr std::int32_t source_file_at = 3, source_graph_at = 4;

// Says only that the number has a record. A record not in use passes too, so code that needs the
// slots must also call check_slots.
bool file_valid(std::int32_t file) { return fpg_record_get(file) != nullptr; }
bool code_valid(std::int32_t graph) { return graph >= first_code && graph <= last_code; }
// Reads through the record without a test, so the file number must have passed check_file first.
// The result may be null.
MapSlot* slots_of(std::int32_t file) { return fpg_record_get(file)->map_slots; }

// An empty result means that the check passed; otherwise the error carries the argument's position
// and the bad value, ready for the caller to return.
std::optional<ScriptError> check_file(std::int32_t file, std::int32_t position) {
    if (!file_valid(file)) return ScriptError{ErrorCode::bad_library, position, file};
    return std::nullopt;
}

// A library whose record has no slots (never claimed, or released) holds no graphic to make or copy.
std::optional<ScriptError> check_slots(std::int32_t file, std::int32_t position) {
    if (slots_of(file) == nullptr) return ScriptError{ErrorCode::no_library, position, file};
    return std::nullopt;
}

// The arguments of every fpg_new_map form. The forms fill it by position in braces, so the order
// of the fields matters.
struct NewMap {
    std::int32_t file, graph, width, height;
    std::optional<std::int32_t> x, y;  // given by the seven- and eight-argument forms
    // Unset is not the same as 0: the range tests treat it as 0, but make_blank is told that no
    // colour was given.
    std::optional<std::uint32_t> colour;
    // Only 0 and 1 are accepted. Being unsigned, a negative script value becomes a large number
    // and fails the same single test.
    std::uint32_t alpha = 0;
};

// The first check that fails decides what the script is told, so the order of the checks is part
// of the behaviour: a bad code is reported before a library without slots, and a bad size before a
// bad colour.
Result<std::int32_t> new_map(const NewMap& a) {
    if (auto e = check_file(a.file, file_at)) return *e;
    if (!code_valid(a.graph)) return ScriptError{ErrorCode::bad_graph, graph_at, a.graph};
    if (auto e = check_slots(a.file, file_at)) return *e;
    if (a.width < 1) return ScriptError{ErrorCode::bad_map_size, width_at, a.width};
    if (a.height < 1) return ScriptError{ErrorCode::bad_map_size, height_at, a.height};
    // The colour tests are signed, so a colour with its top bit set passes them.
    const auto signed_colour = static_cast<std::int32_t>(a.colour.value_or(0));
    // On an 8-bit screen 256 is an error, while -1 passes as a colour with its top bit set.
    if (mode().depth == 8 && signed_colour > largest_index8) {
        return ScriptError{ErrorCode::bad_colour_index, colour_at, signed_colour};
    }
    // Unlike the 8-bit case, 65536 on a 16-bit screen returns the plain refusal, with no error
    // code or argument position.
    if (mode().depth == 16 && signed_colour > largest_rgb565) return refused;
    // Without a given centre the middle is used, rounded down: width 5 gives x 2 and width 1 gives
    // x 0. As both sizes are at least 1 here, the default passes the range tests below; only a
    // given centre can fail them.
    const std::int32_t x = a.x.value_or(a.width >> 1), y = a.y.value_or(a.height >> 1);
    if (x < 0 || x >= a.width) return ScriptError{ErrorCode::bad_map_centre, x_at, x};
    if (y < 0 || y >= a.height) return ScriptError{ErrorCode::bad_map_centre, y_at, y};
    if (a.alpha > 1) return refused;
    // The new graphic is made before the old one goes, so a refused size leaves the slot as it was.
    Bitmap* b = make_blank({a.width, a.height, x, y, a.x.has_value(), a.colour, a.alpha == 1});
    if (b == nullptr) return ScriptError{ErrorCode::out_of_memory, file_at, a.file};
    library_place(a.file, a.graph, {b, a.graph, {}, {}, blank_usage}, not_loose);
    return a.graph;
}

// A copy of a graphic at its own depth, with its points and alpha byte; null without the memory.
Bitmap* copy_of(const Bitmap& source) {
    // The highest index counts from 0, so a highest point of 3 means an array of 4, including any
    // undefined points between.
    const auto count = static_cast<std::size_t>(source.highest_control_point) + 1;
    // Allocated before the bitmap, so that if the bitmap fails there is only this array to free.
    // Zeroed, so the points are also defined when the source has no array to copy.
    auto* points = static_cast<ControlPoint*>(std::calloc(count, sizeof(ControlPoint)));
    if (points == nullptr) return nullptr;
    Bitmap* b = bitmap_new(bitmap_type, source.width, source.height, source.depth, 0);
    if (b == nullptr) {
        std::free(points);
        return nullptr;
    }
    if (source.control_points != nullptr) std::memcpy(points, source.control_points, count * sizeof(ControlPoint));
    // The bitmap may come with an array of its own, which would leak if the pointer were just
    // replaced. From here the bitmap owns `points`.
    std::free(b->control_points);
    b->control_points = points;
    b->control_point_count = source.control_point_count;
    b->highest_control_point = source.highest_control_point;
    b->has_alpha = source.has_alpha;
    // The length is the source's, so bitmap_new must give a bitmap of equal size and depth at
    // least that many bytes.
    if (source.pixels != nullptr) std::memcpy(b->pixels, source.pixels, static_cast<std::size_t>(source.byte_count));
    return b;
}

// Places a copy of a source slot's graphic with the slot's texts and usage; false without the memory.
bool place_copy(std::int32_t file, std::int32_t graph, const MapSlot& source) {
    // The slot must hold a bitmap: the callers skip or refuse empty slots before they get here.
    Bitmap* b = copy_of(*source.bitmap);
    if (b == nullptr) return false;
    // The second code handed on is the source's, not `graph`: a graphic whose second code is 3,
    // copied to code 7, still brings 3 with it.
    library_place(file, graph, {b, source.second_code, source.description, source.file_name, source.memory_usage},
                  not_loose);
    return true;
}

// The source of a clone is held in use while the copy is made, so that it is never the record claimed.
class HeldInUse {
public:
    // The former mark is kept because the source may be a record that was not in use, which must
    // be free again afterwards.
    explicit HeldInUse(std::int32_t file) : file_(file), was_(fpg_record_get(file)->in_use) {
        fpg_record_get(file)->in_use = 1;
    }
    // A copy would restore the mark a second time, perhaps over a later change, so copying is
    // ruled out.
    HeldInUse(const HeldInUse&) = delete;
    HeldInUse& operator=(const HeldInUse&) = delete;
    // Finds the record again by its number, since a claim in between may have moved the records
    // and a kept pointer would dangle. It runs on every return from fpg_clone, the failing ones
    // too.
    ~HeldInUse() { fpg_record_get(file_)->in_use = was_; }

private:
    std::int32_t file_;
    std::uint8_t was_;
};

// The usage of the graphics in codes 1 .. 999 of a library.
std::int64_t copied_usage(const MapSlot* slots) {
    std::int64_t usage = 0;
    for (std::int32_t code = first_code; code <= last_code; ++code) {
        if (slots[code].bitmap != nullptr) usage += slots[code].memory_usage;
    }
    return usage;
}

// The shared base of the count questions. A record not in use is no error here; its count is
// simply returned.
Result<std::int32_t> map_count_of(std::int32_t file) {
    if (auto e = check_file(file, file_at)) return *e;
    return fpg_record_get(file)->map_count;
}

}  // namespace

// An empty result means there is room. When no other record is free the list is grown at once, so
// this question can change the list, and pointers to records should not be kept across it.
std::optional<ErrorCode> library_room(std::int32_t except) {
    for (std::int32_t file = 0; file < fpg_capacity_get(); ++file) {
        if (file != except && fpg_record_get(file)->in_use == 0) return std::nullopt;
    }
    if (resize_fpg_list() == 0) return ErrorCode::no_free_library;
    return std::nullopt;
}

// The claim starts with the base usage of an empty library. As no argument can be at fault, a
// failure is reported with position 0 and value 0.
Result<std::int32_t> fpg_new() {
    const Claimed claimed = library_claim(library_base_usage);
    if (claimed.failure) return ScriptError{*claimed.failure, 0, 0};
    library_mark_loaded(claimed.file);
    return claimed.file;
}

Result<std::int32_t> fpg_new_map(std::int32_t file, std::int32_t graph, std::int32_t width, std::int32_t height) {
    return new_map({file, graph, width, height, {}, {}, {}, 0});
}
Result<std::int32_t> fpg_new_map_colour(std::int32_t file, std::int32_t graph, std::int32_t width, std::int32_t height,
                                        std::int32_t colour) {
    // A colour of -1 travels as 0xFFFFFFFF, and new_map turns it back to -1 for its signed tests.
    return new_map({file, graph, width, height, {}, {}, static_cast<std::uint32_t>(colour), 0});
}
Result<std::int32_t> fpg_new_map_alpha(std::int32_t file, std::int32_t graph, std::int32_t width, std::int32_t height,
                                       std::int32_t colour, std::int32_t alpha) {
    return new_map(
        {file, graph, width, height, {}, {}, static_cast<std::uint32_t>(colour), static_cast<std::uint32_t>(alpha)});
}
Result<std::int32_t> fpg_new_map_point(std::int32_t file, std::int32_t graph, std::int32_t width, std::int32_t height,
                                       std::int32_t x, std::int32_t y, std::int32_t colour) {
    // Giving a centre does more than set x and y: make_blank is also told that it was given, even
    // if it equals the default middle.
    return new_map({file, graph, width, height, x, y, static_cast<std::uint32_t>(colour), 0});
}
Result<std::int32_t> fpg_new_map_point_alpha(std::int32_t file, std::int32_t graph, std::int32_t width,
                                             std::int32_t height, std::int32_t x, std::int32_t y, std::int32_t colour,
                                             std::int32_t alpha) {
    return new_map(
        {file, graph, width, height, x, y, static_cast<std::uint32_t>(colour), static_cast<std::uint32_t>(alpha)});
}

// Room is checked first, then the source is held, then a record is claimed, and only then are the
// graphics copied one by one. Holding must come before claiming, or a source that is not in use
// could be chosen as its own target.
Result<std::int32_t> fpg_clone(std::int32_t file) {
    if (auto e = check_file(file, file_at)) return *e;
    // The source is left out of the search: if it is the only free record, the list must grow.
    if (auto full = library_room(file)) return ScriptError{*full, file_at, file};
    if (!library_holds_file_graphics(file)) return refused;
    const HeldInUse held(file);
    const MapSlot* source = slots_of(file);
    const std::int64_t source_usage = fpg_record_get(file)->memory_usage;
    // Each copy brings its own usage, so the claim starts from what is left of the source's.
    const std::int64_t base = source_usage - (source != nullptr ? copied_usage(source) : 0);
    // For a new library with two blank graphics the source's usage is 16 + 2 * 620 = 1256; less
    // the 1240 of its graphics, the claim starts at 16. The casts keep the low 32 bits.
    const Claimed claimed = library_claim(static_cast<std::int32_t>(static_cast<std::uint32_t>(base)));
    if (claimed.failure) return ScriptError{ErrorCode::out_of_memory, 0, 0};
    source = slots_of(file);  // the claim may have moved the records
    // A source without slots skips the loop and gives an empty clone. Codes stay the same, so gaps
    // in the source remain gaps.
    for (std::int32_t code = first_code; source != nullptr && code <= last_code; ++code) {
        if (source[code].bitmap == nullptr) continue;
        if (!place_copy(claimed.file, code, source[code])) return ScriptError{ErrorCode::out_of_memory, 0, 0};
    }
    library_mark_loaded(claimed.file);
    return claimed.file;
}

Result<std::int32_t> fpg_add_map(std::int32_t file, std::int32_t graph, std::int32_t source_file,
                                 std::int32_t source_graph) {
    // Tested before the file numbers, so two equal but invalid numbers get this refusal and not
    // bad_library. Within one library only graphics from first_loose_code up can be copied.
    if (file == source_file && source_graph < first_loose_code) return refused;
    if (auto e = check_file(file, file_at)) return *e;
    if (!code_valid(graph)) return ScriptError{ErrorCode::bad_graph, graph_at, graph};
    if (auto e = check_file(source_file, source_file_at)) return *e;
    // The source may go up to its library's own limit, which is exclusive, while the target code
    // above must be 1 .. 999.
    if (source_graph < first_code || source_graph >= graph_limit(source_file)) {
        return ScriptError{ErrorCode::bad_graph, source_graph_at, source_graph};
    }
    if (auto e = check_slots(file, file_at)) return *e;
    if (auto e = check_slots(source_file, source_file_at)) return *e;
    const MapSlot& source = slots_of(source_file)[source_graph];
    if (source.bitmap == nullptr) return refused;
    if (!place_copy(file, graph, source)) return ScriptError{ErrorCode::out_of_memory, 0, 0};
    return graph;
}

Result<std::int32_t> fpg_unload(std::int32_t file) {
    if (file < all_libraries || file >= fpg_capacity_get()) return ScriptError{ErrorCode::bad_library, file_at, file};
    // One library becomes the range file .. file + 1, so both cases share the loop.
    const std::int32_t first = file == all_libraries ? 0 : file;
    const std::int32_t end = file == all_libraries ? fpg_capacity_get() : file + 1;
    std::int32_t released = 0;
    for (std::int32_t f = first; f < end; ++f) {
        // Records not in use are passed over and not counted, so unloading a free library returns
        // 0 and not an error.
        if (fpg_record_get(f)->in_use == 0) continue;
        library_release(f);
        ++released;
    }
    return released;
}

Result<std::int32_t> fpg_unload_map(std::int32_t file, std::int32_t graph) {
    if (auto e = check_file(file, file_at)) return *e;
    if (!code_valid(graph)) return ScriptError{ErrorCode::bad_graph, graph_at, graph};
    // The slots are tested first, so library_remove is not called for a library without them. Both
    // cases return 0, which tells the script that nothing was removed.
    if (slots_of(file) == nullptr || !library_remove(file, graph)) return 0;
    // Cleared after library_remove, which thus still finds the graphic's usage in the slot.
    slots_of(file)[graph].memory_usage = 0;
    return 1;
}

Result<std::int32_t> fpg_is_full(std::int32_t file) {
    const Result<std::int32_t> count = map_count_of(file);
    // An invalid library passes its error on, so it is not mistaken for one that is not full.
    if (!count.ok()) return count;
    return count.value() == full_count ? 1 : 0;
}

Result<std::int32_t> fpg_is_empty(std::int32_t file) {
    const Result<std::int32_t> count = map_count_of(file);
    if (!count.ok()) return count;
    return count.value() == 0 ? 1 : 0;
}

Result<std::int32_t> fpg_get_nummaps(std::int32_t file) { return map_count_of(file); }

Result<Dword> fpg_get_memoryusage(std::int32_t file) {
    // The error travels with a value of 0, as this result type is Dword and not an integer.
    if (auto e = check_file(file, file_at)) return {*e, Dword{0}};
    return Dword{static_cast<std::uint32_t>(fpg_record_get(file)->memory_usage)};
}

// Never reports an error: a number without a record answers 0, like a record not in use.
std::int32_t fpg_exists(std::int32_t file) {
    const FpgRecord* record = fpg_record_get(file);
    return record != nullptr ? record->in_use : 0;
}

}  // namespace qzv::graphics2d
