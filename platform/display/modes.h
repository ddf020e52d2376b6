// Display modes as the engine sees them.
//
// The machine's modes are all 32 bits deep; the engine still offers every size at 8, 16 and 32 bits, because it
// converts its own pictures to 32 bits before they reach the display. The desktop is reported as 32 bits deep.
#pragma once

#include <cstdint>
#include <vector>

namespace qzv::display {

inline constexpr std::int32_t desktop_depth = 32;
inline constexpr std::int32_t listed_depths[] = {8, 16, 32};

struct Mode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 32;  // bits per pixel
    std::int32_t rate = 0;    // Hz; 0 when the machine does not say
    friend bool operator==(const Mode&, const Mode&) = default;
};

// Every machine mode once at each listed depth: all of them at 8 bits in the machine's order, then at 16, then 32.
std::vector<Mode> at_every_depth(const std::vector<Mode>& machine_modes);

// True when `modes` holds width x height (at any depth) with the rate, or with any rate when `rate` is 0.
bool holds_size(const std::vector<Mode>& modes, std::int32_t width, std::int32_t height, std::int32_t rate);

}  // namespace qzv::display
