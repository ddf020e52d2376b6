// write_in_map: a text drawn into a new graphic of library 0, whose code it returns.
#pragma once

#include <cstdint>

#include "common/script/binding.h"

namespace qzv::text2d_legacy {

// The text is a character code up to 255, else the address of a string in script memory.
Result<std::int32_t> write_in_map(std::int32_t font, AnyWord text, std::int32_t anchor);

}  // namespace qzv::text2d_legacy
