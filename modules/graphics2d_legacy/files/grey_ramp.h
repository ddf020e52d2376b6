// The palette that grey pictures are shown through: entry i is (i, i, i).
#pragma once

#include "picture.h"

namespace qzv::graphics2d {

inline void set_grey_ramp(Palette& palette) {
    for (std::size_t i = 0; i < 256; ++i) {
        const auto grey = static_cast<std::uint8_t>(i);
        palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = grey;
    }
}

}  // namespace qzv::graphics2d
