// Each frame's planes: one record a running, visible plane in render list 0, and the callback table through which
// the graphics module draws them and stops them.
#pragma once

#include <cstdint>

#include "qzv/gl_graphics.h"
#include "state.h"

namespace qzv::mode7 {

void queue_planes(State& st);

// The callback table that the init hook publishes in graphics slot 0x180.
extern GlMode7Callbacks callbacks;

}  // namespace qzv::mode7
