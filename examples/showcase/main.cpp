// The showcase: each module at work, as a game program would use it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "qzv/host_system.h"
#include "qzv_host/host.h"

namespace {

constexpr int frames_per_second = 20;
constexpr int seconds_shown = 2;

void timers(qzv::host::Host& host) {
    std::printf("today is %s, %s\n",
                host.call<std::string>("get_date", host.constant("date_fullweekdaymonthname")).c_str(),
                host.call<std::string>("get_time").c_str());
    host.system().host_set_fps(frames_per_second, 0);
    auto& timer = host.global<std::array<std::int32_t, 10>>("timer");
    for (int frame = 1; frame <= frames_per_second * seconds_shown; ++frame) {
        host.frame();
        if (frame % (frames_per_second / 2) == 0) {
            std::printf("  frame %3d  timer[0] = %4d hundredths  clock() = %5d ms\n", frame, timer[0],
                        host.call<int>("clock"));
        }
    }
}

}  // namespace

int main() {
    try {
        qzv::host::Host host({.paced = true});
        host.load("QZV_mod_timers");
        timers(host);
    } catch (const qzv::host::Error& e) {
        std::fprintf(stderr, "showcase: %s\n", e.what());
        return 1;
    }
    return 0;
}
