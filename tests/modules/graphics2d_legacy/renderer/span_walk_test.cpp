// The span walks: each destination pixel takes the source pixel under the floor of its 16.16 position, held inside
// the source, as a plain per-pixel walk reads it; scaled rows that share a source row are gathered once; a bitmap
// drawn onto itself follows the walk order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kernel.h"
#include "span_walk.h"
#include "tests/support/vector_targets.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;

constexpr std::int64_t one = std::int64_t{1} << 16;

// A bitmap of any depth whose pixel (x, y) holds a value of its own (cut to the pixel size).
struct Picture {
    std::vector<std::uint8_t> bytes;
    Bitmap bitmap{};
    Picture(std::int32_t w, std::int32_t h, std::int32_t depth, std::uint32_t seed = 0)
        : bytes(static_cast<std::size_t>(w) * h * (depth / 8)) {
        bitmap.width = w;
        bitmap.height = h;
        bitmap.depth = depth;
        bitmap.pitch = w * (depth / 8);
        bitmap.pixels = bytes.data();
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) put(x, y, static_cast<std::uint32_t>(y * 7919 + x * 31) + seed);
        }
    }
    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* p = bytes.data() + static_cast<std::size_t>(y) * bitmap.pitch;
        if (bitmap.depth == 8) return p[x];
        if (bitmap.depth == 16) return reinterpret_cast<const std::uint16_t*>(p)[x];
        return reinterpret_cast<const std::uint32_t*>(p)[x];
    }
    void put(std::int32_t x, std::int32_t y, std::uint32_t v) {
        std::uint8_t* p = bytes.data() + static_cast<std::size_t>(y) * bitmap.pitch;
        if (bitmap.depth == 8) p[x] = static_cast<std::uint8_t>(v);
        if (bitmap.depth == 16) reinterpret_cast<std::uint16_t*>(p)[x] = static_cast<std::uint16_t>(v);
        if (bitmap.depth == 32) reinterpret_cast<std::uint32_t*>(p)[x] = v;
    }
};

RowKernel copy(std::int32_t depth) { return row_kernel({depth, 0, KeyColumn::nokey, 255, false, false}); }

// The plain reading: the floor of the position, brought to the nearest pixel of the source.
std::int32_t pixel_of(std::int64_t position, std::int32_t side) {
    const std::int64_t floor = position >= 0 ? position / one : -((-position + one - 1) / one);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(floor, 0, side - 1));
}

TEST(SpanWalk, AffineSpansReadWhatAPlainWalkReads) {
    struct Walk {
        std::int64_t x, y, step_x, step_y;
    };
    const Walk walks[] = {
        {0, 0, one, 0},                         // one source row, forwards
        {12 * one - 1, 3 * one, -one, 0},       // backwards
        {one / 2, one / 2, 0, one},             // down a source column
        {0x1FFFF, 0x1FFFF, 0, 0},               // one pixel throughout, its fraction dropped
        {5 * one + 77, one, 20000, 13107},      // slantwise by fractions
        {-3 * one, -one, one + 999, one / 3},   // from outside the top-left corner, into the source
        {10 * one, 8 * one, 3 * one, 2 * one},  // and out past the bottom-right one
    };
    for (std::int32_t depth : {8, 16, 32}) {
        for (const Walk& w : walks) {
            for (std::int32_t count = 1; count <= 15; count += 2) {
                const Picture src(13, 9, depth);
                Picture dst(20, 3, depth, 5), want(20, 3, depth, 5);
                draw_affine_span({&dst.bitmap, &src.bitmap, copy(depth), {}},
                                 {2, 1, count, w.x, w.y, w.step_x, w.step_y});
                for (std::int32_t i = 0; i < count; ++i) {
                    want.put(2 + i, 1, src.at(pixel_of(w.x + i * w.step_x, 13), pixel_of(w.y + i * w.step_y, 9)));
                }
                EXPECT_EQ(dst.bytes, want.bytes) << "depth " << depth << " count " << count << " from " << w.x;
            }
        }
    }
}

TEST(SpanWalk, PositionsPastTheIntRangeStillReadTheirPixel) {
    // 16.16 positions of a source wider than 32767 pixels need more than 32 bits.
    const Picture src(40000, 1, 32);
    Picture dst(4, 1, 32);
    draw_affine_span({&dst.bitmap, &src.bitmap, copy(32), {}}, {0, 0, 4, 39996 * one, 0, one, 0});
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(dst.at(i, 0), src.at(39996 + i, 0));
    ScaledSpans rows({&dst.bitmap, &src.bitmap, copy(32), {}}, 0, 4, 39999 * one, -13107 * one);
    rows.draw(0, 0);
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(dst.at(i, 0), src.at(std::max(39999 - 13107 * i, 0), 0));
}

TEST(SpanWalk, ScaledRowsReadTheirSourceRowWhereverThePreviousRowsCameFrom) {
    for (std::int32_t depth : {8, 16, 32}) {
        const Picture src(9, 4, depth);
        Picture dst(11, 7, depth, 3), want(11, 7, depth, 3);
        const std::int64_t x = one / 3, step = one * 3 / 4;
        ScaledSpans rows({&dst.bitmap, &src.bitmap, copy(depth), {}}, 1, 9, x, step);
        // Repeated, revisited and outside rows; the last two are held to the source's first and last.
        const std::int32_t source_rows[] = {0, 0, 2, 1, 1, -4, 9};
        for (std::int32_t y = 0; y < 7; ++y) {
            rows.draw(y, source_rows[y]);
            for (std::int32_t i = 0; i < 9; ++i) {
                want.put(1 + i, y, src.at(pixel_of(x + i * step, 9), std::clamp(source_rows[y], 0, 3)));
            }
        }
        EXPECT_EQ(dst.bytes, want.bytes) << "depth " << depth;
    }
}

// Rows gathered by whole vectors, where a group's columns fit one vector of the source row, and by columns
// elsewhere: grown, as they are, shrunk, mirrored, from outside the source, up to its last pixel, and from a source
// narrower than a vector, at run lengths around the vector widths, on each vector target.
TEST(SpanWalk, ScaledRowsReadWhatAPlainWalkReads) {
    struct Walk {
        std::int32_t width;
        std::int64_t x, step;
    };
    const Walk walks[] = {
        {40, one / 3, one * 2 / 3},        // grown by half
        {40, 0, one},                      // as they are
        {70, one / 2, one * 2 + 7},        // shrunk to less than half
        {40, 40 * one - 1, -one * 2 / 3},  // mirrored and grown
        {40, -5 * one, one * 3 / 4},       // from outside the left edge
        {40, 30 * one + 5, one / 4},       // up to the last pixel and held there
        {3, 0, one / 5},                   // a source narrower than any vector
        {20, one * 19, 0},                 // one column throughout
    };
    on_each_vector_target([&] {
        for (std::int32_t depth : {8, 16, 32}) {
            for (const Walk& w : walks) {
                for (const std::int32_t count : {1, 3, 4, 7, 8, 9, 15, 16, 17, 33, 50}) {
                    const Picture src(w.width, 3, depth, 11);
                    Picture dst(52, 3, depth, 5), want(52, 3, depth, 5);
                    ScaledSpans rows({&dst.bitmap, &src.bitmap, copy(depth), {}}, 2, count, w.x, w.step);
                    for (std::int32_t y = 0; y < 3; ++y) {
                        rows.draw(y, 2 - y);
                        for (std::int32_t i = 0; i < count; ++i) {
                            want.put(2 + i, y, src.at(pixel_of(w.x + i * w.step, w.width), 2 - y));
                        }
                    }
                    EXPECT_EQ(dst.bytes, want.bytes)
                        << "depth " << depth << " width " << w.width << " from " << w.x << " count " << count;
                }
            }
        }
    });
}

TEST(SpanWalk, ABitmapDrawnOntoItselfReadsEachPixelWhenItsStepComes) {
    Picture p(8, 2, 32);
    for (std::int32_t x = 0; x < 8; ++x) p.put(x, 0, static_cast<std::uint32_t>(x));
    // Moved right by one along its own row: each pixel is read after its left neighbour was written.
    draw_affine_span({&p.bitmap, &p.bitmap, copy(32), {}}, {1, 0, 7, 0, 0, one, 0});
    for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(p.at(x, 0), 0u) << x;
    // Mirrored onto itself: the right half reads what the left half has just written.
    for (std::int32_t x = 0; x < 8; ++x) p.put(x, 0, static_cast<std::uint32_t>(x));
    ScaledSpans mirrored({&p.bitmap, &p.bitmap, copy(32), {}}, 0, 8, 8 * one - 1, -one);
    mirrored.draw(0, 0);
    const std::uint32_t want[] = {7, 6, 5, 4, 4, 5, 6, 7};
    for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(p.at(x, 0), want[x]) << x;
}

}  // namespace
}  // namespace qzv::test::renderer
