// The mode-7 scene, in a host of the OpenGL ES graphics module: a camera drives round a track, a ground plane with
// fog under a ceiling of clouds, with posts standing on the ground.
#pragma once

#include <filesystem>

#include "showcase.h"

namespace showcase {

// Drives round the track in `host`, which has the OpenGL ES graphics module and the mode-7 module loaded, and
// leaves its picture in `pictures`. Watched, in the host's window, it drives lap after lap until Enter or Esc
// goes down, or a while; alone, a part of a lap.
void drive_mode7_track(Host& host, const std::filesystem::path& pictures, bool watched);

}  // namespace showcase
