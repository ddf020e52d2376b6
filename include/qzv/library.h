// A graphics module's graphic libraries: numbered libraries of map slots, and library 0 with its loose graphics.
// Clients reach them through the graphics service table and never free what they find. Both graphics modules
// lay them out alike, each over its own kind of picture.
#pragma once

#include <cstdint>

#include "qzv/bitmap.h"

namespace qzv {

inline constexpr std::int32_t library_graph_limit = 1000;  // codes 1 .. 999 in every library
inline constexpr std::int32_t first_loose_code = 1000;     // library 0 only, up to its capacity

template <class Picture>
struct BasicMapSlot {
    std::int32_t code;  // 0 while the slot is empty
    std::int32_t second_code;
    char description[256];
    char file_name[260];
    Picture* bitmap;  // a slot is occupied exactly when this is set
    std::int32_t memory_usage;
};
using MapSlot = BasicMapSlot<Bitmap>;
static_assert(!(sizeof(void*) == 4) || sizeof(MapSlot) == 532);

template <class Picture>
struct BasicFpgRecord {
    std::uint8_t in_use;
    std::int32_t map_count;
    BasicMapSlot<Picture>* map_slots;  // 1000 slots; for library 0 the whole primary list
    std::int32_t memory_usage;
};
using FpgRecord = BasicFpgRecord<Bitmap>;

}  // namespace qzv
