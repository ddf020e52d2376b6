// The scroll service table: what a scroll module offers the graphics module and its other clients, stored in
// graphics service slot 0x17c by the scroll module's init hook. Zero there means that no scroll module is loaded.
//
// A scroll index is taken as unsigned: anything above 9, negative values included, names no scroll. A mask is a
// render cnumber: 0 selects every scroll, otherwise bit i selects scroll i. Positions inside a scroll are in its
// foreground plane's space; the scroll's offset, {window x0 - plane x, window y0 - plane y}, takes them to the
// target. The table stays published for the module's life; once the module has shut down its slots do nothing.
#pragma once

#include <cstdint>

#include "qzv/render.h"
#include "qzv/slots.h"

namespace qzv {

inline constexpr std::int32_t scroll_count = 10;

// Over the render records of the graphics module that the scroll module draws with.
template <class Record>
struct BasicScrollServices {
    // The draw callback of a scroll's record in render list 0, whose owner word is the scroll index: 1 when the
    // scroll was drawn.
    std::int32_t (*draw)(Record* record);
    // A record at the end of the scroll's render list, not cleared, drawn with the scroll's next drawing and moved
    // there from plane to window coordinates; null for a scroll that is not active.
    Record* (*list_next_entry)(std::int32_t scroll);
    // Moves a plane rectangle to the screen: 1 after writing the box, 0 for an inactive scroll or a mask
    // without the scroll's bit (mask 0 takes every scroll).
    std::int32_t (*rect_to_screen)(std::int32_t scroll, std::int32_t cnumber, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, RegionBox* box);
    // What a scroll process's position takes to reach the screen, {window x0 - plane x, window y0 - plane y}:
    // 1 after writing it, 0 (out untouched) for a scroll above 9 or not active, a null out, or a mask not 0
    // without the scroll's bit.
    std::int32_t (*offset_get)(std::int32_t scroll, std::int32_t cnumber, std::int32_t* out);
    // The plane positions {x, y} into each out that is not null: 1, or 0 as offset_get refuses (both null too).
    std::int32_t (*positions_get)(std::int32_t scroll, std::int32_t cnumber, std::int32_t* foreground,
                                  std::int32_t* background);
    // The screen area that clips a drawing in the scroll for a region: 1 after writing the box, else 0.
    std::int32_t (*region_clip)(std::int32_t scroll, std::int32_t cnumber, std::int32_t region, RegionBox* box);
    // 1 when the scroll is at most 9, active, and the mask is 0 or has its bit.
    std::int32_t (*is_selected)(std::int32_t scroll, std::int32_t cnumber);
    // 1 when the scroll is at most 9, the mask is not 0 and lacks its bit; a scroll above 9 is never excluded.
    std::int32_t (*is_excluded)(std::int32_t scroll, std::int32_t cnumber);
    // Stops the scroll when it runs and puts its script element back to the declared defaults; processes that no
    // running scroll shows any more go back to the host. An index above 9 does nothing.
    void (*stop_one)(std::int32_t scroll);
    // The same for every scroll.
    void (*stop_all)();
};
using ScrollServices = BasicScrollServices<RenderRecord>;
QZV_PIN(ScrollServices, draw, 0x00);
QZV_PIN(ScrollServices, list_next_entry, 0x04);
QZV_PIN(ScrollServices, rect_to_screen, 0x08);
QZV_PIN(ScrollServices, offset_get, 0x0c);
QZV_PIN(ScrollServices, positions_get, 0x10);
QZV_PIN(ScrollServices, region_clip, 0x14);
QZV_PIN(ScrollServices, is_selected, 0x18);
QZV_PIN(ScrollServices, is_excluded, 0x1c);
QZV_PIN(ScrollServices, stop_one, 0x20);
QZV_PIN(ScrollServices, stop_all, 0x24);
static_assert(sizeof(ScrollServices) == 10 * sizeof(void*));

}  // namespace qzv
