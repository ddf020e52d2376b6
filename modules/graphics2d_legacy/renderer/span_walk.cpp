#include "span_walk.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "overlap.h"
#include "scratch.h"

namespace qzv::graphics2d::renderer {
namespace {

template <class P>
P* row_of(const Bitmap& b, std::int64_t y) {
    return reinterpret_cast<P*>(static_cast<std::byte*>(b.pixels) + y * b.pitch);
}

// The source pixel of a 16.16 position along a side of `side` pixels, held inside the bitmap.
std::int64_t held(std::int64_t position, std::int32_t side) {
    return std::clamp<std::int64_t>(position >> fixed_shift, 0, side - 1);
}

// Whether every 16.16 position from `first` to `last` names a pixel along a side of `side` pixels.
bool inside(std::int64_t first, std::int64_t last, std::int32_t side) {
    const std::int64_t end = std::int64_t{side} << fixed_shift;
    return std::min(first, last) >= 0 && std::max(first, last) < end;
}

// A scratch row of at least `count` pixels.
template <class P>
P* scratch(std::vector<std::byte>& row, std::int32_t count) {
    const std::size_t size = static_cast<std::size_t>(count) * sizeof(P);
    if (row.size() < size) row.resize(size);
    return reinterpret_cast<P*>(row.data());
}

template <class P>
void affine(const SpanBlit& b, const AffineSpan& span) {
    const Bitmap& s = *b.source;
    P* dst = row_of<P>(*b.destination, span.dst_y) + span.dst_x;
    std::int64_t x = span.x, y = span.y;
    if (pixels_overlap(s, *b.destination)) {
        for (std::int32_t i = 0; i < span.count; ++i, x += span.step_x, y += span.step_y) {
            b.kernel(dst + i, row_of<P>(s, held(y, s.height)) + held(x, s.width), 1, b.inputs);
        }
        return;
    }
    P* gathered = scratch<P>(scratch_rows().affine, span.count);
    // The source's fields held apart, so that no store into the gathered row makes them read again.
    const auto* pixels = static_cast<const std::byte*>(s.pixels);
    const std::int64_t pitch = s.pitch;
    const std::int32_t width = s.width, height = s.height;
    const std::int64_t last = span.count - 1;
    if (inside(x, x + last * span.step_x, width) && inside(y, y + last * span.step_y, height)) {
        // The positions move in a straight line, so with both ends inside the source every one is inside.
        for (std::int32_t i = 0; i < span.count; ++i, x += span.step_x, y += span.step_y) {
            gathered[i] = reinterpret_cast<const P*>(pixels + (y >> fixed_shift) * pitch)[x >> fixed_shift];
        }
    } else {
        for (std::int32_t i = 0; i < span.count; ++i, x += span.step_x, y += span.step_y) {
            gathered[i] = reinterpret_cast<const P*>(pixels + held(y, height) * pitch)[held(x, width)];
        }
    }
    b.kernel(dst, gathered, span.count, b.inputs);
}

// One scaled row; `gather` says whether the scratch row must be filled from this source row first. `columns`
// holds the source column of each pixel of the run, the same for every row.
template <class P>
void scaled(const SpanBlit& b, std::int32_t dst_x, std::int32_t dst_y, const std::int32_t* columns, std::int32_t count,
            std::int32_t source_row, bool gather) {
    const Bitmap& s = *b.source;
    const P* src = row_of<P>(s, source_row);
    P* dst = row_of<P>(*b.destination, dst_y) + dst_x;
    if (pixels_overlap(s, *b.destination)) {
        for (std::int32_t i = 0; i < count; ++i) b.kernel(dst + i, src + columns[i], 1, b.inputs);
        return;
    }
    P* gathered = scratch<P>(scratch_rows().scaled, count);
    if (gather) {
        // Four at a time, all read before any is stored, so that no store makes the columns read again.
        std::int32_t i = 0;
        for (; i + 4 <= count; i += 4) {
            const P p0 = src[columns[i]], p1 = src[columns[i + 1]], p2 = src[columns[i + 2]], p3 = src[columns[i + 3]];
            gathered[i] = p0;
            gathered[i + 1] = p1;
            gathered[i + 2] = p2;
            gathered[i + 3] = p3;
        }
        for (; i < count; ++i) gathered[i] = src[columns[i]];
    }
    b.kernel(dst, gathered, count, b.inputs);
}

}  // namespace

void draw_affine_span(const SpanBlit& blit, const AffineSpan& span) {
    switch (blit.destination->depth) {
        case 8:
            return affine<std::uint8_t>(blit, span);
        case 16:
            return affine<std::uint16_t>(blit, span);
        case 32:
            return affine<std::uint32_t>(blit, span);
        default:
            return;
    }
}

ScaledSpans::ScaledSpans(const SpanBlit& blit, std::int32_t dst_x, std::int32_t count, std::int64_t x,
                         std::int64_t step_x)
    : blit_(blit), dst_x_(dst_x), count_(count) {
    std::vector<std::int32_t>& columns = scratch_rows().columns;
    if (columns.size() < static_cast<std::size_t>(count)) columns.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i, x += step_x) {
        columns[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(held(x, blit.source->width));
    }
    columns_ = columns.data();
}

void ScaledSpans::draw(std::int32_t dst_y, std::int32_t source_row) {
    const std::int32_t row = std::clamp(source_row, 0, blit_.source->height - 1);
    const bool gather = row != gathered_;
    gathered_ = row;
    switch (blit_.destination->depth) {
        case 8:
            return scaled<std::uint8_t>(blit_, dst_x_, dst_y, columns_, count_, row, gather);
        case 16:
            return scaled<std::uint16_t>(blit_, dst_x_, dst_y, columns_, count_, row, gather);
        case 32:
            return scaled<std::uint32_t>(blit_, dst_x_, dst_y, columns_, count_, row, gather);
        default:
            return;
    }
}

}  // namespace qzv::graphics2d::renderer
