// The presenter: the display made for a window or a full-screen mode, the surface that the converters write,
// and the present of each frame.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "common/script/script_types.h"
#include "engine.h"
#include "palette.h"
#include "platform/display/display.h"
#include "present.h"
#include "qzv/host_system.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

constexpr auto lock_retry_wait = std::chrono::milliseconds(10);
constexpr std::int32_t video_depth = 32;
constexpr std::int32_t buffer_copy = 1024;  // mode_buffercopy
constexpr std::int32_t any_rate = 0;

// The host's program window.
const HostWindowTable* window() {
    const HostSystem* system = host_api->host_system;
    return system != nullptr ? system->window : nullptr;
}

void window_refresh() {
    if (const HostWindowTable* w = window(); w != nullptr && w->window_refresh != nullptr) w->window_refresh();
}

// Shown from the first frame on; the start-up mode set keeps the window hidden.
void window_show() {
    if (const HostWindowTable* w = window(); w != nullptr && w->window_show != nullptr) {
        w->window_show(engine().starting != 0 ? 0 : 1);
    }
}

std::uint32_t fill_colour() {
    const ScreenColour& c = engine().palette.screen_colour;
    return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

// The FILTER WIDTH x FILTER HEIGHT picture at the picture offsets of the display's buffer.
display::Area picture_area() {
    const VideoModeState& m = mode();
    return {m.picture_x_offset, m.picture_y_offset, m.filter_width, m.filter_height};
}

// A size that the display has no memory for, or cannot take at all.
bool refused_for_size(display::Failure failure) {
    return failure == display::Failure::out_of_memory || failure == display::Failure::invalid_call;
}

// Asks the display for the settings. A lost display takes them, keeps them for its recovery and counts as made.
display::Status apply_settings(const display::Settings& settings) {
    VideoState& v = engine().video;
    display::Status status = v.display->configure(settings);
    if (status.failure == display::Failure::device_lost) {
        v.settings = settings;
        v.device_lost = 1;
        return {};
    }
    if (status) {
        v.settings = settings;
        v.device_lost = 0;
    }
    return status;
}

// Configures the display while a mode is made. Once a device exists, a refusal of the size leaves it in force,
// reported as the engine's own fault; any other refusal ends the program through the error report.
ModeOutcome configure(const display::Settings& settings, std::string_view label) {
    const display::Status status = apply_settings(settings);
    if (status) return ModeOutcome::done;
    if (engine().video.last_device.width != 0 && refused_for_size(status.failure)) {
        engine_error(failure_message(label, status.failure));
    } else {
        report_error(label, status.failure);
    }
    return ModeOutcome::failed;
}

// The last device mode and the vsync that took effect. The vsync counts only when the display was configured,
// so that a wait asked for at an unchanged size still reaches it with the next present.
void record_device(const VideoState::DeviceMode& made, bool configured) {
    VideoState& v = engine().video;
    v.last_device = made;
    if (configured) v.last_vsync = engine().frame.vsync;
    v.device_ready = 1;
}

// The engine's own surface as a picture.
display::Picture offscreen_picture() {
    const VideoState::Offscreen& o = engine().video.offscreen;
    return {o.pixels.get(), o.width, o.height, o.width * 4};
}

// The surface that the converters write, locked for one conversion: the engine's own buffer when there is one,
// else the display's picture.
class Surface {
public:
    explicit Surface(display::Contents contents = display::Contents::keep) {
        VideoState& v = engine().video;
        if (v.offscreen.pixels != nullptr) {
            picture_ = offscreen_picture();
            return;
        }
        locked_.emplace(v.display->lock(picture_area(), contents));
        if (*locked_) picture_ = locked_->picture();
    }
    explicit operator bool() const { return picture_.pixels != nullptr; }
    const display::Picture& picture() const { return picture_; }

private:
    std::optional<display::Locked> locked_;
    display::Picture picture_;
};

// The Video Buffer is exactly the FILTER size picture, whatever the buffer around it.
void point_video_buffer(const display::Picture& p) {
    Bitmap& b = *engine().video.video_buffer;
    const VideoModeState& m = mode();
    b.width = m.filter_width;
    b.height = m.filter_height;
    b.depth = video_depth;
    b.pitch = p.pitch;
    b.pixels = p.pixels;
    b.pixel_count = m.filter_width * m.filter_height;
    b.byte_count = static_cast<std::int32_t>(std::int64_t{p.pitch} * m.filter_height);
}

present::Frame frame_inputs() {
    const Engine& e = engine();
    present::Frame f;
    f.screen = screen();
    f.video = e.video.video_buffer;
    f.update_rects = std::span(e.frame.update_rects.data(), static_cast<std::size_t>(e.frame.update_count));
    f.full_update = e.frame.full_update != 0;
    f.fading = e.fade.active != 0;
    f.palette_rebuilt = e.palette.video_table_rebuilt;
    f.restored_whole = e.frame.restored_whole;
    f.palette16 = palette_video16();
    f.palette32 = palette_video32();
    f.virtual_tables = {e.video.columns, e.video.rows};
    return f;
}

// An 8-bit screen also needs its palette video tables, which a failed allocation may have left out.
bool can_convert() {
    const VideoState& v = engine().video;
    const bool tables = screen() != nullptr && (screen()->depth != 8 || palette_video32() != nullptr);
    return v.display != nullptr && v.video_buffer != nullptr && v.converter != nullptr && tables;
}

// After the display was reset or recovered its buffer holds nothing that the converters made.
void refill() {
    VideoState& v = engine().video;
    (void)v.display->fill(fill_colour());
    std::fill_n(v.offscreen.pixels.get(), v.offscreen.size(), fill_colour());
    v.present_id = present::unknown_picture;
}

// A lost display is asked back; false while it stays lost or cannot be remade, and the next frame tries again.
// Nothing here reports: the frame is skipped and the display stays lost. A display that lost settings asked
// for meanwhile (a new mode, a vsync) is given them again, and its surfaces are decided anew.
bool recover() {
    VideoState& v = engine().video;
    v.device_lost = 1;
    if (!v.display->recover()) return false;
    if (!(v.display->settings() == v.settings)) {
        v.surfaces_pending = 1;
        const display::Status status = v.display->configure(v.settings);
        if (!status) {
            // A wait for the refresh that the display refuses is dropped, so that frames are shown again; a size
            // is asked for again at the next frame.
            display::Settings held = v.display->settings();
            held.vsync = v.settings.vsync;
            if (status.failure != display::Failure::device_lost && held == v.settings) {
                v.settings.vsync = v.display->settings().vsync;
                v.last_vsync = v.settings.vsync ? 1 : 0;
            }
            return false;
        }
    }
    if (v.surfaces_pending != 0) {
        if (!prepare_surfaces()) return false;
        v.surfaces_pending = 0;
    }
    refill();
    v.device_lost = 0;
    return true;
}

// The engine's own surface goes into the display's buffer at the picture offsets.
bool copy_offscreen() {
    const VideoState& v = engine().video;
    if (v.offscreen.pixels == nullptr) return true;
    const display::Locked locked = v.display->lock(picture_area());
    if (!locked) return false;
    const display::Picture& to = locked.picture();
    const display::Picture from = offscreen_picture();
    for (std::int32_t y = 0; y < std::min(to.height, from.height); ++y) {
        std::copy_n(from.row(y), std::min(to.width, from.width), to.row(y));
    }
    return true;
}

}  // namespace

ModeOutcome create_windowed() {
    VideoState& v = engine().video;
    VideoModeState& m = mode();
    const std::uint8_t was_ready = v.device_ready;
    v.device_ready = 0;
    m.mode_is_emulated = 0;
    m.real_width = 0;
    m.real_height = 0;
    m.picture_x_offset = 0;
    m.picture_y_offset = 0;
    const HostSystem* system = host_api->host_system;
    const bool centred = m.centre_window != 0 && system != nullptr;
    if (centred) {
        m.window_x = (system->desktop_width - m.filter_width) >> 1;
        m.window_y = (system->desktop_height - m.filter_height) >> 1;
    }
    if (v.display == nullptr) return ModeOutcome::no_display;
    window_refresh();
    if (!v.display->minimised()) window_show();
    if (system != nullptr && system->desktop_depth < m.depth) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "The desktop DEPTH (%dBits) is too low to support the program DEPTH (%dBits) in WINDOWED MODE",
                      system->desktop_depth, m.depth);
        engine_error(text);
    }
    const VideoState::DeviceMode wanted{v.fullscreen, m.filter_width, m.filter_height, m.depth};
    const bool configured = !(v.last_device == wanted);
    if (configured) {
        const char* label = v.last_device.width == 0 ? "CreateDevice (WINDOWED)" : "Reset (WINDOWED)";
        if (configure({m.filter_width, m.filter_height, false, engine().frame.vsync != 0, 0}, label) ==
            ModeOutcome::failed) {
            v.device_ready = was_ready;
            return ModeOutcome::failed;
        }
    }
    // Once sized, so that leaving full screen cannot put it elsewhere; a window that kept its size stays where the
    // user put it, and one not centred stays where it is.
    if (centred && configured) v.display->move_window(m.window_x, m.window_y);
    record_device(wanted, configured);
    return ModeOutcome::done;
}

ModeOutcome create_fullscreen() {
    VideoState& v = engine().video;
    VideoModeState& m = mode();
    const std::uint8_t was_ready = v.device_ready;
    v.device_ready = 0;
    m.mode_is_emulated = 0;
    if (v.display == nullptr) return ModeOutcome::no_display;
    if (video_mode_exists(m.filter_width, m.filter_height, video_depth, m.rate) != 0) {
        m.picture_x_offset = 0;
        m.picture_y_offset = 0;
        m.real_width = m.filter_width;
        m.real_height = m.filter_height;
    } else {
        if (!find_best_mode()) {
            report_error("CreateDevice (FULLSCREEN: FindMode)", display::Failure::unavailable);
            return ModeOutcome::failed;
        }
        // The picture centred in the larger mode, rounded toward the top left.
        m.picture_x_offset = m.picture_x_offset_copy = (m.real_width - m.filter_width) >> 1;
        m.picture_y_offset = m.picture_y_offset_copy = (m.real_height - m.filter_height) >> 1;
        if (m.mode_is_virtual != 0) m.buffer_behaviour = buffer_copy;
    }
    const VideoState::DeviceMode wanted{v.fullscreen, m.real_width, m.real_height, m.depth};
    const bool configured = !(v.last_device == wanted);
    if (configured) {
        // WIDTH and HEIGHT hold the mode's size while it is made, as the error report shows it.
        m.saved_width = m.width;
        m.saved_height = m.height;
        m.window_x = 0;
        m.window_y = 0;
        m.width = m.real_width;
        m.height = m.real_height;
        const char* label = v.last_device.width == 0 ? "CreateDevice (FULLSCREEN)" : "Reset (FULLSCREEN)";
        // The rate only picks the mode: the display takes it at whatever rate it has.
        const ModeOutcome made =
            configure({m.real_width, m.real_height, true, engine().frame.vsync != 0, any_rate}, label);
        m.width = m.saved_width;
        m.height = m.saved_height;
        if (made == ModeOutcome::failed) {
            v.device_ready = was_ready;
            return ModeOutcome::failed;
        }
        window_refresh();
        window_show();
    }
    record_device(wanted, configured);
    return ModeOutcome::done;
}

bool prepare_surfaces() {
    VideoState& v = engine().video;
    v.offscreen = {};
    refill();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(lock_retry_wait);
        const display::Locked locked = v.display->lock(picture_area());
        if (locked) {
            point_video_buffer(locked.picture());
            return true;
        }
    }
    const VideoModeState& m = mode();
    VideoState::Offscreen made{nullptr, m.filter_width, m.filter_height};
    made.pixels.reset(new (std::nothrow) std::uint32_t[made.size()]);
    if (made.pixels == nullptr) return false;
    std::fill_n(made.pixels.get(), made.size(), fill_colour());
    v.offscreen = std::move(made);
    point_video_buffer(offscreen_picture());
    return true;
}

void restore_background(std::int32_t whole) {
    const Engine& e = engine();
    const present::BackgroundRoutine routine =
        e.frame.ground_in_use != 0 ? e.video.background.restore : e.video.background.clear;
    if (routine == nullptr || screen() == nullptr) return;
    present::Background b;
    b.screen = screen();
    b.ground = ground();
    b.update_rects = std::span(e.frame.update_rects.data(), static_cast<std::size_t>(e.frame.update_count));
    b.full_update = e.frame.full_update != 0;
    b.fading = e.fade.active != 0;
    b.colour = e.palette.screen_colour.value;
    routine(b, whole);
}

void convert_whole_picture() {
    if (!can_convert()) return;
    const Surface surface;
    if (!surface) return;
    point_video_buffer(surface.picture());
    if (engine().frame.restore != no_restore) restore_background(1);
    engine().video.converter(frame_inputs(), 1, engine().video.present_id);
}

void present_windowed() {
    Engine& e = engine();
    VideoState& v = e.video;
    if (v.device_ready == 0 || !can_convert()) return;
    if ((v.device_lost != 0 || v.display->lost()) && !recover()) return;
    if (e.frame.vsync != v.last_vsync) {
        // The wait stays in the settings asked for, so that a display that fails here is given it at its recovery.
        v.last_vsync = e.frame.vsync;
        v.settings.vsync = v.last_vsync != 0;
        const display::Status status = v.display->set_vsync(v.settings.vsync);
        if (status.failure == display::Failure::device_lost) {
            v.device_lost = 1;
            return;
        }
        if (!status) {  // refused: the display keeps its wait, and the frame is shown all the same
            v.settings.vsync = v.display->settings().vsync;
            v.last_vsync = v.settings.vsync ? 1 : 0;
        }
        refill();
    }
    {
        // A converter that writes every pixel lets the display skip keeping what the picture held.
        const bool overwrites =
            present::writes_every_pixel(v.converter, frame_inputs(), e.frame.previous_dump, v.present_id);
        const Surface surface(overwrites ? display::Contents::overwrite : display::Contents::keep);
        if (!surface) return;
        point_video_buffer(surface.picture());
        v.converter(frame_inputs(), e.frame.previous_dump, v.present_id);
    }
    e.palette.video_table_rebuilt = false;
    if (!copy_offscreen()) return;
    if (v.display->present().failure == display::Failure::device_lost) v.device_lost = 1;
}

void video_close() {
    VideoState& v = engine().video;
    v.device_ready = 0;
    v.offscreen = {};
    free_virtual_resolution();
    v.video_buffer = nullptr;  // a registered bitmap: the registry frees it
    v.present_callback = nullptr;
    v.display = nullptr;
}

}  // namespace qzv::graphics2d
