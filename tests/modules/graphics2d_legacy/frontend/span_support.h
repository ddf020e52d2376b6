// The span front-ends through the host: bitmaps of any depth, records that name them, and their pixels.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine_support.h"

namespace qzv::test::graphics2d {

class SpanTest : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        use_depth(32);
    }

    void use_depth(std::int32_t depth) { ASSERT_EQ(host->call("mode_set", 320, 200, depth, mode_donotfade), 1); }

    Bitmap* bitmap(std::int32_t w, std::int32_t h, std::int32_t depth = 32) {
        Bitmap* b = services().bitmap_new(bitmap_type, w, h, depth, 1);
        EXPECT_NE(b, nullptr);
        return b;
    }

    // A w x h picture whose pixel (x, y) is (y << 8 | x) + 1 at 32 bits: every pixel its own, none the key.
    Bitmap* numbered(std::int32_t w, std::int32_t h) {
        Bitmap* b = bitmap(w, h);
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) put(*b, x, y, number(x, y));
        }
        return b;
    }
    static std::uint32_t number(std::int32_t x, std::int32_t y) { return static_cast<std::uint32_t>(y << 8 | x) + 1; }

    // A record at (x, y) with anchor 0, opaque, no key column flags, clipped to the whole destination.
    static RenderRecord record(Bitmap* source, Bitmap* destination, std::int32_t x, std::int32_t y) {
        RenderRecord r{};
        r.entity.asset.source.fnt = r.entity.asset.target.fnt = -1;
        r.entity.visibility.visible = 1;
        r.entity.visibility.region = -1;
        r.entity.transform.set.anchor = 0;
        r.entity.transform.position = {x, y, 0};
        r.entity.transform.scale = {100, 100};
        r.entity.fx.alpha = 255;
        r.source = source;
        r.destination = destination;
        return r;
    }

    // Clips the record to its own box.
    static void clip_to(RenderRecord& r, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
        r.entity.visibility.region = 0;
        r.own_clip = 1;
        r.own_clip_box = {x0, x1, y0, y1};
    }

    static std::uint32_t at(const Bitmap& b, std::int32_t x, std::int32_t y) { return read_pixel(b, x, y); }
    static void put(Bitmap& b, std::int32_t x, std::int32_t y, std::uint32_t v) { write_pixel(b, x, y, v); }

    static bool same_pixels(const Bitmap& a, const Bitmap& b) {
        return a.byte_count == b.byte_count &&
               std::memcmp(a.pixels, b.pixels, static_cast<std::size_t>(a.byte_count)) == 0;
    }
};

}  // namespace qzv::test::graphics2d
