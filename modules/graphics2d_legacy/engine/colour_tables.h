// The tables that the screen depth needs: at 8 bits the PALETTE, GHOST and palette video tables, at 16 bits the
// RGB565 to XRGB table. The blend tables of the renderer are formulas and are not stored.
#pragma once

#include <cstdint>

namespace qzv::graphics2d {

// Makes the tables of DEPTH when it differs from the previous depth; the caller then records DEPTH as the
// previous depth.
void engine_tables_build();
void colour_tables_free();  // the shutdown

// The 50 % mix of two palette entries: rebuilt first when the palette changed since the last one.
void ghost_table_refresh();
const std::uint8_t* ghost_table();  // 256 x 256 entries, [a x 256 + b]; null without it

// 65536 XRGB words, one per RGB565 pixel; null while the screen is not 16 bits deep.
const std::uint32_t* rgb565_to_rgb32_table();

}  // namespace qzv::graphics2d
