// A bitmap drawn onto itself in a blend mode, through the rectangle and tiled front-ends under either driver: every
// pixel is read when its step in the plain walk comes, after the pixels before it were written, whatever member the
// cell takes, and goes through that driver's rule for one pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine_support.h"
#include "kernel.h"
#include "tests/support/vector_targets.h"
#include "vector.h"

namespace qzv::test::graphics2d {
namespace {

namespace r = qzv::graphics2d::renderer;

constexpr std::int32_t width = 37, height = 5;
constexpr std::int32_t fx_advanced = 0x3fffffff;
constexpr std::int32_t flags_nokey = 8, hmirror = 1, vmirror = 2;

struct Mode {
    std::int32_t mode, row, alpha;
};
// The translucent copy, add, subtract, multiply, screen, a channel blend, the inverts, a luma mode and the tint; the
// add at alpha 255 too, where the MMX driver has its 32-bit member.
constexpr Mode modes[] = {{0, 0, 200},     {13, 13, 200},   {13, 13, 255},         {14, 14, 200},
                          {15, 15, 200},   {17, 17, 200},   {22, 22, 200},         {1001, 24, 200},
                          {1006, 29, 200}, {1012, 35, 200}, {fx_advanced, 38, 200}};

class OntoItselfTest : public Engine {
protected:
    std::mt19937 random{5};

    Bitmap* scrambled(std::int32_t depth) {
        Bitmap* b = services().bitmap_new(bitmap_type, width, height, depth, 1);
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) write_pixel(*b, x, y, random() % 5 == 0 ? 0 : random());
        }
        return b;
    }

    // One pixel through the cell's kernel, the rule that every step of the walk applies.
    static std::uint32_t step(const r::Cell& cell, const r::RowInputs& in, std::uint32_t s, std::uint32_t d) {
        const r::RowKernel k = r::row_kernel(cell);
        if (cell.depth == 16) {
            auto s16 = static_cast<std::uint16_t>(s), d16 = static_cast<std::uint16_t>(d);
            k(&d16, &s16, 1, in);
            return d16;
        }
        k(&d, &s, 1, in);
        return d;
    }

    RenderRecord record(Bitmap* b, const Mode& m, std::int32_t x, std::int32_t y, std::int32_t flags) {
        RenderRecord rec{};
        rec.entity.asset.source.fnt = rec.entity.asset.target.fnt = -1;
        rec.entity.visibility.visible = 1;
        rec.entity.visibility.region = -1;
        rec.entity.transform.position = {x, y, 0};
        rec.entity.transform.set.flags = flags;
        rec.entity.fx.mode = m.mode;
        rec.entity.fx.alpha = m.alpha;
        rec.entity.fx.fxref = script_ptr<void>::from_address(tint_address());
        rec.source = rec.destination = b;
        return rec;
    }

    std::uint32_t tint_address() {
        if (tint_ == 0) {
            tint_ = host->allocate(sizeof(TintFx));
            *reinterpret_cast<TintFx*>(static_cast<std::uintptr_t>(tint_)) = {0, 0x00306090, 170};
        }
        return tint_;
    }

    static std::size_t index(std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }

    static r::RowInputs inputs(const r::Cell& cell) {
        return {.alpha = cell.alpha, .channels = r::channel_set(cell), .tint = 0x00306090, .intensity = 170};
    }

    static std::vector<std::uint32_t> pixels_of(const Bitmap& b) {
        std::vector<std::uint32_t> out;
        for (std::int32_t y = 0; y < b.height; ++y) {
            for (std::int32_t x = 0; x < b.width; ++x) out.push_back(read_pixel(b, x, y));
        }
        return out;
    }

    // The plain walk of a rectangle placed at (x, y) on its own bitmap: rows from the top, pixels from the left,
    // each source pixel read as it stands when its step comes.
    static std::vector<std::uint32_t> walked(std::vector<std::uint32_t> p, const r::Cell& cell, std::int32_t x,
                                             std::int32_t y, std::int32_t flags) {
        const r::RowInputs in = inputs(cell);
        for (std::int32_t dy = std::max(y, 0); dy < std::min(y + height, height); ++dy) {
            for (std::int32_t dx = std::max(x, 0); dx < std::min(x + width, width); ++dx) {
                const std::int32_t sx = (flags & hmirror) != 0 ? width - 1 - (dx - x) : dx - x;
                const std::int32_t sy = (flags & vmirror) != 0 ? height - 1 - (dy - y) : dy - y;
                std::uint32_t& d = p[index(dx, dy)];
                d = step(cell, in, p[index(sx, sy)], d);
            }
        }
        return p;
    }

    // The plain walk of a tiled fill of the whole bitmap with the phase (px, py).
    static std::vector<std::uint32_t> tiled(std::vector<std::uint32_t> p, const r::Cell& cell, std::int32_t px,
                                            std::int32_t py) {
        const r::RowInputs in = inputs(cell);
        for (std::int32_t dy = 0; dy < height; ++dy) {
            for (std::int32_t dx = 0; dx < width; ++dx) {
                const std::int32_t sx = (dx + px) % width, sy = (dy + py) % height;
                std::uint32_t& d = p[index(dx, dy)];
                d = step(cell, in, p[index(sx, sy)], d);
            }
        }
        return p;
    }

    void every_placement(r::Driver driver);

    std::uint32_t tint_ = 0;
};

void OntoItselfTest::every_placement(r::Driver driver) {
    // Where the picture's top-left pixel lands, and the flags.
    struct Placement {
        std::int32_t x, y, flags;
    };
    const Placement placements[] = {{1, 0, flags_nokey},           {9, 0, flags_nokey},
                                    {0, 1, flags_nokey},           {-3, 0, 0},
                                    {0, 0, flags_nokey | hmirror}, {2, 0, hmirror},
                                    {0, 0, flags_nokey | vmirror}, {1, 1, flags_nokey | hmirror | vmirror}};
    for (const std::int32_t depth : {16, 32}) {
        ASSERT_EQ(host->call("mode_set", 320, 200, depth, mode_donotfade), 1);
        for (const Mode& m : modes) {
            for (const Placement& at : placements) {
                Bitmap* b = scrambled(depth);
                const r::Cell cell{.depth = depth,
                                   .row = m.row,
                                   .column = at.flags >= flags_nokey ? r::KeyColumn::nokey : r::KeyColumn::key,
                                   .alpha = m.alpha,
                                   .driver = driver};
                const std::vector<std::uint32_t> want = walked(pixels_of(*b), cell, at.x, at.y, at.flags);
                // The top-left anchor moves to the far edge of a mirrored axis.
                RenderRecord rec = record(b, m, at.x + ((at.flags & hmirror) != 0 ? width : 0),
                                          at.y + ((at.flags & vmirror) != 0 ? height : 0), at.flags);
                ASSERT_EQ(services().blit_rect(&rec), 1);
                EXPECT_EQ(pixels_of(*b), want)
                    << r::vector_target_name() << " driver " << static_cast<int>(driver) << " depth " << depth
                    << " mode " << m.mode << " at " << at.x << ", " << at.y << " flags " << at.flags;
                services().bitmap_destroy(b);
            }
            // Each row reads itself, from a column further on.
            for (const std::int32_t phase : {1, 5, 36}) {
                Bitmap* b = scrambled(depth);
                const r::Cell cell{.depth = depth,
                                   .row = m.row,
                                   .column = r::KeyColumn::nokey,
                                   .alpha = m.alpha,
                                   .geometry = r::Geometry::tiled,
                                   .driver = driver};
                const std::vector<std::uint32_t> want = tiled(pixels_of(*b), cell, phase, 0);
                RenderRecord rec = record(b, m, phase, 0, flags_nokey);
                ASSERT_EQ(services().blit_tiled(&rec), 1);
                EXPECT_EQ(pixels_of(*b), want) << r::vector_target_name() << " driver " << static_cast<int>(driver)
                                               << " tiled, depth " << depth << " mode " << m.mode << " phase " << phase;
                services().bitmap_destroy(b);
            }
        }
    }
}

TEST_F(OntoItselfTest, EveryBlendModeGoesPixelByPixelInWalkOrder) {
    on_each_vector_target([&] {
        ASSERT_EQ(host->call("mode_set_renderer", renderer_driver_software), 1);
        every_placement(r::Driver::plain);
        ASSERT_EQ(host->call("mode_set_renderer", renderer_driver_simd), 1);
        every_placement(r::Driver::mmx);
    });
}

}  // namespace
}  // namespace qzv::test::graphics2d
