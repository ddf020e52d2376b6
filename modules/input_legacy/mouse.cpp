#include "mouse.h"

#include <algorithm>

#include "common/script/binding.h"
#include "qzv/graphics_services.h"
#include "qzv/host_system.h"
#include "state.h"

namespace qzv::input_legacy {
namespace {

constexpr std::uint32_t left_button_flag = 0x01;
constexpr std::uint32_t right_button_flag = 0x02;
constexpr std::uint32_t middle_button_flag = 0x10;
constexpr std::int32_t wheel_notch = 120;
constexpr std::int32_t low_byte = 0xFF;

input::Pointer& machine_pointer() { return input::devices().pointer(); }

bool frame_skipped() {
    const HostSystem* system = host_api->host_system;
    return system != nullptr && system->frame_skipped != nullptr && *system->frame_skipped != 0;
}

// Off: the fields that the module writes read 0, and the pointer state waits as it is.
void mouse_clear(MouseGlobal& m) {
    m.render.transform.position.x = m.render.transform.position.y = 0;
    m.left = m.middle = m.right = 0;
    m.cursor = 0;
    m.wheelup = m.wheeldown = m.wheelroll = 0;
}

void mouse_copy(MouseGlobal& m, const PointerState& p) {
    m.render.transform.position.x = p.pending.x;
    m.render.transform.position.y = p.pending.y;
    m.left = p.left;
    m.middle = p.middle;
    m.right = p.right;
    m.wheelup = p.wheel_up;
    m.wheeldown = p.wheel_down;
    m.wheelroll = p.wheel_roll;
}

}  // namespace

void view_refresh(State& s) {
    const auto* services = static_cast<const GraphicsServices*>(host_api->graphics_services);
    if (services != nullptr) s.mouse.view.refresh(*services);
}

void mouse_start(State& s) {
    PointerState& p = s.mouse.pointer;
    p.present = machine_pointer().present();
    p.pending = {s.mouse.view.x.size >> 1, s.mouse.view.y.size >> 1};
    p.position = as_floats(p.pending);
}

// The graphics module tells of no mode set while it starts up, and a game sets its mode before its first frame: the
// view is taken again at every frame, so the mouse follows the mode in force however it came.
void mouse_frame(State& s) {
    view_refresh(s);
    std::int32_t& status = *s.globals.mouse_status;
    MouseGlobal& m = *s.globals.mouse;
    status = std::clamp(status, 0, 1);
    if (status == 0) {
        mouse_clear(m);
    } else {
        // Without devices the host's reports reach `mouse` as they came.
        if (s.devices != nullptr) mouse_poll(s);
        // Made before the copy: the graphic shows where `mouse` stood when the frame began.
        if (!frame_skipped()) queue_pointer_records(m);
        mouse_copy(m, s.mouse.pointer);
    }
    std::int32_t& visible = m.render.visibility.visible;
    visible = std::clamp(visible, 0, 1);
}

std::optional<input::Point> system_pointer(const State& s) {
    input::Pointer& pointer = machine_pointer();
    return s.full_screen() ? pointer.desktop_position() : pointer.window_position();
}

void system_pointer_warp(const State& s, input::Point window) {
    input::Pointer& pointer = machine_pointer();
    (void)pointer.warp(s.full_screen() ? window : pointer.to_desktop(window));
}

void mouse_buttons_set(std::uint32_t flags) {
    State* s = state();
    if (s == nullptr) return;
    PointerState& p = s->mouse.pointer;
    p.left = (flags & left_button_flag) != 0 ? 1 : 0;
    p.right = (flags & right_button_flag) != 0 ? 1 : 0;
    p.middle = (flags & middle_button_flag) != 0 ? 1 : 0;
}

// The last turn counts alone; it is shown for one frame.
void mouse_wheel_set(std::int32_t delta) {
    State* s = state();
    if (s == nullptr) return;
    PointerState& p = s->mouse.pointer;
    p.wheel_event = true;
    p.wheel_up = delta > 0 ? 1 : 0;
    p.wheel_down = delta < 0 ? 1 : 0;
    p.wheel_roll = delta / wheel_notch;
}

void mouse_position_set(std::int32_t x, std::int32_t y) {
    if (State* s = state()) s->mouse.pointer.pending = {x, y};
}

// 1: the mouse pending at the picture's centre, which the next poll takes over as a report; 0: the system pointer
// moved to where the mouse is. The system pointer is hidden there unless the program asked for it. A mode set calls
// this at its end, a mode hook or not, so the view is taken from the mode just set.
void cursor_focus(std::int32_t flag) {
    State* s = state();
    if (s == nullptr) return;
    view_refresh(*s);
    PointerState& p = s->mouse.pointer;
    input::Point window;
    if ((flag & low_byte) != 0) {
        window = s->mouse.view.centre();
        p.pending = window;
        p.position = as_floats(window);
    } else {
        window = s->mouse.view.to_window(p.pending);
    }
    const HostSystem* system = host_api->host_system;
    if (system != nullptr && system->system_cursor_shown != nullptr && system->system_cursor_shown() == 0) {
        (void)machine_pointer().show_cursor(false);
    }
    system_pointer_warp(*s, window);
}

std::int32_t systemmouse_hide() {
    const HostSystem* system = host_api->host_system;
    if (system != nullptr && system->system_cursor_hide != nullptr) system->system_cursor_hide();
    return 1;
}

std::int32_t systemmouse_show() {
    const HostSystem* system = host_api->host_system;
    if (system != nullptr && system->system_cursor_show != nullptr) system->system_cursor_show();
    return 1;
}

std::int32_t systemmouse_is_visible() {
    const HostSystem* system = host_api->host_system;
    return system != nullptr && system->system_cursor_visible != nullptr ? system->system_cursor_visible() : 0;
}

std::int32_t inputlib_get_mouseavailable() {
    const State* s = state();
    return s != nullptr && s->mouse.pointer.present ? 1 : 0;
}

}  // namespace qzv::input_legacy
