// A bitmap drawn onto itself or onto a view of its pixels, in a blend mode, through the rectangle, block and tiled
// front-ends under either driver: every pixel is read when its step in the plain walk comes, after the pixels
// before it were written, whatever member the cell takes, and goes through that driver's per-pixel rule, read apart
// from the kernels.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "blend_rules.h"
#include "engine_support.h"
#include "kernel.h"
#include "solid_rules.h"
#include "tests/support/vector_targets.h"
#include "vector.h"

namespace qzv::test::graphics2d {
namespace {

namespace r = qzv::graphics2d::renderer;

constexpr std::int32_t width = 37, height = 5;
constexpr std::uint32_t tint_colour = 0x00306090;
constexpr std::int32_t tint_intensity = 170;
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

// A block of w x h pixels cut from (sx, sy) and drawn at (x, y) on the same picture, all inside: moved on, so that
// each pixel reads one just written, and moved back.
struct Block {
    std::int32_t x, y, sx, sy, w, h;
};
constexpr Block blocks[] = {{5, 0, 0, 0, 30, 5}, {0, 0, 4, 1, 33, 4}, {1, 1, 0, 0, 36, 4}};

class OntoItselfTest : public Engine {
protected:
    std::mt19937 random{5};

    Bitmap* scrambled(Bitmap* b) {
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) write_pixel(*b, x, y, random() % 5 == 0 ? 0 : random());
        }
        return b;
    }
    Bitmap* scrambled(std::int32_t depth) {
        return scrambled(services().bitmap_new(bitmap_type, width, height, depth, 1));
    }

    // One pixel by the cell's rule, read apart from its kernels.
    static std::uint32_t step(const r::Cell& cell, std::uint32_t s, std::uint32_t d) {
        if (cell.row == 0) return renderer::solid_rules::solid_reference(cell, s, d);
        return renderer::blend_rules::blend_reference(cell, {cell.depth, tint_colour, tint_intensity}, s, d);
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
            *reinterpret_cast<TintFx*>(static_cast<std::uintptr_t>(tint_)) = {0, tint_colour, tint_intensity};
        }
        return tint_;
    }

    static std::size_t index(std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }

    static std::vector<std::uint32_t> pixels_of(const Bitmap& b) {
        std::vector<std::uint32_t> out;
        for (std::int32_t y = 0; y < b.height; ++y) {
            for (std::int32_t x = 0; x < b.width; ++x) out.push_back(read_pixel(b, x, y));
        }
        return out;
    }

    // The plain walk over the destination box: rows from the top, pixels from the left, each source pixel, the one
    // at source(x, y), read as it stands when its step comes.
    struct Box {
        std::int32_t x0, y0, x1, y1;  // x1 and y1 just past the box
    };
    template <class Source>
    static std::vector<std::uint32_t> walked(std::vector<std::uint32_t> p, const r::Cell& cell, const Box& box,
                                             Source source) {
        for (std::int32_t y = box.y0; y < box.y1; ++y) {
            for (std::int32_t x = box.x0; x < box.x1; ++x) {
                std::uint32_t& d = p[index(x, y)];
                d = step(cell, p[source(x, y)], d);
            }
        }
        return p;
    }

    // The picture placed at (x, y) on itself, clipped by its own edges.
    static std::vector<std::uint32_t> placed(const std::vector<std::uint32_t>& p, const r::Cell& cell, std::int32_t x,
                                             std::int32_t y, std::int32_t flags) {
        const Box box{std::max(x, 0), std::max(y, 0), std::min(x + width, width), std::min(y + height, height)};
        return walked(p, cell, box, [&](std::int32_t dx, std::int32_t dy) {
            return index((flags & hmirror) != 0 ? width - 1 - (dx - x) : dx - x,
                         (flags & vmirror) != 0 ? height - 1 - (dy - y) : dy - y);
        });
    }

    // A tiled fill of the whole bitmap with the phase (px, 0).
    static std::vector<std::uint32_t> tiled(const std::vector<std::uint32_t>& p, const r::Cell& cell, std::int32_t px) {
        return walked(p, cell, {0, 0, width, height},
                      [&](std::int32_t dx, std::int32_t dy) { return index((dx + px) % width, dy); });
    }

    // A block of w x h pixels from (sx, sy) to (x, y), all inside.
    static std::vector<std::uint32_t> blocked(const std::vector<std::uint32_t>& p, const r::Cell& cell,
                                              const Block& k) {
        return walked(p, cell, {k.x, k.y, k.x + k.w, k.y + k.h},
                      [&](std::int32_t dx, std::int32_t dy) { return index(k.sx + dx - k.x, k.sy + dy - k.y); });
    }

    // A record over the same pixels as b, as a view is.
    Bitmap* view_of(const Bitmap& b) {
        Bitmap* v = services().bitmap_new_view(b.width, b.height, b.depth);
        v->pixels = b.pixels;
        return v;
    }

    void every_placement(r::Driver driver);

    std::uint32_t tint_ = 0;
};

void OntoItselfTest::every_placement(r::Driver driver) {
    // Where the picture's top-left pixel lands, and the flags; the last ones draw onto a view of the picture.
    struct Placement {
        std::int32_t x, y, flags;
        bool view = false;
    };
    const Placement placements[] = {{1, 0, flags_nokey},           {9, 0, flags_nokey},
                                    {0, 1, flags_nokey},           {-3, 0, 0},
                                    {0, 0, flags_nokey | hmirror}, {2, 0, hmirror},
                                    {0, 0, flags_nokey | vmirror}, {1, 1, flags_nokey | hmirror | vmirror},
                                    {1, 0, flags_nokey, true},     {0, 0, flags_nokey | hmirror, true}};
    for (const std::int32_t depth : {16, 32}) {
        ASSERT_EQ(host->call("mode_set", 320, 200, depth, mode_donotfade), 1);
        for (const Mode& m : modes) {
            const std::string what = std::string(r::vector_target_name()) + " driver " +
                                     std::to_string(static_cast<int>(driver)) + " depth " + std::to_string(depth) +
                                     " mode " + std::to_string(m.mode);
            for (const Placement& at : placements) {
                Bitmap* b = scrambled(depth);
                const r::Cell cell{.depth = depth,
                                   .row = m.row,
                                   .column = at.flags >= flags_nokey ? r::KeyColumn::nokey : r::KeyColumn::key,
                                   .alpha = m.alpha,
                                   .driver = driver};
                const std::vector<std::uint32_t> want = placed(pixels_of(*b), cell, at.x, at.y, at.flags);
                // The top-left anchor moves to the far edge of a mirrored axis.
                RenderRecord rec = record(b, m, at.x + ((at.flags & hmirror) != 0 ? width : 0),
                                          at.y + ((at.flags & vmirror) != 0 ? height : 0), at.flags);
                if (at.view) rec.destination = view_of(*b);
                ASSERT_EQ(services().blit_rect(&rec), 1);
                EXPECT_EQ(pixels_of(*b), want) << what << " at " << at.x << ", " << at.y << " flags " << at.flags
                                               << (at.view ? " onto a view" : "");
                if (at.view) services().bitmap_destroy(rec.destination);
                services().bitmap_destroy(b);
            }
            for (const Block& k : blocks) {
                Bitmap* b = scrambled(depth);
                const r::Cell cell{
                    .depth = depth, .row = m.row, .column = r::KeyColumn::nokey, .alpha = m.alpha, .driver = driver};
                const std::vector<std::uint32_t> want = blocked(pixels_of(*b), cell, k);
                RenderRecord rec = record(b, m, 0, 0, flags_nokey);
                rec.entity.transform.block = {1, {k.sx, k.sy}, {k.x, k.y}, k.w, k.h};
                ASSERT_EQ(services().blit_block(&rec), 1);
                EXPECT_EQ(pixels_of(*b), want) << what << " block to " << k.x << ", " << k.y;
                services().bitmap_destroy(b);
            }
            // Each row reads itself, from a column further on; the last fill onto a view.
            struct Fill {
                std::int32_t phase;
                bool view = false;
            };
            for (const Fill f : {Fill{1}, Fill{5}, Fill{36}, Fill{5, true}}) {
                Bitmap* b = scrambled(depth);
                const r::Cell cell{.depth = depth,
                                   .row = m.row,
                                   .column = r::KeyColumn::nokey,
                                   .alpha = m.alpha,
                                   .geometry = r::Geometry::tiled,
                                   .driver = driver};
                const std::vector<std::uint32_t> want = tiled(pixels_of(*b), cell, f.phase);
                RenderRecord rec = record(b, m, f.phase, 0, flags_nokey);
                if (f.view) rec.destination = view_of(*b);
                ASSERT_EQ(services().blit_tiled(&rec), 1);
                EXPECT_EQ(pixels_of(*b), want) << what << " tiled, phase " << f.phase << (f.view ? " onto a view" : "");
                if (f.view) services().bitmap_destroy(rec.destination);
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

// map_block_copy within one graphic, the keyed copy at alpha 255, whose 16-bit member is the MMX driver's own: a
// block moved on reads the pixels that it has just written, under either driver.
TEST_F(OntoItselfTest, ABlockCopiedWithinItsGraphicGoesPixelByPixelInWalkOrder) {
    std::int32_t code = 1000;
    on_each_vector_target([&] {
        for (const std::int32_t driver : {renderer_driver_software, renderer_driver_simd}) {
            ASSERT_EQ(host->call("mode_set_renderer", driver), 1);
            for (const std::int32_t depth : {16, 32}) {
                ASSERT_EQ(host->call("mode_set", 320, 200, depth, mode_donotfade), 1);
                const r::Cell cell{.depth = depth,
                                   .row = 0,
                                   .column = r::KeyColumn::key,
                                   .driver = driver == renderer_driver_simd ? r::Driver::mmx : r::Driver::plain};
                for (const Block& k : blocks) {
                    Bitmap* b = scrambled(graphic(++code, width, height));
                    const std::vector<std::uint32_t> want = blocked(pixels_of(*b), cell, k);
                    ASSERT_EQ(host->call("map_block_copy", 0, code, k.x, k.y, code, k.sx, k.sy, k.w, k.h), 1);
                    EXPECT_EQ(pixels_of(*b), want) << r::vector_target_name() << " driver " << driver << " depth "
                                                   << depth << " block to " << k.x << ", " << k.y;
                }
            }
        }
    });
}

}  // namespace
}  // namespace qzv::test::graphics2d
