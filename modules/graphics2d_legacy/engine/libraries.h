// Graphic libraries and their map slots: the store behind every (file, graph) address.
#pragma once

#include <cstdint>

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

// Script functions.
std::int32_t graphiclib_get_fpgsloaded();
std::int32_t graphiclib_get_mapsloaded();

}  // namespace qzv::graphics2d
