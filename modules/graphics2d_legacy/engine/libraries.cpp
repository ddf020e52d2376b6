// Graphic libraries: the FPG list, library 0 with its loose graphics, and the map slots behind (file, graph).
#include "libraries.h"

#include <algorithm>
#include <new>

#include "bitmaps.h"
#include "engine.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t fpg_step = 4;
constexpr std::int32_t fpg_limit = 65536;
constexpr std::int32_t primary_start = 1256;
constexpr std::int32_t primary_step = 256;
constexpr std::int32_t primary_limit = 0x7fffffff;

LibraryState& libs() { return engine().libraries; }

void publish_primary() {
    LibraryState& l = libs();
    if (!l.fpgs.empty()) l.fpgs[0].map_slots = l.primary.empty() ? nullptr : l.primary.data();
}

}  // namespace

void libraries_create() {
    try {
        libs().fpgs.assign(fpg_step, FpgRecord{});
        libs().maps.resize(fpg_step);
    } catch (const std::bad_alloc&) {
        engine_error("ENGINE 2D: Error to Create FPG list");
    }
}

void primary_library_create() {
    LibraryState& l = libs();
    l.libraries_loaded = 0;
    try {
        l.primary.assign(primary_start, MapSlot{});
        l.free_codes.assign(primary_start - first_loose_code, 0);
    } catch (const std::bad_alloc&) {
        engine_error("No enough memory to create primary FPG");
    }
    publish_primary();
}

std::int32_t fpg_capacity_get() { return static_cast<std::int32_t>(libs().fpgs.size()); }
std::int32_t primary_capacity_get() { return static_cast<std::int32_t>(libs().primary.size()); }
std::int32_t graph_limit(std::int32_t file) { return file == 0 ? primary_capacity_get() : library_graph_limit; }

FpgRecord* fpg_record_get(std::int32_t file) {
    if (file < 0 || file >= fpg_capacity_get()) return nullptr;
    return &libs().fpgs[static_cast<std::size_t>(file)];
}

MapSlot* map_slot_get(std::int32_t file, std::int32_t graph) {
    FpgRecord* record = fpg_record_get(file);
    if (record == nullptr || graph < 0 || graph >= graph_limit(file)) return nullptr;
    if (file != 0 && record->in_use == 0) return nullptr;
    if (record->map_slots == nullptr) return nullptr;
    return &record->map_slots[graph];
}

Bitmap* graphic_get(std::int32_t file, std::int32_t graph) {
    if (graph == 0) return screen();
    if (graph == -1) return ground();
    const MapSlot* slot = map_slot_get(file, graph);
    return slot == nullptr ? nullptr : slot->bitmap;
}

std::int32_t primary_free_code_find(std::int32_t file) {
    if (file != 0) return 0;
    LibraryState& l = libs();
    const std::int32_t capacity = primary_capacity_get();
    for (std::int32_t code = first_loose_code; code < capacity; ++code) {
        if (l.primary[static_cast<std::size_t>(code)].bitmap == nullptr) return code;
    }
    return resize_fpgmap_list() != 0 ? capacity : 0;
}

std::int32_t primary_map_store(std::int32_t file, std::int32_t code, Bitmap* bitmap) {
    if (file != 0 || code < first_loose_code || code >= primary_capacity_get() || bitmap == nullptr) return 0;
    LibraryState& l = libs();
    MapSlot& slot = l.primary[static_cast<std::size_t>(code)];
    // A graphic already there goes first, and out of the counts, so that they stay true.
    if (slot.bitmap != nullptr && slot.bitmap != bitmap) {
        bitmap_destroy(slot.bitmap);
        --l.fpgs[0].map_count;
        --l.maps_loaded;
    } else if (slot.bitmap == bitmap) {
        return 1;
    }
    slot.code = code;
    slot.bitmap = bitmap;
    slot.description[0] = '\0';
    slot.file_name[0] = '\0';
    slot.memory_usage = 0;
    l.free_codes[static_cast<std::size_t>(code - first_loose_code)] = made_by_map;
    ++l.fpgs[0].map_count;
    ++l.maps_loaded;
    return 1;
}

std::int32_t resize_fpg_list() {
    LibraryState& l = libs();
    if (fpg_capacity_get() >= fpg_limit) return 0;
    try {
        l.fpgs.resize(l.fpgs.size() + fpg_step);
        l.maps.resize(l.fpgs.size());
    } catch (const std::bad_alloc&) {
        engine_error("ENGINE 2D: Error to Resize FPG list");
        return 0;
    }
    publish_primary();
    return 1;
}

std::int32_t resize_fpgmap_list() {
    LibraryState& l = libs();
    const std::int32_t capacity = primary_capacity_get();
    if (capacity >= primary_limit) return 0;
    const std::int32_t fresh =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{capacity} + primary_step, primary_limit));
    try {
        l.primary.resize(static_cast<std::size_t>(fresh));
        l.free_codes.resize(static_cast<std::size_t>(fresh - first_loose_code), 0);
    } catch (const std::bad_alloc&) {
        l.primary.resize(static_cast<std::size_t>(capacity));
        engine_error("ENGINE 2D: Error to Resize FPGMAP list");
        return 0;
    }
    publish_primary();
    return 1;
}

std::int32_t bitmap_apply_remap(Bitmap* bitmap) {
    if (bitmap == nullptr) return 0;
    const auto& remap = engine().palette.remap;
    auto* p = static_cast<std::uint8_t*>(bitmap->pixels);
    if (p == nullptr || bitmap->depth != 8) return 1;
    for (std::int32_t i = 0; i < bitmap->pixel_count; ++i) p[i] = remap[p[i]];
    return 1;
}

std::int32_t graphiclib_get_fpgsloaded() { return libs().libraries_loaded; }
std::int32_t graphiclib_get_mapsloaded() { return libs().maps_loaded; }

}  // namespace qzv::graphics2d
