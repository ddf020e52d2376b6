/*
 * Reads positions out of a process's graphics locals, through one shared conversion, after each
 * lookup has ruled out a missing process.
 */
#include "positions.h"

#include "common/script/processes.h"
#include "qzv/render.h"

namespace qzv::pathfind2d {
namespace {

Point position_in(const GraphicsLocals& l) { return {l.render.transform.position.x, l.render.transform.position.y}; }

}  // namespace

std::optional<Point> position_of(ProcessId process) {
    const GraphicsLocals* l = live_locals<GraphicsLocals>(process);
    if (l == nullptr) return std::nullopt;
    return position_in(*l);
}

std::optional<Point> own_position() {
    const ProcessId id = running_process();
    // Id 0 stands for no running process and must leave here, since the locals_at result below is
    // used without a test.
    if (id == 0) return std::nullopt;
    return position_in(locals_at<GraphicsLocals>(id));
}

}  // namespace qzv::pathfind2d
