// Mode set and restore: the video mode state made real, the surfaces and display with it, and the display made
// again when the window comes back.
#include <cstdint>
#include <utility>

#include "bitmaps.h"
#include "collision_pixels.h"
#include "colour_tables.h"
#include "common/script/script_types.h"
#include "engine.h"
#include "palette.h"
#include "pixel_block.h"
#include "platform/display/display.h"
#include "qzv/input_services.h"
#include "qzv/sound_services.h"
#include "regions.h"
#include "services.h"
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

// The surfaces of a new screen, had before either former one changes, so that a failure changes neither: at the
// same depth new pixel blocks for the bitmaps in place (none when the size stays), at another depth new bitmaps.
// What is not taken is freed.
class NewSurfaces {
public:
    NewSurfaces() = default;
    NewSurfaces(const NewSurfaces&) = delete;
    NewSurfaces& operator=(const NewSurfaces&) = delete;
    ~NewSurfaces() {
        pixels_free(ground_block_);
        pixels_free(screen_block_);
        if (ground_ != nullptr) bitmap_destroy(ground_);
        if (screen_ != nullptr) bitmap_destroy(screen_);
    }

    // False after the report of the surface that could not be had.
    bool make(std::int32_t w, std::int32_t h) {
        const GraphicsServices& s = services();
        const std::int32_t depth = mode().depth;
        w_ = w;
        h_ = h;
        in_place_ = s.ground != nullptr && s.screen != nullptr && s.ground->depth == depth && s.screen->depth == depth;
        if (in_place_) {
            return block_for(*s.ground, ground_block_, "Error to Resize Ground 2D Surface") &&
                   block_for(*s.screen, screen_block_, "Error to Resize Screen 2D Surface");
        }
        ground_ = bitmap_new(bitmap_type, w, h, depth, clear);
        if (ground_ == nullptr) {
            engine_error("Error to Create Ground 2D Surface");
            return false;
        }
        screen_ = bitmap_new(bitmap_type, w, h, depth, clear);
        if (screen_ == nullptr) {
            engine_error("Error to Create Screen 2D Surface");
            return false;
        }
        return true;
    }

    // The new screen in force: its surfaces, region 0, and no update rectangles of the former screen.
    void take() {
        GraphicsServices& s = services();
        if (in_place_) {
            resize_in_place(s.ground, ground_block_);
            resize_in_place(s.screen, screen_block_);
        } else {
            if (s.ground != nullptr) bitmap_destroy(s.ground);
            if (s.screen != nullptr) bitmap_destroy(s.screen);
            s.ground = std::exchange(ground_, nullptr);
            s.screen = std::exchange(screen_, nullptr);
        }
        region_set_screen(w_, h_);
        FrameState& f = engine().frame;
        f.update_count = 0;
        f.full_update = 1;
    }

private:
    bool block_for(const Bitmap& b, void*& block, const char* error) const {
        if (b.width == w_ && b.height == h_ && b.pixels != nullptr) return true;
        block = bitmap_block_new(w_, h_, b.depth);
        if (block == nullptr) engine_error(error);
        return block != nullptr;
    }

    // A new block is zero already; the pixels kept at the same size are cleared.
    void resize_in_place(Bitmap* b, void*& block) const {
        if (block == nullptr) {
            bitmap_clear(b, 0, 0);
        } else {
            bitmap_resize_onto(b, w_, h_, std::exchange(block, nullptr), recentre);
        }
    }

    std::int32_t w_ = 0, h_ = 0;
    bool in_place_ = false;
    void* ground_block_ = nullptr;
    void* screen_block_ = nullptr;
    Bitmap* ground_ = nullptr;
    Bitmap* screen_ = nullptr;
};

bool video_buffer_made() {
    VideoState& v = engine().video;
    if (v.video_buffer == nullptr) {
        v.video_buffer = bitmap_new_view(mode().filter_width, mode().filter_height, 32);
        if (v.video_buffer == nullptr) engine_error("Error to Create Video Buffer");
    }
    return v.video_buffer != nullptr;
}

ModeOutcome create_device() {
    VideoState& v = engine().video;
    v.present_callback = present_windowed;
    return v.fullscreen != 0 ? create_fullscreen() : create_windowed();
}

// What depends on the depth, made for DEPTH when it differs from the depth it was last made for.
void rebuild_for_depth() {
    if (mode().depth == mode().previous_depth) return;
    engine_tables_build();
    collision_shutdown();
    collision_init();
    select_screen_routine();
    select_depth_services();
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

ModeOutcome set_mode_applying(DepthWork depth_work) {
    VideoState& v = engine().video;
    const VideoModeState& m = mode();
    const std::int32_t w = m.width;
    const std::int32_t h = m.height;
    const bool whole_screen_is_new = v.device_reset == 0 && m.filter_change == 0;
    // What can fail comes first: the memory of the tables and surfaces, then the display.
    VirtualTables tables;
    if (m.mode_is_virtual != 0 && !allocate_virtual_tables(tables)) return ModeOutcome::failed;
    if (!video_buffer_made()) return ModeOutcome::failed;
    NewSurfaces surfaces;
    if (whole_screen_is_new && !surfaces.make(w, h)) return ModeOutcome::failed;
    const bool pausing = v.device_reset != 0 || v.fullscreen != 0;
    if (pausing) sound_pause_all(1);
    const ModeOutcome device = create_device();
    if (device == ModeOutcome::failed) {
        if (pausing) sound_pause_all(0);
        return ModeOutcome::failed;
    }

    if (depth_work == DepthWork::rebuild) rebuild_for_depth();
    if (whole_screen_is_new) surfaces.take();
    if (m.mode_is_virtual != 0) {
        commit_virtual_resolution(w, h, tables);
    } else {
        free_virtual_resolution();
    }
    screen_color_convert();
    select_present_routine();
    if (engine().starting == 0) host_api->run_hooks(3);
    if (device == ModeOutcome::done) {
        if (!prepare_surfaces()) {
            report_error("CreateOffscreenPlainSurface (SetMode)", display::Failure::out_of_memory);
        } else if (v.device_reset != 0 || m.filter_change != 0 || m.mode_is_virtual != 0) {
            convert_whole_picture();
        }
    }
    input_reattach();
    focus_cursor();
    if (pausing) sound_pause_all(0);
    return device;
}

std::int32_t set_mode() { return set_mode_applying() == ModeOutcome::done ? 1 : 0; }

std::int32_t restore_mode() {
    VideoState& v = engine().video;
    // A mode change under way does the work itself.
    if (mode().mode_change != 0 || v.device_reset != 0) return 1;
    if (v.video_buffer == nullptr) return 0;  // no mode was ever set
    if (v.fullscreen != 0) sound_pause_all(1);
    const bool device = create_device() == ModeOutcome::done;
    if (device) {
        screen_color_convert();
        select_present_routine();
        if (mode().depth == 8 && engine().palette.palettes != nullptr) {
            palette_video_table_build(engine().palette.palettes->current);
        }
        if (prepare_surfaces()) {
            convert_whole_picture();
        } else {
            report_error("CreateOffscreenPlainSurface (RestoreMode)", display::Failure::out_of_memory);
        }
        input_reattach();
    }
    if (v.fullscreen != 0) sound_pause_all(0);
    return device ? 1 : 0;
}

}  // namespace qzv::graphics2d
