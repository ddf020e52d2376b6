// Ten free-running timers in hundredths of a second, three clocks, and the local date and time as text.
#include <array>
#include <cstdint>

#include "common/script/binding.h"
#include "platform/clock/clock.h"
#include "platform/clock/time_picture.h"

namespace qzv::timers {
namespace {

constexpr std::int32_t timer_count = 10;
constexpr std::size_t date_capacity = 256;  // bytes of the text with its terminator
constexpr std::size_t time_capacity = 9;

struct State {
    std::int32_t* status = nullptr;  // script global timer_status
    std::int32_t* timer = nullptr;   // script global timer[10]
    std::int32_t last_time = 0;      // centisecond reading at the last update
    std::int32_t status_previous = 1;
};

State state;
std::int64_t loaded_at_ns = 0;

// The UTC wall clock in hundredths of a second, wrapping in 32 bits: only differences of readings are used, and a
// difference of whole readings loses no remainder between frames.
std::int32_t centiseconds() {
    const clocks::WallTime now = clocks::wall_time();
    return wrap(static_cast<std::uint32_t>(now.seconds) * 100u + static_cast<std::uint32_t>(now.milliseconds / 10));
}

std::int32_t* global(const char* name) {
    return reinterpret_cast<std::int32_t*>(
        host_api->global_memory_base + host_api->find_variable(static_cast<std::int32_t>(VariableScope::global), name));
}

void timers_init_hook() {
    state.last_time = centiseconds();
    state.status = global("timer_status");
    state.timer = global("timer");
    state.status_previous = 1;
}

void timers_frame_hook() {
    std::int32_t& status = *state.status;
    if (status < 0) status = 0;
    if (status > 1) status = 1;
    if (status == 1) {
        const std::int32_t now = centiseconds();
        // Timers that were stopped until this frame resume from the values they held.
        if (state.status_previous == 1) {
            const std::int32_t elapsed = wrap_sub(now, state.last_time);
            for (std::int32_t i = 0; i < timer_count; ++i) state.timer[i] = wrap_add(state.timer[i], elapsed);
        }
        state.last_time = now;
    }
    state.status_previous = status;
}

// Milliseconds since the module was loaded.
std::int32_t clock() {
    const std::int64_t ms = (clocks::steady_ns() - loaded_at_ns) / 1'000'000;
    return wrap(static_cast<std::uint32_t>(ms));
}

// Milliseconds since the machine started, as the signed pattern of the unsigned count.
std::int32_t get_millisecs() { return wrap(clocks::uptime_ms()); }

std::int32_t get_secs() { return wrap(clocks::uptime_ms() / 1000u); }

// A text that cannot be formatted comes back empty rather than as whatever the buffer held.
Text format(std::string_view picture, std::size_t capacity) {
    auto text = clocks::format_picture(picture, clocks::local_time(), capacity);
    return {text.value_or(std::string())};
}

Text get_time() { return format("hh':'mm':'ss", time_capacity); }

constexpr std::array<std::string_view, 7> date_pictures = {
    "dd'/'MM'/'yy",    "dd'/'MM'/'yyyy",   "dd MMM yyyy",       "dd MMMM yyyy",
    "ddd dd MMM yyyy", "ddd dd MMMM yyyy", "dddd dd MMMM yyyy",
};

// Formats 1..7; any other format gives no text at all.
Text get_date(std::int32_t format_number) {
    if (format_number < 1 || format_number > 7) return Text::none();
    return format(date_pictures[format_number - 1], date_capacity);
}

constexpr auto constants = std::array{
    IntConstantRecord{"timer_status_off", 0},
    IntConstantRecord{"timer_status_on", 1},
    IntConstantRecord{"clocks_sec", 1000},
    IntConstantRecord{"date_digit", 1},
    IntConstantRecord{"date_fulldigit", 2},
    IntConstantRecord{"date_monthname", 3},
    IntConstantRecord{"date_fullmonthname", 4},
    IntConstantRecord{"date_weekdaymonthname", 5},
    IntConstantRecord{"date_weekdayfullmonthname", 6},
    IntConstantRecord{"date_fullweekdaymonthname", 7},
};

constexpr auto functions = std::array{
    script<clock>("clock"),       script<get_secs>("get_secs"), script<get_millisecs>("get_millisecs"),
    script<get_time>("get_time"), script<get_date>("get_date"),
};

constexpr auto hooks = std::array{
    hook<timers_init_hook>(HookKind::init),
    hook<timers_frame_hook>(HookKind::frame),
};

}  // namespace
}  // namespace qzv::timers

QZV_MODULE_EXPORT std::int32_t QZV_mod_timers_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::general, qzv::Family::either, 0x100});
}

QZV_MODULE_EXPORT std::int32_t QZV_mod_timers_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::timers;
    loaded_at_ns = qzv::clocks::steady_ns();
    return qzv::register_module(table, {.int_constants = constants,
                                        .globals = "int timer_status = timer_status_on;int timer[10];",
                                        .functions = functions,
                                        .hooks = hooks});
}
