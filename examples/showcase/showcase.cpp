/*
 * Runs the modules a frame at a time and turns their trouble into exceptions: a frame takes its
 * share of the sound mix, lets the host run, is counted, and then looks for reports. The helpers
 * call into the same host; must catches a failed call by its result, check by what the modules
 * reported. Key states and the loudest sample last as long as the Showcase.
 */
#include "showcase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace showcase {

Showcase::Showcase(Host& h, bool plays_itself, std::filesystem::path pictures, qzv::audio::MemoryAudio* heard)
    : host(h), autoplay(plays_itself), pictures_(std::move(pictures)), heard_(heard) {}

void Showcase::frame() {
    listen();
    host.frame();
    ++frames_;
    check();
}

// A frame's time of the mix, as an output device would take it.
void Showcase::listen() {
    if (heard_ == nullptr || !heard_->started()) return;
    const qzv::audio::Settings settings = heard_->settings();
    // At 48,000 Hz in stereo this makes 960 x 2 = 1,920 samples; the buffer is kept from frame to
    // frame.
    slice_.resize(static_cast<std::size_t>(settings.rate / frames_per_second) *
                  static_cast<std::size_t>(settings.channels));
    heard_->render(slice_);
    for (const float s : slice_) peak_ = std::max(peak_, std::abs(s));
}

std::filesystem::path Showcase::picture_path(const std::string& scene) {
    std::filesystem::create_directories(pictures_);
    return std::filesystem::absolute(pictures_ / (scene + ".png"));
}

void Showcase::check() { showcase::check(host); }

bool Showcase::pressed(const std::string& key) {
    if (autoplay) return false;
    const bool down = host.call("key", host.constant(key)) != 0;
    // A key not asked about before counts as up, so one already down at the first question is a
    // press.
    const bool was_down = std::exchange(held_[key], down);
    return down && !was_down;
}

// As a game takes a screenshot: the screen copied into a graphic of its size, saved, and let go.
std::filesystem::path Showcase::picture(const std::string& scene) {
    std::filesystem::path path = picture_path(scene);
    const std::int32_t width = host.call("mode_get_width"), height = host.call("mode_get_height");
    const std::int32_t shot = must(host.call("map_new", width, height), "map_new");
    must(host.call("screen_get", 0, shot), "screen_get");
    must(host.call("image_save", 0, shot, path.string(), host.constant("img_format_png")), "image_save");
    host.call("map_unload", shot);
    check();
    return path;
}

std::int32_t Showcase::write(std::int32_t font, std::int32_t x, std::int32_t y, const char* anchor,
                             const std::string& text, bool large) {
    const std::int32_t id = must(host.call("write", font, x, y, host.constant(anchor), host.string(text)), "write");
    if (large) {
        const std::int32_t doubled = 200;  // percent
        host.call("text_lock", id);
        host.call("text_set_scale", id, doubled, doubled);
    }
    return id;
}

// Angles count anticlockwise in thousandths of a degree.
void Showcase::turn(RenderEntity& entity, double dx, double dy) {
    const std::int32_t full_turn = 360000, half_turn = 180000, most = 8000;
    auto& angle = entity.transform.rotation.z;
    const auto wanted = static_cast<std::int32_t>(host.call<double>("atan2", -dy, dx));
    // Brings the difference into -180000 .. 179999, so that the entity turns the shorter way: from
    // 350000 to 10000 gives 20000, cut to 8000. The first remainder is needed because the angle is
    // not wrapped here and may pass a full turn.
    const std::int32_t off = ((wanted - angle) % full_turn + full_turn + half_turn) % full_turn - half_turn;
    angle += std::clamp(off, -most, most);
}

std::int32_t Showcase::font(std::uint32_t rgb) {
    const std::uint32_t system_ink = 0xFFFFFF;
    // Recolours a clone, so that texts in font 0 keep their ink.
    const std::int32_t id = must(host.call("fnt_clone", 0), "fnt_clone");
    must(host.call("fnt_set_color", id, system_ink, rgb, 0), "fnt_set_color");
    return id;
}

void check(Host& host) {
    if (host.reports().empty()) return;
    // Taken before clear_reports empties the list; clearing keeps a later check from throwing for
    // the same reports.
    const std::string first = host.reports().front().describe();
    host.clear_reports();
    throw qzv::host::Error("a module reported: " + first);
}

std::int32_t must(std::int32_t result, const char* what) {
    // Only INT_MIN counts as failure: 0 and other negative results go back to the caller.
    if (result == INT_MIN) throw qzv::host::Error(std::string(what) + " failed");
    return result;
}

}  // namespace showcase
