// Mode set and restore: the video mode state made real, the surfaces and display with it, and the display made
// again when the window comes back.
#include <cstdint>

#include "bitmaps.h"
#include "common/script/script_types.h"
#include "engine.h"
#include "palette.h"
#include "platform/display/display.h"
#include "qzv/input_services.h"
#include "qzv/sound_services.h"
#include "regions.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t recentre = 1;
constexpr std::int32_t clear = 1;

void sound_pause_all(std::int32_t pause) {
    const auto* sound = static_cast<const SoundServices*>(host_api->sound_services);
    if (sound != nullptr && sound->pause_all != nullptr) sound->pause_all(pause);
}

const InputServices* input() { return static_cast<const InputServices*>(host_api->input_services); }

void input_reattach() {
    if (const InputServices* in = input(); in != nullptr && in->reattach != nullptr) in->reattach();
}

// Resizes both surfaces in place; when the second cannot be had, the first goes back to its former size.
bool resize_surfaces(std::int32_t w, std::int32_t h) {
    GraphicsServices& s = services();
    const std::int32_t ground_w = s.ground->width;
    const std::int32_t ground_h = s.ground->height;
    if (bitmap_resize(s.ground, w, h, recentre, clear) == 0) {
        engine_error("Error to Resize Ground 2D Surface");
        return false;
    }
    if (bitmap_resize(s.screen, w, h, recentre, clear) == 0) {
        engine_error("Error to Resize Screen 2D Surface");
        (void)bitmap_resize(s.ground, ground_w, ground_h, recentre, clear);
        return false;
    }
    return true;
}

// Makes both surfaces at the new depth before the former ones go.
bool remake_surfaces(std::int32_t w, std::int32_t h, std::int32_t depth) {
    GraphicsServices& s = services();
    Bitmap* new_ground = bitmap_new(bitmap_type, w, h, depth, clear);
    if (new_ground == nullptr) {
        engine_error("Error to Create Ground 2D Surface");
        return false;
    }
    Bitmap* new_screen = bitmap_new(bitmap_type, w, h, depth, clear);
    if (new_screen == nullptr) {
        engine_error("Error to Create Screen 2D Surface");
        bitmap_destroy(new_ground);
        return false;
    }
    if (s.ground != nullptr) bitmap_destroy(s.ground);
    if (s.screen != nullptr) bitmap_destroy(s.screen);
    s.ground = new_ground;
    s.screen = new_screen;
    return true;
}

// A new screen: its surfaces, region 0, and no update rectangles of the former screen.
bool new_screen(std::int32_t w, std::int32_t h) {
    const GraphicsServices& s = services();
    const std::int32_t depth = mode().depth;
    const bool same_depth =
        s.ground != nullptr && s.screen != nullptr && s.ground->depth == depth && s.screen->depth == depth;
    if (!(same_depth ? resize_surfaces(w, h) : remake_surfaces(w, h, depth))) return false;
    region_set_screen(w, h);
    FrameState& f = engine().frame;
    f.update_count = 0;
    f.full_update = 1;
    return true;
}

bool video_buffer_made() {
    VideoState& v = engine().video;
    if (v.video_buffer == nullptr) {
        v.video_buffer = bitmap_new_view(mode().filter_width, mode().filter_height, 32);
        if (v.video_buffer == nullptr) engine_error("Error to Create Video Buffer");
    }
    return v.video_buffer != nullptr;
}

bool create_device() {
    VideoState& v = engine().video;
    v.present_callback = present_windowed;
    return v.fullscreen != 0 ? create_fullscreen() : create_windowed();
}

// Centres the mouse on the picture after a new screen, or puts the system cursor where the mouse is after a
// device change alone.
void focus_cursor() {
    const InputServices* in = input();
    const VideoState& v = engine().video;
    if (in == nullptr || in->cursor_focus == nullptr || mode().centre_mouse == 0) return;
    if (v.display != nullptr && v.display->minimised()) return;
    in->cursor_focus(v.device_reset == 0 ? 1 : 0);
}

}  // namespace

SetModeResult set_mode_applying() {
    VideoState& v = engine().video;
    const VideoModeState& m = mode();
    const std::int32_t w = m.width;
    const std::int32_t h = m.height;
    const bool whole_screen_is_new = v.device_reset == 0 && m.filter_change == 0;
    // Everything that can fail for want of memory comes first, so that a failure leaves all as it was.
    VirtualTables tables;
    if (m.mode_is_virtual != 0 && !allocate_virtual_tables(tables)) return SetModeResult::failed;
    if (!video_buffer_made()) return SetModeResult::failed;
    if (whole_screen_is_new && !new_screen(w, h)) return SetModeResult::failed;
    if (m.mode_is_virtual != 0) {
        commit_virtual_resolution(w, h, tables);
    } else {
        free_virtual_resolution();
    }

    const bool pausing = v.device_reset != 0 || v.fullscreen != 0;
    if (pausing) sound_pause_all(1);
    const bool device = create_device();
    screen_color_convert();
    select_present_routine();
    if (engine().starting == 0) host_api->run_hooks(3);
    if (device && prepare_surfaces("SetMode") &&
        (v.device_reset != 0 || m.filter_change != 0 || m.mode_is_virtual != 0)) {
        convert_whole_picture();
    }
    input_reattach();
    focus_cursor();
    if (pausing) sound_pause_all(0);
    return device ? SetModeResult::done : SetModeResult::no_display;
}

std::int32_t set_mode() { return set_mode_applying() == SetModeResult::done ? 1 : 0; }

std::int32_t restore_mode() {
    VideoState& v = engine().video;
    // A mode change under way does the work itself.
    if (mode().mode_change != 0 || v.device_reset != 0) return 1;
    if (v.video_buffer == nullptr) return 0;  // no mode was ever set
    if (v.fullscreen != 0) sound_pause_all(1);
    const bool device = create_device();
    if (device) {
        screen_color_convert();
        select_present_routine();
        if (mode().depth == 8 && engine().palette.palettes != nullptr) {
            palette_video_table_build(engine().palette.palettes->current);
        }
        if (prepare_surfaces("RestoreMode")) convert_whole_picture();
        input_reattach();
    }
    if (v.fullscreen != 0) sound_pause_all(0);
    return device ? 1 : 0;
}

}  // namespace qzv::graphics2d
