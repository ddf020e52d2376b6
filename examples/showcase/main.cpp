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

struct Vec2 {
    float x, y;
};

// A thrown object's path: angles in thousandths of a degree, a vector step, a matrix product.
void math(qzv::host::Host& host) {
    using qzv::host::Struct;
    const int angle = 30000;
    std::printf("sin(30 degrees) = %d / 1000, atan2(1, 1) = %.0f thousandths, sqrt(2) = %.6f\n",
                host.call<int>("sin", angle), host.call<double>("atan2", 1.0, 1.0), host.call<double>("sqrt", 2.0));
    Vec2 position{0, 0};
    const Vec2 velocity{3, 4};
    for (int step = 0; step < 3; ++step) {
        position = host.call<Vec2>("vec_add", Struct::of("vec2", position), Struct::of("vec2", velocity));
    }
    std::printf("after three steps of (3, 4): (%.0f, %.0f), %.0f from the start\n", position.x, position.y,
                host.call<float>("distance", Struct::of("vec2", position), Struct::of("vec2", Vec2{0, 0})));
    host.call<int>("rand_seed", 42);
    std::printf("rand(1, 6) seeded with 42: %d %d %d\n", host.call<int>("rand", 1, 6), host.call<int>("rand", 1, 6),
                host.call<int>("rand", 1, 6));
}

// A screen set up, a region and a fade: the legacy 2D engine's core, with nothing drawn yet.
void graphics(qzv::host::Host& host) {
    std::printf("the engine starts at %dx%d, %d bits; the display lists %d modes at 8 bits\n",
                host.call<int>("mode_get_width"), host.call<int>("mode_get_height"), host.call<int>("mode_get_bpp"),
                host.global<std::int32_t>("num_video_modes"));
    host.call<int>("mode_set", 640, 480, 32);
    host.call<int>("mode_set_filter", host.constant("filter_scale_scale2x"));
    std::printf("now %dx%d at %d bits, Scale2x: %dx%d reach the display\n", host.call<int>("mode_get_width"),
                host.call<int>("mode_get_height"), host.call<int>("mode_get_bpp"), 2 * host.call<int>("mode_get_width"),
                2 * host.call<int>("mode_get_height"));
    host.call<int>("region_define", 1, 600, 400, 100, 100);
    std::printf("region 1 spans %d..%d x %d..%d, past the screen: only region 0 is cut to it\n",
                host.call<int>("region_get_x0", 1), host.call<int>("region_get_x1", 1),
                host.call<int>("region_get_y0", 1), host.call<int>("region_get_y1", 1));
    host.call<int>("fade", 0, 0, 0, 16);
    int frames = 0;
    while (host.global<std::int32_t>("fading") != 0) {
        host.frame();
        ++frames;
    }
    std::printf("a fade to black at speed 16 took %d frames\n", frames);
}

}  // namespace

int main() {
    try {
        qzv::host::Host host({.paced = true});
        host.load("QZV_mod_timers");
        host.load("QZV_mod_math");
        host.load("QZV_mod_voruzari2Vizi");
        timers(host);
        math(host);
        graphics(host);
    } catch (const qzv::host::Error& e) {
        std::fprintf(stderr, "showcase: %s\n", e.what());
        return 1;
    }
    return 0;
}
