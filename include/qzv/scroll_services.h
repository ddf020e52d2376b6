// The scroll service table: what a scroll module offers the graphics module, stored in graphics service slot
// 0x17c by the scroll module's init hook. Zero there means that no scroll module is loaded.
#pragma once

#include <cstdint>

#include "qzv/render.h"
#include "qzv/slots.h"

namespace qzv {

inline constexpr std::int32_t scroll_count = 10;

struct ScrollServices {
    SlotPadding<1> reserved_00;
    // A record at the end of the scroll's render list, not cleared; null for a scroll that is not active.
    RenderRecord* (*list_next_entry)(std::int32_t scroll);
    // Moves a plane rectangle to the screen: 1 after writing the box, 0 for an inactive scroll or a mask
    // without the scroll's bit (mask 0 takes every scroll).
    std::int32_t (*rect_to_screen)(std::int32_t scroll, std::int32_t cnumber, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, RegionBox* box);
    SlotPadding<2> reserved_0c;
    // The screen area that clips a drawing in the scroll for a region: 1 after writing the box, else 0.
    std::int32_t (*region_clip)(std::int32_t scroll, std::int32_t cnumber, std::int32_t region, RegionBox* box);
    SlotPadding<4> reserved_18;
};
QZV_PIN(ScrollServices, list_next_entry, 0x04);
QZV_PIN(ScrollServices, rect_to_screen, 0x08);
QZV_PIN(ScrollServices, region_clip, 0x14);

}  // namespace qzv
