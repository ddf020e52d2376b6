// The mouse: the host's window reports positions, buttons and wheel turns through the service table; each frame
// the poll hands them to the script global `mouse` in screen coordinates, moves the system pointer where the
// script or the keys moved the mouse, and queues the pointer's graphic for the frame.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/input/input.h"
#include "qzv/render.h"
#include "view.h"

namespace qzv::input_legacy {

struct State;

// The script global `mouse`: the pointer's render entity, then ten ints.
struct MouseGlobal {
    RenderEntity render;  // position x and y on the screen; z the depth at which the pointer is drawn
    std::int32_t cursor;  // not 0: the arrows move the pointer and Enter presses the left button
    std::int32_t speed;   // of the keys' motion: 0 fastest, 15 still; above 15 the keys move it backwards
    std::int32_t left, middle, right;
    std::int32_t wheelup, wheeldown, wheelroll;
    std::int32_t angle;  // thousandths of a degree; when not 0 it replaces render.transform.rotation.z
    std::int32_t size;   // percent; when not 100 it replaces both scales
};
static_assert(sizeof(MouseGlobal) == 188);

struct FloatPoint {
    float x = 0;
    float y = 0;
};
inline FloatPoint as_floats(input::Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// What the host reported and the poll made of it. Between frames the last report wins.
struct PointerState {
    // A report in window coordinates not yet taken over; once taken over, the pointer's screen position.
    input::Point pending;
    // The screen position last exchanged with `mouse`: taken over, written by the script, or moved by the keys.
    input::Point last;
    FloatPoint position;  // the keys move this
    FloatPoint velocity;  // screen pixels a frame
    std::int32_t left = 0, middle = 0, right = 0;
    std::int32_t wheel_up = 0, wheel_down = 0, wheel_roll = 0;
    bool wheel_event = false;  // a turn that no frame has shown yet
    bool present = false;      // whether the machine has a mouse, as it said at start
};

struct Mouse {
    View view;
    PointerState pointer;
};

// The view from the graphics module's service table, when it has one.
void view_refresh(State& s);
// The present flag, and the pointer pending at the screen's centre.
void mouse_start(State& s);
// The frame's part: status, poll, the pointer's records, the copy into `mouse`, and visible held to 0 .. 1.
void mouse_frame(State& s);

// The poll: the wheel shown for one frame, the host's report or the script's position taken over, and the keys.
void mouse_poll(State& s);
// The pointer's render records for this frame, made from `mouse` as it stands.
void queue_pointer_records(const MouseGlobal& mouse);

// The system pointer in window coordinates: client ones in a window, the desktop's in full screen.
std::optional<input::Point> system_pointer(const State& s);
void system_pointer_warp(const State& s, input::Point window);

// Service slots.
void mouse_buttons_set(std::uint32_t flags);
void mouse_wheel_set(std::int32_t delta);
void mouse_position_set(std::int32_t x, std::int32_t y);
void cursor_focus(std::int32_t flag);

// Script functions.
std::int32_t systemmouse_hide();
std::int32_t systemmouse_show();
std::int32_t systemmouse_is_visible();
std::int32_t inputlib_get_mouseavailable();

}  // namespace qzv::input_legacy
