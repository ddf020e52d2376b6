// The poll of each frame: the wheel shown for one frame, the host's report or the script's position taken over,
// and the pointer driven by the keys.
#include "common/script/arith.h"
#include "key_table.h"
#include "mouse.h"
#include "state.h"

namespace qzv::input_legacy {
namespace {

constexpr std::int32_t enter_code = 28;
constexpr std::int32_t left_code = 75;
constexpr std::int32_t right_code = 77;
constexpr std::int32_t up_code = 72;
constexpr std::int32_t down_code = 80;

constexpr float slowest_speed = 15.0f;  // the speed at which the keys' step is 0
constexpr float most_steps = 10.0f;     // a velocity holds within this many steps
constexpr float damping = 2.0f;         // taken off a velocity each frame that its keys are up

constexpr std::int32_t horizontal_key = 1;
constexpr std::int32_t vertical_key = 2;

input::Point as_point(const IntTriple& position) { return {position.x, position.y}; }

void wheel_step(PointerState& p) {
    if (p.wheel_event) {
        p.wheel_event = false;
        return;
    }
    p.wheel_up = p.wheel_down = p.wheel_roll = 0;
}

// The host's report becomes the screen position. The emulated mode's offsets count in full screen only.
void take_over(const State& s, PointerState& p) {
    const input::Point screen = s.mouse.view.to_screen(p.pending, s.full_screen());
    p.pending = p.last = screen;
    p.position = as_floats(screen);
}

// The script moved the mouse: the system pointer follows.
void script_moved(const State& s, PointerState& p, input::Point screen) {
    p.position = as_floats(screen);
    system_pointer_warp(s, s.mouse.view.to_window(screen));
    p.pending = p.last = screen;
}

// Whether the first key that a key code names is down: for the arrows the arrow block's, not the keypad's.
bool down(const State& s, std::int32_t code) { return s.keyboard.down(key_table[code].key); }

// One axis of the keys: less alone pulls back by a step, more alone pushes on.
bool push(float& velocity, bool less, bool more, float step) {
    if (less == more) return false;
    velocity += less ? -step : step;
    return true;
}

void hold_within(float& v, float step) {
    if (step * -most_steps > v) {
        v = step * -most_steps;
    } else if (v > step * most_steps) {
        v = step * most_steps;
    }
}

void damp(float& v) {
    if (v > 1.0f) {
        v -= damping;
    } else if (v < -1.0f) {
        v += damping;
    } else {
        v = 0;
    }
}

// From where the system pointer is, or from the pointer's own position when the machine cannot say.
void move_on(const State& s, PointerState& p) {
    if (const std::optional<input::Point> window = system_pointer(s)) {
        const input::Point screen = s.mouse.view.to_screen(*window, true);
        p.position = as_floats(screen);
    }
    p.position.x += p.velocity.x;
    p.position.y += p.velocity.y;
}

// The arrows move the pointer, Enter presses the left button until the next button report.
void drive_by_keys(State& s, const MouseGlobal& m) {
    PointerState& p = s.mouse.pointer;
    if (!s.keyboard.read()) return;
    const float step = 1.0f - static_cast<float>(m.speed) / slowest_speed;
    if (down(s, enter_code)) p.left = 1;
    std::int32_t keys = 0;
    if (push(p.velocity.x, down(s, left_code), down(s, right_code), step)) keys |= horizontal_key;
    if (push(p.velocity.y, down(s, up_code), down(s, down_code), step)) keys |= vertical_key;
    if (p.velocity.x != 0 || p.velocity.y != 0) {
        hold_within(p.velocity.x, step);
        hold_within(p.velocity.y, step);
        move_on(s, p);
    }
    if ((keys & horizontal_key) == 0) damp(p.velocity.x);
    if ((keys & vertical_key) == 0) damp(p.velocity.y);
    // A released key moves the pointer no further; what is left of its velocity waits for the next press.
    if (keys == 0) return;
    const input::Point screen = s.mouse.view.clamp({saturate_to_int(p.position.x), saturate_to_int(p.position.y)});
    p.pending = screen;
    system_pointer_warp(s, s.mouse.view.to_window(screen));
    p.last = screen;
}

}  // namespace

void mouse_poll(State& s) {
    PointerState& p = s.mouse.pointer;
    const MouseGlobal& m = *s.globals.mouse;
    wheel_step(p);
    const input::Point script = as_point(m.render.transform.position);
    if (script != p.last) {
        script_moved(s, p, script);
    } else if (p.pending != p.last) {
        take_over(s, p);
    }
    if (p.present && m.cursor != 0) drive_by_keys(s, m);
}

}  // namespace qzv::input_legacy
