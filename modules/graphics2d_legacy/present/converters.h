// One converter template for every depth pair, filter, scanline column and driver: `present<Src, Dst, Filter,
// column, Driver>`. The tables are its instances.
//
// The shared policy:
// - the id is 5 x scale + column; an 8-bit screen has one scanline converter, column 4, for all four columns;
// - column 0 of noscale and normal2x refreshes only the update rectangles while nothing asks for the whole picture
//   and the id says that the Video Buffer holds this converter's picture;
// - column 4, and columns 1 .. 3 of scale2x, clear the picture once when the id differs: column 4 never writes its
//   odd rows again, and the clear of scale2x's darkened columns shows only outside the 2W x 2H picture;
// - noscale darkens the odd screen rows themselves, the 2x filters the lower copy of every screen row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dirty_rows.h"
#include "pixels.h"
#include "present.h"
#include "row_copy.h"

namespace qzv::graphics2d::present {

enum class Filter { noscale = 0, normal2x = 1, scale2x = 2 };

// The SIMD driver is a second arithmetic with two visible differences: its Scale2x rows, on a screen whose width is
// a multiple of 8, see 0 beyond the first and the last column instead of the edge pixel itself, and its 16-bit
// darkened scale2x columns do not clear.
enum class Driver { plain, simd };

template <class Src, class Dst>
struct Pictures {
    const Bitmap& screen;
    const Bitmap& video;
    Convert<Src, Dst> convert;

    explicit Pictures(const Frame& f) : screen(*f.screen), video(*f.video), convert(f) {}
    std::int32_t width() const { return screen.width; }
    std::int32_t height() const { return screen.height; }
    const Src* in(std::int32_t y) const { return row_of<const Src>(screen.pixels, screen.pitch, y); }
    Dst* out(std::int32_t y) const { return row_of<Dst>(video.pixels, video.pitch, y); }

    // Zeroes the locked picture row by row: never the padding past a row, never memory past the last row.
    void clear() const {
        const auto bytes = static_cast<std::size_t>(video.width) * sizeof(Dst);
        for (std::int32_t y = 0; y < video.height; ++y) std::memset(out(y), 0, bytes);
    }
};

// n converted screen pixels, darkened by the column.
template <int column, class Src, class Dst>
void copy_segment(Dst* out, const Src* in, std::int32_t n, Convert<Src, Dst> convert) {
    if constexpr (std::is_same_v<Src, Dst> && column == 0) {
        copy_row(out, in, static_cast<std::size_t>(n) * sizeof(Src));
    } else if constexpr (sizeof(Src) == 1) {
        // Eight indices read as one little-endian word (byte k is pixel i + k): the lookups are all that is left.
        std::int32_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, in + i, sizeof eight);
            for (int k = 0; k < 8; ++k) out[i + k] = darken<column>(convert(static_cast<Src>(eight >> (8 * k))));
        }
        for (; i < n; ++i) out[i] = darken<column>(convert(in[i]));
    } else {
        for (std::int32_t i = 0; i < n; ++i) out[i] = darken<column>(convert(in[i]));
    }
}

// n screen pixels, each converted and darkened once and stored twice side by side.
template <int column, class Src, class Dst>
void double_segment(Dst* out, const Src* in, std::int32_t n, Convert<Src, Dst> convert) {
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const Dst v = darken<column>(convert(in[i]));
        out[2 * i] = v;
        out[2 * i + 1] = v;
    }
}

// One output row of Scale2x: 2w video pixels from the centre row and the screen rows on either side of it. The
// near row is the one on this output row's side (above for the upper row, below for the lower), the far row the
// other. Of each pair, the left output takes the near pixel when it equals the left neighbour, and that differs
// from the right neighbour and from the far pixel; the right output likewise with the sides exchanged; else the
// centre. `edge` is the neighbour beyond the first and the last column: the edge pixel itself, or 0.
template <int column, class Src, class Dst>
void scale2x_row(Dst* out, const Src* near, const Src* centre, const Src* far, std::int32_t w, bool zero_edge,
                 Convert<Src, Dst> convert) {
    auto pair = [&](std::ptrdiff_t i, Src l, Src r) {
        const Src c = centre[i];
        const Src n = near[i];
        const Src f = far[i];
        const Src a = l == n && l != r && l != f ? n : c;
        const Src b = r == n && r != l && r != f ? n : c;
        out[2 * i] = darken<column>(convert(a));
        out[2 * i + 1] = darken<column>(convert(b));
    };
    const Src first_edge = zero_edge ? Src{0} : centre[0];
    const Src last_edge = zero_edge ? Src{0} : centre[w - 1];
    if (w == 1) {
        pair(0, first_edge, last_edge);
        return;
    }
    pair(0, first_edge, centre[1]);
    for (std::ptrdiff_t i = 1; i < w - 1; ++i) pair(i, centre[i - 1], centre[i + 1]);
    pair(w - 1, centre[w - 2], last_edge);
}

inline bool wants_whole(const Frame& f, std::int32_t whole, std::int32_t id, std::int32_t own) {
    return whole == 1 || f.full_update || f.fading || f.palette_rebuilt || f.restored_whole || id != own;
}

template <class Src, class Dst, int column>
void present_noscale(const Frame& f, std::int32_t whole, std::int32_t& id) {
    const Pictures<Src, Dst> p(f);
    constexpr std::int32_t own = present_id(0, column);
    if constexpr (column == 0) {
        const bool all = wants_whole(f, whole, id, own);
        if (all) id = own;
        for_each_dirty_row(f.update_rects, p.width(), p.height(), all,
                           [&](std::int32_t y, std::int32_t x0, std::int32_t n) {
                               copy_segment<0>(p.out(y) + x0, p.in(y) + x0, n, p.convert);
                           });
    } else if constexpr (column == 4) {
        if (id != own) p.clear();
        id = own;
        for (std::int32_t y = 0; y < p.height(); y += 2) copy_segment<0>(p.out(y), p.in(y), p.width(), p.convert);
    } else {
        // A last row of an odd height is an even row and shown as one.
        id = own;
        for (std::int32_t y = 0; y < p.height(); ++y) {
            if (y % 2 == 0) {
                copy_segment<0>(p.out(y), p.in(y), p.width(), p.convert);
            } else {
                copy_segment<column>(p.out(y), p.in(y), p.width(), p.convert);
            }
        }
    }
}

template <class Src, class Dst, int column>
void present_normal2x(const Frame& f, std::int32_t whole, std::int32_t& id) {
    const Pictures<Src, Dst> p(f);
    constexpr std::int32_t own = present_id(1, column);
    // Screen row y, from column x0 for n pixels, into both video rows of its block.
    auto block_row = [&](std::int32_t y, std::int32_t x0, std::int32_t n) {
        Dst* upper = p.out(2 * y) + std::ptrdiff_t{2} * x0;
        double_segment<0>(upper, p.in(y) + x0, n, p.convert);
        copy_row(p.out(2 * y + 1) + std::ptrdiff_t{2} * x0, upper, static_cast<std::size_t>(n) * 2 * sizeof(Dst));
    };
    if constexpr (column == 0) {
        const bool all = wants_whole(f, whole, id, own);
        if (all) id = own;
        for_each_dirty_row(f.update_rects, p.width(), p.height(), all, block_row);
    } else {
        if (column == 4 && id != own) p.clear();
        id = own;
        for (std::int32_t y = 0; y < p.height(); ++y) {
            double_segment<0>(p.out(2 * y), p.in(y), p.width(), p.convert);
            if constexpr (column != 4) double_segment<column>(p.out(2 * y + 1), p.in(y), p.width(), p.convert);
        }
    }
}

template <class Src, class Dst, int column, Driver driver>
void present_scale2x(const Frame& f, std::int32_t, std::int32_t& id) {
    const Pictures<Src, Dst> p(f);
    constexpr std::int32_t own = present_id(2, column);
    const std::int32_t w = p.width();
    const std::int32_t h = p.height();
    const bool simd_rows = driver == Driver::simd && w % 8 == 0;
    const bool clears = column == 4 || (column != 0 && !simd_rows);
    if (clears && id != own) p.clear();
    id = own;
    for (std::int32_t y = 0; y < h; ++y) {
        const Src* above = p.in(std::max(y - 1, 0));
        const Src* centre = p.in(y);
        const Src* below = p.in(std::min(y + 1, h - 1));
        scale2x_row<0>(p.out(2 * y), above, centre, below, w, simd_rows, p.convert);
        if constexpr (column != 4) scale2x_row<column>(p.out(2 * y + 1), below, centre, above, w, simd_rows, p.convert);
    }
}

// Virtual resolution: every video pixel whose column and row are not borders shows the screen pixel that the two
// tables name. Borders keep what the Video Buffer held. No id, no scanlines, no partial path.
template <class Src, class Dst>
void present_virtual(const Frame& f, std::int32_t, std::int32_t&) {
    const Pictures<Src, Dst> p(f);
    const auto* screen = static_cast<const Src*>(p.screen.pixels);
    const auto& columns = f.virtual_tables.columns;
    const auto& rows = f.virtual_tables.rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r] < 0) continue;
        const Src* in = screen + rows[r];
        Dst* out = p.out(static_cast<std::int32_t>(r));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c] >= 0) out[c] = p.convert(in[columns[c]]);
        }
    }
}

template <class Src, class Dst, Filter filter, int column, Driver driver>
void present(const Frame& f, std::int32_t whole, std::int32_t& id) {
    if constexpr (filter == Filter::noscale) {
        present_noscale<Src, Dst, column>(f, whole, id);
    } else if constexpr (filter == Filter::normal2x) {
        present_normal2x<Src, Dst, column>(f, whole, id);
    } else {
        present_scale2x<Src, Dst, column, driver>(f, whole, id);
    }
}

}  // namespace qzv::graphics2d::present
