// The showcase: each module at work, as a game program would use it.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "qzv/gl_graphics.h"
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

// A track over the OpenGL ES graphics module: a ground with cubic fog under a ceiling of clouds, both seen from
// one camera that drives along the road, with posts standing on the ground as sprites. The graphics module has no
// script functions, so the pictures are made through its own support slots, as its tests make them.
constexpr std::int32_t track_side = 512, ground_graph = 100, post_graph = 101, sky_graph = 102;
constexpr double pi = 3.14159265358979;
constexpr double track_centre = track_side / 2.0;
constexpr double road_inner = 150, road_outer = 190, drive_radius = 170, post_radius = 200;
constexpr int posts = 12;
constexpr int element_fields = 13;  // of each element of m7

void track_pictures(qzv::GlSupport& support) {
    constexpr std::int32_t cell = 32;
    constexpr auto side = static_cast<std::size_t>(track_side);
    std::vector<std::uint32_t> ground(side * side), clouds(side * side), pole(std::size_t{8} * 48, 0xffe0c020u);
    for (std::size_t i = 0; i < ground.size(); ++i) {
        const std::size_t column = i % side, row = i / side;
        const auto x = static_cast<double>(column), y = static_cast<double>(row);
        const double r = std::hypot(x - track_centre, y - track_centre);
        const bool tile = (column / cell + row / cell) % 2 == 0;
        ground[i] = r > road_inner && r < road_outer ? 0xff505058u : tile ? 0xff30a040u : 0xff208030u;
        clouds[i] = std::sin(x / 23) * std::sin(y / 17) + std::sin((x + y) / 41) > 0.9 ? 0xffe8ecf4u : 0xff5078c0u;
    }
    support.graphic_add(0, ground_graph, track_side, track_side, ground.data(), 0);
    support.graphic_add(0, sky_graph, track_side, track_side, clouds.data(), 0);
    support.graphic_add(0, post_graph, 8, 48, pole.data(), 0);
}

qzv::GlRenderEntity& render_of(qzv::ProcessId p) {
    return qzv::script_ptr<qzv::GlGraphicsLocals>::from_address(static_cast<std::uint32_t>(p)).get()->render;
}

void mode7(qzv::host::Host& host) {
    auto& g = *static_cast<qzv::GlGraphicsServices*>(host.api().graphics_services);
    if (g.gl_interface == nullptr) {
        std::printf("no OpenGL ES here: the mode-7 scene is left out\n");
        return;
    }
    g.gl_interface->support->mode_set(640, 400);
    track_pictures(*g.gl_interface->support);
    // Plane 0 the ground, plane 1 the ceiling, drawn first.
    host.call<int>("mode7_start", 0, 0, ground_graph, 0, -1, 60);
    host.call<int>("mode7_start", 1, 0, sky_graph, 0, -1, 60);
    const qzv::ProcessId camera = host.spawn(1);
    std::int32_t* m7 = &host.global<std::int32_t>("m7");
    for (std::int32_t* e : {m7, m7 + element_fields}) {
        e[0] = camera;
        e[6] = 0x5078c0;  // color: the sky's, outside the pictures
    }
    m7[9] = host.constant("m7fog_cubic");
    m7[10] = 0xc0d0e0;
    m7[element_fields + 1] = -96;  // height: a ceiling
    m7[element_fields + 5] = 512;  // z: behind the ground
    for (int i = 0; i < posts; ++i) {
        qzv::GlRenderEntity& r = render_of(host.spawn(2));
        r.visibility = {host.constant("c_m7"), 1, 0, 1};  // on the ground's plane alone
        r.asset.source = {-1, 0, post_graph};
        const double a = 2 * pi * i / posts;
        r.transform.position = {static_cast<float>(track_centre + post_radius * std::cos(a)),
                                static_cast<float>(track_centre + post_radius * std::sin(a)), 0.0f};
        r.transform.scale = {100.0f, 100.0f};
    }
    host.system().host_set_fps(frames_per_second, 0);
    auto& t = render_of(camera).transform;
    for (int frame = 0; frame < frames_per_second * seconds_shown * 2; ++frame) {
        const double a = frame * 0.05;
        t.position = {static_cast<float>(track_centre + drive_radius * std::cos(a)),
                      static_cast<float>(track_centre + drive_radius * std::sin(a)), 0.0f};
        t.rotation.z = -static_cast<float>((a + pi / 2) * 180000 / pi);  // along the road
        host.frame();
    }
    const std::uint32_t out = host.allocate(8);
    host.call<int>("screen_to_mode7", 0, 320, 300, qzv::host::Pointer{"IP", out}, qzv::host::Pointer{"IP", out + 4});
    const std::int32_t* at = qzv::script_ptr<std::int32_t>::from_address(out).get();
    std::printf("driving round a mode-7 track: the ground at screen (320, 300) is world (%d, %d)\n", at[0], at[1]);
}

}  // namespace

int main() {
    try {
        {
            qzv::host::Host host({.paced = true});
            host.load("QZV_mod_timers");
            host.load("QZV_mod_math");
            host.load("QZV_mod_voruzari2Vizi");
            timers(host);
            math(host);
            graphics(host);
        }
        // The OpenGL ES graphics module is never loaded beside the legacy engine: a host of its own.
        qzv::host::Host host({.paced = true});
        host.load("QZV_mod_graphics2D");
        host.load("QZV_mod_mode7");
        host.start();
        mode7(host);
    } catch (const qzv::host::Error& e) {
        std::fprintf(stderr, "showcase: %s\n", e.what());
        return 1;
    }
    return 0;
}
