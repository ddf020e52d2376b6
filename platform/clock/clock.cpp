/*
 * Answers every time reading through one current source, which is the machine's own clocks until
 * install puts another in place. The free functions only forward to it, so callers need not know
 * which source is active.
 */
#include "clock.h"

#include <time.h>

#include <cerrno>

namespace qzv::clocks {
namespace {

constexpr std::int64_t ns_per_second = 1'000'000'000;

timespec read(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return t;
}

class MachineClock final : public Source {
public:
    WallTime wall_time() override {
        const timespec t = read(CLOCK_REALTIME);
        return {t.tv_sec, static_cast<std::int32_t>(t.tv_nsec / 1'000'000)};
    }

    LocalTime local_time() override {
        const time_t now = read(CLOCK_REALTIME).tv_sec;
        tm parts{};
        localtime_r(&now, &parts);
        // tm counts years from 1900 and months from 0: 109 and 2 become 2009 and 3.
        return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
                parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    }

    std::uint32_t uptime_ms() override {
        // This clock also counts the time the machine is suspended.
        const timespec t = read(CLOCK_BOOTTIME);
        const auto ms = static_cast<std::uint64_t>(t.tv_sec) * 1000 + static_cast<std::uint64_t>(t.tv_nsec) / 1'000'000;
        // Keeps the low 32 bits, so the count returns to 0 after about 49.7 days.
        return static_cast<std::uint32_t>(ms);
    }

    std::int64_t steady_ns() override {
        const timespec t = read(CLOCK_MONOTONIC);
        return t.tv_sec * ns_per_second + t.tv_nsec;
    }

    void sleep_ns(std::int64_t ns) override {
        if (ns <= 0) return;
        timespec t{static_cast<time_t>(ns / ns_per_second), static_cast<long>(ns % ns_per_second)};
        // nanosleep writes the time left into `t`, so a sleep broken by a signal goes on for the
        // remainder only.
        while (nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }
};

MachineClock machine;
Source* current = &machine;

}  // namespace

WallTime wall_time() { return current->wall_time(); }
LocalTime local_time() { return current->local_time(); }
std::uint32_t uptime_ms() { return current->uptime_ms(); }
std::int64_t steady_ns() { return current->steady_ns(); }
void sleep_ns(std::int64_t ns) { current->sleep_ns(ns); }

void install(Source* source) { current = source != nullptr ? source : &machine; }

}  // namespace qzv::clocks
