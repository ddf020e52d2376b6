// The blit front-ends: each takes one render record, validates it, clips and places the picture, and hands the
// rows to one kernel of the renderer. 1 when something was drawn, else 0 (the record's drawn flag says which).
#pragma once

#include <cstdint>

#include "qzv/render.h"

namespace qzv::graphics2d {

std::int32_t blit_rect(RenderRecord* record);
// blit_rect of a record that render_graphic has just filled from an entity whose region it found to be -1 or one
// of the list's: it has no owner process and no clip box of its own.
std::int32_t blit_rect_of_entity(RenderRecord& record);
std::int32_t blit_block(RenderRecord* record);
std::int32_t blit_tiled(RenderRecord* record);

// The span front-ends: 1 also when the whole picture lies outside the clip box (the drawn box is then empty).
std::int32_t blit_scaled(RenderRecord* record);          // scaled, neither turned nor sheared
std::int32_t blit_scaled_sheared(RenderRecord* record);  // sheared and scaled, not turned
std::int32_t blit_rotated(RenderRecord* record);         // turned, at its own size
std::int32_t blit_rotated_scaled(RenderRecord* record);  // turned and scaled, not sheared
std::int32_t blit_affine(RenderRecord* record);          // turned, sheared and scaled

}  // namespace qzv::graphics2d
