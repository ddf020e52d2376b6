// The legacy 2D engine's state: one struct, made by the init hook and gone at the shutdown hook.
//
// Every source file of the engine works on `engine()`. What other modules see of it is published through the
// graphics service table, which lives as long as the module (services()), and through the records that the table
// points at. Each part below belongs to the file named beside it; the others read it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmaps.h"
#include "common/graphics/library_store.h"
#include "common/graphics/region_list.h"
#include "common/graphics/render_lists.h"
#include "ghost_table.h"
#include "key_run_table.h"
#include "picture.h"
#include "platform/display/display.h"
#include "platform/display/modes.h"
#include "present.h"
#include "qzv/graphics_services.h"
#include "qzv/host_api.h"

namespace qzv::display {
class Display;
}

namespace qzv::graphics2d {

inline constexpr std::int32_t no_restore = -1;
inline constexpr std::int32_t max_update_rects = 128;

// Reports a fault of the engine's own (engine_error, kind 2); the caller goes on. A fixed text is passed as it is,
// so that reporting a lack of memory needs none.
void engine_error(const std::string& text);
void engine_error(const char* text);

// bitmaps.cpp
struct BitmapState {
    BitmapRegistry registry{};  // published in slot 0x1a8
    KeyRunTable key_runs;       // key_run_table.cpp
};

// The screen colour: the value for the depth it was set for, and its bytes.
struct ScreenColour {
    std::uint32_t value = 0;
    std::uint8_t r = 0, g = 0, b = 0;
    std::int32_t depth = 8;

    // Its palette entry on an 8-bit screen: the low byte, since a value kept from a deeper screen stays as it is.
    std::uint8_t index() const { return static_cast<std::uint8_t>(value); }
};

// palette.cpp and colour_tables.cpp
struct PaletteState {
    // The PALETTE table, present while DEPTH is 8.
    struct Palettes {
        Palette current{};  // the program's
        Palette file{};     // where readers stage a file's palette
        Palette live{};     // as shown, after fades
    };
    // What an 8-bit screen's palette indices show as, one video pixel per index; present while DEPTH is 8.
    struct VideoTables {
        std::array<std::uint16_t, 256> rgb565{};
        std::array<std::uint32_t, 256> xrgb{};  // byte 3 zero
    };
    std::unique_ptr<Palettes> palettes;
    std::unique_ptr<VideoTables> video;
    std::unique_ptr<GhostTable> ghost;  // present while DEPTH is 8; rebuilt when next asked for once ghost_dirty
    std::array<std::uint8_t, 256> remap{};
    std::uint32_t checksum = 0;  // of the current palette, as the last palette load took it
    Palette checksum_bytes{};    // the bytes that it summed
    std::uint8_t changed = 0;    // published in slot 0x14
    std::uint8_t forced = 0;     // published in slot 0x18
    std::uint8_t ghost_dirty = 0;
    std::uint8_t apply = 0;
    std::uint8_t loaded = 0;
    // Set when the palette video table was rebuilt; the next present converts the whole picture, and clears it.
    bool video_table_rebuilt = false;
    ScreenColour screen_colour;
};

// The picture files' callers
struct FileState {
    // Where the picture readers put an 8-bit file's colours. It lasts as long as the engine: entries that a file
    // does not give keep those of the file before.
    Palette image_palette{};
    std::vector<std::uint8_t> read_block;  // where the library readers read ahead, kept from file to file
};

// fade.cpp
struct FadeState {
    std::array<std::uint8_t, 3> levels{100, 100, 100};  // percent per channel r, g, b: 0 black, 100 as drawn, 200 white
    std::array<std::uint8_t, 3> start{};
    std::array<std::uint8_t, 3> target{100, 100, 100};
    std::int32_t speed = 0;        // position steps per frame
    std::int32_t position = 0;     // 0 .. 64
    std::uint8_t running = 0;      // the engine's own copy of the script global `fading`
    std::uint8_t active = 0;       // set when a fade starts; the whole picture is restored and presented
    std::uint8_t engine_fade = 0;  // the last fade was the engine's own
};

// frame.cpp
struct FrameState {
    std::array<present::UpdateRect, max_update_rects> update_rects{};
    std::int32_t update_count = 0;
    std::uint8_t full_update = 1;  // the first frame restores and presents the whole screen
    std::uint8_t ground_in_use = 0;
    std::int32_t dump = 1, restore = 1;                    // latched this frame
    std::int32_t previous_dump = 1, previous_restore = 1;  // the frame before
    std::int32_t vsync = 0;                                // the vsync latch
    bool restored_whole = false;                           // this frame's restore or clear covered the screen
    std::int32_t list = -1;                                // render list 0, "GRAPHICS2D"
    RenderRecord blit_arguments{};                         // the one-off blits' argument block
};

// draw_objects.cpp
struct DrawObject {
    std::uint8_t used = 0;
    std::uint8_t locked = 0;   // takes its own z, target and visibility; else the draw_* globals' each frame
    std::uint8_t fixed = 0;    // draw_delete leaves it
    std::uint8_t visible = 0;  // of a locked object
    std::int32_t type = 0;     // 1 line, 2 box, 3 filled box, 4 ellipse, 5 filled ellipse
    std::uint32_t colour = 0;  // a pixel of the screen depth when it was set
    std::int32_t alpha = 0;    // 0 .. 15 at 8 bits, 0 .. 255 at 16 and 32; the top of the range is opaque
    std::int32_t region = 0;
    std::int32_t z = 0;  // of a locked object
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Where a locked object draws, looked up each frame: (0, 0) the screen of the moment.
    std::int32_t target_file = 0, target_graph = 0;
};
struct DrawState {
    std::vector<DrawObject> objects;  // the DRAW2D list: 16 at start, + 16 up to 65536; object i has id 2 i + 1
    std::int32_t count = 0;           // records in use
    std::int32_t locked = 0;          // of them, locked
    std::int32_t fixed = 0;           // of them, fixed
    std::int32_t lowest_free = 0;     // no record below it is free
};

// collision_pixels.cpp: the pixel tests' scratch bitmaps and records, and their alpha rule.
struct CollisionState {
    Bitmap* scratch_a = nullptr;  // where the candidate is drawn
    Bitmap* scratch_b = nullptr;  // where the subject is drawn
    RenderRecord subject{};       // the asking process, filled by the collision and overlap walks
    RenderRecord candidate{};     // each process tested, or the mouse's position
    std::int32_t alpha_threshold = 128;
    std::uint8_t alpha_a = 0, alpha_b = 0;  // the has-alpha bytes of the sources last drawn into A and B
};

// The script globals that the engine reads and writes, bound by name at init; null when absent.
struct Bindings {
    std::int32_t* dump_type = nullptr;
    std::int32_t* restore_type = nullptr;
    std::int32_t* fading = nullptr;
    std::int32_t* fps = nullptr;
    std::int32_t* num_video_modes = nullptr;
    std::int32_t* num_video_bits = nullptr;
    std::int32_t* num_video_rates = nullptr;
    std::int32_t* video_modes = nullptr;  // 64 x {wide, width, height, mode}
    std::int32_t* video_bits = nullptr;   // 3 x {bpp}
    std::int32_t* video_rates = nullptr;  // 32 x {rate}
    std::int32_t* vsync = nullptr;
    std::int32_t* draw_z = nullptr;
    std::int32_t* draw_target_file = nullptr;
    std::int32_t* draw_target_graph = nullptr;
    std::int32_t* draw_visible = nullptr;
    std::uint8_t* mouse = nullptr;  // the input module's; starts with a render_entity
};

// video_modes.cpp, presenter.cpp, present_selection.cpp, mode_set.cpp, mode_functions.cpp
struct VideoState {
    // The display modes at 8, 16 and 32 bits, each sorted by mode key and then rate.
    std::array<std::vector<display::Mode>, 3> modes;
    display::Display* display = nullptr;  // the host's, behind the window table; null without one
    std::uint8_t fullscreen = 0;          // the engine's copy of the host's full-screen byte
    std::uint8_t device_reset = 0;        // mode_change asks for a new device, not a new screen
    std::uint8_t device_ready = 0;        // a device is made: the present callback works
    std::uint8_t device_lost = 0;         // the display is lost until a present recovers it
    struct DeviceMode {
        std::uint8_t fullscreen = 1;
        std::int32_t width = 0, height = 0, depth = 0;
        friend bool operator==(const DeviceMode&, const DeviceMode&) = default;
    };
    DeviceMode last_device{};      // as the display was last configured; width 0 before the first time
    display::Settings settings{};  // what the display was last asked for; a lost display may not have taken it
    std::int32_t last_vsync = 0;
    // The virtual resolution that the script asked for last. It takes effect at the next mode_set, or at once
    // with apply 1; until then the geometry in force stays in `mode`.
    struct VirtualRequest {
        std::uint8_t on = 0;
        std::int32_t width = 0, height = 0;
        std::uint8_t aspect = 0;
    };
    VirtualRequest requested_virtual{};
    Bitmap* video_buffer = nullptr;  // the locked picture while a present runs; made by the first mode set
    // The surface of the engine's own, of the FILTER size that it was made for, rows packed, where the converters
    // write when the display's buffer cannot be locked; null while they write into the display's buffer. Made
    // without throwing, so that a want of memory is a result.
    struct Offscreen {
        std::unique_ptr<std::uint32_t[]> pixels;
        std::int32_t width = 0, height = 0;
        std::size_t size() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
    };
    Offscreen offscreen;
    // The display was made anew while it was lost: the surfaces are decided again before the next present.
    std::uint8_t surfaces_pending = 0;
    void (*present_callback)() = nullptr;
    present::Converter converter = nullptr;
    present::BackgroundRoutines background{};
    std::int32_t present_id = present::unknown_picture;
    std::vector<std::int32_t> columns, rows;  // the virtual resolution's index tables
};

struct Engine {
    BitmapState bitmaps;
    graphics::RenderLists<RenderRecord> render_lists{&engine_error};           // render_lists.cpp; root in slot 0x1a4
    graphics::LibraryStore<Bitmap> libraries{&bitmap_destroy, &engine_error};  // libraries.cpp
    std::optional<graphics::RegionList> regions;  // regions.cpp, from the init hook; boxes in slot 0x10
    DrawState draws;
    PaletteState palette;
    FileState files;
    FadeState fade;
    FrameState frame;
    Bindings bindings;
    VideoState video;
    CollisionState collision;
    std::uint8_t starting = 1;      // from load until the first frame hook
    std::uint8_t window_shown = 0;  // the frame hook shows the window on the second frame
    std::uint8_t cpu_mmx = 0;
};

// What the accessors below read: the engine while one is made, the published table and the video mode state.
// The engine's lifetime is engine.cpp's; the table and the mode state live as long as the module.
namespace detail {
extern Engine* running_engine;
extern GraphicsServices published_services;
extern VideoModeState published_mode;
}  // namespace detail

// The engine while the module runs; valid from the init hook to the end of the shutdown hook. While it is being
// made or destroyed, engine_exists() is false.
inline Engine& engine() { return *detail::running_engine; }
inline bool engine_exists() { return detail::running_engine != nullptr; }
void engine_create();
void engine_destroy();

// The published table: zero at load, filled by the init hook, kept until the module is unloaded.
inline GraphicsServices& services() { return detail::published_services; }

// The video mode state, published in slot 0x04. Zero at load; it lives as long as the module, so that clients
// may keep its address.
inline VideoModeState& mode() { return detail::published_mode; }

// Shorthands for the two surfaces.
inline Bitmap* screen() { return services().screen; }
inline Bitmap* ground() { return services().ground; }

}  // namespace qzv::graphics2d
