// The host's system record: the desktop, the host's frame state and its window services.
//
// Reached through HostApi::host_system. The host owns the record and everything it points to; a module may read
// it at any time after registration. Slots that no module of this system uses yet are padding.
#pragma once

#include <cstdint>

#include "qzv/slots.h"

namespace qzv {

// The program window. Every operation may be called from any hook or script call.
struct HostWindowTable {
    SlotPadding<2> reserved_00;
    void* (*instance_handle)();
    void* (*window_handle)();
    void (*window_refresh)();
    std::int32_t (*message_box)(const char* text, const char* caption);
    void (*window_show)(std::int32_t shown);  // 1 shows the window, 0 hides it
    std::int32_t (*window_value_1c)();
};
QZV_PIN(HostWindowTable, instance_handle, 0x08);
QZV_PIN(HostWindowTable, window_handle, 0x0c);
QZV_PIN(HostWindowTable, window_value_1c, 0x1c);

struct HostSystem {
    QZV_SLOT std::int32_t desktop_width;
    QZV_SLOT std::int32_t desktop_height;
    QZV_SLOT std::int32_t desktop_depth;
    std::uint8_t* fullscreen;  // 1 while the program runs full screen
    std::int32_t* frame_rate;  // frames shown in the last second, as the host measured them
    SlotPadding<2> reserved_14;
    std::uint8_t* frame_skipped;  // 1 for a frame that the host's pacing skips: nothing should be drawn
    // Frames per second to aim at (0: as fast as possible) and how many frames in a row may be skipped to catch up.
    void (*host_set_fps)(std::int32_t fps, std::int32_t max_skipped);
    SlotPadding<64> reserved_24;
    HostWindowTable* window;
};
QZV_PIN(HostSystem, desktop_height, 0x04);
QZV_PIN(HostSystem, desktop_depth, 0x08);
QZV_PIN(HostSystem, fullscreen, 0x0c);
QZV_PIN(HostSystem, frame_rate, 0x10);
QZV_PIN(HostSystem, frame_skipped, 0x1c);
QZV_PIN(HostSystem, host_set_fps, 0x20);
QZV_PIN(HostSystem, window, 0x124);

}  // namespace qzv
