// Records that a careless or hostile caller could hand to any front-end: positions, sizes, shears, angles, blocks,
// regions, control points and anchor overrides at the edges of the int range, every blend mode with tint records of
// any value, sources of every size and depth, a graphic drawn onto itself, a view without pixels, under either
// driver. None may read or write outside a bitmap (the sanitizers watch the pixel blocks), and none may change a
// pixel outside its clip box.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

// Draws thousands of randomly built render records through the blit entry points and checks that
// every pixel outside the permitted box keeps its bytes. For each record, run repaints the
// destination with a known pattern, snapshots it, has record fill in the fields and clip_of work
// out the box, then blits and compares. The expected box comes from the record and the region
// table alone, so it does not depend on the blit's own clipping. Pixels inside the box are not
// compared.
constexpr std::int32_t width = 64;
constexpr std::int32_t height = 40;
constexpr std::int32_t small_region = 1;  // defined below, partly off the screen
constexpr std::int32_t undefined_region = 2;
constexpr std::int32_t fx_advanced = 0x3fffffff;

// The generator and the tint record are shared by the helpers. run must allocate the tint record
// before the first call to record, which writes through its address.
class HostileRecordsTest : public Engine {
protected:
    // The fixed seed and a new fixture object for each test make the draws repeat, so a failing
    // record number can be reproduced. Adding, removing or reordering a draw changes every later
    // record.
    std::mt19937 random{2024};

    std::int32_t value() {
        static constexpr std::int32_t edges[] = {0,     1,      -1,      2,       3,       7,           50,
                                                 100,   -100,   150,     255,     256,     32767,       65535,
                                                 65536, 100000, -100000, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1,
                                                 90000, -45000, 360000,  30000,   -30000};
        // The remainder picks the kind of value: a quarter span the whole int range, a quarter lie
        // in -100 to 99, and half come from the table. Dividing by 4 drops the bits that made the
        // choice: r = 10 leaves remainder 2 and takes edges[2], which is -1.
        const std::uint32_t r = random();
        if (r % 4 == 0) return static_cast<std::int32_t>(random());
        if (r % 4 == 1) return static_cast<std::int32_t>(random() % 200) - 100;
        return edges[r / 4 % std::size(edges)];
    }

    // The box that a record may change: its region's (or its own clip box) inside the destination.
    static bool clip_of(const RenderRecord& r, const RegionBox* regions, std::int32_t capacity, RegionBox& box) {
        const Bitmap& d = *r.destination;
        // Out-of-range regions are clamped, not rejected: INT_MIN becomes -1, which means the
        // whole destination, and INT_MAX becomes the last region.
        const std::int32_t region = std::clamp(r.entity.visibility.region, -1, capacity - 1);
        box = {0, d.width - 1, 0, d.height - 1};
        if (region != -1) {
            // The record's own box replaces the region's, even an undefined one's, but is ignored
            // when the clamped region is -1.
            if (r.own_clip != 0) {
                box = r.own_clip_box;
            } else if (region == small_region) {
                box = regions[region];
            } else if (region != 0) {
                return false;  // undefined: nothing may change
            } else {
                box = regions[0];
            }
        }
        // Bounds are inclusive. On a 64 by 40 destination, {-100, 50, 7, 255} becomes {0, 50, 7,
        // 39}. A reversed or wholly outside box ends with a low bound above its high one, so it
        // admits no pixel.
        box = {std::max(box.x0, 0), std::min(box.x1, d.width - 1), std::max(box.y0, 0), std::min(box.y1, d.height - 1)};
        return true;
    }

    RenderRecord record(Bitmap* source, Bitmap* destination) {
        RenderRecord r{};
        RenderEntity& e = r.entity;
        e.visibility.visible = 1;
        const std::int32_t regions[] = {-1, 0, small_region, undefined_region, 31, INT_MAX, INT_MIN};
        e.visibility.region = regions[random() % std::size(regions)];
        e.transform.set.anchor = static_cast<std::int32_t>(random() % 12) - 2;
        const std::int32_t flags[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 15, 16, -1};
        e.transform.set.flags = flags[random() % std::size(flags)];
        e.transform.set.order = random() % 3 == 0 ? value() : static_cast<std::int32_t>(random() % 6);
        e.transform.block = {1, {value(), value()}, {value(), value()}, value(), value()};
        e.transform.position = {value(), value(), 0};
        e.transform.rotation = {0, 0, random() % 3 == 0 ? 0 : value()};
        e.transform.scale = {random() % 3 == 0 ? 100 : value(), random() % 3 == 0 ? 100 : value()};
        e.transform.shear = {random() % 2 == 0 ? 0 : value(), random() % 2 == 0 ? 0 : value()};
        // Every mode, the blend modes' members included, and a few that no cell has.
        const std::int32_t odd_modes[] = {2, -1, 24, 1000, 1015, fx_advanced};
        e.fx.mode = random() % 4 == 0   ? odd_modes[random() % std::size(odd_modes)]
                    : random() % 2 == 0 ? static_cast<std::int32_t>(random() % 24)
                                        : static_cast<std::int32_t>(1001 + random() % 14);
        // Applied after the choice above, so a third of all records take this mode whatever was
        // drawn before.
        if (random() % 3 == 0) e.fx.mode = fx_advanced;
        // One record in eight has a null tint reference; the others share one tint record,
        // rewritten for each.
        e.fx.fxref = script_ptr<void>::from_address(random() % 8 == 0 ? 0 : tint_address);
        tint().intensity = value();
        tint().color = static_cast<std::uint32_t>(value());
        e.fx.alpha = random() % 2 == 0 ? 255 : value();
        r.own_clip = random() % 4 == 0 ? 1 : 0;
        // Filled even when own_clip is 0, so a blit that wrongly obeyed an unused box could be
        // caught. The corners are independent and may be reversed.
        r.own_clip_box = {value(), value(), value(), value()};
        r.source = source;
        r.destination = destination;
        return r;
    }

    TintFx& tint() { return *reinterpret_cast<TintFx*>(static_cast<std::uintptr_t>(tint_address)); }
    std::uint32_t tint_address = 0;

    void run(std::int32_t depth) {
        ASSERT_EQ(host->call("mode_set", width, height, depth, mode_donotfade), 1);
        tint_address = host->allocate(sizeof(TintFx));
        ASSERT_EQ(host->call("region_define", small_region, -5, 30, 20, 30), 1);
        GraphicsServices& s = services();
        std::vector<Bitmap*> sources;
        // The last two sizes exceed the 64 by 40 destination, one in height and the other in
        // width.
        for (const IntPair size : {IntPair{1, 1}, IntPair{3, 5}, IntPair{17, 9}, IntPair{1, 70}, IntPair{90, 2}}) {
            for (const std::int32_t alpha : {0, 1}) {
                Bitmap* b = s.bitmap_new(bitmap_type, size.x, size.y, depth, 1);
                s.bitmap_clear(b, 0x80402010u + static_cast<std::uint32_t>(size.x), 0);
                static_cast<std::uint8_t*>(b->pixels)[0] = 0;  // one key pixel
                b->has_alpha = depth == 32 ? alpha : 0;
                sources.push_back(b);
            }
        }
        sources.push_back(s.bitmap_new_view(8, 8, depth));  // no pixels at all
        for (const std::int32_t other : {8, 16, 32}) {      // a source of another depth draws nothing
            if (other != depth) sources.push_back(s.bitmap_new(bitmap_type, 9, 9, other, 1));
        }
        Bitmap* canvas = s.bitmap_new(bitmap_type, width, height, depth, 1);
        const DrawCallback slots[] = {s.blit_rect,    s.blit_block,  s.blit_scaled, s.blit_scaled_sheared,
                                      s.blit_rotated, s.blit_affine, s.blit_tiled,  s.blit_rotated_scaled};
        // The canvas's size in bytes, row padding included, also serves for the ground, so both
        // must have the same pitch and height.
        const std::size_t bytes = static_cast<std::size_t>(canvas->pitch) * static_cast<std::size_t>(height);
        std::vector<std::uint8_t> before(bytes);
        for (int i = 0; i < 3000; ++i) {
            Bitmap* destination = random() % 2 == 0 ? s.ground : canvas;
            Bitmap* source = random() % 16 == 0 ? destination : sources[random() % sources.size()];
            auto* pixels = static_cast<std::uint8_t*>(destination->pixels);
            // Because 37 is odd, any 256 consecutive bytes all differ, so a stray copy of
            // neighbouring pixels shows up. Repainting each time keeps one record's drawing out of
            // the next comparison.
            for (std::size_t b = 0; b < bytes; ++b) pixels[b] = static_cast<std::uint8_t>(b * 37 + 11);
            std::memcpy(before.data(), pixels, bytes);
            RenderRecord r = record(source, destination);
            // A client module may move a graphic's point 0 or leave an override pending anywhere in the int range.
            if (source->control_points != nullptr && random() % 4 == 0) {
                // The loop does not put these points back, so later records may meet the same
                // source with its point already moved.
                source->control_points[0].x = value();
                source->control_points[0].y = value();
            }
            if (random() % 4 == 0) {
                source->anchor_override = 1;
                source->anchor_x = value();
                source->anchor_y = value();
            }
            RegionBox box{};
            // Worked out before the blit, so the box reflects the record as it was handed over.
            const bool may_draw = clip_of(r, s.regions, s.region_capacity_get(), box);
            // Taking the slots in turn gives each of the eight 375 of the 3000 records.
            const DrawCallback blit = slots[static_cast<std::size_t>(i) % std::size(slots)];
            if (blit == nullptr) continue;
            blit(&r);
            const std::int32_t bpp = depth / 8;
            for (std::int32_t y = 0; y < height; ++y) {
                for (std::int32_t x = 0; x < width; ++x) {
                    // When may_draw is false no pixel counts as inside, so the whole visible
                    // destination must be unchanged.
                    const bool inside = may_draw && x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
                    if (inside) continue;
                    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(destination->pitch) +
                                           static_cast<std::size_t>(x) * static_cast<std::size_t>(bpp);
                    ASSERT_EQ(std::memcmp(pixels + at, before.data() + at, static_cast<std::size_t>(bpp)), 0)
                        << "slot " << i % std::size(slots) << " record " << i << " changed (" << x << ", " << y
                        << ") outside its clip box at depth " << depth;
                }
            }
        }
    }
};

TEST_F(HostileRecordsTest, EightBits) { run(8); }
TEST_F(HostileRecordsTest, SixteenBits) { run(16); }
TEST_F(HostileRecordsTest, ThirtyTwoBits) { run(32); }
TEST_F(HostileRecordsTest, SixteenBitsUnderThePlainDriver) {
    // The driver is chosen before run sets the mode.
    ASSERT_EQ(host->call("mode_set_renderer", renderer_driver_software), 1);
    run(16);
}
TEST_F(HostileRecordsTest, ThirtyTwoBitsUnderThePlainDriver) {
    ASSERT_EQ(host->call("mode_set_renderer", renderer_driver_software), 1);
    run(32);
}

}  // namespace
}  // namespace qzv::test::graphics2d
