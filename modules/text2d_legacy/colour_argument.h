#pragma once

#include <optional>

#include "common/script/binding.h"

namespace qzv::text2d_legacy {

// Two colour arguments (at argument positions 2 and 3) as the screen's depth allows them: on an 8-bit screen a
// colour above 255 is a script error, on a 16-bit one a colour above 0xffff a silent refusal; none when both fit.
std::optional<Result<std::int32_t>> colour_refusal(std::int32_t depth, Dword old_colour, Dword new_colour);

}  // namespace qzv::text2d_legacy
