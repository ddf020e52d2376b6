// The vector target that Highway's dispatch tables are read through.
#pragma once

#include <hwy/targets.h>

namespace qzv::render {

// A kernel taken from a dispatch table before any dispatched call would be the table's chooser, not the target's
// own: this makes the choice that the first call would make, once, and keeps a choice made already (a test's).
inline void choose_vector_target() {
    hwy::ChosenTarget& chosen = hwy::GetChosenTarget();
    if (!chosen.IsInitialized()) chosen.Update(hwy::SupportedTargets());
}

}  // namespace qzv::render
