// Colour replace through the service table: every matching pixel and no other, by the bitmap's own depth.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

class ColourReplaceTest : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        ASSERT_EQ(host->call("mode_set", 320, 200, 32, mode_donotfade), 1);
    }

    // A bitmap of the depth whose pixels are the values given, row after row.
    Bitmap* bitmap(std::int32_t depth, std::int32_t w, std::int32_t h, const std::vector<std::uint32_t>& values) {
        Bitmap* b = services().bitmap_new(bitmap_type, w, h, depth, 1);
        for (std::int32_t i = 0; i < w * h; ++i) put(b, i, values[static_cast<std::size_t>(i) % values.size()]);
        return b;
    }
    static std::byte* at(Bitmap* b, std::int32_t i) {
        return static_cast<std::byte*>(b->pixels) + std::ptrdiff_t{i / b->width} * b->pitch +
               std::ptrdiff_t{i % b->width} * (b->depth / 8);
    }
    static void put(Bitmap* b, std::int32_t i, std::uint32_t v) { std::memcpy(at(b, i), &v, b->depth / 8); }
    static std::uint32_t get(Bitmap* b, std::int32_t i) {
        std::uint32_t v = 0;
        std::memcpy(&v, at(b, i), b->depth / 8);
        return v;
    }
    std::vector<std::uint32_t> pixels(Bitmap* b) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(b->width) * static_cast<std::size_t>(b->height));
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = get(b, static_cast<std::int32_t>(i));
        return out;
    }
};

// Under each driver, or under both: the MMX driver compares only the old value's low bits at 8 and 16 bits.
TEST_F(ColourReplaceTest, EveryMatchingPixelOfEachDepthAndNoOther) {
    constexpr std::int32_t both = 0, plain = renderer_driver_software, mmx = renderer_driver_simd;
    struct Case {
        std::int32_t driver, depth, width, height;
        std::vector<std::uint32_t> values;
        std::uint32_t old_value, new_value;
        std::vector<std::uint32_t> expected;  // the first pixels after the replace
    };
    const Case cases[] = {
        {both, 8, 1, 1, {7}, 7, 9, {9}},
        {both, 8, 7, 1, {7, 1}, 7, 9, {9, 1, 9, 1, 9, 1, 9}},
        {both, 8, 13, 1, {0, 3}, 0, 5, {5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5}},
        {plain, 8, 9, 1, {7, 1, 2}, 0x107, 9, {7, 1, 2, 7, 1, 2, 7, 1, 2}},  // beyond 8 bits: nothing matches
        {mmx, 8, 9, 1, {7, 1, 2}, 0x107, 9, {9, 1, 2, 9, 1, 2, 9, 1, 2}},    // its low bits match
        {both, 8, 3, 3, {7}, 7, 0x1FF, {0xFF, 0xFF, 0xFF}},                  // stored cut to 8 bits
        {both, 16, 8, 1, {0xF800, 5}, 0xF800, 0x07E0, {0x07E0, 5, 0x07E0, 5, 0x07E0, 5, 0x07E0, 5}},
        {both, 16, 3, 1, {0x001F, 0x001E, 0x003F}, 0x001F, 0xF800, {0xF800, 0x001E, 0x003F}},
        {plain, 16, 2, 1, {5}, 0x10005, 9, {5, 5}},
        {mmx, 16, 2, 1, {5}, 0x10005, 9, {9, 9}},
        {both, 32, 3, 1, {0xFF000000u, 0, 1}, 0, 0x80112233u, {0xFF000000u, 0x80112233u, 1}},  // the alpha byte counts
        {both, 32, 1, 1, {0xFF000000u}, 0xFF000000u, 0xFF000000u, {0xFF000000u}},
        {both, 32, 2, 1, {0x00FF0000u, 0xFFFF0000u}, 0xFFFF0000u, 0x80FF0000u, {0x00FF0000u, 0x80FF0000u}},
    };
    for (const std::int32_t driver : {plain, mmx}) {
        ASSERT_EQ(host->call("mode_set_renderer", driver), 1);
        for (const Case& c : cases) {
            if (c.driver != both && c.driver != driver) continue;
            Bitmap* b = bitmap(c.depth, c.width, c.height, c.values);
            services().colour_replace(b, c.old_value, c.new_value);
            const std::vector<std::uint32_t> after = pixels(b);
            EXPECT_EQ(std::vector<std::uint32_t>(after.begin(),
                                                 after.begin() + static_cast<std::ptrdiff_t>(c.expected.size())),
                      c.expected)
                << "driver " << driver << " depth " << c.depth << " width " << c.width;
            services().bitmap_destroy(b);
        }
    }
}

// The bitmap's own depth decides, not the screen's; a bitmap that is not there is left alone.
TEST_F(ColourReplaceTest, ABitmapOfAnotherDepthThanTheScreenAndNoBitmap) {
    Bitmap* b = bitmap(8, 5, 2, {3});
    services().colour_replace(b, 3, 4);
    EXPECT_EQ(pixels(b), std::vector<std::uint32_t>(10, 4));
    services().bitmap_destroy(b);
    services().colour_replace(nullptr, 3, 4);
}

}  // namespace
}  // namespace qzv::test::graphics2d
