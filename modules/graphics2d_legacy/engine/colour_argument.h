// The colour argument check of the functions that draw or fill in one colour. A colour is a raw pixel of the
// screen depth, compared unsigned; the screen depth decides, whatever the depth of the graphic drawn on.
#pragma once

#include <cstdint>
#include <optional>

#include "common/script/result.h"

namespace qzv::graphics2d {

// What the call gives for a colour that the screen depth cannot hold, or nothing: at 8 bits a colour above 255
// is reported at `position`; at 16 bits one above 65535 is refused without a report; at 32 bits every word fits.
std::optional<Result<std::int32_t>> colour_refusal(std::uint32_t colour, std::int32_t position);

// A filled or keep-alpha argument: 0 or 1, any other value refused.
inline bool is_flag(std::int32_t value) { return static_cast<std::uint32_t>(value) <= 1; }

}  // namespace qzv::graphics2d
