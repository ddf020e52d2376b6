// fpg_load, fpg_load_map and fpg_save: graphic libraries read from and written to FPG files.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bitmaps.h"
#include "common/files/container.h"
#include "common/files/widen.h"
#include "engine.h"
#include "file_palette.h"
#include "fpg_format.h"
#include "fpg_functions.h"
#include "libraries.h"
#include "pixel_block.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t library_base_usage = 16;
constexpr std::int64_t graphic_usage = 620;
constexpr std::int64_t point_usage = 12;
constexpr std::int32_t not_loose = 0;  // the library operations fill codes 1 .. 999 only
constexpr std::uint8_t palette_shift = 2;

// The positions that the reports of the readers name.
constexpr std::int32_t name_position = 1, key_position = 2;
constexpr std::int32_t load_map_file_position = 2, load_map_graph_position = 3;
constexpr std::int32_t save_file_position = 1, save_name_position = 2;

const char* text_of(String s) { return s.text != nullptr ? s.text : ""; }

constexpr std::int32_t chunked_kind = 1;  // a host handle read in chunks of the host's own

// An FPG file opened for reading: the stream stands behind the magic.
struct Source {
    files::Container container;
    FpgLayout layout{};
    std::optional<BlockReader> reader;
    BlockReader& stream() { return *reader; }
};

// Opens the file through its containers and checks its magic against the screen depth.
std::optional<ScriptError> open_fpg(const char* name, files::Key key, Source& source) {
    source.container = files::open_container(name, key);
    if (source.container.error == files::ContainerError::key_refused) {
        return ScriptError{ErrorCode::missing_key, key_position, name};
    }
    if (source.container.error) return ScriptError{ErrorCode::file_not_opened, name_position, name};
    const std::optional<FpgLayout> layout = fpg_layout(source.container.magic);
    if (!layout || layout->depth > mode().depth) return ScriptError{ErrorCode::library_too_deep, name_position, name};
    source.layout = *layout;
    // Pixels that are deciphered are read where they lie, since the cipher runs by the position in the stream.
    const bool buffered = !source.container.decipher_pixels && source.container.stream.get()->kind != chunked_kind;
    source.reader.emplace(source.container.stream, buffered ? &engine().files.read_block : nullptr);
    return std::nullopt;
}

// An 8-bit file's palette in 8-bit components, which serves the widening, and whether its graphics are remapped
// onto the current palette.
struct FilePalette {
    Palette colours{};
    bool remap = false;
};

FilePalette palette_step(Source& source) {
    FilePalette p;
    if (source.layout.depth != 8) return p;
    const Palette stored = read_fpg_palette(source.stream());
    std::transform(stored.begin(), stored.end(), p.colours.begin(),
                   [](std::uint8_t c) { return static_cast<std::uint8_t>(c << palette_shift); });
    if (mode().depth == 8) {
        if (engine().palette.palettes != nullptr) engine().palette.palettes->file = p.colours;
        p.remap = take_file_palette(p.colours, ChecksumForm::six_bit);
    }
    return p;
}

// The file's pixels at the screen depth. Widened 32-bit pixels have alpha 0, so they cannot be coverage. Only the
// pixels that the file held are widened: the rest stay 0 at the screen's depth too, and a huge record cut short
// touches no more memory than it brought.
PixelBlock screen_pixels(const FpgRecordHeader& h, FpgGraphic& g, std::int32_t from, const FilePalette& p,
                         std::uint8_t& has_alpha) {
    const std::int32_t to = mode().depth;
    if (from >= to) return std::move(g.pixels);
    PixelBlock wide = pixel_block(h.width, h.height, to);
    if (wide == nullptr) return wide;
    const std::size_t from_bytes = static_cast<std::size_t>(from / 8);
    const std::size_t count = (g.bytes_read + from_bytes - 1) / from_bytes;
    files::widen(g.pixels.get(), from, wide.get(), to, count, p.colours.data());
    if (to == 32) has_alpha = 0;
    return wide;
}

// The graphic of a record whose header was read, as a bitmap with its points; null without the memory.
Bitmap* read_bitmap(Source& source, const FpgRecordHeader& h, const FilePalette& p, bool decipher) {
    std::optional<FpgGraphic> g = read_graphic(source.stream(), h, source.layout, decipher);
    if (!g) return nullptr;
    std::uint8_t has_alpha = h.has_alpha() ? 1 : 0;
    PixelBlock pixels = screen_pixels(h, *g, source.layout.depth, p, has_alpha);
    if (pixels == nullptr) return nullptr;
    ControlPoint* points = nullptr;
    if (!g->points.empty()) {
        points = static_cast<ControlPoint*>(std::calloc(g->points.size(), sizeof(ControlPoint)));
        if (points == nullptr) return nullptr;
        std::copy(g->points.begin(), g->points.end(), points);
    }
    Bitmap* b = bitmap_new_from_pixels(bitmap_type, h.width, h.height, mode().depth, has_alpha, 0, pixels.get());
    if (b == nullptr) {
        std::free(points);
        return nullptr;
    }
    static_cast<void>(pixels.release());  // the bitmap took it over
    pixels_kept_at(&b->pixels);           // so that pixels lent from a file's arena can move out of it
    key_runs_allow(b);                    // made here from a file, its pixels change only through the engine
    if (points != nullptr) {
        std::free(b->control_points);
        b->control_points = points;
        b->control_point_count = g->defined_points;
        b->highest_control_point = static_cast<std::int32_t>(g->points.size()) - 1;
    }
    if (p.remap && source.layout.depth == 8) bitmap_apply_remap(b);
    return b;
}

// What a graphic read from a file adds to its library: the record, its stored points and its pixels.
std::int32_t read_usage(const FpgRecordHeader& h, const Bitmap& b) {
    const std::int64_t usage = graphic_usage + point_usage * h.point_count() + b.byte_count;
    return static_cast<std::int32_t>(std::min<std::int64_t>(usage, INT32_MAX));
}

void store(std::int32_t file, const FpgRecordHeader& h, Bitmap* b) {
    library_place(file, h.code, {b, h.code, h.description, h.file_name, read_usage(h, *b)}, not_loose);
}

Result<std::int32_t> load(const char* name, files::Key key) {
    if (auto full = library_room()) return ScriptError{*full, name_position, name};
    Source source;
    if (auto error = open_fpg(name, key, source)) return *error;
    const Claimed claimed = library_claim(library_base_usage);
    if (claimed.failure) return ScriptError{*claimed.failure, name_position, name};
    // A plain file is read into one arena, and its pixel blocks are lent from where they were read.
    if (!source.container.compressed) source.stream().read_rest_into_arena();
    const FilePalette palette = palette_step(source);
    // Records follow to the end of the file; a cut header or a code outside the library's ends them. A code met
    // again replaces the graphic read before it.
    while (std::optional<FpgRecordHeader> h = read_record_header(source.stream(), source.layout)) {
        if (!h->code_valid()) break;
        Bitmap* b = h->size_valid() ? read_bitmap(source, *h, palette, source.container.decipher_pixels) : nullptr;
        if (b == nullptr) return ScriptError{ErrorCode::out_of_memory, name_position, name};
        store(claimed.file, *h, b);
    }
    library_mark_loaded(claimed.file);
    return claimed.file;
}

// The header of the record of `graph`: none when the scan ends first, refused when the host will not tell a
// chunk's size.
Result<std::optional<FpgRecordHeader>> find_record(Source& source, std::int32_t graph) {
    for (;;) {
        std::optional<FpgRecordHeader> h = read_record_header(source.stream(), source.layout);
        if (!h || !h->code_valid()) return std::optional<FpgRecordHeader>{};
        if (h->code == graph) return h;
        switch (skip_graphic(source.stream(), *h, source.layout)) {
            case Skipped::passed:
                break;
            case Skipped::end_of_scan:
                return std::optional<FpgRecordHeader>{};
            case Skipped::host_refused:
                return refused;
        }
    }
}

Result<std::int32_t> load_map(const char* name, files::Key key, std::int32_t file, std::int32_t graph) {
    if (file < 0 || file >= fpg_capacity_get())
        return ScriptError{ErrorCode::bad_library, load_map_file_position, file};
    if (graph < fpg_first_code || graph > fpg_last_code) {
        return ScriptError{ErrorCode::bad_graph, load_map_graph_position, graph};
    }
    Source source;
    if (auto error = open_fpg(name, key, source)) return *error;
    if (file != 0 && !library_slots_ensure(file)) return ScriptError{ErrorCode::out_of_memory, name_position, name};
    const FilePalette palette = palette_step(source);
    const Result<std::optional<FpgRecordHeader>> found = find_record(source, graph);
    if (!found.ok()) return refused;
    if (!found.value()) return 0;
    const FpgRecordHeader& h = *found.value();
    Bitmap* b = h.size_valid() ? read_bitmap(source, h, palette, source.container.decipher_pixels) : nullptr;
    source.container.stream.close();
    if (b == nullptr) return ScriptError{ErrorCode::out_of_memory, name_position, name};
    store(file, h, b);
    if (fpg_record_get(file)->in_use == 0) library_mark_loaded(file);
    return graph;
}

std::string_view field(const char* text, std::size_t size) { return {text, strnlen(text, size)}; }

Result<std::int32_t> save(std::int32_t file, const char* name, bool compress, files::Key key) {
    const FpgRecord* record = fpg_record_get(file);
    if (record == nullptr) return ScriptError{ErrorCode::bad_library, save_file_position, file};
    if (!library_holds_file_graphics(file)) return 0;
    std::vector<FpgEntry> entries;
    for (std::int32_t code = fpg_first_code; record->map_slots != nullptr && code <= fpg_last_code; ++code) {
        const MapSlot& slot = record->map_slots[code];
        if (slot.bitmap == nullptr) continue;
        // A graphic made before the depth changed has no place in a file of the screen's depth.
        if (slot.bitmap->depth != mode().depth)
            return ScriptError{ErrorCode::file_not_written, save_name_position, name};
        entries.push_back({slot.code, field(slot.description, sizeof(slot.description)),
                           field(slot.file_name, sizeof(slot.file_name)), slot.bitmap});
    }
    files::HostStream out = files::create_container(name, compress, key);
    if (!out) return ScriptError{ErrorCode::file_not_written, save_name_position, name};
    const PaletteState& p = engine().palette;
    const Palette palette = p.palettes != nullptr ? p.palettes->current : Palette{};
    write_fpg(out, mode().depth, palette, key.given(), entries);
    if (!out.close()) return ScriptError{ErrorCode::file_not_written, save_name_position, name};
    return 1;
}

}  // namespace

Result<std::int32_t> fpg_load(String name) { return load(text_of(name), {}); }
Result<std::int32_t> fpg_load_key(String name, String key) { return load(text_of(name), {text_of(key)}); }

Result<std::int32_t> fpg_load_map(String name, std::int32_t file, std::int32_t graph) {
    return load_map(text_of(name), {}, file, graph);
}
Result<std::int32_t> fpg_load_map_key(String name, String key, std::int32_t file, std::int32_t graph) {
    return load_map(text_of(name), {text_of(key)}, file, graph);
}

Result<std::int32_t> fpg_save(std::int32_t file, String name) { return save(file, text_of(name), false, {}); }
Result<std::int32_t> fpg_save_packed(std::int32_t file, String name, std::int32_t compress, String key) {
    return save(file, text_of(name), compress != 0, {key.text});
}

}  // namespace qzv::graphics2d
