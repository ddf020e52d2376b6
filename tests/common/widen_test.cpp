/*
 * Checks the pixel widening from 8-bit palette indices to 16 and 32 bits, and from 16 to 32 bits,
 * against values worked out by hand.
 */
#include "common/files/widen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace qzv::test {
namespace {

TEST(Widen, TheThreeFormulasKeepTheHighBitsAndAlphaZero) {
    std::array<std::uint8_t, 768> palette{};
    // Index 2 reads palette bytes 6 to 8. Their low bits are set so that dropping them shows.
    palette[3 * 2 + 0] = 0xff, palette[3 * 2 + 1] = 0x81, palette[3 * 2 + 2] = 0x0f;
    const std::array<std::uint8_t, 2> indices{2, 0};
    std::array<std::uint16_t, 2> words{};
    std::array<std::uint32_t, 2> dwords{};

    files::widen(indices.data(), 8, reinterpret_cast<std::uint8_t*>(words.data()), 16, 2, palette.data());
    // Red 0xff keeps 5 bits, green 0x81 keeps 6 and becomes 0x80, blue 0x0f becomes 1: together
    // 0xfc01.
    EXPECT_EQ(words, (std::array<std::uint16_t, 2>{0xf800 | (0x80 << 3) | 0x01, 0}));
    files::widen(indices.data(), 8, reinterpret_cast<std::uint8_t*>(dwords.data()), 32, 2, palette.data());
    EXPECT_EQ(dwords, (std::array<std::uint32_t, 2>{0x00ff810f, 0}));

    const std::array<std::uint16_t, 3> rgb565{0xf800, 0x07e0, 0xffff};
    std::array<std::uint32_t, 3> wide{};
    files::widen(reinterpret_cast<const std::uint8_t*>(rgb565.data()), 16, reinterpret_cast<std::uint8_t*>(wide.data()),
                 32, 3, nullptr);
    // The freed low bits stay 0, so full white gives f8fcf8, not ffffff.
    EXPECT_EQ(wide, (std::array<std::uint32_t, 3>{0x00f80000, 0x0000fc00, 0x00f8fcf8}));
}

}  // namespace
}  // namespace qzv::test
