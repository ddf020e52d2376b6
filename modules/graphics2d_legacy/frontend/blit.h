// The blit front-ends: each takes one render record, validates it, clips and places the picture, and hands the
// rows to one kernel of the renderer. 1 when something was drawn, else 0 (the record's drawn flag says which).
#pragma once

#include <cstdint>

#include "qzv/render.h"

namespace qzv::graphics2d {

std::int32_t blit_rect(RenderRecord* record);
std::int32_t blit_block(RenderRecord* record);
std::int32_t blit_tiled(RenderRecord* record);

}  // namespace qzv::graphics2d
