// The values that texts show: read from script variables, which may have gone since, and written out as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "texts.h"

namespace qzv::text2d_legacy {

// The bits of the value of that type at `pointer`, widened with zeros, or none when its bytes are no longer
// script memory.
std::optional<std::uint64_t> read_value(ValueType type, const void* pointer);

// The value as a text shows it: "%d", or "%u" when unsigned, of an integer of the type's width; a float or double
// in fixed point with `decimals` digits after the point (six for 0). False, the text as it was, without the memory.
bool format_value(ValueType type, bool is_unsigned, std::uint64_t bits, std::int32_t decimals, std::string& text);

}  // namespace qzv::text2d_legacy
