// Loose graphics of library 0: made from a reader's picture, and unloaded by kind.
#include "loose_graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "bitmaps.h"
#include "common/files/widen.h"
#include "engine.h"
#include "file_palette.h"
#include "libraries.h"
#include "pixel_block.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t usage_per_point = 12;
constexpr std::size_t name_limit = 256;  // characters of the file name that a slot keeps
constexpr std::int32_t every_code = -1;

std::string_view base_name(std::string_view name) {
    std::size_t cut = name.rfind('/');
    if (cut == std::string_view::npos) cut = name.rfind('\\');
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    return name.substr(0, name_limit);
}

// A bitmap's control points live on the C heap, so that whoever adds points can grow them with realloc.
struct FreePoints {
    void operator()(ControlPoint* p) const noexcept { std::free(p); }
};
using PointArray = std::unique_ptr<ControlPoint, FreePoints>;

PointArray point_array(const std::vector<ControlPoint>& points) {
    PointArray array(static_cast<ControlPoint*>(std::calloc(points.size(), sizeof(ControlPoint))));
    if (array != nullptr) std::memcpy(array.get(), points.data(), points.size() * sizeof(ControlPoint));
    return array;
}

// The picture's pixels at `depth`: the reader's block itself, or a widened copy (null without the memory).
PixelBlock at_depth(Picture& p, std::int32_t depth, const Palette& palette) {
    if (p.depth == depth) return std::move(p.pixels);
    PixelBlock wide = pixel_block(p.width, p.height, depth);
    if (wide == nullptr) return nullptr;
    const auto count = static_cast<std::size_t>(std::int64_t{p.width} * p.height);
    files::widen(p.pixels.get(), p.depth, wide.get(), depth, count, palette.data());
    return wide;
}

void take_points(Bitmap& b, PointArray points, const Picture& p) {
    if (points == nullptr) return;
    std::free(b.control_points);
    b.control_points = points.release();
    b.control_point_count = p.defined_points;
    b.highest_control_point = static_cast<std::int32_t>(p.points.size()) - 1;
}

}  // namespace

// The picture is widened before its bitmap is made, so that one bitmap is made and no block is converted twice.
Result<std::int32_t> load_loose(Picture picture, std::int32_t code, const LooseKind& kind, const char* name) {
    const ScriptError no_memory{ErrorCode::out_of_memory, 1, name};
    const std::int32_t depth = mode().depth;
    if (picture.depth > depth) return ScriptError{ErrorCode::unknown_file_format, 1, name};
    const Palette& palette = engine().files.image_palette;
    const bool indexed = picture.depth == 8 && depth == 8;
    const bool remap = indexed && take_file_palette(palette, ChecksumForm::eight_bit);
    const bool widened = picture.depth != depth;

    PixelBlock pixels = at_depth(picture, depth, palette);
    if (pixels == nullptr) return no_memory;
    PointArray points;
    if (!picture.points.empty()) {
        points = point_array(picture.points);
        if (points == nullptr) return no_memory;
    }
    const bool alpha_lost = widened && (depth == 32 || !kind.alpha_kept_at_16);
    const std::uint8_t has_alpha = alpha_lost ? 0 : picture.has_alpha;
    Bitmap* b = bitmap_new_from_pixels(bitmap_type, picture.width, picture.height, depth, has_alpha, 0, pixels.get());
    if (b == nullptr) return no_memory;
    (void)pixels.release();  // the bitmap owns it now
    if (remap) bitmap_apply_remap(b);
    take_points(*b, std::move(points), picture);
    key_runs_allow(b);  // made here from a file, its pixels change only through the engine

    const auto usage = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::int64_t{kind.base_usage} + std::int64_t{usage_per_point} * picture.defined_points + b->byte_count,
        INT32_MAX));
    library_place(0, code, {b, picture.code, picture.description, base_name(name), usage}, kind.made_by);
    return code;
}

Result<std::int32_t> unload_loose(std::int32_t code, KindTest takes) {
    const std::int32_t capacity = primary_capacity_get();
    std::int32_t first = code, end = code + 1;
    if (code == every_code) {
        first = first_loose_code;
        end = capacity;
    } else if (code < first_loose_code || code >= capacity) {
        return refused;
    }
    const std::vector<std::int32_t>& made_by = loose_makers();
    std::int32_t unloaded = 0;
    for (std::int32_t c = first; c < end; ++c) {
        if (takes(made_by[static_cast<std::size_t>(c - first_loose_code)]) && library_remove(0, c)) ++unloaded;
    }
    return unloaded;
}

}  // namespace qzv::graphics2d
