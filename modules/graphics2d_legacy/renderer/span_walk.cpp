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
    const auto end = static_cast<std::uint64_t>(side) << fixed_shift;
    return static_cast<std::uint64_t>(first) < end && static_cast<std::uint64_t>(last) < end;
}

// A span onto a destination that shares its pixels: one pixel at a time, each read when its step comes.
template <class P>
void affine_onto_itself(const SpanBlit& b, const AffineSpan& span) {
    const Bitmap& s = *b.source;
    P* dst = row_of<P>(*b.destination, span.dst_y) + span.dst_x;
    std::int64_t x = span.x, y = span.y;
    for (std::int32_t i = 0; i < span.count; ++i, x += span.step_x, y += span.step_y) {
        b.kernel(dst + i, row_of<P>(s, held(y, s.height)) + held(x, s.width), 1, b.inputs);
    }
}

// Whether every position of the span lies inside the source. The positions move in a straight line, so with both
// ends inside every one is.
bool span_inside(const AffineSpan& span, const Bitmap& s) {
    const std::int64_t last = span.count - 1;
    return inside(span.x, span.x + last * span.step_x, s.width) &&
           inside(span.y, span.y + last * span.step_y, s.height);
}

// The span's source pixels, one at a time, into `gathered`.
template <class P>
void gather(const Bitmap& s, const AffineSpan& span, bool all_inside, P* gathered) {
    // The source's fields held apart, so that no store into the gathered row makes them read again.
    const auto* pixels = static_cast<const std::byte*>(s.pixels);
    const std::int64_t pitch = s.pitch;
    const std::int32_t width = s.width, height = s.height;
    std::int64_t x = span.x, y = span.y;
    if (all_inside) {
        for (std::int32_t i = 0; i < span.count; ++i, x += span.step_x, y += span.step_y) {
            gathered[i] = reinterpret_cast<const P*>(pixels + (y >> fixed_shift) * pitch)[x >> fixed_shift];
        }
    } else {
        for (std::int32_t i = 0; i < span.count; ++i, x += span.step_x, y += span.step_y) {
            gathered[i] = reinterpret_cast<const P*>(pixels + held(y, height) * pitch)[held(x, width)];
        }
    }
}

// Whether a 32-bit source's positions and pixel indices all fit 31 bits, as the gather by vectors takes them.
bool narrow(const Bitmap& s) {
    constexpr std::int32_t widest = (std::int32_t{1} << (31 - fixed_shift)) - 1;
    constexpr std::int64_t last_index = (std::int64_t{1} << 31) - 1;
    if (s.depth != 32 || s.width > widest || s.height > widest || s.pitch <= 0 || s.pitch % 4 != 0) return false;
    return std::int64_t{s.height - 1} * (s.pitch / 4) + s.width <= last_index;
}

// One scaled row onto a destination that it does not overlap, from the scratch row `gathered`; `gather` says
// whether that row must be filled from this source row first. `columns` holds the source column of each pixel of
// the run, the same for every row.
template <class P>
void scaled(const SpanBlit& b, std::int32_t dst_x, std::int32_t dst_y, const std::int32_t* columns, std::int32_t count,
            std::int32_t source_row, P* gathered, bool gather) {
    const P* src = row_of<P>(*b.source, source_row);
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
    b.kernel(row_of<P>(*b.destination, dst_y) + dst_x, gathered, count, b.inputs);
}

// The same onto a destination that shares its pixels: one pixel at a time, each read when its step comes.
template <class P>
void scaled_onto_itself(const SpanBlit& b, std::int32_t dst_x, std::int32_t dst_y, const std::int32_t* columns,
                        std::int32_t count, std::int32_t source_row) {
    const P* src = row_of<P>(*b.source, source_row);
    P* dst = row_of<P>(*b.destination, dst_y) + dst_x;
    for (std::int32_t i = 0; i < count; ++i) b.kernel(dst + i, src + columns[i], 1, b.inputs);
}

}  // namespace

void draw_affine_span(const SpanBlit& blit, const AffineSpan& span) { AffineSpans(blit, span.count).draw(span); }

AffineSpans::AffineSpans(const SpanBlit& blit, std::int32_t longest) : blit_(blit) {
    const Bitmap& d = *blit.destination;
    destination_ = static_cast<std::byte*>(d.pixels);
    pitch_ = d.pitch;
    width_ = d.width;
    height_ = d.height;
    pixel_shift_ = d.depth == 32 ? 2 : d.depth == 16 ? 1 : 0;
    overlap_ = pixels_overlap(*blit.source, d);
    if (overlap_) return;
    const Bitmap& s = *blit.source;
    by_vectors_ = d.depth == 32 && narrow(s);
    std::int32_t pixels = longest;
    if (by_vectors_) {
        gather_ = turned_gather32();
        source_ = {static_cast<const std::uint32_t*>(s.pixels), s.pitch / 4,
                   (s.height - 1) * (s.pitch / 4) + s.width - 1};
        source_width_ = s.width;
        source_height_ = s.height;
        pixels = std::max(pixels, gather_.lanes);  // a short span is gathered as a whole vector
    }
    const auto bytes = static_cast<std::size_t>(pixels) * static_cast<std::size_t>(std::max(d.depth / 8, 1));
    std::vector<std::byte>& row = scratch_rows().affine;
    if (row.size() < bytes) row.resize(bytes);
    row_ = row.data();
}

void AffineSpans::draw_one_by_one(const AffineSpan& span) const {
    const SpanBlit& b = blit_;
    const std::int32_t depth = b.destination->depth;
    if (overlap_) {
        switch (depth) {
            case 8:
                return affine_onto_itself<std::uint8_t>(b, span);
            case 16:
                return affine_onto_itself<std::uint16_t>(b, span);
            case 32:
                return affine_onto_itself<std::uint32_t>(b, span);
            default:
                return;
        }
    }
    const bool all_inside = span_inside(span, *b.source);
    switch (depth) {
        case 8:
            gather(*b.source, span, all_inside, reinterpret_cast<std::uint8_t*>(row_));
            return b.kernel(row_of<std::uint8_t>(*b.destination, span.dst_y) + span.dst_x, row_, span.count, b.inputs);
        case 16:
            gather(*b.source, span, all_inside, reinterpret_cast<std::uint16_t*>(row_));
            return b.kernel(row_of<std::uint16_t>(*b.destination, span.dst_y) + span.dst_x, row_, span.count, b.inputs);
        case 32:
            gather(*b.source, span, all_inside, reinterpret_cast<std::uint32_t*>(row_));
            return b.kernel(row_of<std::uint32_t>(*b.destination, span.dst_y) + span.dst_x, row_, span.count, b.inputs);
        default:
            return;
    }
}

ScaledSpans::ScaledSpans(const SpanBlit& blit, std::int32_t dst_x, std::int32_t count, std::int64_t x,
                         std::int64_t step_x)
    : blit_(blit), dst_x_(dst_x), count_(count) {
    ScratchRows& rows = scratch_rows();
    const auto n = static_cast<std::size_t>(count);
    std::vector<std::int32_t>& columns = rows.columns;
    if (columns.size() < n) columns.resize(n);
    for (std::int32_t i = 0; i < count; ++i, x += step_x) {
        columns[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(held(x, blit.source->width));
    }
    columns_ = columns.data();
    overlap_ = pixels_overlap(*blit.source, *blit.destination);
    if (overlap_) return;
    const std::size_t bytes = n * static_cast<std::size_t>(std::max(blit.destination->depth / 8, 1));
    if (rows.scaled.size() < bytes) rows.scaled.resize(bytes);
    row_ = rows.scaled.data();
    if (blit.destination->depth != 32) return;
    gather_ = gather32();
    if (rows.column_offsets.size() < n) rows.column_offsets.resize(n);
    if (rows.column_bases.size() < n / gather_.lanes + 1) rows.column_bases.resize(n / gather_.lanes + 1);
    plan_gather(columns_, count, blit.source->width, gather_.lanes, rows.column_offsets.data(),
                rows.column_bases.data());
    plan_ = {columns_, rows.column_offsets.data(), rows.column_bases.data(), count};
}

void ScaledSpans::draw(std::int32_t dst_y, std::int32_t source_row) {
    const std::int32_t row = std::clamp(source_row, 0, blit_.source->height - 1);
    const bool gather = row != gathered_;
    gathered_ = row;
    if (overlap_) {
        switch (blit_.destination->depth) {
            case 8:
                return scaled_onto_itself<std::uint8_t>(blit_, dst_x_, dst_y, columns_, count_, row);
            case 16:
                return scaled_onto_itself<std::uint16_t>(blit_, dst_x_, dst_y, columns_, count_, row);
            case 32:
                return scaled_onto_itself<std::uint32_t>(blit_, dst_x_, dst_y, columns_, count_, row);
            default:
                return;
        }
    }
    switch (blit_.destination->depth) {
        case 8:
            return scaled(blit_, dst_x_, dst_y, columns_, count_, row, reinterpret_cast<std::uint8_t*>(row_), gather);
        case 16:
            return scaled(blit_, dst_x_, dst_y, columns_, count_, row, reinterpret_cast<std::uint16_t*>(row_), gather);
        case 32: {
            auto* gathered = reinterpret_cast<std::uint32_t*>(row_);
            if (gather) gather_.row(gathered, row_of<std::uint32_t>(*blit_.source, row), plan_);
            blit_.kernel(row_of<std::uint32_t>(*blit_.destination, dst_y) + dst_x_, gathered, count_, blit_.inputs);
            return;
        }
        default:
            return;
    }
}

}  // namespace qzv::graphics2d::renderer
