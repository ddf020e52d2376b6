// A process's graphic as a collision record.
#include "collision_records.h"

#include "graph_arguments.h"
#include "libraries.h"
#include "transform_geometry.h"
#include "xgraph.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t status_alive = 2;
constexpr std::int32_t status_first_running = 4;  // 3 is asleep; 4 and up run

bool file_in_range(std::int32_t file) { return file >= 0 && file < fpg_capacity_get(); }

}  // namespace

GraphicsLocals& locals_of(ProcessId id) {
    return *script_ptr<GraphicsLocals>::from_address(static_cast<std::uint32_t>(id)).get();
}

ProcessId id_of(const ProcessRecord& record) {
    return static_cast<ProcessId>(reinterpret_cast<std::uintptr_t>(record.locals));
}

bool candidate_eligible(const GraphicsLocals& p) {
    const RenderEntity& r = p.render;
    if (r.visibility.ctype >= c_m7) return false;
    const std::int32_t status = p.host.status;
    if (status != status_alive && status < status_first_running) return false;
    if (!file_in_range(r.asset.source.file)) return false;
    return fpg_record_get(r.asset.source.file)->map_slots != nullptr;
}

Fill record_from_process(GraphicsLocals& p, RenderRecord& record) {
    RenderEntity& r = p.render;
    const std::int32_t file = r.asset.source.file;
    if (!file_in_range(file)) return {Fill::Outcome::no_graphic, ScriptError{ErrorCode::bad_library, 0, file}};
    RenderEntity::Transform& t = record.entity.transform;
    t.rotation.z = p.angle != 0 ? p.angle : r.transform.rotation.z;
    std::int32_t graph = r.asset.source.graph;
    if (r.asset.xgraph) {
        const std::optional<XgraphChoice> choice = pick_xgraph(r.asset.xgraph, t.rotation.z, r.transform.set.flags);
        if (!choice) return {Fill::Outcome::bad_table, std::nullopt};
        r.transform.set.flags = choice->flags;
        graph = choice->graph;
        t.rotation.z = 0;
    }
    const GraphLookup lookup(file, graph, 0, 0);
    if (std::optional<ScriptError> error = lookup.check()) return {Fill::Outcome::no_graphic, error};

    record.source = &lookup.bitmap();
    const RenderEntity::Transform& from = r.transform;
    t.set.flags = from.set.flags;
    t.set.anchor = from.set.anchor;
    t.set.order = from.set.order;
    t.set.resolution = from.set.resolution;
    t.set.tiled = from.set.tiled;
    t.position = from.position;
    t.shear = from.shear;
    record.entity.visibility.ctype = r.visibility.ctype;
    record.entity.visibility.cnumber = r.visibility.cnumber;
    record.legacy_size = p.size;
    t.scale = p.size != unscaled ? IntPair{p.size, p.size} : from.scale;
    if (const std::int32_t resolution = t.set.resolution; resolution > 0) {
        t.position.x /= resolution;
        t.position.y /= resolution;
    }
    return {};
}

}  // namespace qzv::graphics2d
