// Graphic libraries: the FPG list, library 0 with its loose graphics, and the map slots behind (file, graph).
#include "libraries.h"

#include <algorithm>
#include <cstring>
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

constexpr std::int32_t free_record = 0;

LibraryState& libs() { return engine().libraries; }

bool is_loose(std::int32_t file, std::int32_t code) { return file == 0 && code >= first_loose_code; }

template <std::size_t N>
void set_text(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    if (!text.empty()) std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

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
    const MapSlot& slot = libs().primary[static_cast<std::size_t>(code)];
    if (slot.bitmap == bitmap) return 1;
    library_place(0, code, {bitmap, slot.second_code, {}, {}, 0}, made_by_map);
    return 1;
}

void library_place(std::int32_t file, std::int32_t code, const SlotGraphic& graphic, std::int32_t made_by) {
    library_remove(file, code);
    LibraryState& l = libs();
    FpgRecord& record = l.fpgs[static_cast<std::size_t>(file)];
    MapSlot& slot = record.map_slots[code];
    slot.code = code;
    slot.second_code = graphic.second_code;
    set_text(slot.description, graphic.description);
    set_text(slot.file_name, graphic.file_name);
    slot.bitmap = graphic.bitmap;
    slot.memory_usage = graphic.memory_usage;
    ++record.map_count;
    record.memory_usage += graphic.memory_usage;
    if (is_loose(file, code)) {
        l.free_codes[static_cast<std::size_t>(code - first_loose_code)] = made_by;
        ++l.maps_loaded;
    }
}

bool library_remove(std::int32_t file, std::int32_t code) {
    LibraryState& l = libs();
    FpgRecord& record = l.fpgs[static_cast<std::size_t>(file)];
    MapSlot& slot = record.map_slots[code];
    if (slot.bitmap == nullptr) return false;
    bitmap_destroy(slot.bitmap);
    slot.bitmap = nullptr;
    slot.code = 0;
    --record.map_count;
    record.memory_usage -= slot.memory_usage;
    if (is_loose(file, code)) {
        l.free_codes[static_cast<std::size_t>(code - first_loose_code)] = 0;
        --l.maps_loaded;
    }
    return true;
}

Claimed library_claim(std::int32_t base_usage) {
    LibraryState& l = libs();
    std::int32_t file = 0;
    while (file < fpg_capacity_get() && l.fpgs[static_cast<std::size_t>(file)].in_use != free_record) ++file;
    if (file == fpg_capacity_get() && resize_fpg_list() == 0) return {-1, ErrorCode::no_free_library};
    if (file != 0 && l.maps[static_cast<std::size_t>(file)] == nullptr && !library_slots_ensure(file)) {
        return {-1, ErrorCode::out_of_memory};
    }
    FpgRecord& record = l.fpgs[static_cast<std::size_t>(file)];
    for (std::int32_t code = 0; code < library_graph_limit; ++code) library_remove(file, code);
    std::fill_n(record.map_slots, library_graph_limit, MapSlot{});
    // What remains are library 0's loose graphics, which keep counting in it.
    record.map_count = 0;
    record.memory_usage = base_usage;
    const std::int32_t end = graph_limit(file);
    for (std::int32_t code = library_graph_limit; code < end; ++code) {
        const MapSlot& slot = record.map_slots[code];
        if (slot.bitmap == nullptr) continue;
        ++record.map_count;
        record.memory_usage += slot.memory_usage;
    }
    return {file, std::nullopt};
}

bool library_slots_ensure(std::int32_t file) {
    LibraryState& l = libs();
    auto& slots = l.maps[static_cast<std::size_t>(file)];
    if (slots != nullptr) return true;
    slots.reset(new (std::nothrow) MapSlot[library_graph_limit]{});
    l.fpgs[static_cast<std::size_t>(file)].map_slots = slots.get();
    return slots != nullptr;
}

void library_release(std::int32_t file) {
    LibraryState& l = libs();
    FpgRecord& record = l.fpgs[static_cast<std::size_t>(file)];
    const std::int32_t usage = record.memory_usage;
    for (std::int32_t code = 1; code < library_graph_limit; ++code) library_remove(file, code);
    record.memory_usage = usage;
    if (file != 0) {
        l.maps[static_cast<std::size_t>(file)].reset();
        record.map_slots = nullptr;
    }
    record.in_use = free_record;
    --l.libraries_loaded;
}

std::int32_t resize_fpg_list() {
    LibraryState& l = libs();
    if (fpg_capacity_get() >= fpg_limit) return 0;
    // Both lists get their room first, so that a want of memory leaves them as long as they were.
    const std::size_t grown = l.fpgs.size() + fpg_step;
    try {
        l.fpgs.reserve(grown);
        l.maps.reserve(grown);
    } catch (const std::bad_alloc&) {
        engine_error("ENGINE 2D: Error to Resize FPG list");
        return 0;
    }
    l.fpgs.resize(grown);
    l.maps.resize(grown);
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
        l.primary.reserve(static_cast<std::size_t>(fresh));
        l.free_codes.reserve(static_cast<std::size_t>(fresh - first_loose_code));
    } catch (const std::bad_alloc&) {
        publish_primary();  // the slots may have moved into their new room
        engine_error("ENGINE 2D: Error to Resize FPGMAP list");
        return 0;
    }
    l.primary.resize(static_cast<std::size_t>(fresh));
    l.free_codes.resize(static_cast<std::size_t>(fresh - first_loose_code), 0);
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
