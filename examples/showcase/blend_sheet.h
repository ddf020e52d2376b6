// The sheet of the blend modes: one orb with an alpha channel drawn over the same swatch in each of the 39 modes,
// each a process whose `render` names its mode, under the mode's name.
#pragma once

#include <string>

#include "showcase.h"

namespace showcase {

// Shows the sheet a while; tells what it showed and where its picture is.
std::string show_blend_sheet(Showcase& show);

}  // namespace showcase
