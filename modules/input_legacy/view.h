// Where the screen stands in the program window: the graphics module's 2x filter, its emulated full-screen mode
// (a larger mode with the picture centred) and its virtual resolution (the screen stretched onto a picture of
// another size), kept from its service table: taken at init, after each mode change, at every frame and whenever
// the pointer is centred, since a mode set while the graphics module starts up tells no one.
//
// A screen position is in the graphics module's screen pixels; a window position in the program window's client
// pixels, or the desktop's in full screen. The two mappings are not inverses under the 2x filter with an emulated
// mode, nor where the division truncates.
#pragma once

#include <cstdint>

#include "platform/input/input.h"
#include "qzv/graphics_services.h"

namespace qzv::input_legacy {

// One axis of the view: x takes the widths and x offsets, y the heights and y offsets.
struct ViewAxis {
    std::int32_t size = 0;  // WIDTH or HEIGHT
    std::int32_t real = 0;  // of the full-screen mode in use
    std::int32_t picture_offset = 0;
    std::int32_t virtual_ratio = 0;  // of the screen's picture inside the virtual resolution
    std::int32_t virtual_offset = 0;
};

struct View {
    ViewAxis x, y;
    bool doubled = false;
    bool emulated = false;
    bool virtual_mode = false;

    // WIDTH and HEIGHT, then the getters in slot order; a slot that holds 0 leaves its field 0.
    void refresh(const GraphicsServices& services);

    // Screen to window: stretched to the virtual picture and moved by its offset, or moved by the picture offset
    // in an emulated mode; then doubled under the filter.
    input::Point to_window(input::Point screen) const;
    // Window to screen: back from the virtual picture, without halving; or, where the emulated mode applies, less
    // the picture offset and halved under the filter; or halved under the filter alone.
    input::Point to_screen(input::Point window, bool emulated_applies) const;
    // The window point of the picture's centre, from which the next take-over gives the screen's centre.
    input::Point centre() const;
    // Held inside the screen, or inside the full-screen mode in an emulated mode.
    input::Point clamp(input::Point screen) const;
};

}  // namespace qzv::input_legacy
