// The (file, graph) argument check, straight on the FPG list.
#include "graph_arguments.h"

#include "common/graphics/graph_checks.h"
#include "engine.h"
#include "libraries.h"

namespace qzv::graphics2d {

std::optional<ScriptError> GraphLookup::range() const {
    return graphics::graph_range(services(), file_, graph_, file_position_, graph_position_);
}

std::optional<ScriptError> GraphLookup::presence() const {
    const MapSlot* slots = fpg_record_get(file_)->map_slots;
    if (slots == nullptr) return ScriptError{ErrorCode::no_library, file_position_, file_};
    if (slots[graph_].bitmap == nullptr) return ScriptError{ErrorCode::no_graphic, graph_position_, graph_};
    return std::nullopt;
}

std::optional<ScriptError> GraphLookup::check() const {
    if (auto error = range()) return error;
    return presence();
}

// Every script function that names a graphic may write it: its key runs are dropped.
Bitmap& GraphLookup::bitmap() const {
    Bitmap& b = *fpg_record_get(file_)->map_slots[graph_].bitmap;
    key_runs_drop(&b);
    return b;
}

std::optional<ScriptError> lookup_both(const GraphLookup& destination, const GraphLookup& source) {
    if (auto error = destination.range()) return error;
    if (auto error = source.range()) return error;
    if (auto error = destination.presence()) return error;
    return source.presence();
}

}  // namespace qzv::graphics2d
