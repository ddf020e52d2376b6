// Graph tables chosen by angle: a process whose xgraph names a table {count, graph 1 .. graph count} is drawn with
// the entry that its angle points at, unrotated, and a negative entry draws that graph mirrored. Every module that
// draws processes chooses by this one rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "common/render/units.h"
#include "common/script/arith.h"
#include "qzv/gl_graphics.h"
#include "qzv/render.h"
#include "qzv/script_ptr.h"

namespace qzv {

inline constexpr std::int32_t xgraph_max_entries = 256;

// A choice for an angle counted in Number: the ints of the legacy 2D engine's entity or the floats of the OpenGL ES
// module's.
template <class Number>
struct BasicXgraphChoice {
    Number angle;        // the angle brought into one turn
    std::int32_t graph;  // the entry, made positive
    std::int32_t flags;  // the transform flags AND 0xfe, with bit 0 set again for a negative entry
};
using XgraphChoice = BasicXgraphChoice<std::int32_t>;

// What one entry draws: its graph, made positive, and the transform flags that draw it.
struct XgraphEntry {
    std::int32_t graph;
    std::int32_t flags;
};

// The entries of `table`, graph 1 .. graph count. Nothing when the count lies outside 1 .. 256 or `owns(address,
// bytes)` says that the table is not readable script memory; the caller then draws or measures nothing.
template <class Owns>
std::optional<std::span<const std::int32_t>> xgraph_entries(script_ptr<std::int32_t> table, Owns owns) {
    const std::int32_t* words = table.get();
    if (!owns(words, sizeof(std::int32_t))) return std::nullopt;
    const std::int32_t count = words[0];
    if (count < 1 || count > xgraph_max_entries) return std::nullopt;
    if (!owns(words, sizeof(std::int32_t) * static_cast<std::size_t>(count + 1))) return std::nullopt;
    return std::span<const std::int32_t>(words + 1, static_cast<std::size_t>(count));
}

// The entry that a direction in 0 .. turn - 1 points at, `count` entries each covering an equal arc of a turn of
// `turn` steps, the first one centred on direction 0; the end of the last arc comes round to the first entry.
constexpr std::int32_t xgraph_index(std::int64_t direction, std::int32_t count, std::int32_t turn) {
    const std::int32_t half_arc = turn / (2 * count);  // in whole steps
    const std::int64_t index = (half_arc + direction) * count / turn;
    return index < count ? static_cast<std::int32_t>(index) : 0;
}
// An angle in one turn in single precision, the half arc still a whole number of thousandths of a degree.
inline std::int32_t xgraph_index(float angle, std::int32_t count) {
    const std::int32_t half_arc = full_turn / (2 * count);
    const std::int32_t index = saturate_to_int((static_cast<float>(half_arc) + angle) * static_cast<float>(count) /
                                               static_cast<float>(full_turn));
    return index < count ? index : 0;
}
inline std::int32_t xgraph_index(std::int32_t angle, std::int32_t count) {
    return xgraph_index(angle, count, full_turn);
}

// Entry `index` of a table drawn with `flags`: the flags AND 0xfe, with bit 0 set again for a negative entry, which
// names its graph mirrored.
inline XgraphEntry xgraph_entry(std::span<const std::int32_t> entries, std::int32_t index, std::int32_t flags) {
    // Clearing bit 0 this way also clears the bits above the low byte, which the key column never uses.
    constexpr std::int32_t flags_without_mirror = 0xfe;
    const std::int32_t entry = entries[static_cast<std::size_t>(index)];
    if (entry < 0) return {wrap_neg(entry), (flags & flags_without_mirror) | 1};
    return {entry, flags & flags_without_mirror};
}

// The entry of `table` for `angle`, as xgraph_entries reads the table and `xgraph_index` the angle. The callers
// decide which of the three values they keep in the process.
template <class Number, class Owns>
std::optional<BasicXgraphChoice<Number>> pick_xgraph(script_ptr<std::int32_t> table, Number angle, std::int32_t flags,
                                                     Owns owns) {
    const auto entries = xgraph_entries(table, owns);
    if (!entries) return std::nullopt;
    const Number wrapped = wrap_angle(angle);
    const auto count = static_cast<std::int32_t>(entries->size());
    const XgraphEntry entry = xgraph_entry(*entries, xgraph_index(wrapped, count), flags);
    return BasicXgraphChoice<Number>{wrapped, entry.graph, entry.flags};
}

// The angle that chooses a process's entry: its `angle` local when that is not 0, else rotation z. A process of
// the OpenGL ES module has no `angle` local.
inline std::int32_t& choosing_angle(GraphicsLocals& l) {
    return l.angle != 0 ? l.angle : l.render.transform.rotation.z;
}
inline float& choosing_angle(GlGraphicsLocals& l) { return l.render.transform.rotation.z; }

// The choice of a process's table, written back into the process: the angle, the graph and the flags. False, the
// process unchanged, when the table gives none.
template <class Locals, class Owns>
bool apply_xgraph(Locals& l, Owns owns) {
    auto& r = l.render;
    auto& angle = choosing_angle(l);
    const auto choice = pick_xgraph(r.asset.xgraph, angle, r.transform.set.flags, owns);
    if (!choice) return false;
    angle = choice->angle;
    r.asset.source.graph = choice->graph;
    r.transform.set.flags = choice->flags;
    return true;
}

}  // namespace qzv
