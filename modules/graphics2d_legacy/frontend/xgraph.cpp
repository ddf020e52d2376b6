// The entry of an angle-indexed graph table.
#include "xgraph.h"

#include "common/script/arith.h"
#include "platform/script_memory/script_memory.h"

namespace qzv::graphics2d {
namespace {

// Clearing bit 0 this way also clears the bits above the low byte, which the key column never uses.
constexpr std::int32_t flags_without_mirror = 0xfe;

}  // namespace

std::optional<XgraphChoice> pick_xgraph(script_ptr<std::int32_t> table, std::int32_t angle, std::int32_t flags) {
    const std::int32_t* words = table.get();
    if (!script_memory::owns(words, sizeof(std::int32_t))) return std::nullopt;
    const std::int32_t count = words[0];
    if (count < 1 || count > xgraph_max_entries) return std::nullopt;
    if (!script_memory::owns(words, sizeof(std::int32_t) * static_cast<std::size_t>(count + 1))) return std::nullopt;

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

}  // namespace qzv::graphics2d
