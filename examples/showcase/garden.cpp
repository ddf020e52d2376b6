/*
 * Plays one night from a text map: build turns its characters into processes on a scroll, the loop
 * in play moves them and settles collisions frame by frame, and leave takes the scene down. The
 * score, the seconds and the lantern count live in script memory, where Garden writes them for the
 * Hud's texts to follow. Whatever kills a lantern or glow during the night must also drop it from
 * its list. The firefly and the moth are empty until build has run.
 */
#include "garden.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "art.h"
#include "autopilot.h"
#include "firefly.h"
#include "hud.h"
#include "moth.h"
#include "qzv/script_ptr.h"
#include "scoreboard.h"

namespace showcase {
namespace {

// One character is one cell. Of these build acts on P, M and o alone, and play dereferences both
// firefly and moth, so the map needs one P and one M; a second P would replace the firefly but
// leave the first process behind.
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
// build indexes each row up to `columns` without a check, so a shorter row would be read past its
// end.
static_assert(std::ranges::all_of(layout, [](std::string_view row) { return row.size() == columns; }));

// Process types, as a game program declares them.
constexpr std::int32_t firefly_type = 1, lantern_type = 2, moth_type = 3, glow_type = 4;

constexpr std::int32_t window_region = 1;
// Matches the bars of 40 and 25 rows that hud.cpp draws above and below the scroll; change both
// together.
constexpr std::int32_t window_top = 40, window_bottom = screen_height - 25;
constexpr std::int32_t night_seconds = 45, night_seconds_alone = 9;
constexpr std::int32_t hunt_after = 150;  // hundredths of a second before the moth wakes
constexpr std::int32_t spared_for = 150;  // hundredths of a second without harm after the moth caught the firefly
constexpr std::int32_t lantern_points = 10, caught_points = 5;

// The elements of the script's `timer`: the night, the moth's routes, the firefly's grace.
enum Timer { night = 0, routes = 1, grace = 2 };

Point centre_of(std::int32_t col, std::int32_t row) { return {col * cell + cell / 2, row * cell + cell / 2}; }

class Garden {
public:
    Garden(Showcase& s, const Tones& t) : show(s), host(s.host), tones(t) {}
    std::string play();

private:
    void build();
    ProcessId spawn(std::int32_t type, std::int32_t graph, Point at, std::int32_t z);
    void glow_for(ProcessId owner, std::int32_t graph, const char* mode);
    void take_lanterns();
    void meet_the_moth();
    void shine();
    void linger();
    void leave();
    std::int32_t lanterns_left() const { return static_cast<std::int32_t>(lanterns.size()); }
    // The near plane's point at the top-left corner of the screen.
    Point corner() { return {scroll().x0, scroll().y0 - window_top}; }
    std::int32_t& timer(Timer t) { return host.global<std::array<std::int32_t, 10>>("timer")[t]; }
    ScrollElement& scroll() { return host.global<ScrollElement>("scroll"); }
    static std::int32_t& word(std::uint32_t address) { return *qzv::script_ptr<std::int32_t>::from_address(address); }

    Showcase& show;
    // Stands before score and the other script ints, because their initialisers call it and
    // members are initialised in declaration order.
    Host& host;
    const Tones& tones;
    std::int32_t obstacle_map = 0;
    // The ints that the texts follow, in script memory.
    std::uint32_t score = host.allocate(sizeof(std::int32_t));
    std::uint32_t seconds_left = host.allocate(sizeof(std::int32_t));
    std::uint32_t lanterns_shown = host.allocate(sizeof(std::int32_t));
    std::optional<Firefly> firefly;
    std::optional<Moth> moth;
    std::vector<ProcessId> lanterns;
    std::vector<std::pair<ProcessId, ProcessId>> glows;  // owner, glow
    std::int32_t lanterns_total = 0;
    std::int32_t frame_count = 0;
};

void Garden::build() {
    const std::int32_t near = courtyard(host, layout), far = sky(host);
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
            const char what = layout[row][col];
            // From back to front this gives lantern glows 21, lanterns 20, the firefly's glow 11,
            // the firefly 10 and the moth 5. Firefly and moth are handed the obstacle map, so it
            // is made before this loop.
            if (what == 'P') firefly.emplace(show, spawn(firefly_type, firefly_art, at, 10), obstacle_map);
            if (what == 'M') moth.emplace(show, spawn(moth_type, moth_art, at, 5), obstacle_map, routes);
            if (what == 'o') lanterns.push_back(spawn(lantern_type, lantern_art, at, 20));
        }
    }
    lanterns_total = lanterns_left();
    for (const ProcessId l : lanterns) glow_for(l, warmth, "fx_blend_screen");
    glow_for(firefly->process, halo, "fx_blend_add");
    show.render(moth->process).fx.alpha = 210;
    scroll().camera = static_cast<std::int32_t>(firefly->process);
}

ProcessId Garden::spawn(std::int32_t type, std::int32_t graph, Point at, std::int32_t z) {
    const ProcessId p = host.spawn(type);
    RenderEntity& r = show.render(p);
    r.asset.source.graph = graph;
    // The position counts in the courtyard's coordinates, not the screen's; the centre anchor puts
    // the sprite's middle on the cell's.
    r.visibility.ctype = host.constant("c_scroll");
    r.transform.set.anchor = host.constant("transform_anchor_center");
    r.transform.position = {at.x, at.y, z};
    return p;
}

// A glow lies under its owner (a higher z is drawn first) and follows it.
void Garden::glow_for(ProcessId owner, std::int32_t graph, const char* mode) {
    const auto& at = show.render(owner).transform.position;
    const ProcessId g = spawn(glow_type, graph, {at.x, at.y}, at.z + 1);
    show.render(g).fx.mode = host.constant(mode);
    glows.emplace_back(owner, g);
}

std::string Garden::play() {
    build();
    // Destroyed only when play returns, so its bars and texts are still up when the picture is
    // taken, which must itself come before leave.
    Hud hud(show, score, lanterns_shown, seconds_left);
    std::optional<Autopilot> pilot;
    if (show.autoplay) pilot.emplace(show, obstacle_map);
    const std::int32_t night_length = 100 * (show.autoplay ? night_seconds_alone : night_seconds);
    timer(night) = timer(routes) = 0;
    // A full grace timer means no grace: the firefly starts the night without blinking and can be
    // caught.
    timer(grace) = spared_for;
    while (!show.pressed("_esc") && timer(night) < night_length && !lanterns.empty()) {
        if (pilot) pilot->steer(show.render(firefly->process), lanterns, corner());
        firefly->fly(corner());
        if (timer(night) >= hunt_after) moth->hunt(show.render(firefly->process));
        take_lanterns();
        meet_the_moth();
        shine();
        // Rounds up, so the last second still shows 1: of 4500, 1 elapsed gives 4598 / 100 = 45
        // and 4401 elapsed gives 198 / 100 = 1. Set after the collisions, the lantern count
        // reaches 0 before the loop ends.
        word(seconds_left) = (night_length - timer(night) + 99) / 100;
        word(lanterns_shown) = lanterns_left();
        show.frame();
    }
    host.call("sound_play", tones.fanfare);
    // The lanterns decide the headline, so taking the last one in the final frame counts as
    // gathering them all, even if time has run out.
    hud.night_over(lanterns.empty() ? "every lantern gathered" : "the night is over", post_score(host, word(score)));
    linger();
    std::string told = "garden: " + std::to_string(lanterns_total - lanterns_left()) + " lanterns of " +
                       std::to_string(lanterns_total) + " gathered, score " + std::to_string(word(score)) +
                       "; the picture is " + show.picture("garden").string();
    leave();
    return told;
}

void Garden::take_lanterns() {
    // Gives 0 or one lantern's id, so at most one is taken a frame; another touched at the same
    // moment waits for the next call.
    const std::int32_t touched = host.call("collision", static_cast<std::int32_t>(firefly->process), lantern_type);
    if (touched == 0) return;
    const auto taken = static_cast<ProcessId>(touched);
    for (const auto& [owner, g] : glows) {
        if (owner == taken) host.kill(g);
    }
    // Erased after the loop, since erasing inside it would invalidate its iterators, and before
    // shine, which reads the render data of each owner listed.
    std::erase_if(glows, [&](const auto& pair) { return pair.first == taken; });
    std::erase(lanterns, taken);
    host.kill(taken);
    word(score) += lantern_points;
    host.call("sound_play", tones.chime);
}

// Caught, the firefly loses points and is spared a while; the moth goes home.
void Garden::meet_the_moth() {
    // No collision is tested until the grace timer reaches 150 again, so a lasting touch does not
    // cost points on every frame.
    if (timer(grace) < spared_for) return;
    const auto f = static_cast<std::int32_t>(firefly->process), m = static_cast<std::int32_t>(moth->process);
    if (host.call("collision", f, m) == 0) return;
    timer(grace) = 0;
    // Held at zero: 10 falls to 5, then to 0, and 0 - 5 = -5 becomes 0 again.
    word(score) = std::max(0, word(score) - caught_points);
    host.call("sound_play", tones.bump);
    moth->home();
}

// Lanterns turn, glows follow their owners and breathe, and the firefly blinks while the moth spares it.
void Garden::shine() {
    ++frame_count;
    const std::int32_t breath = host.call("sin", frame_count * 6000);  // thousandths
    for (const ProcessId l : lanterns) show.render(l).transform.rotation.z += 3000;
    for (const auto& [owner, g] : glows) {
        RenderEntity& r = show.render(g);
        r.transform.position.x = show.render(owner).transform.position.x;
        r.transform.position.y = show.render(owner).transform.position.y;
        // Swings between 85 and 115 percent. Multiplying first keeps the fraction in integer
        // arithmetic: a breath of 500 gives 7500 / 1000 = 7, so 107, while 500 / 1000 would
        // already be 0.
        r.transform.scale.x = r.transform.scale.y = 100 + breath * 15 / 1000;
    }
    // Dim for four frames, then bright for four: frames 8 to 11 give 2 % 2 = 0, frames 12 to 15
    // give 3 % 2 = 1.
    const bool blinking = timer(grace) < spared_for && frame_count / 4 % 2 == 0;
    show.render(firefly->process).fx.alpha = blinking ? 90 : 255;
}

// The last picture stays until Enter, or a while.
void Garden::linger() {
    const std::int32_t seconds = show.autoplay ? 1 : 8;
    for (int f = 0; f < seconds * frames_per_second; ++f) {
        shine();
        show.frame();
        if (show.pressed("_enter")) break;
    }
}

// Everything of the scene goes, so that the next one starts on an empty screen.
void Garden::leave() {
    host.call("scroll_stop", 0);
    // The pointer lets go of the crosshair, and the scene's processes are killed, before the maps
    // are unloaded below.
    host.global<RenderEntity>("mouse.render").asset.source.graph = 0;
    for (const auto& [owner, g] : glows) host.kill(g);
    for (const ProcessId p : lanterns) host.kill(p);
    host.kill(firefly->process);
    host.kill(moth->process);
    host.call("map_unload", host.constant("all_map"));
}

}  // namespace

std::string play_garden(Showcase& show, const Tones& tones) {
    Garden garden(show, tones);
    return garden.play();
}

}  // namespace showcase
