/*
 * Expands the machine's mode list to the listed depths and looks up a size in such a list.
 */
#include "modes.h"

#include <algorithm>

namespace qzv::display {

std::vector<Mode> at_every_depth(const std::vector<Mode>& machine_modes) {
    std::vector<Mode> all;
    all.reserve(machine_modes.size() * std::size(listed_depths));
    for (std::int32_t depth : listed_depths) {
        for (Mode m : machine_modes) {
            m.depth = depth;
            all.push_back(m);
        }
    }
    return all;
}

bool holds_size(const std::vector<Mode>& modes, std::int32_t width, std::int32_t height, std::int32_t rate) {
    return std::any_of(modes.begin(), modes.end(), [&](const Mode& m) {
        // A nonzero rate must match exactly, so a mode whose rate is unknown (0) is found only by
        // asking for 0.
        return m.width == width && m.height == height && (rate == 0 || m.rate == rate);
    });
}

}  // namespace qzv::display
