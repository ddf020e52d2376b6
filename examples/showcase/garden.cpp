#include "garden.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "art.h"
#include "autopilot.h"
#include "hud.h"
#include "qzv/script_ptr.h"
#include "route.h"
#include "scoreboard.h"

namespace showcase {
namespace {

constexpr Layout layout = {
    "                    ",  //
    "  ###############   ",  //
    "  #P....#.....o.#   ",  //
    "  #.##..#..##...### ",  //
    "  #..#.....#.....o# ",  //
    " ##o.#..  .#..##..# ",  //
    " #...##.  ....#...# ",  //
    " #.......o..#.#.#.# ",  //
    " #.##.####..#...#.# ",  //
    " #..#....#..####..# ",  //
    " #o.#.M..#.....  .# ",  //
    " ##.....##..o..  .# ",  //
    "  #.o.#......#...o# ",  //
    "  ################# ",  //
    "                    ",  //
};
static_assert(std::ranges::all_of(layout, [](std::string_view row) { return row.size() == columns; }));

// Process types, as a game program declares them.
constexpr std::int32_t firefly_type = 1, lantern_type = 2, moth_type = 3, glow_type = 4;

constexpr std::int32_t window_region = 1;
constexpr std::int32_t window_top = 40, window_bottom = screen_height - 25;
constexpr std::int32_t firefly_speed = 3;
constexpr double moth_speed = 2.2;
constexpr std::int32_t firefly_reach = 12;  // the half side of the box that must stay on free cells
constexpr std::int32_t hunt_after = 150;    // hundredths before the moth wakes
constexpr std::int32_t route_every = 40;    // hundredths between two routes of the moth
constexpr std::int32_t spared_for = 150;    // hundredths without harm after the moth caught the firefly
constexpr std::int32_t night_seconds = 45, night_seconds_alone = 9;
constexpr std::int32_t lantern_points = 10, caught_points = 5;
constexpr std::int32_t turn_per_frame = 8000;  // thousandths of a degree

// The script's `scroll` element, as the game program declares it.
struct ScrollElement {
    std::int32_t camera, ratio, file, graph1, graph2, region1, region2, speed, x0, y0, x1, y1, z, alpha, visible;
};

// The timers: 0 counts the night, 1 the moth's route, 2 the firefly's grace.
enum Timer { night = 0, route = 1, grace = 2 };

Point centre_of(std::int32_t col, std::int32_t row) { return {col * cell + cell / 2, row * cell + cell / 2}; }

class Garden {
public:
    Garden(Showcase& s, const Tones& t) : show(s), host(s.host), tones(t) {}
    std::int32_t play();

private:
    void build();
    ProcessId spawn(std::int32_t type, std::int32_t graph, Point at, std::int32_t z);
    ProcessId glow_for(ProcessId owner, std::int32_t graph, std::int32_t mode);
    void fly();
    bool free_at(std::int32_t x, std::int32_t y);
    void hunt();
    void take_lanterns();
    void shine();
    void linger();
    void leave();
    std::int32_t lanterns_left() const { return static_cast<std::int32_t>(lanterns.size()); }
    void turn_towards(ProcessId p, double dx, double dy);
    Point on_plane(std::int32_t x, std::int32_t y);
    std::int32_t& timer(Timer t) { return host.global<std::array<std::int32_t, 10>>("timer")[t]; }
    ScrollElement& scroll() { return host.global<ScrollElement>("scroll"); }
    std::int32_t& score() { return *qzv::script_ptr<std::int32_t>::from_address(score_word).get(); }

    Showcase& show;
    Host& host;
    const Tones& tones;
    std::int32_t obstacle_map = 0;
    std::uint32_t score_word = 0, time_word = 0, lanterns_word = 0;
    ProcessId firefly = 0, moth = 0;
    std::vector<std::pair<ProcessId, ProcessId>> glows;  // owner, glow
    std::vector<ProcessId> lanterns;
    Point nest{};
    std::vector<Point> moth_route;
    std::optional<Route> routes;
    std::optional<Point> flying_to;  // where a click sent the firefly
    bool was_pressed = false;
    std::int32_t frame_count = 0;
    std::int32_t lanterns_total = 0;
};

void Garden::build() {
    const std::int32_t near = courtyard(host, layout);
    const std::int32_t far = sky(host);
    obstacle_map = obstacles(host, layout);
    const std::int32_t firefly_art = showcase::firefly(host), moth_art = showcase::moth(host);
    const std::int32_t lantern_art = lantern(host);
    const std::int32_t halo = glow(host, 44, colour(60, 140, 110)), warmth = glow(host, 30, colour(150, 90, 20));
    host.global<RenderEntity>("mouse.render").asset.source.graph = crosshair(host);

    must(host.call("region_define", window_region, 0, window_top, screen_width, window_bottom - window_top),
         "region_define");
    const std::int32_t far_plane_repeats = 4 | 8;
    must(host.call("scroll_start", 0, 0, near, far, window_region, far_plane_repeats, host.constant("scroll_normal")),
         "scroll_start");

    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t col = 0; col < columns; ++col) {
            const Point at = centre_of(col, row);
            switch (layout[row][col]) {
                case 'P':
                    firefly = spawn(firefly_type, firefly_art, at, 10);
                    break;
                case 'M':
                    moth = spawn(moth_type, moth_art, nest = at, 5);
                    break;
                case 'o':
                    lanterns.push_back(spawn(lantern_type, lantern_art, at, 20));
                    break;
                default:
                    break;
            }
        }
    }
    lanterns_total = lanterns_left();
    for (const ProcessId l : lanterns) glow_for(l, warmth, host.constant("fx_blend_screen"));
    glow_for(firefly, halo, host.constant("fx_blend_add"));
    show.render(moth).fx.alpha = 210;
    scroll().camera = static_cast<std::int32_t>(firefly);
    routes.emplace(host, obstacle_map);
}

ProcessId Garden::spawn(std::int32_t type, std::int32_t graph, Point at, std::int32_t z) {
    const ProcessId p = host.spawn(type);
    RenderEntity& r = show.render(p);
    r.asset.source.graph = graph;
    r.visibility.ctype = host.constant("c_scroll");
    r.transform.set.anchor = host.constant("transform_anchor_center");
    r.transform.position = {at.x, at.y, z};
    return p;
}

// A glow lies under its owner (a higher z is drawn first) and follows it.
ProcessId Garden::glow_for(ProcessId owner, std::int32_t graph, std::int32_t mode) {
    const RenderEntity& o = show.render(owner);
    const ProcessId g =
        spawn(glow_type, graph, {o.transform.position.x, o.transform.position.y}, o.transform.position.z + 1);
    show.render(g).fx.mode = mode;
    glows.emplace_back(owner, g);
    return g;
}

std::int32_t Garden::play() {
    build();
    score_word = host.allocate(sizeof(std::int32_t));
    time_word = host.allocate(sizeof(std::int32_t));
    lanterns_word = host.allocate(sizeof(std::int32_t));
    Hud hud(show, score_word, lanterns_word, time_word);
    std::optional<Autopilot> pilot;
    if (show.autoplay) pilot.emplace(show, obstacle_map);
    const std::int32_t night_length = 100 * (show.autoplay ? night_seconds_alone : night_seconds);
    timer(night) = timer(route) = 0;
    timer(grace) = spared_for;
    while (!show.quit_asked() && timer(night) < night_length && !lanterns.empty()) {
        if (pilot) pilot->steer(show.render(firefly), lanterns, {scroll().x0, scroll().y0 - window_top});
        fly();
        hunt();
        take_lanterns();
        shine();
        *qzv::script_ptr<std::int32_t>::from_address(time_word).get() = (night_length - timer(night) + 99) / 100;
        *qzv::script_ptr<std::int32_t>::from_address(lanterns_word).get() = lanterns_left();
        show.frame();
        ++frame_count;
    }
    host.call("sound_play", tones.fanfare);
    hud.night_over(lanterns.empty() ? "every lantern gathered" : "the night is over", post_score(host, score()));
    linger();
    std::printf("garden: %d lanterns of %d gathered, score %d; the picture is %s\n", lanterns_total - lanterns_left(),
                lanterns_total, score(), show.picture("garden").c_str());
    leave();
    return score();
}

// The last picture stays until Enter, or a while.
void Garden::linger() {
    const std::int32_t seconds = show.autoplay ? 1 : 8;
    for (int f = 0; f < seconds * frames_per_second; ++f) {
        shine();
        show.frame();
        ++frame_count;
        if (!show.autoplay && host.call("key", host.constant("_enter")) != 0) break;
    }
}

// Everything of the scene goes, so that the next one starts on an empty screen.
void Garden::leave() {
    host.call("scroll_stop", 0);
    host.global<RenderEntity>("mouse.render").asset.source.graph = 0;
    for (const auto& [owner, g] : glows) host.kill(g);
    for (const ProcessId p : lanterns) host.kill(p);
    host.kill(firefly);
    host.kill(moth);
    host.call("map_unload", host.constant("all_map"));
}

// The arrows fly the firefly; a click sends it towards the pointer until an arrow takes over.
void Garden::fly() {
    const auto held = [&](const char* key) { return host.call("key", host.constant(key)) != 0 ? 1 : 0; };
    std::int32_t dx = held("_right") - held("_left"), dy = held("_down") - held("_up");
    const bool pressed = host.global<std::int32_t>("mouse.left") != 0;
    if (pressed && !was_pressed) {
        const RenderEntity& m = host.global<RenderEntity>("mouse.render");
        flying_to = on_plane(m.transform.position.x, m.transform.position.y);
    }
    was_pressed = pressed;
    RenderEntity& r = show.render(firefly);
    if (dx != 0 || dy != 0) flying_to.reset();
    if (flying_to) {
        const std::int32_t ex = flying_to->x - r.transform.position.x, ey = flying_to->y - r.transform.position.y;
        if (std::abs(ex) <= firefly_speed && std::abs(ey) <= firefly_speed) flying_to.reset();
        dx = (ex > firefly_speed) - (ex < -firefly_speed);
        dy = (ey > firefly_speed) - (ey < -firefly_speed);
    }
    if (dx == 0 && dy == 0) return;
    const std::int32_t nx = r.transform.position.x + dx * firefly_speed;
    const std::int32_t ny = r.transform.position.y + dy * firefly_speed;
    if (free_at(nx, r.transform.position.y)) r.transform.position.x = nx;
    if (free_at(r.transform.position.x, ny)) r.transform.position.y = ny;
    turn_towards(firefly, dx, dy);
}

bool Garden::free_at(std::int32_t x, std::int32_t y) {
    for (const std::int32_t cx : {x - firefly_reach, x + firefly_reach}) {
        for (const std::int32_t cy : {y - firefly_reach, y + firefly_reach}) {
            if (host.call("path_free", 0, obstacle_map, cell, cx, cy) != 1) return false;
        }
    }
    return true;
}

// Screen pixels to the near plane's: the window's corner shows the plane's (x0, y0).
Point Garden::on_plane(std::int32_t x, std::int32_t y) { return {x + scroll().x0, y - window_top + scroll().y0}; }

// Angles count anticlockwise on the screen, whose y grows downwards.
void Garden::turn_towards(ProcessId p, double dx, double dy) {
    auto& angle = show.render(p).transform.rotation.z;
    const auto wanted = static_cast<std::int32_t>(host.call<double>("atan2", -dy, dx));
    const std::int32_t full_turn = 360000, half_turn = 180000;
    const std::int32_t off = ((wanted - angle) % full_turn + full_turn + half_turn) % full_turn - half_turn;
    angle += std::clamp(off, -turn_per_frame, turn_per_frame);
}

// The moth wakes after a while and follows a fresh route to the firefly every few tenths of a second.
void Garden::hunt() {
    if (timer(night) < hunt_after) return;
    RenderEntity& m = show.render(moth);
    const RenderEntity& f = show.render(firefly);
    if (timer(route) >= route_every || moth_route.empty()) {
        timer(route) = 0;
        moth_route = routes->find("pf_accurate", {m.transform.position.x, m.transform.position.y},
                                  {f.transform.position.x, f.transform.position.y});
    }
    if (moth_route.empty()) return;
    const double dx = moth_route.front().x - m.transform.position.x;
    const double dy = moth_route.front().y - m.transform.position.y;
    const double distance = std::hypot(dx, dy);
    if (distance <= moth_speed) {
        m.transform.position.x = moth_route.front().x;
        m.transform.position.y = moth_route.front().y;
        moth_route.erase(moth_route.begin());
        return;
    }
    m.transform.position.x += static_cast<std::int32_t>(std::lround(dx * moth_speed / distance));
    m.transform.position.y += static_cast<std::int32_t>(std::lround(dy * moth_speed / distance));
    turn_towards(moth, dx, dy);
}

void Garden::take_lanterns() {
    const std::int32_t touched = host.call("collision", static_cast<std::int32_t>(firefly), lantern_type);
    if (touched != 0) {
        const auto taken = static_cast<ProcessId>(touched);
        std::erase(lanterns, taken);
        for (auto& [owner, g] : glows) {
            if (owner == taken) host.kill(g);
        }
        std::erase_if(glows, [&](const auto& pair) { return pair.first == taken; });
        host.kill(taken);
        score() += lantern_points;
        host.call("sound_play", tones.chime);
    }
    if (timer(grace) < spared_for) return;
    if (host.call("collision", static_cast<std::int32_t>(firefly), static_cast<std::int32_t>(moth)) == 0) return;
    timer(grace) = 0;
    score() = std::max(0, score() - caught_points);
    host.call("sound_play", tones.bump);
    RenderEntity& m = show.render(moth);
    m.transform.position.x = nest.x;
    m.transform.position.y = nest.y;
    moth_route.clear();
}

// Lanterns turn, glows follow their owners and breathe, and the firefly blinks while the moth spares it.
void Garden::shine() {
    const std::int32_t breath = host.call("sin", frame_count * 6000);  // thousandths
    for (const ProcessId l : lanterns) show.render(l).transform.rotation.z += 3000;
    for (const auto& [owner, g] : glows) {
        RenderEntity& r = show.render(g);
        r.transform.position.x = show.render(owner).transform.position.x;
        r.transform.position.y = show.render(owner).transform.position.y;
        r.transform.scale.x = r.transform.scale.y = 100 + breath * 15 / 1000;
    }
    const bool blinking = timer(grace) < spared_for && frame_count / 4 % 2 == 0;
    show.render(firefly).fx.alpha = blinking ? 90 : 255;
}

}  // namespace

std::int32_t play_garden(Showcase& show, const Tones& tones) {
    Garden garden(show, tones);
    return garden.play();
}

}  // namespace showcase
