#include "mode7_track.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "horizon.h"
#include "platform/input/input.h"
#include "png_picture.h"
#include "qzv/gl_graphics.h"
#include "qzv/host_system.h"
#include "qzv/script_ptr.h"

namespace showcase {
namespace {

// The OpenGL ES graphics module has no script functions, so the pictures are made through its own support slots,
// as its tests make them.
constexpr std::int32_t track_side = 512, ground_graph = 100, post_graph = 101, sky_graph = 102;
constexpr std::int32_t track_width = 640, track_height = 400;
constexpr std::int32_t horizon = 150;  // rows of sky above the ground
constexpr double pi = std::numbers::pi;
constexpr double track_centre = track_side / 2.0;
constexpr double road_inner = 150, road_outer = 190, drive_radius = 170, post_radius = 200;
constexpr int posts = 12;
constexpr int frames_alone = 80;
constexpr int seconds_watched = 20;
constexpr double turn_per_frame = 0.05;  // radians round the track
constexpr std::uint32_t haze = 0xc0d0e0, sky_blue = 0x5078c0;
constexpr std::int32_t ground_z = 256, mountains_z = 384, ceiling_z = 512;  // the ceiling drawn first
// The ground passes the screen's middle by its focal length in pixels a radian: the mode-7 focus, 256 unless set,
// counts pixels of a view 320 wide.
constexpr double focal = 256.0 * track_width / 320;

// An element of the script's `m7`, as the game program declares it.
struct Mode7Element {
    std::int32_t camera, height, distance, horizon, focus, z, color, flags, visible, fog, fogcolor;
    float fogdensity;
    std::int32_t filter;
};

// Soft clouds on the sky's blue, in terms that go round the picture a whole number of times, so that it repeats
// without a seam past the track.
std::uint32_t cloud(double x, double y) {
    const auto wave = [](double k, double at) { return std::sin(2 * pi * k * at / track_side); };
    const double puff = wave(11, x) * wave(15, y) + wave(6, x + y) + 0.5 * wave(23, x - y);
    const double white = std::clamp((puff - 0.5) / 0.9, 0.0, 1.0);
    return mix(sky_blue, 0xf0f4fa, static_cast<std::int32_t>(white * white * (3 - 2 * white) * full));
}

void track_pictures(qzv::GlSupport& support) {
    constexpr std::int32_t cell = 32;
    constexpr std::uint32_t opaque = 0xff000000u;
    constexpr auto side = static_cast<std::size_t>(track_side);
    std::vector<std::uint32_t> ground(side * side), clouds(side * side), pole(std::size_t{8} * 48, 0xffe0c020u);
    for (std::size_t i = 0; i < ground.size(); ++i) {
        const std::size_t column = i % side, row = i / side;
        const auto x = static_cast<double>(column), y = static_cast<double>(row);
        const double r = std::hypot(x - track_centre, y - track_centre);
        const bool tile = (column / cell + row / cell) % 2 == 0;
        ground[i] = r > road_inner && r < road_outer ? 0xff505058u : tile ? 0xff30a040u : 0xff208030u;
        clouds[i] = opaque | cloud(x, y);
    }
    support.graphic_add(0, ground_graph, track_side, track_side, ground.data(), 0);
    support.graphic_add(0, sky_graph, track_side, track_side, clouds.data(), 0);
    support.graphic_add(0, post_graph, 8, 48, pole.data(), 0);
}

qzv::GlRenderEntity& render_of(Host& host, ProcessId p) { return host.local<qzv::GlRenderEntity>(p, "render"); }

void place_planes(Host& host, ProcessId camera) {
    // Plane 0 the ground; plane 1 the ceiling, its clouds repeating past the track. Both fade into the haze.
    must(host.call("mode7_start", 0, 0, ground_graph, 0, -1, horizon), "mode7_start");
    must(host.call("mode7_start", 1, 0, sky_graph, sky_graph, -1, horizon), "mode7_start");
    auto& m7 = host.global<std::array<Mode7Element, 2>>("m7");
    for (Mode7Element& e : m7) {
        e.camera = static_cast<std::int32_t>(camera);
        e.color = static_cast<std::int32_t>(sky_blue);  // outside the ground's picture
        e.fog = host.constant("m7fog_cubic");
        e.fogcolor = static_cast<std::int32_t>(haze);
    }
    m7[0].z = ground_z;
    m7[1].height = -96;  // a ceiling
    m7[1].z = ceiling_z;
}

void stand_posts(Host& host) {
    for (int i = 0; i < posts; ++i) {
        qzv::GlRenderEntity& r = render_of(host, host.spawn(2));
        r.visibility = {host.constant("c_m7"), 1, 0, 1};  // on the ground's plane alone
        r.asset.source = {-1, 0, post_graph};
        const double a = 2 * pi * i / posts;
        r.transform.position = {static_cast<float>(track_centre + post_radius * std::cos(a)),
                                static_cast<float>(track_centre + post_radius * std::sin(a)), 0.0f};
        r.transform.scale = {100.0f, 100.0f};
    }
}

// Enter or Esc, on the machine's keyboard through the host, since no input module runs beside the OpenGL ES
// graphics module. A key counts as it goes down, so that one held from the scene before does not end this one.
class LeaveKeys {
public:
    explicit LeaveKeys(Host& host) : keyboard_(host.input().keyboard()) {
        keyboard_.acquire();
        held_ = down();
    }
    bool pressed() {
        const bool now = down();
        return now && !std::exchange(held_, now);
    }

private:
    bool down() {
        qzv::input::KeyBlock keys{};
        return keyboard_.read(keys) &&
               ((keys[qzv::input::key_enter] | keys[qzv::input::key_escape]) & qzv::input::held);
    }
    qzv::input::Keyboard& keyboard_;
    bool held_ = false;
};

}  // namespace

std::string drive_mode7_track(Showcase& show) {
    Host& host = show.host;
    const bool watched = !show.autoplay;
    auto& g = *static_cast<qzv::GlGraphicsServices*>(host.api().graphics_services);
    if (g.gl_interface == nullptr) {
        // The module has said why. Mesa's OpenGL ES draws without a display, so a machine with the project's
        // packages always has it: one that lacks it is broken, not merely headless.
        const std::string why = host.reports().empty() ? "no OpenGL ES" : host.reports().front().describe();
        host.clear_reports();
        throw qzv::host::Error("mode 7: the OpenGL ES graphics module cannot draw (" + why +
                               "); it needs Mesa's OpenGL ES, which scripts/packages.txt installs");
    }
    show.check();
    qzv::GlSupport& support = *g.gl_interface->support;
    support.mode_set(track_width, track_height);
    track_pictures(support);
    const ProcessId camera = host.spawn(1);
    place_planes(host, camera);
    Horizon mountains(host, support,
                      {.width = track_width,
                       .horizon = horizon,
                       .z = mountains_z,
                       .turn = static_cast<std::int32_t>(std::lround(2 * pi * focal)),
                       .haze = haze});
    stand_posts(host);
    host.system().host_set_fps(frames_per_second, 0);
    auto& t = render_of(host, camera).transform;
    LeaveKeys leave(host);
    const int frames = watched ? seconds_watched * frames_per_second : frames_alone;
    for (int frame = 0; frame < frames && !(watched && leave.pressed()); ++frame) {
        const double a = frame * turn_per_frame;
        t.position = {static_cast<float>(track_centre + drive_radius * std::cos(a)),
                      static_cast<float>(track_centre + drive_radius * std::sin(a)), 0.0f};
        t.rotation.z = -static_cast<float>((a + pi / 2) * 180000 / pi);  // along the road
        mountains.face(t.rotation.z);
        show.frame();
    }
    const std::uint32_t out = host.allocate(8);
    must(host.call("screen_to_mode7", 0, 320, 300, qzv::host::Pointer{"IP", out}, qzv::host::Pointer{"IP", out + 4}),
         "screen_to_mode7");
    const std::int32_t* at = qzv::script_ptr<std::int32_t>::from_address(out).get();
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(track_width) * track_height);
    support.pixels_read(g.screen, 0, 0, track_width, track_height, screen.data());
    const std::filesystem::path path = show.picture_path("mode7_track");
    write_png(path, track_width, track_height, screen);
    const Point ranges = mountains.columns();
    return "mode 7: driving round the track, the ground at screen (320, 300) is world (" + std::to_string(at[0]) +
           ", " + std::to_string(at[1]) + "); scroll 0 turns the mountains with the camera, the hills at column " +
           std::to_string(ranges.x) + " and the peaks at " + std::to_string(ranges.y) + "; the picture is " +
           path.string();
}

}  // namespace showcase
