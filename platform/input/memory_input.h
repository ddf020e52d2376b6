// Input devices in memory, for tests: every state is set directly, and every operation can be made to fail.
//
//   MemoryInput devices;
//   devices.keys[30] = held;               // A held
//   devices.fail(Operation::keyboard_read);    // the next reads fail until cleared
//   devices.sticks[1].failing.insert(Operation::joystick_info);  // one joystick's info alone fails
//   devices.push_event({.kind = Event::Kind::character, .character = 'a'});
//
// The keyboard and the joysticks start released, as the machine's do; the pointer starts present and shown.
#pragma once

#include <array>
#include <deque>
#include <set>
#include <vector>

#include "input.h"

namespace qzv::input {

enum class Operation : std::uint8_t {
    keyboard_acquire,
    keyboard_release,
    keyboard_read,
    keyboard_system_keys,
    pointer_position,  // desktop_position and window_position
    pointer_warp,
    pointer_show,
    joystick_info,
    joystick_range,
    joystick_acquire,
    joystick_release,
    joystick_read,
};

struct MemoryJoystick {
    JoystickInfo info;
    JoystickState state;  // as the device would report it at full range (default_axis_min .. max)
    bool plugged = true;  // an unplugged joystick keeps its number and reads as at rest
    bool acquired = false;
    std::int32_t range_min = default_axis_min;
    std::int32_t range_max = default_axis_max;
    // The joystick operations that fail for this joystick alone, as MemoryInput::fail makes them fail for all.
    std::set<Operation> failing;
};

class MemoryInput final : public InputDevices, Keyboard, Pointer, Joysticks {
public:
    MemoryInput() = default;

    // The states that the reads give.
    KeyBlock keys{};
    Modifiers held_modifiers;
    bool keyboard_acquired = false;
    bool system_keys_kept = false;
    bool mouse_present = true;
    Point window_origin;  // where the window's inside stands on the desktop
    Point desktop_size{1920, 1080};
    Point pointer_on_desktop;  // moved by warp
    std::vector<Point> warps;  // the desktop point of every warp that was done, as asked, before the clamp
    bool shown = true;
    std::vector<MemoryJoystick> sticks;  // at most max_joysticks are seen

    // Makes every later call of the operation fail (until cleared), or succeed again.
    void fail(Operation operation, bool failing = true);
    void push_event(const Event& event) { events_.push_back(event); }

    Keyboard& keyboard() override { return *this; }
    Pointer& pointer() override { return *this; }
    Joysticks& joysticks() override { return *this; }
    std::optional<Event> next_event() override;

    Status acquire() override;
    Status release() override;
    bool read(KeyBlock& out) override;
    Modifiers modifiers() override { return held_modifiers; }
    Status keep_system_keys(bool kept) override;

    bool present() override { return mouse_present; }
    std::optional<Point> desktop_position() override;
    std::optional<Point> window_position() override;
    Point to_desktop(Point window) override;
    Point to_window(Point desktop) override;
    Status warp(Point desktop) override;
    Status show_cursor(bool on) override;
    bool cursor_shown() override { return shown; }

    std::int32_t count() override;
    std::optional<JoystickInfo> info(std::int32_t joystick) override;
    Status set_range(std::int32_t joystick, std::int32_t min, std::int32_t max) override;
    Status acquire(std::int32_t joystick) override;
    Status release(std::int32_t joystick) override;
    bool read(std::int32_t joystick, JoystickState& out) override;

private:
    bool failing(Operation operation) const { return failing_.count(operation) != 0; }
    bool failing(Operation operation, const MemoryJoystick& j) const {
        return failing(operation) || j.failing.count(operation) != 0;
    }
    MemoryJoystick* stick(std::int32_t joystick);

    std::set<Operation> failing_;
    std::deque<Event> events_;
};

}  // namespace qzv::input
