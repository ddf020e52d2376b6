// One frame: process graphics and queued records drawn in z order, the fade, the present, and the update
// rectangles that let the next frame restore and present only what changed.
#pragma once

#include <cstdint>

#include "common/render/script_structs.h"
#include "common/script/result.h"
#include "qzv/render.h"

namespace qzv::graphics2d {

void collect_process_graphics();
void render_frame();

// Script function.
Result<std::int32_t> render_graphic(StructRef<RenderEntity> entity);

}  // namespace qzv::graphics2d
