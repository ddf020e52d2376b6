// Graph tables chosen by angle: a process whose xgraph names a table {count, graph 1 .. graph count} is drawn with
// the entry that its angle points at, unrotated, and a negative entry draws that graph mirrored. Every module that
// draws processes chooses by this one rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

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

// Half the arc that each of `count` entries covers, in whole thousandths of a degree.
constexpr std::int32_t half_arc(std::int32_t count) { return full_turn / (2 * count); }

// The entry that an angle in one turn points at, `count` entries each covering an equal arc; at most `count`.
constexpr std::int32_t xgraph_index(std::int32_t angle, std::int32_t count) {
    // At most (180000 + 359999) x 256: the products stay well inside an int.
    return ((half_arc(count) + angle) * count) / full_turn;
}
// The same worked in single precision, the half arc still a whole number.
inline std::int32_t xgraph_index(float angle, std::int32_t count) {
    const auto half = static_cast<float>(half_arc(count));
    return saturate_to_int((half + angle) * static_cast<float>(count) / static_cast<float>(full_turn));
}

// The entry of `table` for `angle`: each entry covers an equal arc, the first one centred on angle 0. Nothing
// when the count lies outside 1 .. 256 or `owns(address, bytes)` says that the table is not readable script
// memory; the caller then draws or measures nothing. The callers decide which of the three values they keep in
// the process.
template <class Number, class Owns>
std::optional<BasicXgraphChoice<Number>> pick_xgraph(script_ptr<std::int32_t> table, Number angle, std::int32_t flags,
                                                     Owns owns) {
    // Clearing bit 0 this way also clears the bits above the low byte, which the key column never uses.
    constexpr std::int32_t flags_without_mirror = 0xfe;
    const std::int32_t* words = table.get();
    if (!owns(words, sizeof(std::int32_t))) return std::nullopt;
    const std::int32_t count = words[0];
    if (count < 1 || count > xgraph_max_entries) return std::nullopt;
    if (!owns(words, sizeof(std::int32_t) * static_cast<std::size_t>(count + 1))) return std::nullopt;

    const Number wrapped = wrap_angle(angle);
    std::int32_t index = xgraph_index(wrapped, count);
    if (index >= count) index = 0;
    const std::int32_t entry = words[1 + index];
    BasicXgraphChoice<Number> choice{wrapped, entry, flags & flags_without_mirror};
    if (entry < 0) {
        choice.graph = wrap_neg(entry);
        choice.flags |= 1;
    }
    return choice;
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
