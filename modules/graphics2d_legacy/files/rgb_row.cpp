/*
 * Turns one stored row into packed red, green, blue bytes, picking the conversion by the picture's
 * depth. The row's offset is computed in 64 bits, and `out` must have room for three bytes a
 * pixel.
 */
#include "rgb_row.h"

#include <cstring>

#include "common/graphics/pixels.h"

namespace qzv::graphics2d {
namespace {

// Shifting a negative product floors it, where a division would round it towards 0.
std::uint8_t over_white(std::uint8_t c, std::uint8_t a) {
    // Flooring makes alpha 255 give c back exactly: for c = 0, -65025 >> 8 is -255 and the result
    // 0, where rounding towards 0 would leave 1. Alpha 0 gives 255.
    return static_cast<std::uint8_t>(255 + (((c - 255) * a) >> 8));
}

}  // namespace

void rgb_row(const PictureView& picture, std::int32_t y, std::uint8_t* out, bool over_white_by_alpha) {
    const std::int32_t width = picture.width;
    const std::uint8_t* row = picture.pixels + std::int64_t{y} * width * (picture.depth / 8);
    for (std::int32_t x = 0; x < width; ++x, out += 3) {
        switch (picture.depth) {
            case 8: {
                // An 8-bit picture must carry a palette here.
                std::memcpy(out, picture.palette->data() + 3 * std::size_t{row[x]}, 3);
                break;
            }
            case 16: {
                std::uint16_t v = 0;
                // Copied as bytes, so the row needs no 16-bit alignment.
                std::memcpy(&v, row + 2 * std::size_t(x), 2);
                const graphics::Rgb c = graphics::rgb565_components(v);
                out[0] = c.r, out[1] = c.g, out[2] = c.b;
                break;
            }
            default: {
                // Four bytes are read a pixel, so any depth but 8 and 16 must be 32.
                const std::uint8_t* p = row + 4 * std::size_t(x);
                const std::uint8_t r = p[2], g = p[1], b = p[0], a = p[3];
                out[0] = over_white_by_alpha ? over_white(r, a) : r;
                out[1] = over_white_by_alpha ? over_white(g, a) : g;
                out[2] = over_white_by_alpha ? over_white(b, a) : b;
                break;
            }
        }
    }
}

}  // namespace qzv::graphics2d
