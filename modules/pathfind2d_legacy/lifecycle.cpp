#include <memory>

#include "state.h"

namespace qzv::pathfind2d {
namespace {

std::unique_ptr<State> current;

}  // namespace

State* state() { return current.get(); }

void path_init_hook() { current = std::make_unique<State>(); }

// Every map is read at its own depth, so a new mode changes nothing here.
void path_mode_hook() {}

void path_shutdown_hook() { current.reset(); }

}  // namespace qzv::pathfind2d
