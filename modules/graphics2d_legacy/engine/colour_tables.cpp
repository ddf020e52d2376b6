// Making and freeing the tables of each screen depth.
#include "colour_tables.h"

#include <new>

#include "engine.h"
#include "ghost_table.h"
#include "palette.h"

namespace qzv::graphics2d {
namespace {

// Gives null instead of throwing when memory runs out, so the caller can report it and carry on;
// T{} value-initialises the table.
template <class T>
std::unique_ptr<T> make_table() {
    return std::unique_ptr<T>(new (std::nothrow) T{});
}

void eight_bit_tables_free() {
    PaletteState& p = engine().palette;
    p.palettes.reset();
    p.ghost.reset();
    p.video.reset();
}

void eight_bit_tables_create() {
    PaletteState& p = engine().palette;
    p.palettes = make_table<PaletteState::Palettes>();
    if (p.palettes == nullptr) {
        engine_error("ENGINE 2D: Error to Create PALETTE table");
    } else {
        palette_default_load();
    }
    p.ghost = make_table<GhostTable>();
    if (p.ghost == nullptr) engine_error("ENGINE 2D: Error to Create GHOST table");
    // Marks the new table stale, so that the refresh fills it at once instead of returning early.
    p.ghost_dirty = 1;
    ghost_table_refresh();  // made from the default palette; later changes reach it at the next transparency blit
    p.video = make_table<PaletteState::VideoTables>();
    if (p.video == nullptr) engine_error("ENGINE 2D: Error to Create DEPTH table");
    if (p.palettes != nullptr) palette_activate(p.palettes->current);
}

}  // namespace

void engine_tables_build() {
    const VideoModeState& m = mode();
    // An unchanged depth keeps the tables and whatever palettes they hold. A change from 16 to 32
    // bits still reaches the free below, where resetting an empty pointer does nothing.
    if (m.depth == m.previous_depth) return;
    if (m.depth == 8) {
        eight_bit_tables_create();
    } else if (m.depth == 16 || m.depth == 32) {
        eight_bit_tables_free();
    }
}

void colour_tables_free() { eight_bit_tables_free(); }

// The flag is cleared only after a fill, so a call that finds either table missing leaves the
// rebuild pending.
void ghost_table_refresh() {
    PaletteState& p = engine().palette;
    if (p.ghost_dirty == 0 || p.ghost == nullptr || p.palettes == nullptr) return;
    ghost_table_fill(p.palettes->current, *p.ghost);
    p.ghost_dirty = 0;
}

}  // namespace qzv::graphics2d
