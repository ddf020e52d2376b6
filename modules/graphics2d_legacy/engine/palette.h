// The palette of an 8-bit screen, its companions and the colour packing of 16- and 32-bit screens.
#pragma once

#include <cstdint>

#include "engine.h"

namespace qzv::graphics2d {

// Service slots 0x130 .. 0x144. Without the PALETTE table (DEPTH is not 8) they give 0 and write nothing.
std::int32_t palette_set_entry(std::int32_t index, std::int32_t r, std::int32_t g, std::int32_t b);
std::int32_t palette_find_nearest(std::int32_t r, std::int32_t g, std::int32_t b);
std::int32_t palette_remap_build(const std::uint8_t* palette);
std::int32_t palette_get(std::uint8_t** palette);
std::int32_t palette_set(const std::uint8_t* palette);
std::int32_t palette_copy(std::uint8_t* buffer);

void palette_default_load();
// Rebuilds the 8-bit screen's palette video tables from `palette` and marks them rebuilt for the next present.
void palette_video_table_build(const Palette& palette);
std::int32_t palette_activate(const Palette& palette);

// The colour packing slots 0x118 .. 0x128 for a depth; null at 8 bits.
struct ColourPacking {
    std::uint32_t (*pack_rgb)(std::int32_t, std::int32_t, std::int32_t);
    std::uint32_t (*pack_rgbx)(std::int32_t, std::int32_t, std::int32_t);
    std::uint32_t (*pack_rgba)(std::int32_t, std::int32_t, std::int32_t, std::int32_t);
    std::int32_t (*unpack_rgb)(std::uint32_t, std::int32_t*, std::int32_t*, std::int32_t*);
    std::int32_t (*unpack_rgba)(std::uint32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*);
};
ColourPacking colour_packing(std::int32_t depth);

// The palette video tables for the present converters: 256 RGB565 and 256 XRGB words; null without them.
const std::uint16_t* palette_video16();
const std::uint32_t* palette_video32();

}  // namespace qzv::graphics2d
