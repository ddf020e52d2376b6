// Graph tables chosen by angle: a process whose xgraph names a table {count, graph 1 .. graph count} is drawn with
// the entry that its angle points at, unrotated, and a negative entry draws that graph mirrored.
#pragma once

#include <cstdint>
#include <optional>

#include "angle.h"
#include "qzv/script_ptr.h"

namespace qzv::graphics2d {

inline constexpr std::int32_t xgraph_max_entries = 256;

struct XgraphChoice {
    std::int32_t angle;  // the angle brought into 0 .. 359999
    std::int32_t graph;  // the entry, made positive
    std::int32_t flags;  // the transform flags AND 0xfe, with bit 0 set again for a negative entry
};

// The entry of `table` for `angle`: each entry covers an equal arc, the first one centred on angle 0. Nothing
// when the count lies outside 1 .. 256 or the table is not script memory; the caller then draws or measures
// nothing. The callers decide which of the three values they keep in the process.
std::optional<XgraphChoice> pick_xgraph(script_ptr<std::int32_t> table, std::int32_t angle, std::int32_t flags);

}  // namespace qzv::graphics2d
