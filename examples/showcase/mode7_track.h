// The mode-7 scene, in a host of the OpenGL ES graphics module: a camera drives round a track, a ground plane with
// fog under a ceiling of clouds, with posts standing on the ground and a scroll of mountains on the horizon.
#pragma once

#include <string>

#include "showcase.h"

namespace showcase {

// Drives round the track in the show's host, which has the OpenGL ES graphics module, its scroll module and the
// mode-7 module loaded, and leaves its picture beside the others; tells how it went and where the picture is.
// Watched, in the host's window, it drives lap after lap until Enter or Esc goes down, or a while; alone, a part of
// a lap. Throws where the graphics module cannot draw.
std::string drive_mode7_track(Showcase& show);

}  // namespace showcase
