// The joysticks: up to eight records made when the devices open, copied into `joy` once a frame, and read again
// at every call of the joy_ functions, which answer from them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/script/binding.h"
#include "platform/input/input.h"

namespace qzv::input_legacy {

inline constexpr int max_joysticks = input::max_joysticks;
inline constexpr int joystick_axes = input::joystick_axes;
inline constexpr int joystick_hats = input::joystick_hats;
inline constexpr int joystick_buttons = input::joystick_buttons;
// A `joy` element: left, right, up, down, then the buttons, one int each.
inline constexpr int directions = 4;
inline constexpr int joy_element_ints = directions + joystick_buttons;

// What the joy_ functions answer for one joystick.
struct JoystickRecord {
    bool used = false;  // the device could be had; the record then answers, whatever else failed
    // The texts; none when the copy could not be made.
    std::optional<std::string> model;
    std::optional<std::string> name;
    // The counts as the script sees them, the low eight bits of the device's.
    std::uint8_t axes = 0;
    std::uint8_t buttons = 0;
    std::uint8_t hats = 0;
    bool force_feedback = false;
    std::array<bool, joystick_axes> axis_present{};
    std::array<std::int32_t, joystick_axes> axis{};
    std::array<std::int32_t, joystick_hats> hat{};  // the script's hat constants
    // Left, right, up and down from the first two axes, then the buttons: a `joy` element, one byte a field.
    std::array<std::uint8_t, joy_element_ints> flags{};
};

// The parts of a joystick that an on-demand read refreshes.
enum class JoystickPart : std::uint8_t { axes, hats, buttons };

// The script globals of the frame's joystick steps.
struct JoyGlobals {
    std::int32_t* filter = nullptr;
    std::int32_t* status = nullptr;
    // `joy` is found again from the current global memory base at every use.
    std::int32_t offset = -1;
};

class Joysticks {
public:
    // Makes a record for each joystick that the devices have, sets its range and acquires it. A joystick that
    // cannot be had is reported and left without a record; its number stays counted.
    void open(input::Joysticks& devices);
    // Gives back every joystick and forgets the records; the count stays.
    void close();

    // The number of joysticks attached at open, 0 .. 8.
    std::int32_t count() const { return count_; }
    // Only for 0 .. 7.
    const JoystickRecord& record(std::int32_t joystick) const { return records_[static_cast<std::size_t>(joystick)]; }

    // Take or give back every joystick that has a record: true when the last one called did it now.
    bool acquire();
    bool unacquire();

    // The frame's steps: the filter sets the range, the status decides whether `joy` is cleared or read.
    void frame(const JoyGlobals& globals);
    // Reads one part of a joystick into its record; false while the status is off.
    bool read(std::int32_t joystick, JoystickPart part);

private:
    bool take(bool taken);
    void create(std::int32_t joystick);
    input::Status set_range(std::int32_t joystick) const;
    void poll();
    void filter_step(std::int32_t& filter);
    void copy_to(std::int32_t* joy) const;

    input::Joysticks* devices_ = nullptr;
    std::int32_t count_ = 0;
    std::array<JoystickRecord, max_joysticks> records_{};
    // The filter as last seen, the axis limit that it gives (the range is -limit - 1 .. limit) and whether the
    // devices have yet to be given it. The declared filter is 10, yet the range stays the devices' own until the
    // program changes it.
    std::int32_t last_filter_ = 10;
    std::int32_t axis_limit_ = input::default_axis_max;
    bool range_pending_ = false;
    std::int32_t last_status_ = 1;
};

// Script functions. A joystick number above 7 is an error where the function names one; the functions without
// an error answer INT_MIN for it (the counts) or no text (the names).
Result<std::int32_t> joy_get_button(std::int32_t button);
Result<std::int32_t> joy_get_button_of(std::int32_t joystick, std::int32_t button);
Result<std::int32_t> joy_get_position(std::int32_t axis);
Result<std::int32_t> joy_get_position_of(std::int32_t joystick, std::int32_t axis);
Result<std::int32_t> joy_get_hat(std::int32_t joystick, std::int32_t hat);
std::int32_t joy_axis_exists(std::int32_t joystick, std::int32_t axis);
Result<std::int32_t> joy_get_numaxes(std::int32_t joystick);
Result<std::int32_t> joy_get_numbuttons(std::int32_t joystick);
Result<std::int32_t> joy_get_numhats(std::int32_t joystick);
Result<std::int32_t> joy_get_forcefeedback(std::int32_t joystick);
Text joy_get_name(std::int32_t joystick);
Text joy_get_model(std::int32_t joystick);
std::int32_t inputlib_get_joysconnected();

}  // namespace qzv::input_legacy
