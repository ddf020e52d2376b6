/*
 * Time moves here by arithmetic alone: a sleep returns at once and is added up.
 */
#include "fake_clock.h"

namespace qzv::test {

FakeClock::FakeClock() { clocks::install(this); }
FakeClock::~FakeClock() { clocks::install(nullptr); }

void FakeClock::sleep_ns(std::int64_t ns) {
    slept_ns += ns;
    steady += ns;
}

void FakeClock::advance_ms(std::int64_t ms) {
    const std::int64_t total = wall.seconds * 1000 + wall.milliseconds + ms;
    // From 5 s 900 ms, 200 more make 6100, so 6 s 100 ms.
    wall = {total / 1000, static_cast<std::int32_t>(total % 1000)};
    steady += ms * 1'000'000;
}

}  // namespace qzv::test
