// How the module's render records are filled from an entity and drawn, by the rules that every queuer of the
// graphics module follows.
#pragma once

#include <cstdint>

#include "qzv/render.h"

namespace qzv::text2d_legacy {

// The entity, its position in pixels, its angle within a turn, the drawn box unset and the drawn flag clear.
void fill_record(RenderRecord& record, const RenderEntity& entity);

// Draws the record through the blit that its entity calls for; 0 when the slot holds none.
std::int32_t blit(RenderRecord& record);

}  // namespace qzv::text2d_legacy
