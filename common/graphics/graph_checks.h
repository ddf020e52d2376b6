// The checks of a (file, graph) pair of script arguments, through a graphics module's service table G, each error
// at the place that its argument takes in the call. A function checks the range first and the presence after, and
// puts its own tests, if it has more, between the two.
#pragma once

#include <cstdint>
#include <optional>

#include "common/graphics/lookup.h"
#include "common/script/error_codes.h"
#include "common/script/result.h"

namespace qzv::graphics {

// The file lies in the FPG list and the graph among its codes from `lowest` on: 1 for a graphic, lower where the
// function takes the screen or the ground as well.
template <class G>
std::optional<ScriptError> graph_range(const G& g, std::int32_t file, std::int32_t graph, std::int32_t file_at,
                                       std::int32_t graph_at, std::int32_t lowest = 1) {
    if (file < 0 || file >= call(g.fpg_capacity_get)) return ScriptError{ErrorCode::bad_library, file_at, file};
    if (graph < lowest || graph >= graph_limit(g, file)) return ScriptError{ErrorCode::bad_graph, graph_at, graph};
    return std::nullopt;
}

// For a pair in range: the library has its map slots, and a graphic stands at the code as map_slot_get finds it,
// which for a library other than 0 asks that the library is in use.
template <class G>
std::optional<ScriptError> graphic_presence(const G& g, std::int32_t file, std::int32_t graph, std::int32_t file_at,
                                            std::int32_t graph_at) {
    const auto* library = call(g.fpg_record_get, file);
    if (library == nullptr || library->map_slots == nullptr) return ScriptError{ErrorCode::no_library, file_at, file};
    if (graphic_at(g, file, graph) == nullptr) return ScriptError{ErrorCode::no_graphic, graph_at, graph};
    return std::nullopt;
}

}  // namespace qzv::graphics
