// What the scroll modules ask of their graphics module, through its service table, found again at every use. The
// back end B names the table's type, B::Services: the legacy 2D engine's or the OpenGL ES module's, whose slots
// mean the same over their own pictures and records.
#pragma once

#include <cstdint>
#include <optional>

#include "common/graphics/lookup.h"
#include "common/planes/plane_rules.h"
#include "common/script/script_types.h"
#include "qzv/library.h"

namespace qzv::scroll2d {

template <class B>
typename B::Services* graphics() {
    return static_cast<typename B::Services*>(host_api->graphics_services);
}

using graphics::call;

template <class B>
std::int32_t graph_limit(std::int32_t file) {
    return graphics::graph_limit(*graphics<B>(), file);
}

template <class B>
const typename B::Services::MapSlot* map_slot(std::int32_t file, std::int32_t graph) {
    return call(graphics<B>()->map_slot_get, file, graph);
}

template <class B>
std::optional<RegionBox> region_box(std::int32_t region) {
    return planes::region_box(*graphics<B>(), region);
}

template <class B>
bool region_defined(std::int32_t region) {
    return call(graphics<B>()->region_defined_get, region) == 1;
}

}  // namespace qzv::scroll2d
