// One frame: process graphics and queued records drawn in z order, the fade, the present, and the update
// rectangles that let the next frame restore and present only what changed.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "qzv/render.h"

namespace qzv::graphics2d {

void collect_process_graphics();
void render_frame();
// The draw callback for a record by its entity: tiled, block, or by angle, scale and shear.
DrawCallback choose_blit(RenderEntity& entity, bool angle_counts);

// Script function.
Result<std::int32_t> render_graphic(std::int32_t* entity);

}  // namespace qzv::graphics2d
