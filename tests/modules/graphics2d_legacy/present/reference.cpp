// The converters' rules pixel by pixel, from the definitions, with no shared code: each video pixel is worked
// out from the screen pixels that it shows.
#include <algorithm>
#include <cstdint>

#include "present_support.h"

namespace qzv::graphics2d::present::check {
namespace {

std::uint32_t screen_at(const Frame& f, std::int32_t x, std::int32_t y) {
    const Bitmap& s = *f.screen;
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
    std::uint32_t v = 0;
    std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * (s.depth / 8), static_cast<std::size_t>(s.depth / 8));
    return v;
}

std::uint32_t to_video(const Cell& c, const Frame& f, std::uint32_t v) {
    if (c.screen_depth == 8 && c.video_depth == 16) return f.palette16[v];
    if (c.screen_depth == 8 && c.video_depth == 32) return f.palette32[v];
    if (c.screen_depth == 16 && c.video_depth == 32) {
        const std::uint32_t r = v >> 11 & 31;
        const std::uint32_t g = v >> 5 & 63;
        const std::uint32_t b = v & 31;
        return r * 8 << 16 | g * 4 << 8 | b * 8;
    }
    return v;
}

// Each channel keeps c - c / 4, c / 2 or c / 4 for columns 1, 2, 3; byte 3 of a 32-bit pixel stays only in
// column 1.
std::uint32_t dim(std::uint32_t c, std::int32_t column) {
    return column == 1 ? c - c / 4 : column == 2 ? c / 2 : c / 4;
}
std::uint32_t darkened(std::int32_t video_depth, std::uint32_t v, std::int32_t column) {
    if (video_depth == 16) {
        return dim(v >> 11 & 31, column) << 11 | dim(v >> 5 & 63, column) << 5 | dim(v & 31, column);
    }
    const std::uint32_t alpha = column == 1 ? v & 0xff000000u : 0;
    return alpha | dim(v >> 16 & 255, column) << 16 | dim(v >> 8 & 255, column) << 8 | dim(v & 255, column);
}

// The Scale2x choice for video pixel (vx, vy), by the rule on above, below, left and right.
std::uint32_t scale2x_choice(const Frame& f, std::int32_t vx, std::int32_t vy, bool zero_edge) {
    const std::int32_t w = f.screen->width;
    const std::int32_t h = f.screen->height;
    const std::int32_t x = vx / 2;
    const std::int32_t y = vy / 2;
    const std::uint32_t centre = screen_at(f, x, y);
    const std::uint32_t above = y > 0 ? screen_at(f, x, y - 1) : centre;
    const std::uint32_t below = y < h - 1 ? screen_at(f, x, y + 1) : centre;
    const std::uint32_t outside = zero_edge ? 0 : centre;
    const std::uint32_t left = x > 0 ? screen_at(f, x - 1, y) : outside;
    const std::uint32_t right = x < w - 1 ? screen_at(f, x + 1, y) : outside;
    if (above == below || left == right) return centre;
    const std::uint32_t side = vx % 2 == 0 ? left : right;
    const std::uint32_t vertical = vy % 2 == 0 ? above : below;
    return side == vertical ? side : centre;
}

// What the converters of a filter and scanline column do, as the id table names it: the id they store, whether
// they have a partial path, whether they clear the picture when the id differs, and what the odd video rows show
// (0 the even rule, 1 .. 3 darkened by 25, 50 or 75 %, 4 black: never written). A palette screen has one scanline
// converter for columns 1 .. 4.
struct Policy {
    std::int32_t id;
    bool partial;
    bool clears;
    std::int32_t odd_rows;
};
constexpr Policy colour_screens[3][5] = {
    {{0, true, false, 0}, {1, false, false, 1}, {2, false, false, 2}, {3, false, false, 3}, {4, false, true, 4}},
    {{5, true, false, 0}, {6, false, false, 1}, {7, false, false, 2}, {8, false, false, 3}, {9, false, true, 4}},
    {{10, false, false, 0}, {11, false, true, 1}, {12, false, true, 2}, {13, false, true, 3}, {14, false, true, 4}},
};
constexpr Policy palette_screens[3][5] = {
    {{0, true, false, 0}, {4, false, true, 4}, {4, false, true, 4}, {4, false, true, 4}, {4, false, true, 4}},
    {{5, true, false, 0}, {9, false, true, 4}, {9, false, true, 4}, {9, false, true, 4}, {9, false, true, 4}},
    {{10, false, false, 0}, {14, false, true, 4}, {14, false, true, 4}, {14, false, true, 4}, {14, false, true, 4}},
};

bool in_rects(const Frame& f, std::int32_t x, std::int32_t y) {
    return std::any_of(f.update_rects.begin(), f.update_rects.end(), [&](const UpdateRect& r) {
        return x >= r.x0 && x < r.x0 + r.width && y >= r.y0 && y < r.y0 + r.height;
    });
}

}  // namespace

void expect_present(const Cell& cell, const Frame& f, std::int32_t whole, std::int32_t id_before, Canvas& video,
                    std::int32_t& id) {
    const std::int32_t w = f.screen->width;
    const std::int32_t h = f.screen->height;
    id = id_before;
    if (cell.scale == 3) {
        const auto& columns = f.virtual_tables.columns;
        const auto& rows = f.virtual_tables.rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                if (rows[r] < 0 || columns[c] < 0) continue;
                const std::int32_t offset = rows[r] + columns[c];
                video.set(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r),
                          to_video(cell, f, screen_at(f, offset % w, offset / w)));
            }
        }
        return;
    }
    const Policy& policy = (cell.screen_depth == 8 ? palette_screens : colour_screens)[cell.scale][cell.column];
    const std::int32_t own = policy.id;
    // The SIMD driver's own Scale2x rows run on widths that are multiples of 8; its 16-bit darkened columns do
    // not clear there.
    const bool simd_rows = cell.simd && cell.scale == 2 && w % 8 == 0;
    const bool clears = policy.clears && !(simd_rows && cell.screen_depth == 16 && policy.odd_rows != 4);
    const bool partial = policy.partial && whole != 1 && !f.full_update && !f.fading && !f.palette_rebuilt &&
                         !f.restored_whole && id_before == own;
    if (clears && id_before != own) {
        for (std::int32_t y = 0; y < video.height(); ++y) {
            for (std::int32_t x = 0; x < video.width(); ++x) video.set(x, y, 0);
        }
    }
    if (!partial) id = own;
    const std::int32_t k = cell.scale == 0 ? 1 : 2;
    for (std::int32_t vy = 0; vy < k * h; ++vy) {
        const bool odd = vy % 2 == 1;
        if (odd && policy.odd_rows == 4) continue;
        for (std::int32_t vx = 0; vx < k * w; ++vx) {
            if (partial && !in_rects(f, vx / k, vy / k)) continue;
            const std::uint32_t chosen =
                cell.scale == 2 ? scale2x_choice(f, vx, vy, simd_rows) : screen_at(f, vx / k, vy / k);
            std::uint32_t v = to_video(cell, f, chosen);
            if (odd && policy.odd_rows != 0) v = darkened(cell.video_depth, v, policy.odd_rows);
            video.set(vx, vy, v);
        }
    }
}

Palettes::Palettes() {
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t r = (i * 97 + 13) & 255;
        const std::uint32_t g = (i * 53 + 200) & 255;
        const std::uint32_t b = (i * 181 + 7) & 255;
        colours[i] = r << 16 | g << 8 | b;
        rgb565[i] = static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
}

}  // namespace qzv::graphics2d::present::check
