/*
 * Closes a drive's disc; a repeated release leaves the loaded count alone.
 */
#include "discs.h"

namespace qzv::sound_legacy {

void Discs::release(Drive& drive) {
    if (drive.disc == nullptr) return;
    drive.disc.reset();
    drive.voice = {};
    drive.playing = false;
    --loaded;
}

}  // namespace qzv::sound_legacy
