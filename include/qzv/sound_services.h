// The sound service table: what the sound module offers the other modules.
//
// Published by the sound module's init hook in HostApi::sound_services and set back to null at its shutdown. A
// caller reloads the pointer on every use and skips the call while it is null.
#pragma once

#include <cstdint>

#include "qzv/slots.h"

namespace qzv {

struct SoundServices {
    // Pauses every sound, song and CD channel when `pause` is not 0 and resumes them when it is 0, leaving each
    // channel's own pause state alone. Only the low byte of `pause` is read; the result is not used.
    std::int32_t (*pause_all)(std::int32_t pause);
};
QZV_PIN(SoundServices, pause_all, 0x00);
static_assert(sizeof(SoundServices) == 1 * sizeof(void*));

}  // namespace qzv
