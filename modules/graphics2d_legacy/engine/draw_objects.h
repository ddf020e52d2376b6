// Draw objects: lines, boxes and ellipses that a game program makes once and that every frame draws again, sorted
// by z with everything else, until they are deleted.
//
// An object of record i has the id 2 i + 1. The functions that take one id also take -1 for every object. An
// unlocked object follows the globals draw_z, draw_target_file, draw_target_graph and draw_visible each frame; a
// locked one keeps its own, and finds its target graphic again each frame, so that a depth change or an unload
// leaves nothing dangling: (0, 0) is the screen of the moment, and a target with no graphic is not drawn.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"
#include "qzv/render.h"

namespace qzv::graphics2d {

void draw_list_create();  // 16 zeroed records; reported when it cannot be made
// The list 16 records longer; false at 65536 records or without the memory (then reported), the list unchanged.
bool resize_draw2d_list();
// What (file, graph) names as a draw object's target: (0, 0) the screen, else a graphic of a library; null when
// nothing is there.
Bitmap* draw_target(std::int32_t file, std::int32_t graph);

// The globals that an unlocked object follows, as they stand now.
struct DrawGlobals {
    std::int32_t z, file, graph, visible;
};
DrawGlobals draw_globals();
// The alpha that draws opaque on a screen of this depth: 15 at 8 bits, else 255.
std::int32_t opaque_alpha_of(std::int32_t depth);

// The frame: one record of render list 0 for each object that shows, and its draw callback.
void draw2d_collect();
std::int32_t draw2d_draw(RenderRecord* record);

// Script functions.
Result<std::int32_t> draw_new(std::int32_t type, Dword colour, std::int32_t alpha, std::int32_t region, std::int32_t x0,
                              std::int32_t y0, std::int32_t x1, std::int32_t y1);
Result<std::int32_t> draw_new_legacy(std::int32_t type, std::int32_t colour, std::int32_t alpha, std::int32_t region,
                                     std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
// The five-argument form takes its x0 as a dword, the same 32 bits.
Result<std::int32_t> draw_move(std::int32_t id, Dword x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
Result<std::int32_t> draw_move_colour(std::int32_t id, Dword colour, std::int32_t alpha, std::int32_t x0,
                                      std::int32_t y0, std::int32_t x1, std::int32_t y1);
Result<std::int32_t> draw_move_legacy(std::int32_t id, std::int32_t colour, std::int32_t alpha, std::int32_t x0,
                                      std::int32_t y0, std::int32_t x1, std::int32_t y1);
Result<std::int32_t> draw_delete(std::int32_t id);
std::int32_t draw_exists(std::int32_t id);
Result<std::int32_t> draw_fix(std::int32_t id, std::int32_t fix);
Result<std::int32_t> draw_lock(std::int32_t id);
Result<std::int32_t> draw_unlock(std::int32_t id);
Result<std::int32_t> draw_set_z(std::int32_t id, std::int32_t z);
Result<std::int32_t> draw_set_visible(std::int32_t id, std::int32_t visible);
Result<std::int32_t> draw_set_region(std::int32_t id, std::int32_t region);
Result<std::int32_t> draw_set_color(std::int32_t id, Dword colour);
Result<std::int32_t> draw_set_alpha(std::int32_t id, std::int32_t alpha);
Result<std::int32_t> draw_set_target(std::int32_t id, std::int32_t file, std::int32_t graph);
Result<std::int32_t> draw_is_locked(std::int32_t id);
Result<std::int32_t> draw_is_fixed(std::int32_t id);
Result<std::int32_t> draw_get_type(std::int32_t id);
Result<std::int32_t> draw_get_color(std::int32_t id);
Result<std::int32_t> draw_get_alpha(std::int32_t id);
Result<std::int32_t> draw_get_region(std::int32_t id);
Result<std::int32_t> draw_get_z(std::int32_t id);
Result<std::int32_t> draw_get_visible(std::int32_t id);
Result<std::int32_t> draw_get_x0(std::int32_t id);
Result<std::int32_t> draw_get_y0(std::int32_t id);
Result<std::int32_t> draw_get_x1(std::int32_t id);
Result<std::int32_t> draw_get_y1(std::int32_t id);
Result<std::int32_t> draw_get_width(std::int32_t id);
Result<std::int32_t> draw_get_height(std::int32_t id);
Result<std::int32_t> draw_get_box(std::int32_t id, std::int32_t* x0, std::int32_t* y0, std::int32_t* x1,
                                  std::int32_t* y1);
std::int32_t graphiclib_get_drawspainted();
std::int32_t graphiclib_get_drawslocked();
std::int32_t graphiclib_get_drawsfixed();

}  // namespace qzv::graphics2d
