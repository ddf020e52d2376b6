/*
 * Moves the firefly one step a frame, by the arrow keys or towards the last point clicked, and
 * keeps it off blocked cells. Both ways of steering end in a direction of -1, 0 or 1 on each axis,
 * which then passes the same test against the obstacle map.
 */
#include "firefly.h"

#include <cstdlib>
#include <initializer_list>

#include "art.h"

namespace showcase {
namespace {

constexpr std::int32_t speed = 3;   // pixels a frame along each axis
constexpr std::int32_t reach = 12;  // the half side of the box that must stay on free cells

std::int32_t sign_beyond(std::int32_t v, std::int32_t margin) { return (v > margin) - (v < -margin); }

}  // namespace

Firefly::Firefly(Showcase& show, ProcessId p, std::int32_t obstacle_map)
    : process(p), show_(show), map_(obstacle_map) {}

void Firefly::fly(Point corner) {
    Host& host = show_.host;
    const auto held = [&](const char* key) { return host.call("key", host.constant(key)) != 0 ? 1 : 0; };
    std::int32_t dx = held("_right") - held("_left"), dy = held("_down") - held("_up");
    const bool pressed = host.global<std::int32_t>("mouse.left") != 0;
    // Only a fresh press sets a target; holding the button does not drag it along with the
    // scrolling view.
    if (pressed && !was_pressed_) {
        const auto& pointer = host.global<RenderEntity>("mouse.render").transform.position;
        flying_to_ = Point{pointer.x + corner.x, pointer.y + corner.y};
    }
    was_pressed_ = pressed;
    auto& at = show_.render(process).transform.position;
    if (dx != 0 || dy != 0) flying_to_.reset();
    if (flying_to_) {
        const std::int32_t ex = flying_to_->x - at.x, ey = flying_to_->y - at.y;
        // The margin equals the step; with a smaller one the firefly could overshoot and swing
        // about its target.
        if (std::abs(ex) <= speed && std::abs(ey) <= speed) flying_to_.reset();
        dx = sign_beyond(ex, speed);
        dy = sign_beyond(ey, speed);
    }
    if (dx == 0 && dy == 0) return;
    // Each axis on its own, so that the firefly slides along a wall.
    if (free_at(at.x + dx * speed, at.y)) at.x += dx * speed;
    if (free_at(at.x, at.y + dy * speed)) at.y += dy * speed;
    show_.turn(show_.render(process), dx, dy);
}

bool Firefly::free_at(std::int32_t x, std::int32_t y) {
    for (const std::int32_t cx : {x - reach, x + reach}) {
        // Testing four corners is enough because the box, 24 pixels across, is narrower than a
        // 64-pixel cell.
        for (const std::int32_t cy : {y - reach, y + reach}) {
            if (show_.host.call("path_free", 0, map_, cell, cx, cy) != 1) return false;
        }
    }
    return true;
}

}  // namespace showcase
