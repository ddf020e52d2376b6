// A picture as the file readers deliver it and the writers take it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pixel_block.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d {

using Palette = std::array<std::uint8_t, 768>;  // 256 x {r, g, b}

// What a reader made of a file. Rows run top first, each exactly width x depth/8 bytes: palette indices at 8
// bits, RGB565 at 16, blue, green, red and alpha bytes at 32. An 8-bit picture's colours are in the palette
// that the reader was given, which keeps the entries that the file did not set.
struct Picture {
    std::int32_t width = 0, height = 0;
    std::int32_t depth = 8;
    PixelBlock pixels;
    std::uint8_t has_alpha = 0;
    std::int32_t code = 1;             // the number kept with a MAP graphic; 1 for the other formats
    std::string description;           // at most 255 characters
    std::vector<ControlPoint> points;  // MAP files only; empty: the graphic keeps the centre
    std::int32_t defined_points = 0;
};

// A graphic's pixels lent to a writer, which reads them and never frees them.
struct PictureView {
    std::int32_t width = 0, height = 0;
    std::int32_t depth = 8;
    const std::uint8_t* pixels = nullptr;  // rows of width x depth/8 bytes, top first
    std::uint8_t has_alpha = 0;
    const Palette* palette = nullptr;  // the current palette, for 8-bit pictures
};

}  // namespace qzv::graphics2d
