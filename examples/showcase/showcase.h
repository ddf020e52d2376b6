// What every scene of the showcase shares: the host that runs the modules, whether a person plays or the program
// plays itself, and the few helpers that a game program would write once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/memory_audio.h"
#include "qzv/render.h"
#include "qzv_host/host.h"

namespace showcase {

using qzv::ProcessId;
using Point = qzv::IntPair;
using qzv::RenderEntity;
using qzv::host::Host;

inline constexpr std::int32_t screen_width = 640;
inline constexpr std::int32_t screen_height = 480;
inline constexpr std::int32_t screen_depth = 32;
inline constexpr std::int32_t frames_per_second = 50;

// A colour of the 32-bit screen, as `rgb` gives it.
constexpr std::uint32_t colour(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 16 | g << 8 | b; }

// The whole weight of `mix`.
inline constexpr std::int32_t full = 255;

// a to b by t of 255, channel by channel.
constexpr std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::int32_t t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const auto ca = static_cast<std::int32_t>(a >> shift & 0xFF);
        const auto cb = static_cast<std::int32_t>(b >> shift & 0xFF);
        out |= static_cast<std::uint32_t>(ca + (cb - ca) * t / full) << shift;
    }
    return out;
}

// The palette of every scene: a night sky, moss, warm lights and one cold enemy.
namespace palette {
inline constexpr std::uint32_t night = colour(16, 14, 40);
inline constexpr std::uint32_t dusk = colour(58, 36, 92);
inline constexpr std::uint32_t star = colour(236, 232, 255);
inline constexpr std::uint32_t stone = colour(92, 86, 110);
inline constexpr std::uint32_t stone_light = colour(128, 120, 146);
inline constexpr std::uint32_t moss = colour(38, 96, 72);
inline constexpr std::uint32_t moss_light = colour(70, 150, 96);
inline constexpr std::uint32_t amber = colour(255, 184, 64);
inline constexpr std::uint32_t ember = colour(232, 96, 48);
inline constexpr std::uint32_t mint = colour(140, 255, 200);
inline constexpr std::uint32_t frost = colour(120, 190, 255);
inline constexpr std::uint32_t ink = colour(250, 246, 236);
}  // namespace palette

// An element of the script's `scroll`, as the game program declares it: both scroll modules share it.
struct ScrollElement {
    std::int32_t camera, ratio, file, graph1, graph2, region1, region2, speed, x0, y0, x1, y1, z, alpha, visible;
};

class Showcase {
public:
    // A person plays when there is a display; otherwise the program plays itself. Pictures go to `pictures`.
    // Without a sound device, what the modules play is mixed into `heard` frame by frame, and measured.
    Showcase(Host& host, bool autoplay, std::filesystem::path pictures, qzv::audio::MemoryAudio* heard);

    Host& host;
    const bool autoplay;

    // One frame; a report of any module during it ends the showcase.
    void frame();
    // The frames run so far.
    std::int32_t frames() const { return frames_; }
    // Throws when a module reported anything since the last look.
    void check();
    // Whether the person has pressed the key of that `_` constant since it was last asked about: a key held down
    // counts once, as it goes down. Never while the program plays itself.
    bool pressed(const std::string& key);
    // The screen as it stands, saved as a PNG picture named for the scene; where it went.
    std::filesystem::path picture(const std::string& scene);
    // Where the picture of a scene goes, its folder made.
    std::filesystem::path picture_path(const std::string& scene);

    RenderEntity& render(ProcessId process) { return host.local<RenderEntity>(process, "render"); }

    // A text that stays as written, placed by one of the `transform_anchor_*` constants: its characters go into a
    // host string of its own, which the text follows as a game's string constant. Twice as large when `large`.
    std::int32_t write(std::int32_t font, std::int32_t x, std::int32_t y, const char* anchor, const std::string& text,
                       bool large = false);
    // Turns an entity a step towards the heading (dx, dy) of the screen, whose y grows downwards.
    void turn(RenderEntity& entity, double dx, double dy);
    // A copy of the system font whose ink is `rgb`.
    std::int32_t font(std::uint32_t rgb);

    // The loudest sample mixed so far, 0 .. 1, when the mix is heard here.
    float peak() const { return peak_; }

private:
    void listen();

    std::filesystem::path pictures_;
    qzv::audio::MemoryAudio* heard_;
    std::vector<float> slice_;
    std::map<std::string, bool> held_;
    float peak_ = 0;
    std::int32_t frames_ = 0;
};

// Throws when a module reported anything since the last look.
void check(Host& host);

// A script call whose result is INT_MIN failed: the showcase ends with its name.
std::int32_t must(std::int32_t result, const char* what);

}  // namespace showcase
