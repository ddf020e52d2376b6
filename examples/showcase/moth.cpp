/*
 * Steers a moth one step per hunt call along waypoints, which are looked up again when the
 * script's timer runs out or none are left.
 */
#include "moth.h"

#include <array>
#include <cmath>

namespace showcase {
namespace {

constexpr double speed = 2.2;             // pixels a frame
constexpr std::int32_t route_every = 40;  // hundredths of a second

}  // namespace

Moth::Moth(Showcase& show, ProcessId p, std::int32_t obstacle_map, std::int32_t timer)
    : process(p), show_(show), routes_(show.host, obstacle_map), timer_(timer) {
    const auto& at = show.render(p).transform.position;
    nest_ = {at.x, at.y};
}

void Moth::hunt(const RenderEntity& prey) {
    auto& timer = show_.host.global<std::array<std::int32_t, 10>>("timer")[timer_];
    auto& at = show_.render(process).transform.position;
    // An empty route asks again whatever the timer says, so while there is no way each call
    // searches anew.
    if (timer >= route_every || route_.empty()) {
        timer = 0;
        route_ = routes_.find("pf_accurate", {at.x, at.y}, {prey.transform.position.x, prey.transform.position.y});
    }
    if (route_.empty()) return;
    const double dx = route_.front().x - at.x, dy = route_.front().y - at.y;
    const double distance = std::hypot(dx, dy);
    if (distance <= speed) {
        at.x = route_.front().x;
        at.y = route_.front().y;
        route_.erase(route_.begin());
        return;
    }
    // The longer axis gets at least 2.2 / sqrt 2, about 1.56, which rounds to 2, so a step never
    // stalls: (3, 4) moves by (1, 2).
    at.x += static_cast<std::int32_t>(std::lround(dx * speed / distance));
    at.y += static_cast<std::int32_t>(std::lround(dy * speed / distance));
    show_.turn(show_.render(process), dx, dy);
}

void Moth::home() {
    auto& at = show_.render(process).transform.position;
    at.x = nest_.x;
    at.y = nest_.y;
    route_.clear();
}

}  // namespace showcase
