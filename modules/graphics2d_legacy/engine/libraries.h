// Graphic libraries and their map slots: the store behind every (file, graph) address
// (`common/graphics/library_store.h`), as the engine and the service table use it.
#pragma once

#include <cstdint>
#include <vector>

#include "common/graphics/library_store.h"
#include "qzv/library.h"

namespace qzv::graphics2d {

using graphics::Claimed;
using graphics::made_by_map;
using SlotGraphic = graphics::SlotGraphic<Bitmap>;

void libraries_create();  // the FPG list; then, at init, library 0 with its loose codes
void primary_library_create();

std::int32_t fpg_capacity_get();
std::int32_t primary_capacity_get();
FpgRecord* fpg_record_get(std::int32_t file);
MapSlot* map_slot_get(std::int32_t file, std::int32_t graph);
std::int32_t graph_limit(std::int32_t file);
std::int32_t primary_free_code_find(std::int32_t file);
std::int32_t primary_map_store(std::int32_t file, std::int32_t code, Bitmap* bitmap);
std::int32_t resize_fpg_list();
std::int32_t bitmap_apply_remap(Bitmap* bitmap);

// The store's operations (`common/graphics/library_store.h`).
void library_place(std::int32_t file, std::int32_t code, const SlotGraphic& graphic, std::int32_t made_by);
bool library_remove(std::int32_t file, std::int32_t code);
Claimed library_claim(std::int32_t base_usage);
bool library_slots_ensure(std::int32_t file);
void library_mark_loaded(std::int32_t file);  // a claimed or filled record becomes a loaded library
void library_release(std::int32_t file);
// Whether a library holds a graphic in codes 1 .. 999, the codes that a library file has: library 0's loose
// graphics count in its map count, yet no file or copy of the library takes them.
bool library_holds_file_graphics(std::int32_t file);
// Per loose code of library 0: 0 free, else who made its graphic.
const std::vector<std::int32_t>& loose_makers();

// Script functions.
std::int32_t graphiclib_get_fpgsloaded();
std::int32_t graphiclib_get_mapsloaded();

}  // namespace qzv::graphics2d
