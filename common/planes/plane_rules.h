// What the plane modules (scroll and mode 7) check alike in their graphics module's service table: the arguments
// of a start and of a retarget, the plane masks of processes and the walk that hands back to the host the
// processes that no running plane shows.
//
// Every rule is a template over the service table G of either graphics module, found again at every use.
#pragma once

#include <cstdint>
#include <optional>

#include "common/graphics/graph_checks.h"
#include "common/graphics/lookup.h"
#include "common/script/result.h"
#include "common/script/script_types.h"
#include "qzv/library.h"
#include "qzv/process.h"
#include "qzv/render.h"

namespace qzv::planes {

inline constexpr std::int32_t detach_from_planes = 2;

// A mask selects every plane when it is 0, else the planes whose bits it has.
constexpr bool mask_takes(std::int32_t mask, std::int32_t plane) {
    return mask == 0 || ((static_cast<std::uint32_t>(mask) >> plane) & 1u) != 0;
}

// The box of a region of the list, or nothing for a number outside it.
template <class G>
std::optional<RegionBox> region_box(const G& g, std::int32_t region) {
    if (region < 0 || region >= graphics::call(g.region_capacity_get) || g.regions == nullptr) return std::nullopt;
    return g.regions[region];
}

// A region of the target: -1, or a defined region of the list.
template <class G>
bool valid_region(const G& g, std::int32_t region) {
    if (region == -1) return true;
    return region >= 0 && region < graphics::call(g.region_capacity_get) &&
           graphics::call(g.region_defined_get, region) == 1;
}

// The arguments after the plane number of a start: a library, two graphs of it and a region, at positions 2 .. 5.
template <class G>
std::optional<ScriptError> start_checks(const G& g, std::int32_t file, std::int32_t graph, std::int32_t second_graph,
                                        std::int32_t region) {
    if (auto error = graphics::graph_range(g, file, graph, 2, 3, 0)) return error;
    if (second_graph < 0 || second_graph >= graphics::graph_limit(g, file)) {
        return ScriptError{ErrorCode::bad_graph, 4, second_graph};
    }
    const auto* library = graphics::call(g.fpg_record_get, file);
    if (library == nullptr || library->map_slots == nullptr) return ScriptError{ErrorCode::no_library, 2, file};
    if (!valid_region(g, region)) return ScriptError{ErrorCode::bad_region, 5, region};
    return std::nullopt;
}

// The arguments after the plane number of a retarget: a library, a graph and a region, at positions 2 .. 4. The
// graph is held to library 0's codes whatever the library.
template <class G>
std::optional<ScriptError> target_checks(const G& g, std::int32_t file, std::int32_t graph, std::int32_t region) {
    if (file < 0 || file >= graphics::call(g.fpg_capacity_get)) return ScriptError{ErrorCode::bad_library, 2, file};
    if (graph < 0 || graph >= graphics::call(g.primary_capacity_get))
        return ScriptError{ErrorCode::bad_graph, 3, graph};
    if (!valid_region(g, region)) return ScriptError{ErrorCode::bad_region, 4, region};
    return std::nullopt;
}

// Hands back to the host every process of `ctype` that `kept(locals)` refuses, and goes on from the record that
// the host gives next.
template <class Kept>
void detach_walk(std::int32_t ctype, Kept kept) {
    ProcessRecord* p = host_api->process_table->first_of_ctype(ctype);
    while (p != nullptr) {
        p = kept(p->locals) ? p->next_of_ctype : host_api->process_detach(p->locals, detach_from_planes);
    }
}

}  // namespace qzv::planes
