#include "mode7_track.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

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
constexpr double pi = std::numbers::pi;
constexpr double track_centre = track_side / 2.0;
constexpr double road_inner = 150, road_outer = 190, drive_radius = 170, post_radius = 200;
constexpr int posts = 12;
constexpr int element_fields = 13;  // of each element of m7
constexpr int frames_alone = 80;
constexpr int seconds_watched = 20;
constexpr double turn_per_frame = 0.05;  // radians round the track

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

qzv::GlRenderEntity& render_of(Host& host, ProcessId p) { return host.local<qzv::GlRenderEntity>(p, "render"); }

void place_planes(Host& host, ProcessId camera) {
    // Plane 0 the ground, plane 1 the ceiling, drawn first.
    must(host.call("mode7_start", 0, 0, ground_graph, 0, -1, 60), "mode7_start");
    must(host.call("mode7_start", 1, 0, sky_graph, 0, -1, 60), "mode7_start");
    std::int32_t* m7 = &host.global<std::int32_t>("m7");
    for (std::int32_t* e : {m7, m7 + element_fields}) {
        e[0] = static_cast<std::int32_t>(camera);
        e[6] = 0x5078c0;  // color: the sky's, outside the pictures
    }
    m7[9] = host.constant("m7fog_cubic");
    m7[10] = 0xc0d0e0;
    m7[element_fields + 1] = -96;  // height: a ceiling
    m7[element_fields + 5] = 512;  // z: behind the ground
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
        // The module has said why; the machine lacks it, and the showcase goes on without the scene.
        const std::string why = host.reports().empty() ? "no OpenGL ES" : host.reports().front().describe();
        host.clear_reports();
        return "mode 7: the track is left out (" + why + ")";
    }
    show.check();
    qzv::GlSupport& support = *g.gl_interface->support;
    support.mode_set(track_width, track_height);
    track_pictures(support);
    const ProcessId camera = host.spawn(1);
    place_planes(host, camera);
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
    return "mode 7: driving round the track, the ground at screen (320, 300) is world (" + std::to_string(at[0]) +
           ", " + std::to_string(at[1]) + "); the picture is " + path.string();
}

}  // namespace showcase
