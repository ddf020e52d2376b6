// The update rectangles: the screen areas drawn in a frame, merged where they touch, so that the next frame can
// restore and present only those.
#pragma once

#include <span>

#include "qzv/render.h"

namespace qzv::graphics2d {

// Adds one drawn record's box while the frame draws.
void update_rect_add(const RenderRecord& record);
// Rebuilds the list from the records of the frame that was just drawn.
void update_rects_collect(std::span<RenderRecord* const> records);

}  // namespace qzv::graphics2d
