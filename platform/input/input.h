// The input devices: the keyboard, the pointer and up to eight joysticks, behind one interface that the host opens
// once for the whole process and that the input module reads.
//
//   auto devices = qzv::input::open({.backend = qzv::input::Backend::automatic, .window = display.native_window()});
//   qzv::input::install(devices.get());  // the host, once; modules then use qzv::input::devices()
//   qzv::input::KeyBlock keys{};
//   if (devices->keyboard().read(keys) && (keys[qzv::input::key_escape] & qzv::input::held)) quit();
//
// Every operation runs on the host's thread, between frames or inside a hook or a script call. No call traps on
// a bad number: a key code, joystick number or axis out of range is refused or reads as at rest. The devices are
// owned by the host; a module only borrows them through the pointer that the host hands out and never deletes them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qzv::input {

// What an operation that takes, gives back or changes a device answers.
enum class Status : std::uint8_t {
    ok,         // done now
    unchanged,  // it was so already (acquiring an acquired device): nothing was done
    failed,     // the machine refused
    no_device,  // there is no such device
};

// Key codes are the PC keyboard's set-1 scan codes (escape 1, F1 59, A 30 ...), with 128 added for the keys that
// send the extended prefix (right control 157, keypad divide 181, the arrows and the block above them 199 .. 211,
// the two system keys 219 and 220). A key block holds one byte a code; bit 7 is set while the key is down.
inline constexpr int key_count = 256;
inline constexpr std::uint8_t held = 0x80;  // the bit of a key or button that is down
using KeyBlock = std::array<std::uint8_t, key_count>;
inline constexpr std::uint8_t key_escape = 1;
inline constexpr std::uint8_t key_enter = 28;
inline constexpr std::uint8_t key_left_control = 29;
inline constexpr std::uint8_t key_left_shift = 42;
inline constexpr std::uint8_t key_right_control = 157;
inline constexpr std::uint8_t key_insert = 210;
inline constexpr std::uint8_t key_q = 16;
inline constexpr std::uint8_t key_x = 45;
inline constexpr std::uint8_t key_left_system = 219;  // the keys with the system's own symbol
inline constexpr std::uint8_t key_right_system = 220;

// The modifier keys as the machine sees them at the moment of the call: held, and the lock toggles.
struct Modifiers {
    bool left_shift = false;
    bool right_shift = false;
    bool control = false;  // either side
    bool alt = false;      // either side
    bool scroll_lock = false;
    bool num_lock = false;
    bool caps_lock = false;
    bool insert = false;  // the insert toggle, turned over by each press of the insert key
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Takes the keyboard for reading. unchanged when it is taken already.
    virtual Status acquire() = 0;
    // Gives it back: reads fail until the next acquire. unchanged when it was not taken.
    virtual Status release() = 0;
    // The state of all 256 keys, read now. False when the keyboard is not taken or the read failed; `keys` is then
    // all zero (every key up).
    virtual bool read(KeyBlock& keys) = 0;
    // Readable whether or not the keyboard is taken. While the events are being taken, the state as it stood after
    // the last key event that next_event gave; once none is left waiting, the state now.
    virtual Modifiers modifiers() = 0;
    // While kept, the system's own keys and shortcuts reach the program instead of the desktop, as a game in full
    // screen wants; released, the desktop has them again. In force while the program window has the focus.
    virtual Status keep_system_keys(bool kept) = 0;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Window (client) coordinates count from the top-left corner of the program window's inside; desktop coordinates
// from the top-left corner of the desktop. The conversions work for any point, inside the window or not, and
// saturate instead of overflowing.
class Pointer {
public:
    virtual ~Pointer() = default;
    // Whether a mouse is attached.
    virtual bool present() = 0;
    // The system pointer, on the desktop. Nothing when the machine cannot say.
    virtual std::optional<Point> desktop_position() = 0;
    // The system pointer, in the program window's coordinates. Nothing when the machine cannot say.
    virtual std::optional<Point> window_position() = 0;
    virtual Point to_desktop(Point window) = 0;
    virtual Point to_window(Point desktop) = 0;
    // Moves the system pointer to a desktop point, clamped to the desktop.
    virtual Status warp(Point desktop) = 0;
    // Shows or hides the system pointer over the program window; `cursor_shown` says which is in force.
    virtual Status show_cursor(bool shown) = 0;
    virtual bool cursor_shown() = 0;
};

inline constexpr int max_joysticks = 8;
inline constexpr int joystick_axes = 6;  // x, y, z, rotation about z, and two sliders, in this order
inline constexpr int joystick_hats = 4;
inline constexpr int joystick_buttons = 32;
// A hat at rest reads this; a hat that points somewhere reads hundredths of a degree clockwise from up (0 .. 35999).
inline constexpr std::uint32_t hat_centred = 0xFFFF'FFFFu;
// The range that every axis has until it is set.
inline constexpr std::int32_t default_axis_min = -32768;
inline constexpr std::int32_t default_axis_max = 32767;

struct JoystickInfo {
    std::string name;   // this device's own name
    std::string model;  // the product's name; the same as `name` where the machine gives only one
    std::int32_t axes = 0;
    std::int32_t buttons = 0;
    std::int32_t hats = 0;
    bool force_feedback = false;
    std::array<bool, joystick_axes> axis_present{};  // which of the six axes the device has
};

// One reading. At rest: every axis 0, every hat hat_centred, every button up.
struct JoystickState {
    std::array<std::int32_t, joystick_axes> axes{};
    std::array<std::uint32_t, joystick_hats> hats{hat_centred, hat_centred, hat_centred, hat_centred};
    std::array<std::uint8_t, joystick_buttons> buttons{};  // bit 7 set while down
    friend bool operator==(const JoystickState&, const JoystickState&) = default;
};

// The joysticks attached when the devices were opened, numbered 0 .. count() - 1 in the machine's order; joysticks
// attached later are not seen, and one that is unplugged reads as at rest.
class Joysticks {
public:
    virtual ~Joysticks() = default;
    virtual std::int32_t count() = 0;  // 0 .. max_joysticks
    // Nothing for a number outside 0 .. count() - 1 or when the machine cannot describe the device.
    virtual std::optional<JoystickInfo> info(std::int32_t joystick) = 0;
    // Every axis of the joystick then reads from `min` (the far left or top) to `max`; failed unless min < max.
    virtual Status set_range(std::int32_t joystick, std::int32_t min, std::int32_t max) = 0;
    virtual Status acquire(std::int32_t joystick) = 0;  // unchanged when taken already
    virtual Status release(std::int32_t joystick) = 0;  // unchanged when not taken
    // Polls the device and reads it. False when it is not taken, not there or the read failed; `state` then reads
    // at rest.
    virtual bool read(std::int32_t joystick, JoystickState& state) = 0;
};

enum class Button : std::uint8_t { left, right, middle };

// What the user did in the program window, in the order it happened.
struct Event {
    enum class Kind : std::uint8_t {
        key_down,     // key: the key code; repeat: held down and repeated by the machine
        key_up,       // key
        character,    // character: one typed character, a Unicode code point
        button_down,  // button, position
        button_up,    // button, position
        wheel,        // notches: away from the user is positive
        motion,       // position
    };
    Kind kind = Kind::motion;
    std::uint8_t key = 0;
    bool repeat = false;
    Button button = Button::left;
    std::uint32_t character = 0;
    std::int32_t notches = 0;
    Point position;  // window coordinates
    friend bool operator==(const Event&, const Event&) = default;
};

class InputDevices {
public:
    virtual ~InputDevices() = default;
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;
    // Each part lives as long as the devices.
    virtual Keyboard& keyboard() = 0;
    virtual Pointer& pointer() = 0;
    virtual Joysticks& joysticks() = 0;
    // The next thing that the user did, or nothing when none is waiting. The host calls it once a frame, after it
    // has taken the window's own events from the display.
    virtual std::optional<Event> next_event() = 0;
    // False for the devices of nothing opened: no input system at all, as opposed to one without some device.
    virtual bool opened() { return true; }

protected:
    InputDevices() = default;
};

enum class Backend : std::uint8_t {
    automatic,  // the machine's when `window` is given and the machine has the devices, else none
    sdl,        // the machine's, or none when it cannot be had
    memory,     // devices whose every state a test sets (see memory_input.h)
    none,       // nothing opened: no keyboard, no pointer, no joystick, and every read fails
};

struct OpenOptions {
    Backend backend = Backend::automatic;
    void* window = nullptr;  // the program window of the display's SDL back end
};

// Never null.
std::unique_ptr<InputDevices> open(const OpenOptions& options);

// The devices of the `none` back end.
std::unique_ptr<InputDevices> open_none();

// The devices of the process: those that the host opened and installed, or devices of nothing before that and
// after it. Modules reach the devices here, at any time from their init hook to their shutdown hook; the reference
// is good until the next install, which the host makes only before it loads modules and after it unloads them.
InputDevices& devices();
// Installs `devices` (which must outlive its installation) for the whole process; nullptr puts back nothing.
void install(InputDevices* devices);

}  // namespace qzv::input

namespace qzv::input {

// For the back ends. A raw axis reading of default_axis_min .. default_axis_max placed in min .. max, so that both
// ends and the middle land on the range's ends and middle. In 64 bits: no range can overflow.
std::int32_t scale_axis(std::int32_t raw, std::int32_t min, std::int32_t max);
// a + b, and a - b, each coordinate held to the int range.
Point add(Point a, Point b);
Point subtract(Point a, Point b);

}  // namespace qzv::input
