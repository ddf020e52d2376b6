// The sheet of the blend modes: one orb with an alpha channel drawn over the same swatch in each of the 39 modes,
// each a process whose `render` names its mode, under the mode's name.
#pragma once

#include "showcase.h"

namespace showcase {

void show_blend_sheet(Showcase& show);

}  // namespace showcase
