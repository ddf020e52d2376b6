#include "positions.h"

#include "common/script/script_types.h"
#include "qzv/render.h"

namespace qzv::pathfind2d {
namespace {

Point position_at(ProcessId id) {
    const GraphicsLocals& l = *script_ptr<GraphicsLocals>::from_address(static_cast<std::uint32_t>(id)).get();
    return {l.render.transform.position.x, l.render.transform.position.y};
}

}  // namespace

std::optional<Point> position_of(ProcessId process) {
    const ProcessTable* processes = host_api->process_table;
    if (processes == nullptr || processes->process_exists(process) == 0) return std::nullopt;
    return position_at(process);
}

std::optional<Point> own_position() {
    const ProcessTable* processes = host_api->process_table;
    const ProcessId id = processes != nullptr ? processes->current_process() : 0;
    if (id == 0) return std::nullopt;
    return position_at(id);
}

}  // namespace qzv::pathfind2d
