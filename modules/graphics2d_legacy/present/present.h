// Presenting a frame: the converters that copy the finished screen bitmap into the Video Buffer, and the tables
// from which the engine picks one.
//
// A converter turns the W x H screen into the locked picture: pixel for pixel (noscale), doubled (normal2x), by
// the Scale2x rule (scale2x) or stretched through two index tables (virtual resolution), converting the depth
// and darkening the odd video rows by the scanline column. The engine owns every input; a converter reads them,
// writes the Video Buffer and updates the present routine id, and nothing else. It allocates nothing and
// reports nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "qzv/bitmap.h"

namespace qzv::graphics2d::present {

// One record of the update rectangle list: inclusive corners, then width and height (both at least 1). The
// engine keeps every record inside the screen; the walks over the list cut each to the screen all the same.
struct UpdateRect {
    std::int32_t x0, y0, x1, y1;
    std::int32_t width, height;
};

// The two index tables of a virtual resolution, made by build_virtual_tables at the mode set.
struct VirtualTables {
    std::span<const std::int32_t> columns;  // per video column: the screen column shown there, or -1 (border)
    std::span<const std::int32_t> rows;     // per video row: the offset in pixels of the screen row, or -1
};

// What one present reads. Only the converters whose pair or filter needs an input read it.
struct Frame {
    const Bitmap* screen = nullptr;  // width, height, pitch and pixels; never written
    // The locked picture: FILTER WIDTH x FILTER HEIGHT pixels of the video depth, rows `pitch` bytes apart. Only
    // its pixels and pitch are used, and its width and height by the converters that clear it.
    const Bitmap* video = nullptr;
    std::span<const UpdateRect> update_rects;  // walked last to first by the partial path
    // Any of these asks a converter with a partial path for the whole picture: the engine's full-update flag, a
    // fade, a palette video table rebuilt since the last present, and a restore or clear of this frame that covered
    // the whole screen (the full-update flag that asked for it is cleared before the present).
    bool full_update = false;
    bool fading = false;
    bool palette_rebuilt = false;
    bool restored_whole = false;
    const std::uint16_t* palette16 = nullptr;  // 256 RGB565 video pixels, one per palette index (8to16)
    const std::uint32_t* palette32 = nullptr;  // 256 XRGB video pixels, byte 3 zero (8to32)
    VirtualTables virtual_tables;              // the virtual resolution converters only
};

// The present routine id: which filter and scanline column made the picture that the Video Buffer holds,
// 5 x scale + column (scale 0 noscale, 1 normal2x, 2 scale2x). Converters of every depth pair and both drivers
// share it; the virtual resolution converters leave it alone. The engine sets it to `unknown_picture` whenever the
// Video Buffer's memory is made, reset or filled behind the converters' backs, so that the next present converts
// the whole picture or clears.
inline constexpr std::int32_t unknown_picture = -1;
constexpr std::int32_t present_id(std::int32_t scale, std::int32_t column) { return 5 * scale + column; }

// A converter. whole = 1 asks for the whole picture; any other value lets column 0 of noscale and normal2x
// refresh only the update rectangles. `id` is the present routine id, read and written.
using Converter = void (*)(const Frame& frame, std::int32_t whole, std::int32_t& id);

// The present tables, five cells a row, one per scanline column; cell = 5 x row + column. Pairs in the order
// 8to8, 8to16, 8to32, 16to16, 16to32, 32to32. Noscale and virtual: one row per pair. Scaled: row 2 x pair is the
// pair's normal2x row, 2 x pair + 1 its scale2x row. Virtual rows hold a converter in column 0 only.
inline constexpr std::size_t pair_count = 6;
inline constexpr std::size_t row_cells = 5;
constexpr std::size_t cell(std::size_t row, std::size_t column) { return row_cells * row + column; }
using NoscaleTable = std::array<Converter, row_cells * pair_count>;
using ScaledTable = std::array<Converter, row_cells * 2 * pair_count>;

struct Tables {
    const NoscaleTable& noscale;
    const ScaledTable& scaled;
};
extern const Tables plain_tables;
extern const Tables simd_tables;  // the second arithmetic: differs from the plain one in the cells it names
extern const NoscaleTable& virtual_table;

// Whether the converter, called with these inputs, writes every pixel of the Video Buffer: the noscale and normal2x
// converters of scanline column 0 when they convert the whole picture and it is exactly as large as what they make.
// Only the video's width and height are read, so the frame may be made before the picture is locked.
bool writes_every_pixel(Converter converter, const Frame& frame, std::int32_t whole, std::int32_t id);

// What the engine knows when it picks a converter.
struct Selection {
    std::int32_t screen_depth = 32;    // 8, 16 or 32
    std::int32_t video_depth = 32;     // 8, 16 or 32; a 32-bit screen takes 32to32 whatever it is
    std::int32_t scale = 0;            // 0 noscale, 1 normal2x, 2 scale2x
    std::int32_t scanline_column = 0;  // 0 .. 4
    bool simd = false;                 // the SIMD renderer
    bool virtual_resolution = false;   // a virtual resolution in force: its converter, whatever the filter
};

// The converter for `s`, or null when the depth pair, the scale or the column has none (the engine reports an
// unsupported depth and keeps the converter it had).
Converter select_converter(const Selection& s);

// Before a frame is drawn, the screen areas that the previous frame drew into go back to the background: the
// ground's pixels (restore), 0 (clear) or the screen colour (fill). The engine owns every input.
struct Background {
    const Bitmap* screen = nullptr;            // written: its width, height, pitch and pixels are used
    const Bitmap* ground = nullptr;            // the screen's size and depth; read by the restore only
    std::span<const UpdateRect> update_rects;  // walked last to first, each cut to the screen
    // Either asks for the whole screen: the engine's full-update flag and a fade.
    bool full_update = false;
    bool fading = false;
    std::uint32_t colour = 0;  // the screen colour; the fill cuts it to the pixel size
};

// A restore, clear or fill. whole = 1 asks for the whole screen; any other value, unless the background asks
// for it too, limits it to the update rectangles.
using BackgroundRoutine = void (*)(const Background& background, std::int32_t whole);

struct BackgroundRoutines {
    BackgroundRoutine restore;  // from the ground, while something has been drawn into it
    BackgroundRoutine clear;    // else: the fill while the screen colour is not 0, the clear when it is
};

// The two routines for a screen depth and the screen colour at the time of the choice, or nulls for a depth
// other than 8, 16 and 32. The engine chooses again whenever it chooses a converter.
BackgroundRoutines select_background(std::int32_t screen_depth, std::uint32_t screen_colour);

// Fills the index tables of a virtual resolution of vw x vh for a w x h screen: one step for both axes and the
// picture centred when keep_aspect, else a step per axis. Entries are summed from 0 by the step, so rounding
// accumulates as the picture is built. Needs vw columns and vh rows; all sizes at least 1.
void build_virtual_tables(std::int32_t w, std::int32_t h, std::int32_t vw, std::int32_t vh, bool keep_aspect,
                          std::span<std::int32_t> columns, std::span<std::int32_t> rows);

}  // namespace qzv::graphics2d::present
