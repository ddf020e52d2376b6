#include "input.h"

#include <algorithm>
#include <limits>

namespace qzv::input {
namespace {

std::int32_t saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Nothing opened: every part is there and has nothing.
class NoDevices final : public InputDevices, Keyboard, Pointer, Joysticks {
public:
    Keyboard& keyboard() override { return *this; }
    Pointer& pointer() override { return *this; }
    Joysticks& joysticks() override { return *this; }
    std::optional<Event> next_event() override { return std::nullopt; }
    bool opened() override { return false; }

    Status acquire() override { return Status::no_device; }
    Status release() override { return Status::no_device; }
    bool read(KeyBlock& keys) override {
        keys.fill(0);
        return false;
    }
    Modifiers modifiers() override { return {}; }
    Status keep_system_keys(bool) override { return Status::no_device; }

    bool present() override { return false; }
    std::optional<Point> desktop_position() override { return std::nullopt; }
    std::optional<Point> window_position() override { return std::nullopt; }
    Point to_desktop(Point window) override { return window; }
    Point to_window(Point desktop) override { return desktop; }
    Status warp(Point) override { return Status::no_device; }
    Status show_cursor(bool) override { return Status::no_device; }
    bool cursor_shown() override { return false; }

    std::int32_t count() override { return 0; }
    std::optional<JoystickInfo> info(std::int32_t) override { return std::nullopt; }
    Status set_range(std::int32_t, std::int32_t, std::int32_t) override { return Status::no_device; }
    Status acquire(std::int32_t) override { return Status::no_device; }
    Status release(std::int32_t) override { return Status::no_device; }
    bool read(std::int32_t, JoystickState& state) override {
        state = {};
        return false;
    }
};

}  // namespace

std::int32_t scale_axis(std::int32_t raw, std::int32_t min, std::int32_t max) {
    const std::int64_t from = std::int64_t{raw} - default_axis_min;  // 0 .. 65535
    const std::int64_t span = std::int64_t{max} - min;
    constexpr std::int64_t full = std::int64_t{default_axis_max} - default_axis_min;
    // Rounded to the nearest, so that the raw middle (0 at the default range) stays on the range's middle.
    const std::int64_t scaled = (std::clamp<std::int64_t>(from, 0, full) * span * 2 + full) / (full * 2);
    return static_cast<std::int32_t>(min + scaled);
}

Point add(Point a, Point b) { return {saturate(std::int64_t{a.x} + b.x), saturate(std::int64_t{a.y} + b.y)}; }
Point subtract(Point a, Point b) { return {saturate(std::int64_t{a.x} - b.x), saturate(std::int64_t{a.y} - b.y)}; }

std::unique_ptr<InputDevices> open_none() { return std::make_unique<NoDevices>(); }

namespace {
InputDevices* installed = nullptr;
// Made as the library loads, as every object here that outlives a module: one made later, while a module is
// loaded, would put its exit handler after the module's, and the C library would then keep the slots of the
// module's handlers from the next module loaded.
NoDevices nothing;
}  // namespace

InputDevices& devices() { return installed != nullptr ? *installed : nothing; }

void install(InputDevices* d) { installed = d; }

}  // namespace qzv::input
