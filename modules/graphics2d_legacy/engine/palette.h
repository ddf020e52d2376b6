// The palette of an 8-bit screen, its companions and the colour packing of 16- and 32-bit screens.
//
// The palettes exist while DEPTH is 8 (colour_tables.h makes and frees them). Components are bytes; those that
// come from 6-bit sources are the 6-bit value times 4.
#pragma once

#include <cstdint>

#include "picture.h"

namespace qzv::graphics2d {

extern const Palette default_palette;

// Service slots 0x130 .. 0x144. Without the PALETTE table (DEPTH is not 8) they give 0 and write nothing.
// set_entry and find_nearest take each component c as (|c| mod 64) x 4; find_nearest and remap_build choose among
// entries 1 .. 254 only.
std::int32_t palette_set_entry(std::int32_t index, std::int32_t r, std::int32_t g, std::int32_t b);
std::int32_t palette_find_nearest(std::int32_t r, std::int32_t g, std::int32_t b);
std::int32_t palette_remap_build(const std::uint8_t* palette);  // 768 bytes of 6-bit components
std::int32_t palette_get(std::uint8_t** palette);
std::int32_t palette_set(const std::uint8_t* palette);
std::int32_t palette_copy(std::uint8_t* buffer);

void palette_default_load();
// Rebuilds the 8-bit screen's palette video tables from `palette` and marks them rebuilt for the next present;
// nothing while there are none.
void palette_video_table_build(const Palette& palette);
// Shows `palette`: the video tables, and the live palette unless a fade owns it.
std::int32_t palette_activate(const Palette& palette);

// The colour packing slots 0x118 .. 0x128 for a depth; null at 8 bits. Pack operations clamp each component to
// 0 .. 255; unpack operations skip a null output.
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
