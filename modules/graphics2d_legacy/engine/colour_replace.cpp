// A pixel, widened to 32 bits, is compared with the whole old value, so a value beyond the depth's range matches
// nothing; the new value is stored cut to the depth. At 32 bits the alpha byte counts both ways.
#include "colour_replace.h"

namespace qzv::graphics2d {
namespace {

template <class Pixel>
void replace(Bitmap& bitmap, std::uint32_t old_value, std::uint32_t new_value) {
    const auto to = static_cast<Pixel>(new_value);
    auto* row = static_cast<std::uint8_t*>(bitmap.pixels);
    for (std::int32_t y = 0; y < bitmap.height; ++y, row += bitmap.pitch) {
        auto* p = reinterpret_cast<Pixel*>(row);
        for (std::int32_t x = 0; x < bitmap.width; ++x) {
            if (std::uint32_t{p[x]} == old_value) p[x] = to;
        }
    }
}

}  // namespace

void colour_replace(Bitmap* bitmap, std::uint32_t old_value, std::uint32_t new_value) {
    if (bitmap == nullptr || bitmap->pixels == nullptr) return;
    switch (bitmap->depth) {
        case 8:
            return replace<std::uint8_t>(*bitmap, old_value, new_value);
        case 16:
            return replace<std::uint16_t>(*bitmap, old_value, new_value);
        case 32:
            return replace<std::uint32_t>(*bitmap, old_value, new_value);
        default:
            return;
    }
}

}  // namespace qzv::graphics2d
