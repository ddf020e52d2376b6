// The entry of an angle-indexed graph table.
#include "xgraph.h"

#include "platform/script_memory/script_memory.h"

namespace qzv::graphics2d {
namespace {

// Handed to the common table rules as their memory check, so both wrappers below accept the same
// tables.
bool in_script_memory(const void* p, std::size_t n) { return script_memory::owns(p, n); }

}  // namespace

std::optional<XgraphChoice> pick_xgraph(script_ptr<std::int32_t> table, std::int32_t angle, std::int32_t flags) {
    return qzv::pick_xgraph(table, angle, flags, in_script_memory);
}

bool apply_xgraph(GraphicsLocals& locals) { return qzv::apply_xgraph(locals, in_script_memory); }

std::optional<ShownGraph> shown_graph(GraphicsLocals& locals) {
    RenderEntity& r = locals.render;
    const std::int32_t angle = choosing_angle(locals);
    if (!r.asset.xgraph) return ShownGraph{r.asset.source.graph, angle};
    // The process's current flags go in, so a repeated call starts from the flags that the
    // previous one stored.
    const std::optional<XgraphChoice> choice = pick_xgraph(r.asset.xgraph, angle, r.transform.set.flags);
    if (!choice) return std::nullopt;
    // Reached only after a successful pick: a failed one leaves the flags as they were.
    r.transform.set.flags = choice->flags;
    // The angle already chose the entry; returning it too would turn the graph again.
    return ShownGraph{choice->graph, 0};
}

}  // namespace qzv::graphics2d
