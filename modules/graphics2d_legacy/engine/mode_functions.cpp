// The mode script functions: the game program chooses and asks about the video mode. A bad argument gives
// INT_MIN without a report and changes nothing; so does a mode whose surfaces could not be sized.
#include <algorithm>
#include <cstdint>

#include "common/script/arith.h"
#include "common/script/script_types.h"
#include "engine.h"
#include "fade.h"
#include "qzv/host_system.h"
#include "services.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

// Mode flags: each pair sets one setting, the first member winning when both are given.
constexpr std::int32_t mode_window = 1;
constexpr std::int32_t mode_fullscreen = 2;
constexpr std::int32_t mode_donotcenterwindow = 4;
constexpr std::int32_t mode_centerwindow = 8;
constexpr std::int32_t mode_donotcentermouse = 16;
constexpr std::int32_t mode_centermouse = 32;
constexpr std::int32_t mode_donotfade = 64;
constexpr std::int32_t mode_fade = 128;
constexpr std::int32_t mode_buffercopy = 1024;
constexpr std::int32_t mode_bufferflip = 2048;
constexpr std::int32_t mode_donotwaitvsync = 4096;
constexpr std::int32_t mode_waitvsync = 8192;

constexpr std::int32_t type_window = 1;
constexpr std::int32_t type_fullscreen = 2;

// Scanline values: bit 0 asks for the 1x rows, one of the percentages for the darkening.
constexpr std::int32_t scanline_1x = 1;
// The order matters: apply_scanline takes the first bit it finds set and stores its index plus one
// as the column, so 16, 32 and 64 give columns 1, 2 and 3.
constexpr std::int32_t scanline_percents[] = {16, 32, 64};
constexpr std::int32_t scanline_full = 128;

constexpr std::int32_t min_side = 32;
// Scales 1 and 2 both double the picture; only 0 leaves it at the screen's size.
constexpr std::int32_t max_scale = 2;
constexpr std::int32_t max_extra_rows = 15;
// 1280960 itself still splits by 1000 into 1280 x 960, while 12801024 is above it and splits by
// 10000 into 1280 x 1024.
constexpr std::int32_t largest_code_in_thousands = 1280960;  // a larger code has a four-digit height
constexpr std::int32_t code_depth = 8;
constexpr std::int32_t fade_speed_to_end = 64;  // one step at this speed ends a fade
constexpr std::int32_t video_bytes_per_pixel = 4;

constexpr std::int32_t driver_autodetect = -1;
constexpr std::int32_t driver_software = static_cast<std::int32_t>(RendererDriver::software);
constexpr std::int32_t driver_simd = static_cast<std::int32_t>(RendererDriver::simd);
constexpr std::int32_t simd_autodetect = -1;
constexpr std::int32_t simd_none = 0;
constexpr std::int32_t simd_mmx = 1;

constexpr std::int32_t max_fps = 1000;
constexpr std::int32_t max_jump = 100;

// A picture of w x h pixels of `bytes` each that a bitmap or the display can hold.
bool fits(std::int64_t w, std::int64_t h, std::int64_t bytes) {
    // The sides are tested before the product, which is taken in 64 bits, so the arithmetic cannot
    // wrap before it is compared. A zero or negative side does not fit.
    return w >= 1 && h >= 1 && w <= bitmap_max_side && h <= bitmap_max_side && w * h * bytes <= int_max;
}

// The type lives in three places that must agree: the mode state, the engine's fullscreen byte
// and, when the host offers one, the host's own flag. Setting mode().type directly would leave the
// other two behind.
void set_type(std::int32_t type) {
    const auto fullscreen = static_cast<std::uint8_t>(type == type_fullscreen ? 1 : 0);
    mode().type = type;
    engine().video.fullscreen = fullscreen;
    if (host_api->host_system != nullptr && host_api->host_system->fullscreen != nullptr) {
        *host_api->host_system->fullscreen = fullscreen;
    }
}
void set_centre_window(std::int32_t on) { mode().centre_window = on; }
void set_centre_mouse(std::int32_t on) { mode().centre_mouse = on; }
void set_fade(std::int32_t on) { services().fade_on_mode_change = on; }
void set_buffer(std::int32_t behaviour) { mode().buffer_behaviour = behaviour; }
// The frame's setting is the one mode_get_vsync reads; a bound variable, if there is one, is kept
// equal to it.
void set_vsync(std::int32_t on) {
    engine().frame.vsync = on;
    if (engine().bindings.vsync != nullptr) *engine().bindings.vsync = on;
}

// One row of the flag tables: two opposing flag bits, the value each stands for, and how the
// setting is written and read. Lambdas without captures convert to plain function pointers, so the
// rows can be constexpr.
struct FlagPair {
    std::int32_t first, first_value;
    std::int32_t second, second_value;
    void (*set)(std::int32_t value);
    std::int32_t (*current)();
};

// The type and buffer pairs stand apart from setting_pairs because mode_change_rate asks for a
// device reset when either of them changes.
constexpr FlagPair type_pair{mode_window,     type_window, mode_fullscreen,
                             type_fullscreen, set_type,    [] { return mode().type; }};
// The flag bits themselves are the stored values, so mode_get_bufferbehaviour gives back 1024 or
// 2048 once a flag has set it.
constexpr FlagPair buffer_pair{mode_buffercopy, mode_buffercopy, mode_bufferflip,
                               mode_bufferflip, set_buffer,      [] { return mode().buffer_behaviour; }};
constexpr FlagPair setting_pairs[] = {
    {mode_donotcenterwindow, 0, mode_centerwindow, 1, set_centre_window, [] { return mode().centre_window; }},
    {mode_donotcentermouse, 0, mode_centermouse, 1, set_centre_mouse, [] { return mode().centre_mouse; }},
    {mode_donotfade, 0, mode_fade, 1, set_fade, [] { return services().fade_on_mode_change; }},
    {mode_donotwaitvsync, 0, mode_waitvsync, 1, set_vsync, [] { return engine().frame.vsync; }},
};

// The value that the flags give the pair's setting, when they name it.
bool chosen(const FlagPair& pair, std::int32_t flags, std::int32_t& value) {
    if ((flags & pair.first) != 0) {
        value = pair.first_value;
    } else if ((flags & pair.second) != 0) {
        value = pair.second_value;
    } else {
        // Neither bit is given: value is left as it was, and the caller must not store it.
        return false;
    }
    return true;
}

// Flags that name neither member leave the setting alone, so a request with flags 0 keeps every
// paired setting.
void apply_pair(const FlagPair& pair, std::int32_t flags) {
    if (std::int32_t value = 0; chosen(pair, flags, value)) pair.set(value);
}

// mode_change's pairs: the first member counts when it changes the setting, else the second. True when the setting
// changed.
bool apply_changing_pair(const FlagPair& pair, std::int32_t flags) {
    // Unlike chosen(), a first member that is already in force gives way to the second. With both
    // type flags given (3), a windowed mode becomes fullscreen and a fullscreen one becomes
    // windowed.
    const std::int32_t current = pair.current();
    if ((flags & pair.first) != 0 && current != pair.first_value) {
        pair.set(pair.first_value);
    } else if ((flags & pair.second) != 0 && current != pair.second_value) {
        pair.set(pair.second_value);
    } else {
        return false;
    }
    return true;
}

void apply_scanline(std::int32_t value) {
    GraphicsServices& s = services();
    if (value == 0) {
        mode().scanline_1x = 0;
        s.scanline_column = 0;
        return;
    }
    if ((value & scanline_1x) != 0) mode().scanline_1x = 1;
    // These values stand when no percentage bit is found, so a value of 1 gives 128 and column 4.
    // A value of 33 sets the 1x rows and then gives 32 and column 2; 48 stops at 16 and column 1.
    s.scanline_percent = scanline_full;
    s.scanline_column = 4;
    for (std::int32_t i = 0; i < 3; ++i) {
        if ((value & scanline_percents[i]) != 0) {
            s.scanline_percent = scanline_percents[i];
            s.scanline_column = i + 1;
            break;
        }
    }
}

// The FILTER size of the screen and scale, without a virtual resolution.
void set_filter_by_scale() {
    VideoModeState& m = mode();
    // A 640 x 480 screen gives a 1280 x 960 filter size at scale 1 or 2, and 640 x 480 at scale 0.
    // Callers check with fits() that the doubled size can be had.
    const bool doubled = services().filter_scale_value != 0;
    m.filter_width = doubled ? 2 * m.width : m.width;
    m.filter_height = doubled ? 2 * m.height : m.height;
    m.filter_doubled = doubled ? 1 : 0;
}

// The virtual resolution asked for takes effect: the display shows it, whatever the filter.
void apply_requested_virtual() {
    // requested_virtual must already hold the request. The filter size is overwritten with the
    // virtual one and not doubled, so set_filter_by_scale has to run again when the virtual
    // resolution goes.
    const VideoState::VirtualRequest& r = engine().video.requested_virtual;
    VideoModeState& m = mode();
    m.mode_is_virtual = 1;
    m.virtual_width = r.width;
    m.virtual_height = r.height;
    m.virtual_aspect = r.aspect;
    m.filter_width = r.width;
    m.filter_height = r.height;
    m.filter_doubled = 0;
}

// What a mode function may change, kept so that a mode that could not be made can be put back.
struct ModeSnapshot {
    // The whole mode state is copied, so a field added to VideoModeState is covered by itself. A
    // setting kept in the services or the engine needs its own member here, and a line in both
    // take() and restore().
    VideoModeState state;
    std::int32_t scale, scanline_percent, scanline_column, extra_rows, fade_on_mode_change;
    std::uint8_t fullscreen;
    std::int32_t vsync;
    VideoState::VirtualRequest requested;

    // Must be called before the first change, or a failed mode would be put back half changed.
    static ModeSnapshot take() {
        const GraphicsServices& s = services();
        const Engine& e = engine();
        // The values are matched to the members by position, so this list has to follow the order
        // of their declarations.
        return {mode(),
                s.filter_scale_value,
                s.scanline_percent,
                s.scanline_column,
                s.filter_extra_rows,
                s.fade_on_mode_change,
                e.video.fullscreen,
                e.frame.vsync,
                e.video.requested_virtual};
    }
    void restore() const {
        GraphicsServices& s = services();
        mode() = state;
        s.filter_scale_value = scale;
        s.scanline_percent = scanline_percent;
        s.scanline_column = scanline_column;
        s.filter_extra_rows = extra_rows;
        s.fade_on_mode_change = fade_on_mode_change;
        // The setters are used here, not plain stores, so that the host's fullscreen flag and the
        // bound vsync variable go back too.
        set_type(state.type);
        // set_type has just worked this byte out from the type; the saved byte is written after it
        // so that the exact former value stands.
        engine().video.fullscreen = fullscreen;
        set_vsync(vsync);
        engine().video.requested_virtual = requested;
    }
};

// What happens to a fade around a change of mode.
enum class RunningFade : std::uint8_t { ended, left };

// True when the screen was faded out; the same test brings it back in, whatever the change did to the setting.
bool fade_out_for_change(RunningFade running) {
    // This reads the setting after the request's flags were applied, so a mode set that turns
    // fading on already fades for itself.
    if (services().fade_on_mode_change != 0) {
        fade_off_now();
        return true;
    }
    if (running == RunningFade::ended && fade_running()) {
        // The speed is raised first so that the single step finishes the fade before the mode is
        // set.
        engine().fade.speed = fade_speed_to_end;
        fade_step();
    }
    return false;
}

// The end of every mode change that may make a new screen: fade out, the mode set with the depth's tables, fade
// in. A mode that could not be made puts the former one back; its depth's tables were never touched.
// A mode set ends a running fade when it does not fade itself; a change of the virtual resolution leaves it.
ModeOutcome finish_mode_change(const ModeSnapshot& before, RunningFade running = RunningFade::ended) {
    // The answer is kept because restore() may put back another fade setting; a screen that was
    // faded out must still be brought in.
    const bool faded = fade_out_for_change(running);
    const ModeOutcome result = set_mode_applying(DepthWork::rebuild);
    // The former mode has to be back before the fade in starts and before previous_depth is taken
    // from it below.
    if (result == ModeOutcome::failed) before.restore();
    if (faded) fade_in_start();
    mode().mode_change = 0;
    mode().previous_depth = mode().depth;
    return result;
}

// Any outcome other than done counts as 0 here, while switch_virtual_off gives 0 for failed alone.
std::int32_t result_of(ModeOutcome outcome) { return outcome == ModeOutcome::done ? 1 : 0; }

// Everything a full mode set decides. The shorter script functions fill it from current_request
// and overwrite just the members that they were given.
struct ModeRequest {
    std::int32_t width, height, depth, flags, rate, scale, scanline;
};

ModeRequest current_request(std::int32_t width, std::int32_t height) {
    const GraphicsServices& s = services();
    // The percentage and the 1x bit are joined into one word, the form that apply_scanline takes
    // apart again.
    return {width, height, mode().depth, 0, mode().rate, s.filter_scale_value, s.scanline_percent | mode().scanline_1x};
}

bool valid(const ModeRequest& r) {
    if (r.width < min_side || r.height < min_side || r.rate < 0) return false;
    if (r.scale < 0 || r.scale > max_scale) return false;
    if (r.depth != 8 && r.depth != 16 && r.depth != 32) return false;
    // The screen is measured at its own depth, so 16 bits count as 2 bytes a pixel; the filtered
    // picture below is measured at 4 bytes whatever the depth.
    if (!fits(r.width, r.height, r.depth / 8)) return false;
    // The filtered picture must fit the display even while a virtual resolution replaces it, since switching
    // that off brings it back.
    const std::int64_t factor = r.scale != 0 ? 2 : 1;
    return fits(factor * r.width, factor * r.height, video_bytes_per_pixel);
}

Result<std::int32_t> mode_set_request(const ModeRequest& r) {
    // The test comes before the snapshot and every store, so a refused request has nothing to
    // undo.
    if (!valid(r)) return refused;
    const ModeSnapshot before = ModeSnapshot::take();
    VideoModeState& m = mode();
    m.width = r.width;
    m.height = r.height;
    m.depth = r.depth;
    m.rate = r.rate;
    apply_pair(type_pair, r.flags);
    for (const FlagPair& pair : setting_pairs) apply_pair(pair, r.flags);
    apply_pair(buffer_pair, r.flags);
    apply_scanline(r.scanline);
    services().filter_scale_value = r.scale;
    // A virtual resolution that was asked for earlier, even one not applied then, takes effect
    // with this mode set and wins over the scale's filter size.
    if (engine().video.requested_virtual.on != 0) {
        apply_requested_virtual();
    } else {
        set_filter_by_scale();
    }
    engine().video.device_reset = 0;
    m.filter_change = 0;
    // finish_mode_change clears this mark again, whether the mode was made or not.
    m.mode_change = 1;
    return result_of(finish_mode_change(before));
}

Result<std::int32_t> switch_virtual_off() {
    // The size that will come back is tested before anything changes, and it is doubled in 64 bits
    // so that the doubling cannot overflow.
    if (!fits(services().filter_scale_value != 0 ? 2 * std::int64_t{mode().width} : mode().width,
              services().filter_scale_value != 0 ? 2 * std::int64_t{mode().height} : mode().height,
              video_bytes_per_pixel)) {
        return refused;
    }
    const ModeSnapshot before = ModeSnapshot::take();
    // Only the switch is cleared; the width, height and aspect getters go on giving the last
    // request.
    engine().video.requested_virtual.on = 0;
    mode().mode_is_virtual = 0;
    // The FILTER size follows the scale in force, so that a 2x converter never writes past the picture.
    set_filter_by_scale();
    // Whatever the mode set gives, unless the mode could not be had.
    return finish_mode_change(before, RunningFade::left) == ModeOutcome::failed ? 0 : 1;
}

}  // namespace

// The mode list is asked first, and the digits are split only for a code it does not know. The
// depth becomes 8 bits whatever was in force; rate and scale are kept.
Result<std::int32_t> mode_set_code(std::int32_t code) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The keys that the mode list publishes name their own sizes, four-digit heights or not.
    if (!listed_mode_size(code, width, height)) {
        const std::int32_t split = code <= largest_code_in_thousands ? 1000 : 10000;
        width = code / split;
        height = code % split;
    }
    ModeRequest r = current_request(width, height);
    r.depth = code_depth;
    return mode_set_request(r);
}

Result<std::int32_t> mode_set_size(std::int32_t width, std::int32_t height) {
    return mode_set_request(current_request(width, height));
}

Result<std::int32_t> mode_set_depth(std::int32_t width, std::int32_t height, std::int32_t depth) {
    ModeRequest r = current_request(width, height);
    r.depth = depth;
    return mode_set_request(r);
}

Result<std::int32_t> mode_set_flags(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags) {
    ModeRequest r = current_request(width, height);
    r.depth = depth;
    r.flags = flags;
    return mode_set_request(r);
}

Result<std::int32_t> mode_set_rate(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags,
                                   std::int32_t rate) {
    ModeRequest r = current_request(width, height);
    r.depth = depth;
    r.flags = flags;
    r.rate = rate;
    return mode_set_request(r);
}

Result<std::int32_t> mode_set_scale(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags,
                                    std::int32_t scale, std::int32_t scanline) {
    ModeRequest r = current_request(width, height);
    r.depth = depth;
    r.flags = flags;
    r.scale = scale;
    r.scanline = scanline;
    return mode_set_request(r);
}

Result<std::int32_t> mode_set_all(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags,
                                  std::int32_t rate, std::int32_t scale, std::int32_t scanline) {
    // Nothing is taken from the current mode here; the values must stand in the order of
    // ModeRequest's members.
    return mode_set_request({width, height, depth, flags, rate, scale, scanline});
}

Result<std::int32_t> mode_change_rate(std::int32_t flags, std::int32_t rate) {
    if (flags < 0 || rate < 0) return refused;
    VideoState& v = engine().video;
    VideoModeState& m = mode();
    const ModeSnapshot before = ModeSnapshot::take();
    // Only a real change of type or buffer behaviour, or a new rate in fullscreen, needs the mode
    // set again; centring, fading and vsync are simply stored.
    if (apply_changing_pair(type_pair, flags)) v.device_reset = 1;
    for (const FlagPair& pair : setting_pairs) apply_pair(pair, flags);
    if (apply_changing_pair(buffer_pair, flags)) v.device_reset = 1;
    if (rate != m.rate) {
        m.rate = rate;
        // The type is read after the flags were applied, so a call that goes to a window and gives
        // a new rate asks for no reset on the rate's account. The rate is stored either way.
        if (m.type == type_fullscreen) v.device_reset = 1;
    }
    // 0 here means that no mode was set; the other settings and the rate may still have changed.
    if (v.device_reset == 0) return 0;
    const ModeOutcome result = set_mode_applying();
    if (result == ModeOutcome::failed) before.restore();
    // The snapshot does not hold device_reset, so it is cleared here after success and failure
    // alike.
    v.device_reset = 0;
    return result_of(result);
}

// The rate in force is passed on, so only the flags can call for a reset.
Result<std::int32_t> mode_change(std::int32_t flags) { return mode_change_rate(flags, mode().rate); }

std::int32_t mode_exists_rate(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t rate) {
    return video_mode_exists(width, height, depth, rate);
}

std::int32_t mode_exists(std::int32_t width, std::int32_t height, std::int32_t depth) {
    return video_mode_exists(width, height, depth, 0);
}

Result<std::int32_t> mode_set_filter_rows(std::int32_t scale, std::int32_t scanline, std::int32_t extra_rows) {
    if (scale < 0 || scale > max_scale || scanline < 0 || extra_rows < 0 || extra_rows > max_extra_rows) {
        return refused;
    }
    VideoModeState& m = mode();
    // The virtual resolution fixes the filter size, so a filter change is turned away with 0 and
    // nothing is stored.
    if (m.mode_is_virtual != 0) return 0;
    GraphicsServices& s = services();
    const bool was_scaled = s.filter_scale_value != 0;
    const bool scaled = scale != 0;
    // Only the step from plain to doubled makes the picture larger, so only that step needs the
    // test.
    if (scaled && !was_scaled && !fits(2 * std::int64_t{m.width}, 2 * std::int64_t{m.height}, video_bytes_per_pixel)) {
        return refused;
    }
    const ModeSnapshot before = ModeSnapshot::take();
    m.filter_change = 1;
    apply_scanline(scanline);
    s.filter_extra_rows = extra_rows;
    s.filter_scale_value = scale;
    // Going from scale 1 to 2, or changing only scanlines or extra rows, keeps the filter size; a
    // newly selected present routine is enough and no mode is set.
    if (scaled == was_scaled) {
        select_present_routine();
        m.filter_change = 0;
        return 1;
    }
    set_filter_by_scale();
    const ModeOutcome result = set_mode_applying();
    if (result == ModeOutcome::failed) before.restore();
    m.filter_change = 0;
    return result_of(result);
}

Result<std::int32_t> mode_set_filter_scanline(std::int32_t scale, std::int32_t scanline) {
    return mode_set_filter_rows(scale, scanline, 0);
}

Result<std::int32_t> mode_set_filter(std::int32_t scale) { return mode_set_filter_rows(scale, 0, 0); }

Result<std::int32_t> mode_set_renderer_simd(std::int32_t driver, std::int32_t simd) {
    if (driver != driver_autodetect && driver != driver_software && driver != driver_simd) return refused;
    if (simd != simd_autodetect && simd != simd_mmx) return refused;
    const bool mmx = engine().cpu_mmx != 0;
    GraphicsServices& s = services();
    // An automatic choice is settled here by the processor's MMX flag, so mode_get_renderer
    // reports the driver picked and not -1.
    s.current_driver = driver == driver_autodetect ? (mmx ? driver_simd : driver_software) : driver;
    if (driver == driver_software) {
        s.current_simd = simd_none;
    } else {
        s.current_simd = simd == simd_autodetect ? (mmx ? simd_mmx : simd_none) : simd;
    }
    // The routines are selected again only after both driver and simd are stored.
    select_present_routine();
    select_screen_routine();
    host_api->run_hooks(3);
    return 1;
}

Result<std::int32_t> mode_set_renderer(std::int32_t driver) { return mode_set_renderer_simd(driver, simd_autodetect); }

Result<std::int32_t> mode_get_renderer(std::int32_t selector) {
    switch (selector) {
        case 0:
            return services().current_driver;
        case 1:
            return services().current_simd;
        default:
            return refused;
    }
}

Result<std::int32_t> mode_get_filter(std::int32_t selector) {
    switch (selector) {
        case 0:
            return services().filter_scale_value;
        case 1:
            return mode().scanline_1x;
        case 2:
            return services().scanline_percent;
        case 3:
            return services().filter_extra_rows;
        default:
            return refused;
    }
}

std::int32_t set_fps(std::int32_t fps, std::int32_t jump) {
    // An fps of 0 is passed on as it is; other values are held to 1 to 1000, so -5 becomes 1 and
    // 5000 becomes 1000.
    const std::int32_t rate = fps == 0 ? 0 : std::clamp(fps, 1, max_fps);
    const HostSystem* system = host_api->host_system;
    // A host without this call is passed over, and the script still gets 1.
    if (system != nullptr && system->host_set_fps != nullptr) system->host_set_fps(rate, std::clamp(jump, 0, max_jump));
    return 1;
}

Result<std::int32_t> virtualresolution_set(std::int32_t width, std::int32_t height, std::int32_t aspect,
                                           std::int32_t apply) {
    if (width < 0 || height < 0 || aspect < 0 || aspect > 1 || apply < 0 || apply > 1) return refused;
    // Both sides 0 switch the virtual resolution off, whatever apply says; a single 0 is refused
    // on the next line.
    if (width == 0 && height == 0) return switch_virtual_off();
    if (width == 0 || height == 0 || !fits(width, height, video_bytes_per_pixel)) return refused;
    // Taken before the request is stored, so that a mode that fails also brings back the former
    // request.
    const ModeSnapshot before = ModeSnapshot::take();
    engine().video.requested_virtual = {1, width, height, static_cast<std::uint8_t>(aspect)};
    // The request only waits here; the next mode_set call that passes its checks applies it.
    if (apply == 0) return 1;
    engine().video.device_reset = 0;
    mode().filter_change = 0;
    mode().mode_change = 1;
    apply_requested_virtual();
    return result_of(finish_mode_change(before, RunningFade::left));
}

std::int32_t mode_get_width() { return mode().width; }
std::int32_t mode_get_height() { return mode().height; }
std::int32_t mode_get_bpp() { return mode().depth; }
std::int32_t mode_get_type() { return mode().type; }
std::int32_t mode_get_rate() { return mode().rate; }
std::int32_t mode_get_vsync() { return engine().frame.vsync; }
std::int32_t mode_get_bufferbehaviour() { return mode().buffer_behaviour; }
std::int32_t mode_get_realwidth() { return mode().real_width; }
std::int32_t mode_get_realheight() { return mode().real_height; }
std::int32_t mode_is_emulated() { return mode().mode_is_emulated; }
// The size, aspect and on getters read the request, which may still be waiting to be applied; the
// ratio and offset getters further down read the mode state.
std::int32_t virtualresolution_get_width() { return engine().video.requested_virtual.width; }
std::int32_t virtualresolution_get_height() { return engine().video.requested_virtual.height; }
std::int32_t virtualresolution_get_aspectratio() { return engine().video.requested_virtual.aspect; }
std::int32_t virtualresolution_is_emulated() { return engine().video.requested_virtual.on; }
std::int32_t virtualresolution_get_ratiowidth() { return mode().virtual_ratio_width; }
std::int32_t virtualresolution_get_ratioheight() { return mode().virtual_ratio_height; }
std::int32_t virtualresolution_get_xoffset() { return mode().virtual_x_offset; }
std::int32_t virtualresolution_get_yoffset() { return mode().virtual_y_offset; }

}  // namespace qzv::graphics2d
