// The span walks: a scaled, rotated or sheared blit is drawn one destination row at a time. The source pixels of a
// row are gathered along a 16.16 walk into a row of their own, and the blit's row kernel blends that row into the
// destination run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "kernel.h"
#include "qzv/bitmap.h"
#include "scaled_gather.h"
#include "turned_gather.h"

namespace qzv::graphics2d::renderer {

// A 16.16 position: the source pixel is the floor, position >> 16.
inline constexpr int fixed_shift = 16;

// What every row of a span blit shares: two bitmaps of one depth, and the blit's kernel with its inputs.
struct SpanBlit {
    Bitmap* destination = nullptr;
    const Bitmap* source = nullptr;
    RowKernel kernel = nullptr;
    RowInputs inputs;
};

// One row of an affine blit: `count` pixels (at least 1, inside the destination) from (dst_x, dst_y) rightwards;
// pixel i reads the source at (x + i step_x, y + i step_y).
struct AffineSpan {
    std::int32_t dst_x = 0, dst_y = 0, count = 0;
    std::int64_t x = 0, y = 0;  // 16.16
    std::int64_t step_x = 0, step_y = 0;
};

// Every source position is held inside the source: a walk that drifts past an edge reads the edge pixel there,
// and the pixels it reaches inside are those it would read anyway. A blit whose source and destination pixels
// overlap goes one pixel at a time, each source pixel read when its step comes.
void draw_affine_span(const SpanBlit& blit, const AffineSpan& span);

// The spans of one affine blit, each drawn as draw_affine_span draws it, with what every span would ask again
// (whether the bitmaps overlap, the scratch row, the gather) asked once. One blit at a time: the gathered row lives
// in a scratch row of the renderer.
class AffineSpans {
public:
    // No span of the blit is longer than `longest` pixels.
    AffineSpans(const SpanBlit& blit, std::int32_t longest);

    void draw(const AffineSpan& span) const {
        if (by_vectors_ && inside_source(span)) {
            TurnedWalk walk = source_;
            walk.x = static_cast<std::int32_t>(span.x);
            walk.y = static_cast<std::int32_t>(span.y);
            walk.step_x = static_cast<std::int32_t>(span.step_x);
            walk.step_y = static_cast<std::int32_t>(span.step_y);
            auto* gathered = reinterpret_cast<std::uint32_t*>(row_);
            gather_.row(gathered, span.count, walk);
            blit_.kernel(destination_ + span.dst_y * pitch_ + (std::int64_t{span.dst_x} << pixel_shift_), gathered,
                         span.count, blit_.inputs);
            return;
        }
        draw_one_by_one(span);
    }
    // Starts fetching destination row y from column x0 to column x1, held inside the destination, for a span that
    // is drawn soon.
    void fetch(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
        constexpr std::uintptr_t line = 64;
        if (static_cast<std::uint64_t>(y) >= static_cast<std::uint64_t>(height_)) return;
        const std::int64_t first = std::max<std::int64_t>(x0, 0), end = std::min<std::int64_t>(x1 + 1, width_);
        const auto row = reinterpret_cast<std::uintptr_t>(destination_ + y * pitch_);
        const std::uintptr_t to = row + static_cast<std::uintptr_t>(end << pixel_shift_);
        for (std::uintptr_t a = (row + static_cast<std::uintptr_t>(first << pixel_shift_)) & ~(line - 1); a < to;
             a += line) {
            __builtin_prefetch(reinterpret_cast<const void*>(a), 1);
        }
    }

private:
    // Whether every position of the span lies inside the source. The positions move in a straight line, so with
    // both ends inside every one is.
    bool inside_source(const AffineSpan& span) const {
        const std::int64_t last = span.count - 1;
        const auto within = [](std::int64_t p, std::int32_t side) {
            return static_cast<std::uint64_t>(p) < static_cast<std::uint64_t>(side) << fixed_shift;
        };
        return within(span.x, source_width_) && within(span.x + last * span.step_x, source_width_) &&
               within(span.y, source_height_) && within(span.y + last * span.step_y, source_height_);
    }

    // A span that the vectors do not take: one that leaves the source, any at 8 and 16 bits, and any onto the
    // source itself.
    void draw_one_by_one(const AffineSpan& span) const;

    SpanBlit blit_;
    std::byte* destination_ = nullptr;  // the destination's pixels, rows and columns
    std::int64_t pitch_ = 0;
    std::int32_t width_ = 0, height_ = 0, pixel_shift_ = 0;
    bool overlap_ = false;  // the source's pixels and the destination's share bytes
    // 32-bit bitmaps apart, the source's positions and pixel indices within 31 bits: the spans inside the source
    // that fill a vector are gathered by vectors.
    bool by_vectors_ = false;
    TurnedWalk source_;  // the source's pixels, pitch and last index, for the walks by vectors
    std::int32_t source_width_ = 0, source_height_ = 0;
    std::byte* row_ = nullptr;  // the scratch row of gathered pixels
    TurnedGather32 gather_;
};

// The rows of a scaled blit, which all share their columns and their walk along a source row: `count` pixels
// from column dst_x, pixel i reading source column (x + i step_x) >> 16, held inside the source like the affine
// walk's, worked out once for all rows. One blit at a time: the columns and the gathered row live in scratch rows
// of the renderer.
class ScaledSpans {
public:
    ScaledSpans(const SpanBlit& blit, std::int32_t dst_x, std::int32_t count, std::int64_t x, std::int64_t step_x);

    // Draws destination row dst_y from source row source_row, which is held inside the source too. The gathered
    // row serves again while the source row stays the same.
    void draw(std::int32_t dst_y, std::int32_t source_row);

private:
    SpanBlit blit_;
    std::int32_t dst_x_, count_;
    const std::int32_t* columns_ = nullptr;
    bool overlap_ = false;        // the source's pixels and the destination's share bytes
    std::byte* row_ = nullptr;    // the scratch row of gathered pixels
    std::int32_t gathered_ = -1;  // the source row in the scratch row, or -1
    Gather32 gather_;             // 32-bit rows that do not overlap: by vectors, as the plan says
    GatherPlan plan_;
};

}  // namespace qzv::graphics2d::renderer
