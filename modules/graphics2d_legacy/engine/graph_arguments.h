// The check that every script function naming a graphic by (file, graph) makes, in two halves: first whether the
// pair lies in range, then whether a graphic is there. Functions that test more (a second pair, a region) put
// their own tests between the halves.
#pragma once

#include <cstdint>
#include <optional>

#include "common/script/result.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d {

// A (file, graph) pair with the places that its two arguments take in the script call, so that a report names
// the right one.
class GraphLookup {
public:
    GraphLookup(std::int32_t file, std::int32_t graph, std::int32_t file_position, std::int32_t graph_position)
        : file_(file), graph_(graph), file_position_(file_position), graph_position_(graph_position) {}

    // The file lies in the FPG list and the graph among its codes: 1 .. 999, or up to the primary library's
    // capacity for file 0. Graph 0 never does.
    std::optional<ScriptError> range() const;
    // For a pair in range: the library is loaded (whatever its used byte says) and a graphic stands at the code.
    std::optional<ScriptError> presence() const;
    // Both halves, for a function that tests nothing between them.
    std::optional<ScriptError> check() const;
    // The graphic of a pair that passed both halves.
    Bitmap& bitmap() const;

private:
    std::int32_t file_, graph_;
    std::int32_t file_position_, graph_position_;
};

// Two pairs, a destination and a source, in the order that every function of two graphics checks them: both
// ranges, destination first, then both presences.
std::optional<ScriptError> lookup_both(const GraphLookup& destination, const GraphLookup& source);

}  // namespace qzv::graphics2d
