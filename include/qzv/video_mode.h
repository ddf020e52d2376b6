// The video mode state: the one record that tells every module the screen's size and depth, the window or full
// screen, the filter and the virtual resolution in force. Published in graphics service slot 0x04; its address
// never changes. Clients read it; only the graphics module writes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qzv {

struct HostSystem;

struct VideoModeState {
    std::int32_t window_x;  // the program window on the desktop
    std::int32_t window_y;
    std::int32_t width;             // of the screen bitmap (WIDTH)
    std::int32_t height;            // HEIGHT
    std::int32_t depth;             // DEPTH: 8, 16 or 32
    std::int32_t type;              // 1 window, 2 full screen
    std::int32_t buffer_behaviour;  // 1024 copy, 2048 flip
    std::int32_t rate;              // requested refresh in Hz, 0 any
    std::uint8_t mode_change;       // 1 while a mode set rebuilds the mode (mode-change hooks see it)
    std::int32_t previous_depth;    // the depth the tables and services were last built for
    HostSystem* host_system;
    std::int32_t picture_x_offset;  // the picture's corner in a full-screen buffer
    std::int32_t saved_height;
    std::int32_t virtual_width;
    std::int32_t centre_window;
    std::int32_t picture_x_offset_copy;
    std::int32_t real_width;  // of the full-screen mode in use; 0 in a window
    std::int32_t picture_y_offset;
    std::int32_t virtual_ratio_height;
    std::uint8_t virtual_aspect;
    std::uint8_t mode_is_emulated;  // a larger full-screen mode than asked for, the picture centred
    std::uint8_t filter_doubled;    // a 2x filter: FILTER size is twice the screen
    std::uint8_t mode_is_virtual;
    std::int32_t virtual_y_offset;
    std::int32_t saved_width;
    std::int32_t filter_height;  // of the picture that reaches the display
    std::int32_t* row_index_table;
    std::int32_t filter_width;
    std::int32_t real_height;
    std::int32_t virtual_ratio_width;
    std::uint8_t filter_change;
    std::int32_t picture_y_offset_copy;
    std::int32_t centre_mouse;
    std::int32_t* column_index_table;
    std::int32_t virtual_x_offset;
    std::int32_t virtual_height;
    std::int32_t scanline_1x;
};
static_assert(offsetof(VideoModeState, width) == 8 && offsetof(VideoModeState, height) == 12);
static_assert(offsetof(VideoModeState, depth) == 16 && offsetof(VideoModeState, mode_change) == 32);

}  // namespace qzv
