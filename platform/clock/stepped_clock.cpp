/*
 * Derives wall time, uptime and steady time from one nanosecond counter, which sleeping and
 * advance_ms move on.
 */
#include "stepped_clock.h"

#include <algorithm>

namespace qzv::clocks {
namespace {

constexpr std::int64_t ns_per_ms = 1'000'000;
constexpr std::int64_t ns_per_second = 1'000'000'000;
constexpr std::int64_t start_seconds = 1'236'384'000;  // 2009-03-07 00:00 UTC

}  // namespace

SteppedClock::SteppedClock() { install(this); }
SteppedClock::~SteppedClock() { install(nullptr); }

WallTime SteppedClock::wall_time() {
    // The counter begins at one second, so after advance_ms(1500) this gives start_seconds + 2 and
    // 500 ms.
    return {start_seconds + steady_ / ns_per_second, static_cast<std::int32_t>(steady_ % ns_per_second / ns_per_ms)};
}

LocalTime SteppedClock::local_time() { return {2009, 3, 7, 6, 13, 5, 9}; }

std::uint32_t SteppedClock::uptime_ms() { return static_cast<std::uint32_t>(steady_ / ns_per_ms); }

// A negative sleep counts as none.
void SteppedClock::sleep_ns(std::int64_t ns) { steady_ += std::max<std::int64_t>(ns, 0); }

void SteppedClock::advance_ms(std::int64_t ms) { steady_ += ms * ns_per_ms; }

}  // namespace qzv::clocks
