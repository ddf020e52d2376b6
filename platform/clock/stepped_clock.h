// A clock whose time moves only when it is moved on, or when something sleeps on it, which returns at once: frames
// then follow one another as fast as the processor allows, and everything that reads the time sees it move by the
// frames alone, the same way at every run. Installed while it lives.
#pragma once

#include <cstdint>

#include "clock.h"

namespace qzv::clocks {

class SteppedClock final : public Source {
public:
    SteppedClock();
    ~SteppedClock() override;
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    WallTime wall_time() override;
    LocalTime local_time() override;
    std::uint32_t uptime_ms() override;
    std::int64_t steady_ns() override { return steady_; }
    void sleep_ns(std::int64_t ns) override;

    void advance_ms(std::int64_t ms);

private:
    std::int64_t steady_ = 1'000'000'000;
};

}  // namespace qzv::clocks
