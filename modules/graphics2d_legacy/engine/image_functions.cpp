// The image script functions.
#include "image_functions.h"

#include <optional>

#include "codecs.h"
#include "common/files/container.h"
#include "engine.h"
#include "graph_arguments.h"
#include "libraries.h"
#include "loose_graphics.h"
#include "map_format.h"
#include "map_functions.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t name_position = 1;
constexpr std::int32_t saved_name_position = 3;
constexpr std::int32_t default_option = -1;
constexpr std::int32_t lowest_option = -1;
constexpr std::int32_t highest_option = 1;
constexpr auto first_format = static_cast<std::int32_t>(ImageFormat::map);
constexpr auto last_format = static_cast<std::int32_t>(ImageFormat::tga);

std::int32_t made_by(ImageFormat format) { return static_cast<std::int32_t>(format); }

ReadContext read_context() { return {mode().depth, engine().files.image_palette}; }

bool made_by_picture_file(std::int32_t kind) { return kind > made_by_map; }
bool made_by_pcx_file(std::int32_t kind) { return kind == made_by(ImageFormat::pcx); }

// A picture as the first probe that takes the file reads it, with the kind that the free-code array records.
struct Read {
    std::optional<Picture> picture;
    std::int32_t kind = 0;
};

Read read_any(const char* name, files::Key key) {
    if (map_file_probe(name, key)) return {std::move(map_file_read(name, key, read_context()).picture), made_by_map};
    const Codec* codec = probe_image(name);
    if (codec == nullptr) return {};
    return {codec->read(name, read_context()), made_by(codec->format)};
}

// Every reader's failure, whatever its cause, is one report.
Result<std::int32_t> load(const char* name, files::Key key) {
    const std::int32_t code = primary_free_code_find(0);
    if (code == 0) return refused;
    if (!files::HostStream::open(name, host_file_read, files::Key{})) {
        return ScriptError{ErrorCode::file_not_found, name_position, name};
    }
    Read read = read_any(name, key);
    if (!read.picture) return ScriptError{ErrorCode::unknown_file_format, name_position, name};
    return load_loose(std::move(*read.picture), code, {read.kind, image_base_usage}, name);
}

// The view of a graphic that a writer takes: its own pixels, with the current palette for 8-bit ones.
PictureView view_of(const Bitmap& b) {
    const PaletteState& palette = engine().palette;
    const Palette* current = palette.palettes != nullptr ? &palette.palettes->current : nullptr;
    return {b.width, b.height, mode().depth, static_cast<const std::uint8_t*>(b.pixels), b.has_alpha, current};
}

// The (file, graph) lookup's second half and the depth test that every saver makes before a file is opened: a
// graphic made before a change of depth would be written under a depth that its pixels do not have.
std::optional<ScriptError> savable(const GraphLookup& l, const char* name) {
    if (auto error = l.presence()) return error;
    if (l.bitmap().depth != mode().depth) return ScriptError{ErrorCode::file_not_written, saved_name_position, name};
    return std::nullopt;
}

Result<std::int32_t> write(const Codec& codec, const Bitmap& b, const char* name, std::int32_t option) {
    if (!codec.write(name, view_of(b), option)) {
        return ScriptError{ErrorCode::file_not_written, saved_name_position, name};
    }
    return 1;
}

Result<std::int32_t> save(std::int32_t file, std::int32_t graph, const char* name, std::int32_t format,
                          std::int32_t option, const char* key) {
    const GraphLookup l{file, graph, 1, 2};
    if (auto error = l.range()) return *error;
    if (format < first_format || format > last_format) return refused;
    if (option < lowest_option || option > highest_option) return refused;
    const auto f = static_cast<ImageFormat>(format);
    // The writers that have no default of their own take -1 as 0.
    if (option == default_option && f != ImageFormat::jpeg && f != ImageFormat::png) option = 0;
    if (auto error = savable(l, name)) return *error;
    // MAP files are written as map_save writes them, with the option as its compression.
    if (f == ImageFormat::map) return map_save_packed(file, graph, String{name}, option, String{key});
    return write(*image_codec(f), l.bitmap(), name, option);
}

}  // namespace

Result<std::int32_t> image_load(String name) { return load(name.text, {}); }
Result<std::int32_t> image_load_key(String name, String key) { return load(name.text, {key.text}); }

Result<std::int32_t> image_save(std::int32_t file, std::int32_t graph, String name, std::int32_t format) {
    return save(file, graph, name.text, format, default_option, nullptr);
}
Result<std::int32_t> image_save_option(std::int32_t file, std::int32_t graph, String name, std::int32_t format,
                                       std::int32_t option) {
    return save(file, graph, name.text, format, option, nullptr);
}
Result<std::int32_t> image_save_key(std::int32_t file, std::int32_t graph, String name, std::int32_t format,
                                    std::int32_t option, String key) {
    return save(file, graph, name.text, format, option, key.text);
}

Result<std::int32_t> image_unload(std::int32_t code) { return unload_loose(code, made_by_picture_file); }

Result<std::int32_t> load_pcx(String name) {
    const std::int32_t code = primary_free_code_find(0);
    if (code == 0) return refused;
    const ScriptError refused_file{ErrorCode::unknown_file_format, name_position, name.text};
    const Codec& pcx = *image_codec(ImageFormat::pcx);
    if (!pcx.probe(name.text)) return refused_file;
    std::optional<Picture> picture = pcx.read(name.text, read_context());
    if (!picture) return refused_file;
    return load_loose(std::move(*picture), code, {made_by(ImageFormat::pcx), map_base_usage}, name.text);
}

Result<std::int32_t> save_pcx(std::int32_t file, std::int32_t graph, String name) {
    const GraphLookup l{file, graph, 1, 2};
    if (auto error = l.range()) return *error;
    if (auto error = savable(l, name.text)) return *error;
    return write(*image_codec(ImageFormat::pcx), l.bitmap(), name.text, 0);
}

Result<std::int32_t> unload_pcx(std::int32_t code) { return unload_loose(code, made_by_pcx_file); }

}  // namespace qzv::graphics2d
