/*
 * Converts a one-row picture with rgb_row and compares the packed red, green, blue output with
 * worked bytes. Each view points into arrays local to its test, so they must stay alive through
 * the call. The last argument turns on blending over white, which the first test leaves off.
 */
#include "rgb_row.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace qzv::test::files {
namespace {

using graphics2d::Palette;
using graphics2d::PictureView;

TEST(RgbRow, EachDepthGivesRedGreenBlue) {
    Palette palette{};
    // Entry n starts at byte 3n, so index 7 reads bytes 21 to 23; entry 0 stays black.
    palette[3 * 7 + 0] = 10, palette[3 * 7 + 1] = 20, palette[3 * 7 + 2] = 30;
    const std::array<std::uint8_t, 2> indices{7, 0};
    const std::array<std::uint16_t, 2> words{0xf800, 0x07ff};
    const std::array<std::uint32_t, 2> dwords{0x80112233, 0x00445566};
    std::array<std::uint8_t, 6> out{};

    rgb_row(PictureView{2, 1, 8, indices.data(), 0, &palette}, 0, out.data(), false);
    EXPECT_EQ(out, (std::array<std::uint8_t, 6>{10, 20, 30, 0, 0, 0}));
    rgb_row(PictureView{2, 1, 16, reinterpret_cast<const std::uint8_t*>(words.data()), 0, nullptr}, 0, out.data(),
            false);
    EXPECT_EQ(out, (std::array<std::uint8_t, 6>{0xf8, 0, 0, 0, 0xfc, 0xf8}));
    rgb_row(PictureView{2, 1, 32, reinterpret_cast<const std::uint8_t*>(dwords.data()), 0, nullptr}, 0, out.data(),
            false);
    EXPECT_EQ(out, (std::array<std::uint8_t, 6>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
}

// 255 + floor((c - 255) x a / 256): alpha 0 is white, 255 keeps the colour within one step, and the floor takes
// a faint colour one below white.
TEST(RgbRow, AlphaLaysTheColourOverWhite) {
    // At alpha 255, black gives 255 + floor(-254.004) = 0.
    const std::array<std::uint32_t, 3> dwords{0x00000000, 0xff000000, 0x01000000};
    std::array<std::uint8_t, 9> out{};
    rgb_row(PictureView{3, 1, 32, reinterpret_cast<const std::uint8_t*>(dwords.data()), 1, nullptr}, 0, out.data(),
            true);
    EXPECT_EQ(out, (std::array<std::uint8_t, 9>{255, 255, 255, 0, 0, 0, 254, 254, 254}));
}

}  // namespace
}  // namespace qzv::test::files
