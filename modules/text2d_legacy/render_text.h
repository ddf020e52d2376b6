// render_text: a string, or one glyph, drawn once with all the render settings of an entity: at once into a
// graphic or the ground, or with this frame on the screen or in the scroll planes.
#pragma once

#include <cstdint>

#include "common/render/script_structs.h"
#include "common/script/binding.h"
#include "qzv/render.h"

namespace qzv::text2d_legacy {

Result<std::int32_t> render_text(StructRef<RenderEntity> entity, String text);
// The glyph of character source.graph (1 .. 255) of font source.fnt.
Result<std::int32_t> render_glyph(StructRef<RenderEntity> entity);

// The draw callback of render_text's records.
std::int32_t render_text_draw(RenderRecord* record);

}  // namespace qzv::text2d_legacy
