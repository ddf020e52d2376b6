// A pixel is compared with the old value and, where they are equal, takes the new value cut to the depth. At 32
// bits the alpha byte counts both ways. The plain replace compares the pixel widened to 32 bits with the whole old
// value, so a value beyond the depth's range matches nothing; the MMX driver's compares it with the old value cut
// to the depth, so that such a value matches the pixels of its low bits.
#include "colour_replace.h"

#include "key_run_table.h"

namespace qzv::graphics2d {
namespace {

template <class Pixel>
void replace(Bitmap& bitmap, std::uint32_t old_value, std::uint32_t new_value, bool cut) {
    const auto from = static_cast<Pixel>(old_value), to = static_cast<Pixel>(new_value);
    if (!cut && std::uint32_t{from} != old_value) return;
    auto* row = static_cast<std::uint8_t*>(bitmap.pixels);
    for (std::int32_t y = 0; y < bitmap.height; ++y, row += bitmap.pitch) {
        auto* p = reinterpret_cast<Pixel*>(row);
        for (std::int32_t x = 0; x < bitmap.width; ++x) {
            if (p[x] == from) p[x] = to;
        }
    }
}

void replace_by_depth(Bitmap* bitmap, std::uint32_t old_value, std::uint32_t new_value, bool cut) {
    if (bitmap == nullptr || bitmap->pixels == nullptr) return;
    key_runs_drop(bitmap);
    switch (bitmap->depth) {
        case 8:
            return replace<std::uint8_t>(*bitmap, old_value, new_value, cut);
        case 16:
            return replace<std::uint16_t>(*bitmap, old_value, new_value, cut);
        case 32:
            return replace<std::uint32_t>(*bitmap, old_value, new_value, cut);
        default:
            return;
    }
}

}  // namespace

void colour_replace(Bitmap* bitmap, std::uint32_t old_value, std::uint32_t new_value) {
    replace_by_depth(bitmap, old_value, new_value, false);
}

void mmx_colour_replace(Bitmap* bitmap, std::uint32_t old_value, std::uint32_t new_value) {
    replace_by_depth(bitmap, old_value, new_value, true);
}

}  // namespace qzv::graphics2d
