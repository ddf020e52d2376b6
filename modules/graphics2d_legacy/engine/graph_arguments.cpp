// The (file, graph) argument check, straight on the FPG list.
#include "graph_arguments.h"

#include "libraries.h"

namespace qzv::graphics2d {

std::optional<ScriptError> GraphLookup::range() const {
    if (file_ < 0 || file_ >= fpg_capacity_get()) return ScriptError{ErrorCode::bad_library, file_position_, file_};
    if (graph_ < 1 || graph_ >= graph_limit(file_)) return ScriptError{ErrorCode::bad_graph, graph_position_, graph_};
    return std::nullopt;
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

Bitmap& GraphLookup::bitmap() const { return *fpg_record_get(file_)->map_slots[graph_].bitmap; }

std::optional<ScriptError> lookup_both(const GraphLookup& destination, const GraphLookup& source) {
    if (auto error = destination.range()) return error;
    if (auto error = source.range()) return error;
    if (auto error = destination.presence()) return error;
    return source.presence();
}

}  // namespace qzv::graphics2d
