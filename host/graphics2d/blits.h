// The blit slots of the service table: every one draws its record's source into its destination as textured
// quads, in order with the clients' own GL drawing, with the record's own clip box or region, anchor and its
// override, mirror, alpha and the fx_advanced tint. They differ only in which parts of the transform count.
#pragma once

#include "qzv/gl_graphics.h"

namespace qzv::gl_host {

void blits_fill(GlGraphicsServices& table);

}  // namespace qzv::gl_host
