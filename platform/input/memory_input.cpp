/*
 * Answers the keyboard, pointer and joystick calls from the public fields that a test sets, and
 * writes back what the calls change, such as the acquired flags and the pointer's place.
 * Operations that can be made to fail look in failing_, and the joystick ones also in the
 * joystick's own set. Events come out in the order they were pushed.
 */
#include "memory_input.h"

#include <algorithm>

namespace qzv::input {

// The operations form a set, so failing one twice still takes a single clear.
void MemoryInput::fail(Operation operation, bool on) {
    if (on) {
        failing_.insert(operation);
    } else {
        failing_.erase(operation);
    }
}

std::optional<Event> MemoryInput::next_event() {
    if (events_.empty()) return std::nullopt;
    Event e = events_.front();
    events_.pop_front();
    return e;
}

Status MemoryInput::acquire() {
    // A set failure is reported ahead of unchanged, even when the keyboard is taken already.
    if (failing(Operation::keyboard_acquire)) return Status::failed;
    if (keyboard_acquired) return Status::unchanged;
    keyboard_acquired = true;
    return Status::ok;
}

Status MemoryInput::release() {
    if (failing(Operation::keyboard_release)) return Status::failed;
    if (!keyboard_acquired) return Status::unchanged;
    keyboard_acquired = false;
    return Status::ok;
}

bool MemoryInput::read(KeyBlock& out) {
    if (!keyboard_acquired || failing(Operation::keyboard_read)) {
        out.fill(0);
        return false;
    }
    out = keys;
    return true;
}

Status MemoryInput::keep_system_keys(bool kept) {
    if (failing(Operation::keyboard_system_keys)) return Status::failed;
    system_keys_kept = kept;
    return Status::ok;
}

std::optional<Point> MemoryInput::desktop_position() {
    if (!mouse_present || failing(Operation::pointer_position)) return std::nullopt;
    return pointer_on_desktop;
}

std::optional<Point> MemoryInput::window_position() {
    // Going through desktop_position makes a missing mouse or a failing pointer_position apply
    // here too.
    const auto p = desktop_position();
    if (!p) return std::nullopt;
    return to_window(*p);
}

Point MemoryInput::to_desktop(Point window) { return add(window, window_origin); }
Point MemoryInput::to_window(Point desktop) { return subtract(desktop, window_origin); }

Status MemoryInput::warp(Point desktop) {
    if (!mouse_present) return Status::no_device;
    if (failing(Operation::pointer_warp)) return Status::failed;
    // Recorded as asked: on a 1920 by 1080 desktop a warp to (5000, -3) is kept as such here,
    // while the pointer lands on (1919, 0).
    warps.push_back(desktop);
    // The inner max keeps the upper bound from falling below 0 on an empty desktop, which
    // std::clamp does not allow.
    pointer_on_desktop = {std::clamp(desktop.x, 0, std::max(desktop_size.x - 1, 0)),
                          std::clamp(desktop.y, 0, std::max(desktop_size.y - 1, 0))};
    return Status::ok;
}

Status MemoryInput::show_cursor(bool on) {
    if (failing(Operation::pointer_show)) return Status::failed;
    if (shown == on) return Status::unchanged;
    shown = on;
    return Status::ok;
}

MemoryJoystick* MemoryInput::stick(std::int32_t joystick) {
    if (joystick < 0 || joystick >= count()) return nullptr;
    return &sticks[static_cast<std::size_t>(joystick)];
}

std::int32_t MemoryInput::count() {
    // With ten sticks set, numbers 0 to 7 answer and 8 and 9 are no device.
    return static_cast<std::int32_t>(std::min<std::size_t>(sticks.size(), max_joysticks));
}

std::optional<JoystickInfo> MemoryInput::info(std::int32_t joystick) {
    const MemoryJoystick* j = stick(joystick);
    if (j == nullptr || failing(Operation::joystick_info, *j)) return std::nullopt;
    return j->info;
}

Status MemoryInput::set_range(std::int32_t joystick, std::int32_t min, std::int32_t max) {
    MemoryJoystick* j = stick(joystick);
    if (j == nullptr) return Status::no_device;
    // A refused range leaves the earlier one in force.
    if (min >= max || failing(Operation::joystick_range, *j)) return Status::failed;
    j->range_min = min;
    j->range_max = max;
    return Status::ok;
}

Status MemoryInput::acquire(std::int32_t joystick) {
    MemoryJoystick* j = stick(joystick);
    if (j == nullptr) return Status::no_device;
    if (failing(Operation::joystick_acquire, *j)) return Status::failed;
    if (j->acquired) return Status::unchanged;
    j->acquired = true;
    return Status::ok;
}

Status MemoryInput::release(std::int32_t joystick) {
    MemoryJoystick* j = stick(joystick);
    if (j == nullptr) return Status::no_device;
    if (failing(Operation::joystick_release, *j)) return Status::failed;
    if (!j->acquired) return Status::unchanged;
    j->acquired = false;
    return Status::ok;
}

bool MemoryInput::read(std::int32_t joystick, JoystickState& out) {
    // Put at rest first, so that every failing return below leaves no old reading behind.
    out = {};
    const MemoryJoystick* j = stick(joystick);
    if (j == nullptr || !j->plugged || !j->acquired || failing(Operation::joystick_read, *j)) return false;
    out = j->state;
    // Only the copy is scaled; the joystick's own state stays raw. With a range of 0 to 100, raw 0
    // reads 50.
    for (auto& axis : out.axes) axis = scale_axis(axis, j->range_min, j->range_max);
    return true;
}

}  // namespace qzv::input
