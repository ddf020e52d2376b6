#include "lifecycle.h"

#include <memory>

#include "qzv/host_api.h"
#include "qzv/host_system.h"
#include "qzv/render.h"
#include "state.h"

namespace qzv::input_legacy {

namespace {

std::unique_ptr<State> current;

constexpr std::int32_t pointer_depth = -512;  // where the pointer is drawn until the program moves it

template <class T>
T* global(const char* name) {
    const std::int32_t offset = host_api->find_variable(static_cast<std::int32_t>(VariableScope::global), name);
    return reinterpret_cast<T*>(host_api->global_memory_base + offset);
}

void bind_globals(Globals& g) {
    g.keys.ascii = global<std::int32_t>("ascii");
    g.keys.scan_code = global<std::int32_t>("scan_code");
    g.keys.shift_status = global<std::int32_t>("shift_status");
    g.mouse_status = global<std::int32_t>("mouse_status");
    g.mouse = global<MouseGlobal>("mouse");
    g.mouse->render.transform.position.z = pointer_depth;
    g.joy.filter = global<std::int32_t>("joy_filter");
    g.joy.status = global<std::int32_t>("joy_status");
    g.joy.offset = host_api->find_variable(static_cast<std::int32_t>(VariableScope::global), "joy");
}

const HostWindowTable* window_table() {
    const HostSystem* system = host_api->host_system;
    return system != nullptr ? system->window : nullptr;
}

bool input_devices_open(State& s) {
    // The window table's handles are asked for as the host expects them to be; the devices come from the
    // platform layer, so the answers are not kept.
    if (const HostWindowTable* w = window_table(); w != nullptr) {
        if (w->instance_handle != nullptr) (void)w->instance_handle();
        if (w->window_handle != nullptr) (void)w->window_handle();
        if (w->window_value_1c != nullptr) (void)w->window_value_1c();
    }
    input::InputDevices& devices = input::devices();
    if (!devices.opened()) {
        report("DINPUT8.DLL load error, reinstall DirectX!");
        return false;
    }
    s.devices = &devices;
    s.keyboard.open(devices.keyboard(), s.full_screen());
    s.joysticks.open(devices.joysticks());
    return true;
}

void input_devices_close(State& s) {
    if (s.devices == nullptr) return;
    s.keyboard.close();
    s.joysticks.close();
    s.devices = nullptr;
}

bool input_start(State& s) {
    const bool opened = input_devices_open(s);
    *s.globals.keys.shift_status = lock_bits(input::devices().keyboard().modifiers());
    mouse_start(s);
    return opened;
}

std::int32_t as_bool(bool b) { return b ? 1 : 0; }

std::int32_t service_reattach() {
    if (const HostWindowTable* w = window_table(); w != nullptr && w->window_value_1c != nullptr) {
        (void)w->window_value_1c();
    }
    if (State* s = state()) s->keyboard.reset(s->full_screen());
    return 1;
}

// Takes or gives back the keyboard or the joysticks; false once the module has no state.
template <auto device, auto act>
std::int32_t service_take() {
    State* s = state();
    return as_bool(s != nullptr && ((s->*device).*act)());
}

// The lock and held state comes from the machine's keyboard, which answers whether or not the device is open.
void service_keyboard_message(std::uint32_t wparam, std::uint32_t lparam, std::uint32_t message) {
    const State* s = state();
    if (s == nullptr) return;
    decode_key_message(s->globals.keys, input::devices().keyboard().modifiers(), wparam, lparam, message);
}

}  // namespace

InputServices input_services = {
    .reattach = service_reattach,
    .keyboard_acquire = service_take<&State::keyboard, &Keyboard::acquire>,
    .keyboard_message = service_keyboard_message,
    .keyboard_unacquire = service_take<&State::keyboard, &Keyboard::unacquire>,
    .mouse_buttons_set = mouse_buttons_set,
    .mouse_wheel_set = mouse_wheel_set,
    .mouse_position_set = mouse_position_set,
    .cursor_focus = cursor_focus,
    .joysticks_acquire = service_take<&State::joysticks, &Joysticks::acquire>,
    .joysticks_unacquire = service_take<&State::joysticks, &Joysticks::unacquire>,
};

State* state() { return current.get(); }

void report(const char* text) { host_api->engine_error(2, text); }

void input_init_hook() {
    current = std::make_unique<State>();
    State& s = *current;
    if (const HostSystem* system = host_api->host_system; system != nullptr) s.fullscreen = system->fullscreen;
    view_refresh(s);
    host_api->input_services = &input_services;
    bind_globals(s.globals);
    if (!input_start(s)) report("Error to init the Input System");
}

void input_frame_hook() {
    State* s = state();
    if (s == nullptr) return;
    mouse_frame(*s);
    s->joysticks.frame(s->globals.joy);
}

// The devices stay as they are; only where the screen stands changes.
void input_mode_hook() {
    if (State* s = state()) view_refresh(*s);
}

void input_shutdown_hook() {
    if (current == nullptr) return;
    input_devices_close(*current);
    current.reset();
}

}  // namespace qzv::input_legacy
