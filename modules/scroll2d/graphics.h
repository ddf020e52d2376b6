// What the scroll modules ask of their graphics module, through its service table, found again at every use.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "common/script/script_types.h"
#include "qzv/graphics_services.h"
#include "qzv/library.h"

namespace qzv::scroll2d {

inline GraphicsServices* graphics() { return static_cast<GraphicsServices*>(host_api->graphics_services); }

// A slot of the table called when it is there; the result type's zero when it is not.
template <class R, class... P, class... A>
R call(R (*slot)(P...), A... arguments) {
    if constexpr (std::is_void_v<R>) {
        if (slot != nullptr) slot(arguments...);
    } else {
        return slot != nullptr ? slot(arguments...) : R{};
    }
}

inline std::int32_t screen_depth() {
    const GraphicsServices* g = graphics();
    return g != nullptr && g->video_mode != nullptr ? g->video_mode->depth : 0;
}

// Library 0 takes codes below its capacity, every other library codes below 1000.
inline std::int32_t graph_limit(std::int32_t file) {
    return file != 0 ? library_graph_limit : call(graphics()->primary_capacity_get);
}

inline const MapSlot* map_slot(std::int32_t file, std::int32_t graph) {
    return call(graphics()->map_slot_get, file, graph);
}

// The box of a region of the list, or nothing for a number outside it.
inline std::optional<RegionBox> region_box(std::int32_t region) {
    const GraphicsServices* g = graphics();
    if (region < 0 || region >= call(g->region_capacity_get) || g->regions == nullptr) return std::nullopt;
    return g->regions[region];
}

inline bool region_defined(std::int32_t region) { return call(graphics()->region_defined_get, region) == 1; }

}  // namespace qzv::scroll2d
