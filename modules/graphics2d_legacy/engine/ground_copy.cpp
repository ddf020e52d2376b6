// The body of ground_copy and screen_copy: a region of a surface copied into a graphic by nearest pixels, in 8.8
// fixed-point steps.
#include "ground_copy.h"

#include <algorithm>
#include <cstddef>

#include "engine.h"
#include "graph_arguments.h"
#include "regions.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t step_bits = 8;                             // steps are 8.8 fixed point
constexpr std::int64_t unit_step = std::int64_t{1} << step_bits;  // the step of a copy at the same size

// One axis of a rectangle: its first pixel and how many.
struct Span {
    std::int64_t start, size;
};

// The graphic's side of one axis: a start before 0 moves to 0 with the size kept, and the size stops at the
// graphic's edge.
Span target_span(std::int32_t start, std::int32_t size, std::int32_t side) {
    const std::int64_t s = std::max(start, 0);
    return {s, std::min<std::int64_t>(size, side - s)};
}

// The ground's side of one axis: the box's two ends cut to the ground.
Span source_span(std::int32_t first, std::int32_t last, std::int32_t side) {
    const std::int64_t s = std::max(first, 0), e = std::min(last, side - 1);
    return {s, e - s + 1};
}

// Source pixels per target pixel, truncated, with the quotient taken in single precision.
std::int64_t step(const Span& source, const Span& target) {
    return static_cast<std::int64_t>(static_cast<float>(source.size * unit_step) / static_cast<float>(target.size));
}

struct RescaledCopy {
    Span source_x, source_y;  // on the ground
    Span target_x, target_y;  // on the graphic
    std::int64_t step_x, step_y;
};

// Target pixel (i, j) of the rectangle takes source pixel (i x step_x >> 8, j x step_y >> 8) of the box. A
// truncated step never carries the last pixel past the box; the cut to the box's last pixel holds that however
// the quotient rounded.
template <class Pixel>
void copy_rescaled(const Bitmap& from, Bitmap& to, const RescaledCopy& c) {
    const std::int64_t last_column = c.source_x.size - 1, last_row = c.source_y.size - 1;
    const auto* source_pixels = static_cast<const std::byte*>(from.pixels);
    auto* target_pixels = static_cast<std::byte*>(to.pixels);
    for (std::int64_t j = 0; j < c.target_y.size; ++j) {
        const std::int64_t row = c.source_y.start + std::min((j * c.step_y) >> step_bits, last_row);
        const auto* source = reinterpret_cast<const Pixel*>(source_pixels + row * from.pitch) + c.source_x.start;
        auto* target = reinterpret_cast<Pixel*>(target_pixels + (c.target_y.start + j) * to.pitch) + c.target_x.start;
        for (std::int64_t i = 0; i < c.target_x.size; ++i) {
            target[i] = source[std::min((i * c.step_x) >> step_bits, last_column)];
        }
    }
}

}  // namespace

Result<std::int32_t> copy_rescaled(const Bitmap* from, std::int32_t region, Bitmap& to, const CopyRectangle& target) {
    if (from == nullptr || from->pixels == nullptr || to.pixels == nullptr || to.depth != from->depth) return refused;
    const RegionBox& box = engine().regions->box(region);
    RescaledCopy c{.source_x = source_span(box.x0, box.x1, from->width),
                   .source_y = source_span(box.y0, box.y1, from->height),
                   .target_x = target_span(target.x, target.width, to.width),
                   .target_y = target_span(target.y, target.height, to.height)};
    if (c.target_x.size <= 0 || c.target_y.size <= 0 || c.source_x.size <= 0 || c.source_y.size <= 0) return refused;
    c.step_x = step(c.source_x, c.target_x);
    c.step_y = step(c.source_y, c.target_y);
    switch (from->depth) {
        case 8:
            copy_rescaled<std::uint8_t>(*from, to, c);
            break;
        case 16:
            copy_rescaled<std::uint16_t>(*from, to, c);
            break;
        default:
            copy_rescaled<std::uint32_t>(*from, to, c);
            break;
    }
    return 1;
}

Result<std::int32_t> ground_copy(std::int32_t region, std::int32_t file, std::int32_t graph, std::int32_t x,
                                 std::int32_t y, std::int32_t width, std::int32_t height) {
    if (region_defined_get(region) == 0) return ScriptError{ErrorCode::bad_region, 1, region};
    const GraphLookup g{file, graph, 2, 3};
    if (auto error = g.check()) return *error;
    return copy_rescaled(ground(), region, g.bitmap(), {x, y, width, height});
}

}  // namespace qzv::graphics2d
