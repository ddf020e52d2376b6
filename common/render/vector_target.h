// The vector target that Highway's dispatch tables are read through.
#pragma once

#include <hwy/targets.h>

#include <cstddef>

namespace qzv::render {

// A kernel taken from a dispatch table before any dispatched call would be the table's chooser, not the target's
// own: this makes the choice that the first call would make, once, and keeps a choice made already (a test's).
inline void choose_vector_target() {
    hwy::ChosenTarget& chosen = hwy::GetChosenTarget();
    if (!chosen.IsInitialized()) chosen.Update(hwy::SupportedTargets());
}

// The chosen target's index in a dispatch table, 0 before the first choice (whose entry makes the choice and then
// calls the chosen member): a load and a bit scan through a reference kept once, where asking the library is a call.
inline const hwy::ChosenTarget& chosen_vector_target = hwy::GetChosenTarget();
inline std::size_t chosen_target_index() { return chosen_vector_target.GetIndex(); }

}  // namespace qzv::render
