/*
 * Turns the fuzzer's bytes into events, state changes and failures on a host's in-memory display
 * and input devices. Each disturbance draws one of three areas first, the display, the keys and
 * pointer, or a joystick, and a helper then draws the details. Joystick changes have an effect
 * only once sticks have been attached. A host whose display or input is of another kind is left as
 * it is.
 */
#include "hostile_machine.h"

#include <array>
#include <climits>

#include "platform/display/memory_display.h"
#include "platform/input/memory_input.h"

namespace qzv::fuzz {
namespace {

constexpr int joysticks = 2;
constexpr int axes_present = 3;
constexpr int joystick_buttons = 12;
constexpr int joystick_hats = 1;
// Axis readings and hat angles in hundredths of a degree, at the ends of their ranges and past them.
constexpr std::array<std::int32_t, 7> axis_readings = {
    0, 1, -1, input::default_axis_min, input::default_axis_max, INT_MIN, INT_MAX};
// In these units 4500 is 45 degrees and 35999 the last angle before a whole turn, so 36000 is one
// past the end.
constexpr std::array<std::uint32_t, 6> hat_readings = {input::hat_centred, 0, 4500, 27000, 35999, 36000};
constexpr display::Event window_events[] = {display::Event::exposed, display::Event::restored,
                                            display::Event::minimised, display::Event::focus_gained,
                                            display::Event::focus_lost};
constexpr int place_margin = 64;  // pointer places reach this far past the window
constexpr int widest_window = 640;

// Each coordinate falls between -64 and 704. The braces draw the first before the second, so the
// same bytes give the same place.
input::Point place(FuzzedDataProvider& in) {
    return {in.ConsumeIntegralInRange(-place_margin, widest_window + place_margin),
            in.ConsumeIntegralInRange(-place_margin, widest_window + place_margin)};
}

void disturb_display(display::MemoryDisplay& d, FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return d.lose_device(in.ConsumeIntegralInRange(0, 3));
        case 1: {
            // The draw runs from zero up to recover, so an operation declared with a higher value
            // would not be reached.
            const auto operation = static_cast<display::Operation>(
                in.ConsumeIntegralInRange(0, static_cast<int>(display::Operation::recover)));
            const auto failure = in.PickValueInArray(
                {display::Failure::device_lost, display::Failure::out_of_memory, display::Failure::invalid_call,
                 display::Failure::unsupported_mode, display::Failure::unavailable});
            return d.fail(operation, failure, in.ConsumeIntegralInRange(1, 3));
        }
        case 2:
            return d.set_minimised(in.ConsumeBool());
        default:
            return d.push_event(in.PickValueInArray(window_events));
    }
}

// Fills every field whatever the kind, so a motion event carries a key and a character too.
void disturb_input(input::MemoryInput& devices, FuzzedDataProvider& in) {
    using Kind = input::Event::Kind;
    input::Event e;
    e.kind = static_cast<Kind>(in.ConsumeIntegralInRange(0, static_cast<int>(Kind::motion)));
    e.key = in.ConsumeIntegral<std::uint8_t>();
    e.repeat = in.ConsumeBool();
    e.button = static_cast<input::Button>(in.ConsumeIntegralInRange(0, static_cast<int>(input::Button::middle)));
    // The range takes in the surrogates 0xd800 to 0xdfff, which are no characters of their own.
    e.character = in.ConsumeIntegralInRange<std::uint32_t>(0, 0x10ffff);
    e.notches = in.ConsumeIntegralInRange(-3, 3);
    e.position = place(in);
    // Only a key_down sets the key's state; any other kind clears it, so a motion event drawn with
    // key 30 leaves key 30 up.
    devices.keys[e.key] = e.kind == Kind::key_down ? 0x80 : 0;
    devices.pointer_on_desktop = e.position;
    devices.push_event(e);
}

void disturb_joystick(input::MemoryInput& devices, FuzzedDataProvider& in) {
    // Without this return, the size less one would wrap round to a huge upper bound for the index.
    if (devices.sticks.empty()) return;
    input::MemoryJoystick& j = devices.sticks[in.ConsumeIntegralInRange<std::size_t>(0, devices.sticks.size() - 1)];
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            j.plugged = !j.plugged;
            return;
        case 1:
            j.state.axes[in.ConsumeIntegralInRange<std::size_t>(0, input::joystick_axes - 1)] =
                in.PickValueInArray(axis_readings);
            return;
        case 2:
            j.state.hats[in.ConsumeIntegralInRange<std::size_t>(0, input::joystick_hats - 1)] =
                in.PickValueInArray(hat_readings);
            return;
        default:
            // Flipping the bit presses a button that is up and releases it when the same button is
            // drawn again.
            j.state.buttons[in.ConsumeIntegralInRange<std::size_t>(0, input::joystick_buttons - 1)] ^= 0x80;
    }
}

}  // namespace

// Sticks are appended, so a second call on the same host would add two more.
void attach_joysticks(host::Host& host) {
    auto* devices = dynamic_cast<input::MemoryInput*>(&host.input());
    if (devices == nullptr) return;
    for (int i = 0; i < joysticks; ++i) {
        input::MemoryJoystick j;
        j.info = {"Pad " + std::to_string(i), "Pad", axes_present, joystick_buttons, joystick_hats, false, {}};
        for (int a = 0; a < axes_present; ++a) j.info.axis_present[static_cast<std::size_t>(a)] = true;
        devices->sticks.push_back(j);
    }
}

void disturb(host::Host& host, FuzzedDataProvider& in) {
    auto* d = dynamic_cast<display::MemoryDisplay*>(&host.display());
    auto* devices = dynamic_cast<input::MemoryInput*>(&host.input());
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
            if (d != nullptr) disturb_display(*d, in);
            return;
        case 1:
            if (devices != nullptr) disturb_input(*devices, in);
            return;
        default:
            if (devices != nullptr) disturb_joystick(*devices, in);
    }
}

}  // namespace qzv::fuzz
