// The rectangle walk: every width and mirror gives what a plain per-pixel walk gives, and a bitmap drawn onto
// itself follows the walk order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kernel.h"
#include "walk.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;

struct Picture {
    std::vector<std::uint32_t> pixels;
    Bitmap bitmap{};
    Picture(std::int32_t w, std::int32_t h, std::uint32_t seed) : pixels(static_cast<std::size_t>(w) * h) {
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u + seed);
        bitmap.width = w;
        bitmap.height = h;
        bitmap.depth = 32;
        bitmap.pitch = 4 * w;
        bitmap.pixels = pixels.data();
    }
    std::uint32_t& at(std::int32_t x, std::int32_t y) { return pixels[static_cast<std::size_t>(y) * bitmap.width + x]; }
};

const RowKernel copy = row_kernel({32, 0, KeyColumn::nokey, 255, false, false});

TEST(Walk, EveryWidthAndMirrorMatchesAPlainWalk) {
    for (std::int32_t width = 1; width <= 17; ++width) {
        for (int mirror = 0; mirror < 4; ++mirror) {
            Picture src(20, 5, 1), dst(24, 6, 2), want(24, 6, 2);
            const bool h = (mirror & 1) != 0, v = (mirror & 2) != 0;
            const RectWalk walk{&dst.bitmap, &src.bitmap, 3, 1, width, 4, h ? 1 + width - 1 : 1, v ? 4 : 0, h, v};
            walk_rect(walk, copy, {});
            for (std::int32_t y = 0; y < 4; ++y) {
                for (std::int32_t x = 0; x < width; ++x) {
                    want.at(3 + x, 1 + y) = src.at(h ? 1 + width - 1 - x : 1 + x, v ? 4 - y : y);
                }
            }
            EXPECT_EQ(dst.pixels, want.pixels) << "width " << width << " mirror " << mirror;
        }
    }
}

TEST(Walk, ABitmapDrawnOntoItselfSmearsInWalkOrder) {
    Picture p(8, 1, 0);
    for (std::int32_t x = 0; x < 8; ++x) p.at(x, 0) = static_cast<std::uint32_t>(x);
    // Moved right by one: each pixel is read after its left neighbour was written, so the first value runs on.
    walk_rect({&p.bitmap, &p.bitmap, 1, 0, 7, 1, 0, 0, false, false}, copy, {});
    EXPECT_EQ(p.pixels, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 0}));
    for (std::int32_t x = 0; x < 8; ++x) p.at(x, 0) = static_cast<std::uint32_t>(x);
    // Mirrored onto itself: the right half reads what the left half has just written.
    walk_rect({&p.bitmap, &p.bitmap, 0, 0, 8, 1, 7, 0, true, false}, copy, {});
    EXPECT_EQ(p.pixels, (std::vector<std::uint32_t>{7, 6, 5, 4, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace qzv::test::renderer
