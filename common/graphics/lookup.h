// Finding what a (file, graph) pair names through a graphics module's service table G, of either graphics module:
// a graphic of a library, the screen or the ground. Every rule is found again at every use, so that an unloaded or
// replaced graphic is never drawn into, and a slot of the table that is not there finds nothing.
#pragma once

#include <cstdint>
#include <type_traits>

#include "qzv/library.h"

namespace qzv::graphics {

// A slot of the table called when it is there; the result type's zero when it is not.
template <class R, class... P, class... A>
R call(R (*slot)(P...), A... arguments) {
    if constexpr (std::is_void_v<R>) {
        if (slot != nullptr) slot(arguments...);
    } else {
        return slot != nullptr ? slot(arguments...) : R{};
    }
}

// Library 0 takes codes below its capacity, every other library codes below 1000.
template <class G>
std::int32_t graph_limit(const G& g, std::int32_t file) {
    return file != 0 ? library_graph_limit : call(g.primary_capacity_get);
}

// The graphic at (file, graph), or null when none stands there.
template <class G>
typename G::Bitmap* graphic_at(const G& g, std::int32_t file, std::int32_t graph) {
    const auto* slot = call(g.map_slot_get, file, graph);
    return slot != nullptr ? slot->bitmap : nullptr;
}

// What a target of (file, graph) names: the screen for 0, 0, none for graph 0 of another library, else the graphic
// that stands there now, or null when none does.
template <class G>
typename G::Bitmap* target_at(const G& g, std::int32_t file, std::int32_t graph) {
    if (graph == 0) return file == 0 ? g.screen : nullptr;
    return graphic_at(g, file, graph);
}

// A surface of a render entity: graph -1 the ground and graph 0 the screen, whatever the file, else the graphic at
// (file, graph) or null.
template <class G>
typename G::Bitmap* surface_at(const G& g, std::int32_t file, std::int32_t graph) {
    if (graph == -1) return g.ground;
    if (graph == 0) return g.screen;
    return graphic_at(g, file, graph);
}

}  // namespace qzv::graphics
