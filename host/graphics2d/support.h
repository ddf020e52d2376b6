// The GL support table's slots.
#pragma once

#include "qzv/gl_support.h"

namespace qzv::gl_host {

void support_fill(GlSupport& table);

}  // namespace qzv::gl_host
