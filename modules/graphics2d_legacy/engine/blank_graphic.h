// A graphic made without a file, by map_new and fpg_new_map.
#pragma once

#include <cstdint>
#include <optional>

#include "qzv/bitmap.h"

namespace qzv::graphics2d {

struct BlankGraphic {
    std::int32_t width, height;
    std::int32_t x, y;                    // control point 0
    bool point_defined;                   // the call gave the point; otherwise it is the centre, not defined
    std::optional<std::uint32_t> colour;  // none: zeros
    bool alpha;
};

// A bitmap at the screen depth with its control point 0 and has-alpha byte set, cleared to 0 or filled with the
// colour; null without the memory or for a size that a bitmap cannot have.
Bitmap* make_blank(const BlankGraphic& g);

}  // namespace qzv::graphics2d
