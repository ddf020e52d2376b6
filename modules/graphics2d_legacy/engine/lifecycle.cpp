// The three hooks: the engine comes up at init, runs once a frame, and goes at shutdown.
#include "lifecycle.h"

#include <cpuid.h>

#include "bitmaps.h"
#include "collision_pixels.h"
#include "colour_tables.h"
#include "draw_objects.h"
#include "engine.h"
#include "fade.h"
#include "frame.h"
#include "libraries.h"
#include "qzv/host_system.h"
#include "regions.h"
#include "render_lists.h"
#include "scratch.h"
#include "services.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

// Brings the graphics engine up, steps it once a frame and takes it down. Init creates the engine
// before anything touches its state, fills the service table, builds the tables and lists, binds
// the script's globals, and then sets the mode and starts the fade in. A frame copies the script's
// settings into the engine, then either collects and renders what is to be drawn or, when the host
// skips the frame, empties the render list. Shutdown releases what the engine made and clears the
// service table's pointers while the engine still exists, and destroys it last.
constexpr std::uint32_t list0_capacity = 1024;
constexpr std::uint32_t list0_step = 256;
constexpr std::uint32_t mmx_feature = 1u << 23;  // processor identification leaf 1, EDX

// __get_cpuid gives 0 when the processor lacks the leaf, so the feature bit counts only after a
// call that succeeded.
bool cpu_has_mmx() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (d & mmx_feature) != 0;
}

// The host system must be in the state already, since the window's position comes from its desktop
// size; without it the window starts at 0, 0.
void video_mode_defaults(VideoModeState& m) {
    const HostSystem* system = m.host_system;
    m.width = m.filter_width = 320;
    m.height = m.filter_height = 200;
    m.depth = 8;
    m.type = 1;
    m.buffer_behaviour = 1024;
    m.rate = 0;
    m.centre_window = 1;
    m.centre_mouse = 0;
    // Half of what the window leaves free on each axis: a desktop of 1920 by 1080 puts it at 800,
    // 440.
    m.window_x = system != nullptr ? (system->desktop_width - 320) >> 1 : 0;
    m.window_y = system != nullptr ? (system->desktop_height - 200) >> 1 : 0;
    m.scanline_1x = 0;
    m.previous_depth = 0;  // so that the first table build makes the 8-bit tables
}

// The engine-wide half of the start; false when there is no display to present on.
bool engine_init() {
    Engine& e = engine();
    video_mode_defaults(mode());
    GraphicsServices& s = services();
    s.fade_on_mode_change = 1;
    s.filter_scale_value = s.scanline_percent = s.reserved_198 = 0;
    e.cpu_mmx = cpu_has_mmx() ? 1 : 0;
    s.current_driver = e.cpu_mmx != 0 ? 2 : 1;
    s.current_simd = e.cpu_mmx != 0 ? 1 : 0;
    libraries_create();
    draw_list_create();
    e.frame.list = render_list_create("GRAPHICS2D", list0_capacity, list0_step);
    engine_tables_build();
    // Set only after the build: until then the 0 against a depth of 8 is what asks for the 8-bit
    // tables, and from here on the two agree.
    mode().previous_depth = mode().depth;
    return video_modes_open();
}

// The host answers with an offset into the global memory, and a negative one when it has no such
// variable. That becomes null, which the frame hook tests before it uses a setting.
std::int32_t* bind(const char* name) {
    const std::int32_t offset = host_api->find_variable(static_cast<std::int32_t>(VariableScope::global), name);
    return offset < 0 ? nullptr : reinterpret_cast<std::int32_t*>(host_api->global_memory_base + offset);
}

void bind_globals(Bindings& b) {
    b.dump_type = bind("dump_type");
    b.restore_type = bind("restore_type");
    b.fading = bind("fading");
    b.fps = bind("fps");
    b.num_video_modes = bind("num_video_modes");
    b.num_video_bits = bind("num_video_bits");
    b.num_video_rates = bind("num_video_rates");
    b.video_modes = bind("video_modes");
    b.video_bits = bind("video_bits");
    b.video_rates = bind("video_rates");
    b.vsync = bind("vsync");
    b.draw_z = bind("draw_z");
    b.draw_target_file = bind("draw_target_file");
    b.draw_target_graph = bind("draw_target_graph");
    b.draw_visible = bind("draw_visible");
    b.mouse = reinterpret_cast<std::uint8_t*>(bind("mouse"));
}

// The one-off blits' argument block starts as an entity that draws the whole graphic, opaque.
void blit_arguments_defaults(RenderRecord& r) {
    // Everything is cleared first, so the lines below set only the fields whose starting value is
    // not zero.
    r = {};
    r.entity.asset.source.fnt = r.entity.asset.target.fnt = -1;
    r.entity.visibility.visible = 1;
    r.entity.transform.set.anchor = -1;
    r.entity.fx.alpha = 255;
}

}  // namespace

void graphics_init_hook() {
    engine_create();
    Engine& e = engine();
    blit_arguments_defaults(e.frame.blit_arguments);
    HostSystem* system = host_api->host_system;
    // Stored before engine_init, whose mode defaults centre the window from it.
    mode().host_system = system;
    e.video.fullscreen = system != nullptr && system->fullscreen != nullptr ? *system->fullscreen : 0;
    if (!fill_graphics_services()) engine_error("Device 2D init error");
    host_api->graphics_services = &services();
    services().scroll_services = nullptr;
    services().mode7_callbacks = nullptr;
    if (!engine_init()) engine_error("Graphics2D init error");
    // Library 0 goes into the list that engine_init made through libraries_create, so it cannot
    // come earlier.
    primary_library_create();
    regions_create();
    bind_globals(e.bindings);
    e.fade.active = 0;
    e.frame.previous_dump = e.frame.previous_restore = 1;
    select_screen_routine();
    select_depth_services();
    video_modes_publish();
    collision_init();
    set_mode();
    fade_off_now();
    fade_in_start();
}

void graphics_frame_hook() {
    Engine& e = engine();
    // A call that finds `starting` set only clears it; the next one shows the window, so the
    // window appears after a first frame has gone through the rest of this hook.
    if (e.starting != 0) {
        e.starting = 0;
    } else if (e.window_shown == 0) {
        const HostSystem* system = host_api->host_system;
        if (system != nullptr && system->window != nullptr) system->window->window_show(1);
        // Set even when the host has no window, so the attempt is made once.
        e.window_shown = 1;
    }
    Bindings& b = e.bindings;
    const HostSystem* system = host_api->host_system;
    if (b.fps != nullptr && system != nullptr && system->frame_rate != nullptr) *b.fps = *system->frame_rate;
    // The limited value is written back, so the script sees it too: 5 becomes 1 and -3 becomes 0.
    if (b.vsync != nullptr) {
        *b.vsync = *b.vsync < 0 ? 0 : (*b.vsync > 1 ? 1 : *b.vsync);
        e.frame.vsync = *b.vsync;
    }
    // Read anew each frame, so a script's change counts from the next frame on; when the variable
    // is not bound, the engine keeps the value it has.
    if (b.dump_type != nullptr) e.frame.dump = *b.dump_type;
    if (b.restore_type != nullptr) e.frame.restore = *b.restore_type;
    if (render_list_valid(e.frame.list) != 0) {
        const bool skipped = system != nullptr && system->frame_skipped != nullptr && *system->frame_skipped != 0;
        if (skipped) {
            // What the list already holds belongs to the frame being skipped; left there, it would
            // be drawn with the next one.
            render_list_reset(e.frame.list);
        } else {
            collect_process_graphics();
            draw2d_collect();
            render_frame();
        }
    }
    // Kept after a skipped frame as well, so the next frame compares with the settings of the one
    // just before it.
    e.frame.previous_dump = e.frame.dump;
    e.frame.previous_restore = e.frame.restore;
}

void graphics_shutdown_hook() {
    video_close();
    colour_tables_free();
    bitmap_registry_free_all();
    renderer::release_scratch_rows();
    // Nothing that the table still points at outlives the engine.
    GraphicsServices& s = services();
    s.ground = s.screen = nullptr;
    s.regions = nullptr;
    s.render_lists = nullptr;
    s.bitmaps = nullptr;
    s.palette_changed = s.palette_forced = nullptr;
    // Last, because the steps above still work on state that the engine owns.
    engine_destroy();
}

}  // namespace qzv::graphics2d
