// The joy_ script functions: each reads the part of the joystick that it answers, then answers from its record.
#include "common/script/error_codes.h"
#include "joysticks.h"
#include "state.h"

namespace qzv::input_legacy {

namespace {

constexpr std::int32_t hat_not_available = -1;
constexpr std::int32_t no_record = -1;  // what the counts answer for a joystick without a record
// Axes 6 and 7 are accepted and answer 0.
constexpr std::uint32_t axis_numbers = 8;

// Numbers are taken as unsigned, so that a negative one is out of range too.
bool below(std::int32_t n, std::uint32_t limit) { return static_cast<std::uint32_t>(n) < limit; }
bool joystick_number(std::int32_t joystick) { return below(joystick, max_joysticks); }

// The record of a joystick number in 0 .. 7 while it is in use, else null.
const JoystickRecord* used_record(std::int32_t joystick) {
    const State* s = state();
    if (s == nullptr || !joystick_number(joystick)) return nullptr;
    const JoystickRecord& r = s->joysticks.record(joystick);
    return r.used ? &r : nullptr;
}

// Reads the part into the record; null when the joystick has no record or the reads are off.
const JoystickRecord* read_record(std::int32_t joystick, JoystickPart part) {
    const JoystickRecord* r = used_record(joystick);
    if (r == nullptr || !state()->joysticks.read(joystick, part)) return nullptr;
    return r;
}

// `at` is where the button or axis stands among the call's arguments.
Result<std::int32_t> button(std::int32_t joystick, std::int32_t number, std::int32_t at) {
    if (!below(number, joystick_buttons)) return ScriptError{ErrorCode::bad_joystick_button, at, number};
    const JoystickRecord* r = read_record(joystick, JoystickPart::buttons);
    return r != nullptr ? r->flags[directions + static_cast<std::size_t>(number)] : 0;
}

Result<std::int32_t> position(std::int32_t joystick, std::int32_t axis, std::int32_t at) {
    if (!below(axis, axis_numbers)) return ScriptError{ErrorCode::bad_joystick_axis, at, axis};
    const JoystickRecord* r = read_record(joystick, JoystickPart::axes);
    if (r == nullptr || !below(axis, joystick_axes)) return 0;
    return r->axis[static_cast<std::size_t>(axis)];
}

template <class Field>
Result<std::int32_t> count_of(std::int32_t joystick, Field field) {
    if (!joystick_number(joystick)) return refused;
    const JoystickRecord* r = used_record(joystick);
    return r != nullptr ? std::int32_t{field(*r)} : no_record;
}

Text text(const std::optional<std::string>& t) { return t ? Text{*t} : Text::none(); }

}  // namespace

Result<std::int32_t> joy_get_button(std::int32_t number) { return button(0, number, 1); }

Result<std::int32_t> joy_get_button_of(std::int32_t joystick, std::int32_t number) {
    if (!joystick_number(joystick)) return ScriptError{ErrorCode::bad_joystick, 1, joystick};
    return button(joystick, number, 2);
}

Result<std::int32_t> joy_get_position(std::int32_t axis) { return position(0, axis, 1); }

Result<std::int32_t> joy_get_position_of(std::int32_t joystick, std::int32_t axis) {
    if (!joystick_number(joystick)) return ScriptError{ErrorCode::bad_joystick, 1, joystick};
    return position(joystick, axis, 2);
}

Result<std::int32_t> joy_get_hat(std::int32_t joystick, std::int32_t hat) {
    if (!joystick_number(joystick)) return ScriptError{ErrorCode::bad_joystick, 1, joystick};
    if (!below(hat, joystick_hats)) return ScriptError{ErrorCode::bad_joystick_hat, 2, hat};
    const JoystickRecord* r = read_record(joystick, JoystickPart::hats);
    if (r == nullptr || r->hats <= hat) return hat_not_available;
    return r->hat[static_cast<std::size_t>(hat)];
}

std::int32_t joy_axis_exists(std::int32_t joystick, std::int32_t axis) {
    const JoystickRecord* r = used_record(joystick);
    if (r == nullptr || !below(axis, joystick_axes)) return 0;
    return r->axis_present[static_cast<std::size_t>(axis)] ? 1 : 0;
}

Result<std::int32_t> joy_get_numaxes(std::int32_t joystick) {
    return count_of(joystick, [](const JoystickRecord& r) { return r.axes; });
}

Result<std::int32_t> joy_get_numbuttons(std::int32_t joystick) {
    return count_of(joystick, [](const JoystickRecord& r) { return r.buttons; });
}

Result<std::int32_t> joy_get_numhats(std::int32_t joystick) {
    return count_of(joystick, [](const JoystickRecord& r) { return r.hats; });
}

Result<std::int32_t> joy_get_forcefeedback(std::int32_t joystick) {
    return count_of(joystick, [](const JoystickRecord& r) { return r.force_feedback ? 1 : 0; });
}

// Also for a joystick number above 7: no text, as for a joystick without a record.
Text joy_get_name(std::int32_t joystick) {
    const JoystickRecord* r = used_record(joystick);
    return r != nullptr ? text(r->name) : Text::none();
}

Text joy_get_model(std::int32_t joystick) {
    const JoystickRecord* r = used_record(joystick);
    return r != nullptr ? text(r->model) : Text::none();
}

std::int32_t inputlib_get_joysconnected() {
    const State* s = state();
    return s != nullptr ? s->joysticks.count() : 0;
}

}  // namespace qzv::input_legacy
