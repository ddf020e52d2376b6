// Graphic libraries and their map slots: the store behind every (file, graph) address.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/script/error_codes.h"
#include "qzv/library.h"

namespace qzv::graphics2d {

// Who made a loose graphic of library 0, as the free-code array records it.
inline constexpr std::int32_t made_by_map = 1;

void libraries_create();  // the FPG list; then, at init, library 0 with its loose codes
void primary_library_create();

std::int32_t fpg_capacity_get();
std::int32_t primary_capacity_get();
FpgRecord* fpg_record_get(std::int32_t file);
MapSlot* map_slot_get(std::int32_t file, std::int32_t graph);
// The bitmap of (file, graph), or null: graph 0 the screen and -1 the ground where the caller allows them.
Bitmap* graphic_get(std::int32_t file, std::int32_t graph);
std::int32_t graph_limit(std::int32_t file);
std::int32_t primary_free_code_find(std::int32_t file);
std::int32_t primary_map_store(std::int32_t file, std::int32_t code, Bitmap* bitmap);
std::int32_t resize_fpg_list();
std::int32_t resize_fpgmap_list();
std::int32_t bitmap_apply_remap(Bitmap* bitmap);

// What a graphic brings to the slot that it is placed in.
struct SlotGraphic {
    Bitmap* bitmap;
    std::int32_t second_code;
    std::string_view description;  // cut to the slot's field, which ends zero-filled
    std::string_view file_name;
    std::int32_t memory_usage;
};

// library_place and library_remove are the only operations that change a library's map count and memory usage,
// the maps loaded and the record of who made a loose graphic, so that the count is always the number of
// occupied slots and the usage the sum of theirs (plus the record's base). Besides them, the control point
// functions add a point's bytes to a slot's usage and to its library's alike, so the sum still holds.
//
// Puts `graphic` at (file, code), which must resolve, after destroying and uncounting what stood there. A loose
// code (library 0, from 1000) records `made_by` and counts in maps loaded.
void library_place(std::int32_t file, std::int32_t code, const SlotGraphic& graphic, std::int32_t made_by);
// Destroys and uncounts the graphic at (file, code); false when none stands there. The slot keeps its texts and
// its usage field.
bool library_remove(std::int32_t file, std::int32_t code);

// The record that fpg_new, fpg_load and fpg_clone fill: the first whose in-use byte is 0, the list grown when
// none is. What stood in its codes 0 .. 999 is destroyed; a record other than 0 has zeroed slots. Its map count is
// then the graphics that it holds (library 0's loose ones) and its usage `base_usage` plus theirs. The record is
// not marked in use. Fails with no_free_library when the list cannot grow, out_of_memory without the slots.
struct Claimed {
    std::int32_t file = -1;
    std::optional<ErrorCode> failure;
};
Claimed library_claim(std::int32_t base_usage);
// The slots of a record other than 0 that has none yet (fpg_load_map into a library never claimed), zeroed; the
// count and usage stay. False without the memory.
bool library_slots_ensure(std::int32_t file);
// fpg_unload of one record in use: its graphics in codes 1 .. 999 are destroyed and uncounted (its usage word
// stays as it was), a record other than 0 loses its slots, and it is free again.
void library_release(std::int32_t file);

// Script functions.
std::int32_t graphiclib_get_fpgsloaded();
std::int32_t graphiclib_get_mapsloaded();

}  // namespace qzv::graphics2d
