// Graph tables chosen by angle: a process whose xgraph names a table {count, graph 1 .. graph count} is drawn with
// the entry that its angle points at, unrotated, and a negative entry draws that graph mirrored. Every module that
// draws processes chooses by this one rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/render/units.h"
#include "common/script/arith.h"
#include "qzv/render.h"
#include "qzv/script_ptr.h"

namespace qzv {

inline constexpr std::int32_t xgraph_max_entries = 256;

struct XgraphChoice {
    std::int32_t angle;  // the angle brought into 0 .. 359999
    std::int32_t graph;  // the entry, made positive
    std::int32_t flags;  // the transform flags AND 0xfe, with bit 0 set again for a negative entry
};

// The entry of `table` for `angle`: each entry covers an equal arc, the first one centred on angle 0. Nothing
// when the count lies outside 1 .. 256 or `owns(address, bytes)` says that the table is not readable script
// memory; the caller then draws or measures nothing. The callers decide which of the three values they keep in
// the process.
template <class Owns>
std::optional<XgraphChoice> pick_xgraph(script_ptr<std::int32_t> table, std::int32_t angle, std::int32_t flags,
                                        Owns owns) {
    // Clearing bit 0 this way also clears the bits above the low byte, which the key column never uses.
    constexpr std::int32_t flags_without_mirror = 0xfe;
    const std::int32_t* words = table.get();
    if (!owns(words, sizeof(std::int32_t))) return std::nullopt;
    const std::int32_t count = words[0];
    if (count < 1 || count > xgraph_max_entries) return std::nullopt;
    if (!owns(words, sizeof(std::int32_t) * static_cast<std::size_t>(count + 1))) return std::nullopt;

    const std::int32_t wrapped = wrap_angle(angle);
    // At most (180000 + 359999) x 256: the products stay well inside an int.
    std::int32_t index = ((full_turn / (2 * count) + wrapped) * count) / full_turn;
    if (index >= count) index = 0;
    const std::int32_t entry = words[1 + index];
    XgraphChoice choice{wrapped, entry, flags & flags_without_mirror};
    if (entry < 0) {
        choice.graph = wrap_neg(entry);
        choice.flags |= 1;
    }
    return choice;
}

// The choice of a process's table, written back into the process: the angle (its `angle` local when that is not
// 0, else rotation z), the graph and the flags. False, the process unchanged, when the table gives none.
template <class Owns>
bool apply_xgraph(GraphicsLocals& l, Owns owns) {
    RenderEntity& r = l.render;
    std::int32_t& angle = l.angle != 0 ? l.angle : r.transform.rotation.z;
    const std::optional<XgraphChoice> choice = pick_xgraph(r.asset.xgraph, angle, r.transform.set.flags, owns);
    if (!choice) return false;
    angle = choice->angle;
    r.asset.source.graph = choice->graph;
    r.transform.set.flags = choice->flags;
    return true;
}

}  // namespace qzv
