/*
 * Picks the back end: an explicit SDL request returns its own failure, while automatic falls back
 * to memory when SDL cannot open.
 */
#include <cstdlib>

#include "display.h"
#include "memory_display.h"
#include "sdl_display.h"

namespace qzv::display {
namespace {

bool machine_has_a_display() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

}  // namespace

Opened open(const OpenOptions& options) {
    if (options.backend == Backend::sdl) return open_sdl(options.title);
    if (options.backend == Backend::automatic && machine_has_a_display()) {
        Opened sdl = open_sdl(options.title);
        if (sdl.display != nullptr) return sdl;
    }
    return {std::make_unique<MemoryDisplay>(), {}};
}

}  // namespace qzv::display
