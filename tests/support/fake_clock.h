// A clock that tests set by hand. Installed while it lives.
#pragma once

#include "platform/clock/clock.h"

namespace qzv::test {

class FakeClock final : public clocks::Source {
public:
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    clocks::WallTime wall_time() override { return wall; }
    clocks::LocalTime local_time() override { return local; }
    std::uint32_t uptime_ms() override { return uptime; }
    std::int64_t steady_ns() override { return steady; }
    void sleep_ns(std::int64_t ns) override;

    // Moves the wall and steady clocks on together.
    void advance_ms(std::int64_t ms);

    clocks::WallTime wall{1'236'384'000, 0};  // 2009-03-07 00:00 UTC
    clocks::LocalTime local{2009, 3, 7, 6, 13, 5, 9};
    std::uint32_t uptime = 0;
    std::int64_t steady = 1'000'000'000;
    std::int64_t slept_ns = 0;
};

}  // namespace qzv::test
