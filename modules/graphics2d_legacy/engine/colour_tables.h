// The tables that the screen depth needs. At 8 bits: the PALETTE table (current, file and live palettes, the
// current one loaded with the default palette), the GHOST table and the palette video tables. Other depths need
// none: the renderer's blends are formulas, and RGB565 pixels are widened by shifts.
#pragma once

#include <cstdint>

#include "engine.h"
#include "ghost_table.h"

namespace qzv::graphics2d {

// Makes the tables of DEPTH when it differs from the previous depth, and frees those of 8 bits when leaving
// them; the caller then records DEPTH as the previous depth. A table that cannot be made is reported, and the
// engine goes on without it.
void engine_tables_build();
void colour_tables_free();  // the shutdown

// Rebuilds the GHOST table from the current palette when the palette changed since it was last built.
void ghost_table_refresh();
// The GHOST table as last built; a transparency blit refreshes it first. Null without it.
inline const GhostTable* ghost_table() { return engine().palette.ghost.get(); }

}  // namespace qzv::graphics2d
