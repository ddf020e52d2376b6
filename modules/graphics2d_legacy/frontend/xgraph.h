// The angle tables of the engine's processes, read only where script memory holds them.
#pragma once

#include <cstdint>
#include <optional>

#include "common/render/xgraph.h"

namespace qzv::graphics2d {

// The common rules, over a table that must lie in script memory.
std::optional<XgraphChoice> pick_xgraph(script_ptr<std::int32_t> table, std::int32_t angle, std::int32_t flags);
bool apply_xgraph(GraphicsLocals& locals);

// The graph and the angle that a process is drawn with, as the frame would choose them: its table's entry,
// unrotated, when it has a table, else its own graph at its choosing angle. Nothing when the table cannot be
// read. Of the choice only the flags that the table gives are written back into the process.
struct ShownGraph {
    std::int32_t graph;
    std::int32_t angle;
};
std::optional<ShownGraph> shown_graph(GraphicsLocals& locals);

}  // namespace qzv::graphics2d
