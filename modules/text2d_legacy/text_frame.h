// The texts' part of a frame: each text shown is queued into render list 0 as a record of its own, and brought
// up to date and drawn when the graphics module draws the list.
#pragma once

#include <cstdint>

#include "qzv/render.h"

namespace qzv::text2d_legacy {

void text_queue_frame();

// The draw callback of a text's record; the record's owner word is the text's index.
std::int32_t text_draw(RenderRecord* record);

}  // namespace qzv::text2d_legacy
