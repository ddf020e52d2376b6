// The fade pass over 16- and 32-bit pictures against a per-pixel reading of the level rule, written apart from it,
// on rows narrower than their pitch.
#include "fade_pass.h"

#include <gtest/gtest.h>

#include <vector>

namespace qzv::graphics2d {
namespace {

// v x L / 100 up to 100 %, v + (L - 100) x (255 - v) / 100 above.
int faded(int v, int level) { return level <= 100 ? v * level / 100 : v + (level - 100) * (255 - v) / 100; }

std::uint32_t reference32(std::uint32_t p, const Levels& l) {
    const int r = faded(static_cast<int>(p >> 16 & 255), l[0]);
    const int g = faded(static_cast<int>(p >> 8 & 255), l[1]);
    const int b = faded(static_cast<int>(p & 255), l[2]);
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// A 5-bit channel c stands for 8c + 7, the 6-bit green for 4g + 3; the results keep their top bits.
std::uint16_t reference16(std::uint16_t p, const Levels& l) {
    const int r = faded((p >> 11) * 8 + 7, l[0]) >> 3;
    const int g = faded((p >> 5 & 63) * 4 + 3, l[1]) >> 2;
    const int b = faded((p & 31) * 8 + 7, l[2]) >> 3;
    return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
}

constexpr int pad = 3;  // pixels past each row that the pass must not touch

template <class Pixel>
struct Picture {
    std::vector<Pixel> pixels;
    Bitmap bitmap{};
    Picture(int w, int h, Pixel (*paint)(int)) : pixels(static_cast<std::size_t>((w + pad) * h)) {
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = paint(static_cast<int>(i));
        bitmap.width = w;
        bitmap.height = h;
        bitmap.depth = 8 * static_cast<int>(sizeof(Pixel));
        bitmap.pitch = (w + pad) * static_cast<int>(sizeof(Pixel));
        bitmap.pixels = pixels.data();
    }
};

const std::vector<Levels> levels = {{100, 100, 100}, {50, 50, 50},  {0, 0, 0},    {200, 200, 200},
                                    {93, 150, 7},    {199, 1, 100}, {101, 0, 200}};

TEST(FadePass, ThirtyTwoBitPixelsFollowTheRuleAndLoseByteThree) {
    const auto paint = [](int i) { return static_cast<std::uint32_t>(i) * 2654435761u; };
    for (const Levels& l : levels) {
        SCOPED_TRACE(::testing::PrintToString(l));
        Picture<std::uint32_t> picture(61, 7, paint);
        fade_picture<std::uint32_t>(picture.bitmap, l);
        for (int i = 0; i < static_cast<int>(picture.pixels.size()); ++i) {
            const bool in_row = i % (61 + pad) < 61;
            const std::uint32_t want = in_row ? reference32(paint(i), l) : paint(i);
            ASSERT_EQ(picture.pixels[static_cast<std::size_t>(i)], want) << "pixel " << i;
        }
    }
}

TEST(FadePass, EverySixteenBitPixelFollowsTheRule) {
    const auto paint = [](int i) { return static_cast<std::uint16_t>(i); };
    for (const Levels& l : levels) {
        SCOPED_TRACE(::testing::PrintToString(l));
        Picture<std::uint16_t> picture(256, 256, paint);  // every value, and others in the padding
        fade_picture<std::uint16_t>(picture.bitmap, l);
        for (int i = 0; i < static_cast<int>(picture.pixels.size()); ++i) {
            const bool in_row = i % (256 + pad) < 256;
            const std::uint16_t want = in_row ? reference16(paint(i), l) : paint(i);
            ASSERT_EQ(picture.pixels[static_cast<std::size_t>(i)], want) << "pixel " << i;
        }
    }
}

TEST(FadePass, LevelsOfTheEdgeCases) {
    struct Case {
        std::uint32_t pixel;
        Levels levels;
        std::uint32_t shown;
    };
    const Case thirty_two[] = {
        {0xffc8c8c8, {50, 50, 50}, 0x00646464},     // channel 200 at half shows 100
        {0x12345678, {200, 200, 200}, 0x00ffffff},  // white
        {0x00fffefd, {0, 0, 0}, 0},
        {0x00010203, {100, 100, 100}, 0x00010203},
    };
    for (const Case& c : thirty_two) {
        std::uint32_t p = c.pixel;
        Bitmap b{.width = 1, .height = 1, .depth = 32, .pitch = 4, .pixels = &p};
        fade_picture<std::uint32_t>(b, c.levels);
        EXPECT_EQ(p, c.shown) << std::hex << c.pixel;
    }
    std::uint16_t white = 0xffff;
    Bitmap b{.width = 1, .height = 1, .depth = 16, .pitch = 2, .pixels = &white};
    fade_picture<std::uint16_t>(b, {50, 50, 50});
    EXPECT_EQ(white, 15 << 11 | 31 << 5 | 15);  // red and blue 31 show 15, green 63 shows 31
}

}  // namespace
}  // namespace qzv::graphics2d
