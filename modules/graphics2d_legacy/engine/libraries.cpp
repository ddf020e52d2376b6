// Graphic libraries: the service table's slots and the engine's operations over its library store.
#include "libraries.h"

#include "bitmaps.h"
#include "engine.h"
#include "pixel_block.h"

namespace qzv::graphics2d {
namespace {

// Gives the service table and the loaders plain functions over the library store that the engine
// object holds, so that they share the same records, slots and loose codes. Most of the work is
// forwarding; claiming and releasing a library also hold a guard over the pixel blocks for the
// length of the store's call. The palette remap works on one bitmap's pixels instead. The store
// goes with the engine, so the forwarding functions need one that has been created.
graphics::LibraryStore<Bitmap>& libs() { return engine().libraries; }

}  // namespace

void libraries_create() { libs().create(); }
void primary_library_create() { libs().primary_create(); }

std::int32_t fpg_capacity_get() { return libs().fpg_capacity(); }
std::int32_t primary_capacity_get() { return libs().primary_capacity(); }
std::int32_t graph_limit(std::int32_t file) { return libs().graph_limit(file); }
FpgRecord* fpg_record_get(std::int32_t file) { return libs().record(file); }
MapSlot* map_slot_get(std::int32_t file, std::int32_t graph) { return libs().map_slot(file, graph); }

std::int32_t primary_free_code_find(std::int32_t file) { return libs().free_code_find(file); }
std::int32_t primary_map_store(std::int32_t file, std::int32_t code, Bitmap* bitmap) {
    return libs().map_store(file, code, bitmap);
}

void library_place(std::int32_t file, std::int32_t code, const SlotGraphic& graphic, std::int32_t made_by) {
    libs().place(file, code, graphic, made_by);
}
bool library_remove(std::int32_t file, std::int32_t code) { return libs().remove(file, code); }
Claimed library_claim(std::int32_t base_usage) {
    // The guard is a named local so that it lives until the claim has returned; an unnamed
    // temporary would end before the claim began.
    const PixelsMovedLater whole_library;  // what the claim empties goes at once
    return libs().claim(base_usage);
}
bool library_slots_ensure(std::int32_t file) { return libs().slots_ensure(file); }
void library_mark_loaded(std::int32_t file) { libs().mark_loaded(file); }
void library_release(std::int32_t file) {
    const PixelsMovedLater whole_library;  // so that no graphic is moved out of an arena that goes with the rest
    libs().release(file);
}
bool library_holds_file_graphics(std::int32_t file) {
    const FpgRecord* record = fpg_record_get(file);
    if (record == nullptr || record->map_slots == nullptr) return false;
    // Slot 0 is skipped and the loop ends at 999, one below the first loose code. It does not ask
    // for the library's limit, so a slot array that is present must reach that far.
    for (std::int32_t code = 1; code < first_loose_code; ++code) {
        if (record->map_slots[code].bitmap != nullptr) return true;
    }
    return false;
}
const std::vector<std::int32_t>& loose_makers() { return libs().made_by(); }
std::int32_t resize_fpg_list() { return libs().resize_list() ? 1 : 0; }

// Returns 0 for a null bitmap alone; one without pixels or of another depth gives 1 and stays as
// it is.
std::int32_t bitmap_apply_remap(Bitmap* bitmap) {
    if (bitmap == nullptr) return 0;
    key_runs_drop(bitmap);
    const auto& remap = engine().palette.remap;
    auto* p = static_cast<std::uint8_t*>(bitmap->pixels);
    if (p == nullptr || bitmap->depth != 8) return 1;
    // Each pixel is the index of its own replacement: with remap[7] equal to 12, a 7 becomes 12. A
    // second pass would turn that 12 into remap[12], so a picture goes through once.
    for (std::int32_t i = 0; i < bitmap->pixel_count; ++i) p[i] = remap[p[i]];
    return 1;
}

std::int32_t graphiclib_get_fpgsloaded() { return libs().libraries_loaded(); }
std::int32_t graphiclib_get_mapsloaded() { return libs().maps_loaded(); }

}  // namespace qzv::graphics2d
