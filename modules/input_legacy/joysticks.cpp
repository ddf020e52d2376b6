#include "joysticks.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "state.h"

namespace qzv::input_legacy {

namespace {

constexpr std::int32_t status_off = 0;
constexpr std::int32_t status_on = 1;
constexpr std::int32_t status_forced = 2;  // read even without a joystick
constexpr std::int32_t filter_most = 100;
constexpr std::int32_t filter_scale = 10000;  // the axis limit is this over the filter

constexpr std::int32_t hat_centered = 0;
// Hundredths of a degree clockwise from up, and the script's hat constant for each; any other angle passes
// through as it is.
struct HatDirection {
    std::uint32_t hundredths;
    std::int32_t hat;
};
constexpr HatDirection hat_directions[] = {
    {0, 1}, {4500, 3}, {9000, 2}, {13500, 6}, {18000, 4}, {22500, 12}, {27000, 8}, {31500, 9},
};
// Some machines mark a hat at rest with the low sixteen bits alone.
constexpr std::uint32_t hat_centred_short = 0xFFFF;

std::int32_t hat_of(std::uint32_t hundredths) {
    if (hundredths == input::hat_centred || hundredths == hat_centred_short) return hat_centered;
    for (const HatDirection& d : hat_directions) {
        if (d.hundredths == hundredths) return d.hat;
    }
    return static_cast<std::int32_t>(hundredths);
}

// None when the copy cannot be made. A string result cuts the text to what it carries.
std::optional<std::string> text_of(const std::string& name) {
    try {
        return name;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<input::JoystickInfo> info_of(input::Joysticks& devices, std::int32_t joystick) {
    try {
        return devices.info(joystick);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::uint8_t low_byte(std::int32_t count) { return static_cast<std::uint8_t>(count & 0xFF); }

void take_axes(JoystickRecord& r, const input::JoystickState& s) { r.axis = s.axes; }

void take_hats(JoystickRecord& r, const input::JoystickState& s) {
    // The hats beyond the device's own count are never answered.
    std::transform(s.hats.begin(), s.hats.end(), r.hat.begin(), hat_of);
}

void take_buttons(JoystickRecord& r, const input::JoystickState& s) {
    const int n = std::min<int>(r.buttons, joystick_buttons);
    for (int b = 0; b < n; ++b) r.flags[directions + b] = (s.buttons[b] & input::held) != 0 ? 1 : 0;
}

void take_directions(JoystickRecord& r, const input::JoystickState& s) {
    const std::int32_t x = s.axes[0];
    const std::int32_t y = s.axes[1];
    r.flags[0] = x < 0 ? 1 : 0;
    r.flags[1] = x > 0 ? 1 : 0;
    r.flags[2] = y < 0 ? 1 : 0;
    r.flags[3] = y > 0 ? 1 : 0;
}

}  // namespace

void Joysticks::open(input::Joysticks& devices) {
    close();
    devices_ = &devices;
    count_ = std::clamp(devices.count(), 0, max_joysticks);
    for (std::int32_t i = 0; i < count_; ++i) create(i);
    (void)acquire();
}

// The device can be had when it can be put in its released state. Each record starts from nothing, so that a
// description that fails leaves empty texts and counts rather than another joystick's.
void Joysticks::create(std::int32_t joystick) {
    JoystickRecord& r = records_[static_cast<std::size_t>(joystick)];
    r = {};
    const input::Status probe = devices_->release(joystick);
    if (probe == input::Status::failed || probe == input::Status::no_device) {
        report("Error to create Joystick Device object");
        return;
    }
    // The range goes to the axes as they are found, so a refusal is a failure to get the device's objects.
    if (set_range(joystick) != input::Status::ok) report("Error to get Joystick objects");
    const std::optional<input::JoystickInfo> info = info_of(*devices_, joystick);
    if (!info) report("Error to get Joystick device info");
    const input::JoystickInfo described = info.value_or(input::JoystickInfo{});
    r.model = text_of(described.model);
    r.name = text_of(described.name);
    r.axes = low_byte(described.axes);
    r.buttons = low_byte(described.buttons);
    r.hats = low_byte(described.hats);
    r.force_feedback = described.force_feedback;
    r.axis_present = described.axis_present;
    r.used = true;
}

void Joysticks::close() {
    if (devices_ != nullptr) {
        for (std::int32_t i = 0; i < count_; ++i) {
            if (records_[static_cast<std::size_t>(i)].used) (void)devices_->release(i);
        }
    }
    records_ = {};
    devices_ = nullptr;
}

input::Status Joysticks::set_range(std::int32_t joystick) const {
    return devices_->set_range(joystick, -axis_limit_ - 1, axis_limit_);
}

bool Joysticks::take(bool taken) {
    if (devices_ == nullptr || count_ == 0) return false;
    std::optional<input::Status> last;
    for (std::int32_t i = 0; i < count_; ++i) {
        if (!records_[static_cast<std::size_t>(i)].used) continue;
        last = taken ? devices_->acquire(i) : devices_->release(i);
    }
    return last == input::Status::ok;
}

bool Joysticks::acquire() { return take(true); }
bool Joysticks::unacquire() { return take(false); }

// The limit is 10000 over the filter (over 1 for a filter of 0); the devices are given a new range at the next
// poll, and only when the limit changed.
void Joysticks::filter_step(std::int32_t& filter) {
    filter = std::clamp(filter, 0, filter_most);
    if (filter == last_filter_) return;
    const std::int32_t divisor = filter == 0 ? 1 : filter;
    const std::int32_t limit = filter_scale / divisor;
    last_filter_ = divisor;
    if (limit == axis_limit_) return;
    axis_limit_ = limit;
    range_pending_ = true;
}

// Status 1 needs a joystick; 0 clears `joy` once, when it is switched off; 2 clears it every frame while there
// is no joystick.
void Joysticks::frame(const JoyGlobals& g) {
    filter_step(*g.filter);
    std::int32_t status = std::clamp(*g.status, status_off, status_forced);
    if (status == status_on && count_ == 0) status = status_off;
    *g.status = status;
    const bool changed = status != last_status_;
    last_status_ = status;
    if (g.offset < 0) return;
    auto* joy = reinterpret_cast<std::int32_t*>(host_api->global_memory_base + g.offset);
    constexpr std::size_t joy_bytes = sizeof(std::int32_t) * joy_element_ints * max_joysticks;
    if (status == status_off) {
        if (changed) std::memset(joy, 0, joy_bytes);
        return;
    }
    if (count_ == 0) {
        std::memset(joy, 0, joy_bytes);
        return;
    }
    poll();
    copy_to(joy);
}

void Joysticks::poll() {
    if (range_pending_) {
        range_pending_ = false;
        for (std::int32_t i = 0; i < count_; ++i) {
            if (records_[static_cast<std::size_t>(i)].used) (void)set_range(i);
        }
    }
    for (std::int32_t i = 0; i < count_; ++i) {
        JoystickRecord& r = records_[static_cast<std::size_t>(i)];
        // A read that fails gives the joystick at rest: axes 0, hats centred, buttons up.
        input::JoystickState s;
        if (r.used) (void)devices_->read(i, s);
        take_axes(r, s);
        take_directions(r, s);
        take_hats(r, s);
        take_buttons(r, s);
    }
}

void Joysticks::copy_to(std::int32_t* joy) const {
    for (std::int32_t i = 0; i < count_; ++i) {
        const JoystickRecord& r = records_[static_cast<std::size_t>(i)];
        std::int32_t* element = joy + std::ptrdiff_t{i} * joy_element_ints;
        std::copy(r.flags.begin(), r.flags.end(), element);
    }
}

bool Joysticks::read(std::int32_t joystick, JoystickPart part) {
    if (last_status_ == status_off) return false;
    JoystickRecord& r = records_[static_cast<std::size_t>(joystick)];
    input::JoystickState s;
    if (r.used) (void)devices_->read(joystick, s);
    switch (part) {
        case JoystickPart::axes:
            take_axes(r, s);
            break;
        case JoystickPart::hats:
            take_hats(r, s);
            break;
        case JoystickPart::buttons:
            take_buttons(r, s);
            break;
    }
    return true;
}

}  // namespace qzv::input_legacy
