// Restore, clear and fill of the update rectangles: one template over the pixel type each, on the shared walk.
#include <cstddef>
#include <cstdint>

#include "dirty_rows.h"
#include "fill_vector.h"
#include "pixels.h"
#include "present.h"
#include "row_copy.h"

namespace qzv::graphics2d::present {
namespace {

bool wants_whole(const Background& b, std::int32_t whole) { return whole == 1 || b.full_update || b.fading; }

// Screen rows get the ground's pixels in the same places; a wide pitch's padding is never touched.
template <class Pixel>
void restore(const Background& b, std::int32_t whole) {
    const Bitmap& screen = *b.screen;
    const Bitmap& ground = *b.ground;
    for_each_dirty_row(b.update_rects, screen.width, screen.height, wants_whole(b, whole),
                       [&](std::int32_t y, std::int32_t x0, std::int32_t n) {
                           copy_row(row_of<Pixel>(screen.pixels, screen.pitch, y) + x0,
                                    row_of<const Pixel>(ground.pixels, ground.pitch, y) + x0,
                                    static_cast<std::size_t>(n) * sizeof(Pixel));
                       });
}

// Through the fill kernel: the whole screen in one call, else one call a segment.
template <class Pixel>
void fill_with(const Background& b, std::int32_t whole, Pixel value) {
    const Bitmap& screen = *b.screen;
    const std::uint32_t pattern = renderer::fill_pattern(value, sizeof(Pixel));
    auto fill_rows = [&](std::int32_t y, std::int32_t x0, std::int32_t n, std::int32_t rows) {
        renderer::fill_area({.first = reinterpret_cast<std::byte*>(row_of<Pixel>(screen.pixels, screen.pitch, y) + x0),
                             .pitch = screen.pitch,
                             .bytes = static_cast<std::size_t>(n) * sizeof(Pixel),
                             .rows = rows,
                             .pattern = pattern});
    };
    if (wants_whole(b, whole)) {
        if (screen.width > 0 && screen.height > 0) fill_rows(0, 0, screen.width, screen.height);
        return;
    }
    for_each_dirty_row(b.update_rects, screen.width, screen.height, false,
                       [&](std::int32_t y, std::int32_t x0, std::int32_t n) { fill_rows(y, x0, n, 1); });
}

// The screen colour cut to the pixel size: its low 8 bits, its low 16 bits or the whole word.
template <class Pixel>
void fill(const Background& b, std::int32_t whole) {
    fill_with(b, whole, static_cast<Pixel>(b.colour));
}

// The clear is the fill with 0, whatever the colour.
template <class Pixel>
void clear(const Background& b, std::int32_t whole) {
    fill_with(b, whole, Pixel{0});
}

template <class Pixel>
BackgroundRoutines routines(std::uint32_t colour) {
    return {&restore<Pixel>, colour != 0 ? &fill<Pixel> : &clear<Pixel>};
}

}  // namespace

BackgroundRoutines select_background(std::int32_t screen_depth, std::uint32_t screen_colour) {
    switch (screen_depth) {
        case 8:
            return routines<std::uint8_t>(screen_colour);
        case 16:
            return routines<std::uint16_t>(screen_colour);
        case 32:
            return routines<std::uint32_t>(screen_colour);
        default:
            return {nullptr, nullptr};
    }
}

}  // namespace qzv::graphics2d::present
