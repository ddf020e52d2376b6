// Which converter, restore and clear routines are in force, the screen colour across depths, and the virtual
// resolution's tables.
#include <cstdint>
#include <new>
#include <vector>

#include "common/graphics/pixels.h"
#include "engine.h"
#include "present.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

// The display's buffer is always 32-bit XRGB.
constexpr std::int32_t video_depth = 32;

// Where the stretched picture stands inside the virtual resolution. The products are taken in 64 bits: the
// sizes reach 65535.
struct VirtualGeometry {
    std::int32_t ratio_width, ratio_height;
    std::int32_t x_offset, y_offset;
};

VirtualGeometry virtual_geometry(std::int64_t w, std::int64_t h, std::int32_t vw, std::int32_t vh, bool aspect) {
    if (!aspect) return {vw, vh, 0, 0};
    // Borders left and right when the height limits the picture, else top and bottom.
    if (vw > vh) {
        const std::int64_t t = h * vw / w;
        if (vh < t) {
            const auto rw = static_cast<std::int32_t>(w * vh / h);
            return {rw, vh, (vw - rw) / 2, 0};
        }
        const auto rh = static_cast<std::int32_t>(t);
        return {vw, rh, 0, (vh - rh) / 2};
    }
    const std::int64_t t = w * vh / h;
    if (vw < t) {
        const auto rh = static_cast<std::int32_t>(h * vw / w);
        return {vw, rh, 0, (vh - rh) / 2};
    }
    const auto rw = static_cast<std::int32_t>(t);
    return {rw, vh, (vw - rw) / 2, 0};
}

}  // namespace

void select_present_routine() {
    const VideoModeState& m = mode();
    const GraphicsServices& s = services();
    VideoState& v = engine().video;
    // Before the first mode set there is no Video Buffer to convert into; only a 32-bit screen knows its pair.
    if (v.video_buffer != nullptr || m.depth == video_depth) {
        // filter_extra_rows is kept for mode_get_filter but picks nothing: the tables have no rows beyond the
        // depth pairs.
        const present::Selection selection{
            .screen_depth = m.depth,
            .video_depth = video_depth,
            .scale = s.filter_scale_value,
            .scanline_column = s.scanline_column,
            .simd = s.current_driver == static_cast<std::int32_t>(RendererDriver::simd),
            .virtual_resolution = m.mode_is_virtual != 0,
        };
        if (present::Converter c = present::select_converter(selection)) {
            v.converter = c;
        } else {
            engine_error("Unsupported Video Buffer Depth.");
        }
    }
    v.background = present::select_background(m.depth, engine().palette.screen_colour.value);
}

void screen_color_convert() {
    ScreenColour& c = engine().palette.screen_colour;
    const std::int32_t depth = mode().depth;
    if (depth == 32 && c.depth == 8) {
        c.value = graphics::xrgb(c.r, c.g, c.b);
        c.depth = 32;
    } else if (depth == 32 && c.depth == 16) {
        c.value = graphics::rgb565_to_xrgb(static_cast<std::uint16_t>(c.value));
        c.depth = 32;
    } else if (depth == 16 && c.depth == 8) {
        c.value = graphics::rgb565(c.r, c.g, c.b);
        c.depth = 16;
    }
}

bool allocate_virtual_tables(VirtualTables& tables) {
    const VideoModeState& m = mode();
    try {
        tables.columns.resize(static_cast<std::size_t>(m.virtual_width));
        tables.rows.resize(static_cast<std::size_t>(m.virtual_height));
    } catch (const std::bad_alloc&) {
        tables = {};
        engine_error("Error to Create Virtual Resolution Mode");
        return false;
    }
    return true;
}

void commit_virtual_resolution(std::int32_t w, std::int32_t h, VirtualTables& tables) {
    VideoModeState& m = mode();
    VideoState& v = engine().video;
    const std::int32_t vw = m.virtual_width;
    const std::int32_t vh = m.virtual_height;
    present::build_virtual_tables(w, h, vw, vh, m.virtual_aspect != 0, tables.columns, tables.rows);
    v.columns = std::move(tables.columns);
    v.rows = std::move(tables.rows);
    m.column_index_table = v.columns.data();
    m.row_index_table = v.rows.data();
    const VirtualGeometry g = virtual_geometry(w, h, vw, vh, m.virtual_aspect != 0);
    m.virtual_ratio_width = g.ratio_width;
    m.virtual_ratio_height = g.ratio_height;
    m.virtual_x_offset = g.x_offset;
    m.virtual_y_offset = g.y_offset;
}

void free_virtual_resolution() {
    VideoState& v = engine().video;
    v.columns = {};
    v.rows = {};
    mode().column_index_table = nullptr;
    mode().row_index_table = nullptr;
}

}  // namespace qzv::graphics2d
