#include "autopilot.h"

#include <cstdlib>
#include <limits>

namespace showcase {
namespace {

constexpr std::int32_t near_enough = 3;  // pixels: nearer than a step of the firefly
constexpr std::int32_t frames_by_keys = 120, frames_by_mouse = 60;
constexpr std::int32_t click_every = 12;  // frames

std::int64_t squared(std::int64_t v) { return v * v; }

}  // namespace

Autopilot::Autopilot(Showcase& show, std::int32_t obstacle_map)
    : show_(show),
      devices_(dynamic_cast<qzv::input::MemoryInput&>(show.host.input())),
      route_(show.host, obstacle_map) {}

void Autopilot::steer(const RenderEntity& firefly, const std::vector<ProcessId>& lanterns, qzv::IntPair corner) {
    ++frame_;
    if (button_down_) {
        devices_.push_event({.kind = qzv::input::Event::Kind::button_up, .position = clicked_});
        button_down_ = false;
    }
    press(0, 0);
    const std::int32_t x = firefly.transform.position.x, y = firefly.transform.position.y;
    const RenderEntity* target = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const ProcessId l : lanterns) {
        const RenderEntity& r = show_.render(l);
        const std::int64_t d = squared(r.transform.position.x - x) + squared(r.transform.position.y - y);
        if (d < best) best = d, target = &r;
    }
    if (target == nullptr) return;
    // Keys in the straight corridors the nodiag modes give, and now and then clicks on the next waypoint.
    const std::vector<Point> route =
        route_.find("pf_accurate_nodiag", {x, y}, {target->transform.position.x, target->transform.position.y});
    if (route.empty()) return;
    const Point next = route.front();
    const bool by_mouse = frame_ % (frames_by_keys + frames_by_mouse) >= frames_by_keys;
    if (!by_mouse) {
        const std::int32_t dx = next.x - x, dy = next.y - y;
        press((dx > near_enough) - (dx < -near_enough), (dy > near_enough) - (dy < -near_enough));
    } else if (frame_ % click_every == 0) {
        click(next.x - corner.x, next.y - corner.y);
    }
}

// The arrows whose directions sum to (dx, dy) held, the others up.
void Autopilot::press(std::int32_t dx, std::int32_t dy) {
    Host& host = show_.host;
    const auto set = [&](const char* key, bool down) {
        devices_.keys[host.constant(key)] = down ? qzv::input::held : 0;
    };
    set("_left", dx < 0);
    set("_right", dx > 0);
    set("_up", dy < 0);
    set("_down", dy > 0);
}

void Autopilot::click(std::int32_t x, std::int32_t y) {
    const qzv::input::Point at{x, y};
    // The system pointer is where the motion took it, as on a machine.
    devices_.pointer_on_desktop = qzv::input::add(devices_.window_origin, at);
    devices_.push_event({.kind = qzv::input::Event::Kind::motion, .position = at});
    devices_.push_event({.kind = qzv::input::Event::Kind::button_down, .position = at});
    button_down_ = true;
    clicked_ = at;
}

}  // namespace showcase
