// The machine's clocks, behind one replaceable source so that tests can set the time.
#pragma once

#include <cstdint>

namespace qzv::clocks {

// UTC wall-clock time: whole seconds since 1970-01-01 00:00 and the milliseconds within that second.
struct WallTime {
    std::int64_t seconds = 0;
    std::int32_t milliseconds = 0;
};

// A broken-down local time. Fields are whatever the source gives; formatters check them.
struct LocalTime {
    int year = 1970;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int weekday = 4;  // 0 Sunday .. 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Source {
public:
    virtual ~Source() = default;
    virtual WallTime wall_time() = 0;
    virtual LocalTime local_time() = 0;
    virtual std::uint32_t uptime_ms() = 0;  // milliseconds since the machine started, wrapping
    virtual std::int64_t steady_ns() = 0;   // never goes back
    virtual void sleep_ns(std::int64_t ns) = 0;
};

WallTime wall_time();
LocalTime local_time();
std::uint32_t uptime_ms();
std::int64_t steady_ns();
void sleep_ns(std::int64_t ns);

// Routes every reading through `source` until it is replaced; nullptr restores the machine's clocks.
// The source must outlive its installation.
void install(Source* source);

}  // namespace qzv::clocks
