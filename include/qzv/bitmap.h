// The legacy 2D engine's bitmap: every picture it keeps (screen, ground, graphics, glyphs, the Video Buffer view).
//
// The graphics module owns every bitmap that its constructors make; other modules reach bitmaps through the
// graphics service table and may read and write their pixels, never free them. Row y starts y x pitch bytes after
// `pixels`. A bitmap that owns its pixels has pitch = bytes per pixel x width and its rows follow one another; the
// Video Buffer view takes the pitch of the locked picture, which may be wider than a row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qzv {

// Pixel formats, by depth in bits:
//   8  a palette index;
//   16 RGB565: red in bits 15..11, green in 10..5, blue in 4..0;
//   32 a word with blue in byte 0, green in byte 1, red in byte 2 and alpha in byte 3 (coverage only where the
//      bitmap's has_alpha is set; the display ignores it).
enum class PixelDepth : std::int32_t { index8 = 8, rgb565 = 16, argb32 = 32 };

inline constexpr std::int32_t bitmap_type = 2;  // the type of every bitmap that owns or copies pixels
inline constexpr std::int32_t bitmap_max_side = 65535;
// An owned pixel block starts on a multiple of this many bytes.
inline constexpr std::size_t pixel_block_alignment = 16;

struct ControlPoint {
    std::int32_t x;
    std::int32_t y;
    std::int32_t defined;  // non-zero once a script or file has set the point
};

struct Bitmap {
    std::int32_t type;                   // bitmap_type; also for a view, whose pixels belong to someone else
    std::uint8_t view;                   // 1: the pixels belong to someone else and are never freed through this record
    std::int32_t width;                  // 1 .. bitmap_max_side
    std::int32_t height;                 // 1 .. bitmap_max_side
    std::int32_t depth;                  // 8, 16 or 32 (PixelDepth)
    std::int32_t pitch;                  // bytes from one row to the next
    std::int32_t pixel_count;            // width x height
    std::int32_t byte_count;             // pitch x height, at most INT32_MAX
    void* pixels;                        // the top-left pixel, or null for a bitmap without pixels
    std::uint8_t has_alpha;              // 1 when byte 3 of a 32-bit bitmap is coverage
    std::int32_t control_point_count;    // defined control points
    std::int32_t highest_control_point;  // control_points holds this many plus one
    ControlPoint* control_points;        // point 0 is the graphic's centre; owned by the bitmap, views included
    std::uint8_t anchor_override;        // when set, the next blit anchors at anchor_x, anchor_y and clears it
    std::int32_t anchor_x;
    std::int32_t anchor_y;
    Bitmap* previous;  // links of the bitmap registry, in creation order
    Bitmap* next;
};

}  // namespace qzv

// Fields in their order, at their natural alignment; pinned where the interface has 32-bit pointers.
#define QZV_BITMAP_AT(member, offset32) \
    static_assert(sizeof(void*) != 4 || offsetof(::qzv::Bitmap, member) == (offset32), #member " offset")
QZV_BITMAP_AT(view, 0x04);
QZV_BITMAP_AT(width, 0x08);
QZV_BITMAP_AT(depth, 0x10);
QZV_BITMAP_AT(byte_count, 0x1c);
QZV_BITMAP_AT(pixels, 0x20);
QZV_BITMAP_AT(has_alpha, 0x24);
QZV_BITMAP_AT(control_points, 0x30);
QZV_BITMAP_AT(anchor_override, 0x34);
QZV_BITMAP_AT(anchor_y, 0x3c);
QZV_BITMAP_AT(previous, 0x40);
QZV_BITMAP_AT(next, 0x44);
#undef QZV_BITMAP_AT
