// The mountains on the mode-7 track's horizon: scroll 0 of the OpenGL ES graphics module's scroll module, a near
// range of wooded hills in front of a far range of snowy peaks, between the ceiling of clouds and the ground. The
// ranges lie too far off to move as the camera drives, so the program turns them with the camera, as a game turns
// its backdrop.
#pragma once

#include <cstdint>

#include "qzv/gl_support.h"
#include "showcase.h"

namespace showcase {

struct Band {
    std::int32_t width;    // of the screen
    std::int32_t horizon;  // the row of the screen on which the ranges stand
    std::int32_t z;        // in render list 0: deeper than the ground, shallower than the ceiling
    std::int32_t turn;     // the pixels that the ground passes the screen's middle by in a whole turn of the camera
    std::uint32_t haze;    // 0xRRGGBB of the fog at the horizon, into which the ranges' feet fade
};

class Horizon {
public:
    // Makes the ranges in graphics of library 0 and starts scroll 0 over the rows above the band's horizon.
    Horizon(Host& host, qzv::GlSupport& support, const Band& band);

    // Turns the ranges to the camera's rotation, in thousandths of a degree anticlockwise: the near range at the
    // ground's pace, the far one at half of it, since it lies farther.
    void face(float rotation);
    // The columns of the near and far ranges at the window's left edge.
    Point columns();

private:
    ScrollElement& element() { return host_.global<ScrollElement>("scroll"); }

    Host& host_;
    std::int32_t turn_;       // the near range's width
    std::int32_t far_width_;  // half a turn
};

}  // namespace showcase
