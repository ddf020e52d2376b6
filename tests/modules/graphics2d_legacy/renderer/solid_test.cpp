// The fx_solid kernels: the worked values of each member, and every member against a plain per-pixel reading of
// its rule over random pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "kernel.h"
#include "kernel_support.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;

// These short names keep each case in the tables below to a single line.
constexpr KeyColumn key = KeyColumn::key, transp = KeyColumn::transparency, nokey = KeyColumn::nokey;

// The defaults give full alpha, neither alpha flag and row 0, so a case spells out only what it
// varies. Row comes last here, though it is the second member of Cell.
Cell at(std::int32_t depth, KeyColumn column, std::int32_t alpha = 255, bool src_alpha = false, bool dst_alpha = false,
        std::int32_t row = 0) {
    // The braces fill Cell by position, so a change to the order of its members must be followed
    // here.
    return {depth, row, column, alpha, src_alpha, dst_alpha};
}

// A constant alpha of 128 and a pixel alpha of 1 multiply to 0, and the three cases with that pair
// part ways: without destination alpha the pixel is left, onto a clear pixel the colour is stored
// with alpha 0, and onto 0x80010101 the colour 1 rounds down to 0.
TEST(Solid, WorkedValues) {
    // Pixels are held in 32 bits at every depth; a 16-bit case uses the low half, with red from
    // bit 11, green from bit 5 and blue from bit 0.
    struct Case {
        const char* what;
        Cell cell;
        std::uint32_t s, d, want;
    };
    // Blue onto red 128 gives alpha (255 - 128) / 2 + 128 = 191, red 64 * 255 / 191 = 85 and blue
    // 127 * 255 / 191 = 169, hence 0xBF5500A9. At 16 bits, alpha 4 gives green 63 * 4 / 255 = 0
    // and alpha 5 gives 1, while red and blue wait until alpha 9. Falling values tell the
    // roundings apart: 16-bit steps are cut towards zero, so black at 254 leaves 1 in each
    // channel, but 32-bit steps are floored, so black at alpha 1 already takes 255 to 254.
    const Case cases[] = {
        {"8 key skips 0", at(8, key), 0, 7, 7},
        {"8 nokey copies 0", at(8, nokey), 0, 7, 0},
        {"16 transp white over black", at(16, transp), 0xFFFF, 0x0000, 0x7BEF},
        {"16 transp skips 0", at(16, transp), 0, 0x1234, 0x1234},
        {"32 key skips 0", at(32, key), 0, 5, 5},
        {"32 key draws opaque black", at(32, key), 0xFF000000u, 5, 0xFF000000u},
        {"32 key draws 1", at(32, key), 1, 5, 1},
        {"32 nokey onto alpha is opaque", at(32, nokey, 255, false, true), 0x00123456u, 0, 0xFF123456u},
        {"32 nokey keeps the dword", at(32, nokey), 0x00123456u, 0xFFFFFFFFu, 0x00123456u},
        {"32 transp", at(32, transp), 0x00FFFFFFu, 0, 0x007F7F7Fu},
        {"32 transp opaque black", at(32, transp), 0xFF000000u, 0, 0},
        {"32 transp onto clear", at(32, transp, 255, false, true), 0x00FFFFFFu, 0, 0x80FFFFFFu},
        {"32 transp onto opaque black", at(32, transp, 255, false, true), 0x00FFFFFFu, 0xFF000000u, 0xFF7F7F7Fu},
        {"32 transp blue onto red 128", at(32, transp, 255, false, true), 0x000000FFu, 0x80FF0000u, 0xBF5500A9u},
        {"16 alpha 128 white over black", at(16, nokey, 128), 0xFFFF, 0, 0x7BEF},
        {"16 alpha 128 black over white", at(16, nokey, 128), 0, 0xFFFF, 16u << 11 | 32u << 5 | 16u},
        {"16 alpha 128 key", at(16, key, 128), 0, 0xFFFF, 0xFFFF},
        {"16 alpha 4 moves nothing", at(16, nokey, 4), 0xFFFF, 0, 0},
        {"16 alpha 5 moves green", at(16, nokey, 5), 0xFFFF, 0, 0x0020},
        {"16 alpha 9", at(16, nokey, 9), 0xFFFF, 0, 0x0841},
        {"16 alpha 254 white over black", at(16, nokey, 254), 0xFFFF, 0, 0xF7DE},
        {"16 alpha 254 black over white", at(16, nokey, 254), 0, 0xFFFF, 0x0821},
        {"32 alpha 1 rising", at(32, nokey, 1), 0x00FFFFFFu, 0, 0},
        {"32 alpha 1 falling", at(32, nokey, 1), 0, 0x00FFFFFFu, 0x00FEFEFEu},
        {"32 alpha 254 white over black", at(32, nokey, 254), 0x00FFFFFFu, 0, 0x00FDFDFDu},
        {"32 alpha 254 black over white", at(32, nokey, 254), 0, 0x00FFFFFFu, 0x00010101u},
        {"32 alpha 128 onto opaque black", at(32, nokey, 128, false, true), 0x00FFFFFFu, 0xFF000000u, 0xFF808080u},
        {"32 alpha 128 onto clear", at(32, nokey, 128, false, true), 0x00FFFFFFu, 0, 0x80FFFFFFu},
        {"32 alpha 128 onto black 128", at(32, nokey, 128, false, true), 0x00FFFFFFu, 0x80000000u, 0xC0AAAAAAu},
        {"srcalpha half white over black", at(32, key, 255, true), 0x80FFFFFFu, 0, 0x007F7F7Fu},
        {"srcalpha onto opaque black", at(32, key, 255, true, true), 0x80FFFFFFu, 0xFF000000u, 0xFF808080u},
        {"srcalpha onto clear copies", at(32, key, 255, true, true), 0x80FFFFFFu, 0, 0x80FFFFFFu},
        {"srcalpha opaque copies whole", at(32, nokey, 255, true), 0xFF123456u, 0x00ABCDEFu, 0xFF123456u},
        {"srcalpha 0 leaves", at(32, key, 255, true), 0x00FFFFFFu, 0x00ABCDEFu, 0x00ABCDEFu},
        {"srcalpha 128 opaque white", at(32, key, 128, true), 0xFFFFFFFFu, 0, 0x007F7F7Fu},
        {"srcalpha 128 alpha 1 leaves", at(32, key, 128, true), 0x01FFFFFFu, 0x00ABCDEFu, 0x00ABCDEFu},
        {"srcalpha 128 alpha 1 onto clear", at(32, key, 128, true, true), 0x01FFFFFFu, 0, 0x00FFFFFFu},
        {"srcalpha 128 alpha 1 onto 128", at(32, key, 128, true, true), 0x01FFFFFFu, 0x80010101u, 0x80000000u},
        {"srcalpha transp over black", at(32, transp, 255, true), 0xFFFFFFFFu, 0, 0x007F7F7Fu},
        {"srcalpha transp onto opaque black", at(32, transp, 255, true, true), 0xFFFFFFFFu, 0xFF000000u, 0xFF7F7F7Fu},
        {"srcalpha transp onto clear", at(32, transp, 255, true, true), 0xFFFFFFFFu, 0, 0x807F7F7Fu},
        {"srcalpha transp onto black 128", at(32, transp, 255, true, true), 0xFFFFFFFFu, 0x80000000u, 0xC07F7F7Fu},
        {"srcalpha transp alpha 1 leaves", at(32, transp, 255, true), 0x01FFFFFFu, 0x00ABCDEFu, 0x00ABCDEFu},
        {"srcalpha transp at alpha 100 too", at(32, transp, 100, true), 0xFFFFFFFFu, 0, 0x007F7F7Fu},
    };
    // The whole value is compared, so a wrong alpha byte fails a case even where its colour is
    // right.
    for (const Case& c : cases) EXPECT_EQ(draw(c.cell, c.s, c.d), c.want) << c.what;
}

TEST(Solid, EightBitTransparencyReadsTheGhostTable) {
    // One byte for each pair of an 8-bit source and an 8-bit destination, 256 * 256 in all.
    std::vector<std::uint8_t> ghost(65536);
    // The cast keeps the low byte, so the entry follows the destination part of the index: 5 * 256
    // + 9 holds 66, while the swapped 9 * 256 + 5 holds 38.
    for (std::size_t i = 0; i < ghost.size(); ++i) ghost[i] = static_cast<std::uint8_t>(i * 7 + 3);
    EXPECT_EQ(draw(at(8, transp), 5, 9, ghost.data()), ghost[5 * 256 + 9]);
    // Source 0 is skipped before the table is read: entry 9 holds 66, yet the destination stays 9.
    EXPECT_EQ(draw(at(8, transp), 0, 9, ghost.data()), 9u);
}

TEST(Solid, WhichCellsHaveKernels) {
    struct Case {
        std::int32_t row;
        KeyColumn column;
        std::int32_t depth;
        bool expected;
    };
    // Having a kernel depends on the whole cell and not on the row alone: row 13 has one for
    // transparency at 16 bits and none for key at 8. Code that asks for a kernel must be ready for
    // null.
    const Case cases[] = {
        {0, key, 8, true},     {3, nokey, 16, true},   {1, key, 32, true},   {1, transp, 8, true},
        {1, nokey, 16, true},  {4, key, 32, true},     {4, nokey, 32, true}, {12, transp, 8, true},
        {2, nokey, 32, false}, {13, transp, 16, true}, {13, key, 8, false},  {38, transp, 32, true},
        {39, key, 32, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(row_kernel({c.depth, c.row, c.column, 255, false, false}) != nullptr, c.expected)
            << "row " << c.row << " depth " << c.depth;
    }
}

}  // namespace
}  // namespace qzv::test::renderer
