// Colour replace: every pixel of a bitmap equal to one value becomes another (at 32 bits the whole word counts).
#include "colour_replace.h"

namespace qzv::graphics2d {
namespace {

template <class Pixel>
void replace(Bitmap* bitmap, std::uint32_t old_value, std::uint32_t new_value) {
    if (bitmap == nullptr || bitmap->pixels == nullptr) return;
    const auto from = static_cast<Pixel>(old_value);
    const auto to = static_cast<Pixel>(new_value);
    auto* row = static_cast<std::uint8_t*>(bitmap->pixels);
    for (std::int32_t y = 0; y < bitmap->height; ++y, row += bitmap->pitch) {
        auto* p = reinterpret_cast<Pixel*>(row);
        for (std::int32_t x = 0; x < bitmap->width; ++x) {
            if (p[x] == from) p[x] = to;
        }
    }
}

}  // namespace

ColourReplace colour_replace_for(std::int32_t depth) {
    switch (depth) {
        case 8:
            return replace<std::uint8_t>;
        case 16:
            return replace<std::uint16_t>;
        default:
            return replace<std::uint32_t>;
    }
}

}  // namespace qzv::graphics2d
