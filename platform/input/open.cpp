/*
 * Chooses the back end: automatic takes SDL only when a window is given, and whatever the switch
 * does not return for ends at the devices of nothing.
 */
#include "input.h"
#include "memory_input.h"
#include "sdl_input.h"

namespace qzv::input {

std::unique_ptr<InputDevices> open(const OpenOptions& options) {
    switch (options.backend) {
        case Backend::memory:
            return std::make_unique<MemoryInput>();
        case Backend::sdl:
            return open_sdl(options.window);
        case Backend::automatic:
            if (options.window != nullptr) return open_sdl(options.window);
            return open_none();
        case Backend::none:
            break;
    }
    return open_none();
}

}  // namespace qzv::input
