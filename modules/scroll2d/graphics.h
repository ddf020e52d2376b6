// What the scroll modules ask of their graphics module, through its service table, found again at every use.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "common/planes/plane_rules.h"
#include "common/script/script_types.h"
#include "qzv/graphics_services.h"
#include "qzv/library.h"

namespace qzv::scroll2d {

inline GraphicsServices* graphics() { return static_cast<GraphicsServices*>(host_api->graphics_services); }

using planes::call;

inline std::int32_t screen_depth() {
    const GraphicsServices* g = graphics();
    return g != nullptr && g->video_mode != nullptr ? g->video_mode->depth : 0;
}

inline std::int32_t graph_limit(std::int32_t file) { return planes::graph_limit(*graphics(), file); }

inline const MapSlot* map_slot(std::int32_t file, std::int32_t graph) {
    return call(graphics()->map_slot_get, file, graph);
}

inline std::optional<RegionBox> region_box(std::int32_t region) { return planes::region_box(*graphics(), region); }

inline bool region_defined(std::int32_t region) { return call(graphics()->region_defined_get, region) == 1; }

}  // namespace qzv::scroll2d
