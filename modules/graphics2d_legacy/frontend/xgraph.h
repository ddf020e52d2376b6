// The angle tables of the engine's processes, read only where script memory holds them.
#pragma once

#include <cstdint>
#include <optional>

#include "common/render/xgraph.h"

namespace qzv::graphics2d {

// The common rules, over a table that must lie in script memory.
std::optional<XgraphChoice> pick_xgraph(script_ptr<std::int32_t> table, std::int32_t angle, std::int32_t flags);
bool apply_xgraph(GraphicsLocals& locals);

}  // namespace qzv::graphics2d
