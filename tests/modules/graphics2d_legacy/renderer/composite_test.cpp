// The alpha-composite kernels: the worked values of each mode and class, and the cells where a geometry takes
// another member.
#include <gtest/gtest.h>

#include <cstdint>

#include "kernel.h"
#include "kernel_support.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;

// Feeds hand-worked single pixels through the row kernels and demands an exact result. A table
// entry holds a label, a cell, the source pixel, the destination pixel and the wanted pixel; `at`
// builds the cell from a row number and a class, with the key column and the rect geometry unless
// the entry names others. `check` looks the kernel up, runs it on a row of one pixel and reports a
// mismatch under the label, so entries share no state and their order is free. The constants here
// are the row numbers handed to that lookup and must agree with its table. The last test compares
// kernel pointers instead of pixels.
constexpr std::int32_t src = 1, dstover = 4, srcin = 5, dstin = 6, srcout = 7, dstout = 8, srcatop = 9, dstatop = 10,
                       clear = 11, xor_ = 12;

// A 32-bit pixel written (a, r, g, b).
constexpr std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    // Nothing is masked, so each argument must be 0 to 255; a larger one would spill into the
    // channel above it. For example (128, 1, 2, 3) packs to 0x80010203.
    return a << 24 | r << 16 | g << 8 | b;
}
// A source of 0 is written as 0 here, so the key does not preserve the destination under src.
// Where the destination has no alpha, the weight scales the colour and the top byte becomes 0: 200
// at alpha 128 is 200 * 128 / 255 = 100. Where it has alpha, the colour stays whole and the weight
// becomes the alpha byte. Division truncates, so white at 16 bits and alpha 128 gives 31 * 128 /
// 255 = 15 and 63 * 128 / 255 = 31. A weight that truncates to 0, such as 128 * 1 / 255, clears
// the whole pixel, colour included.
TEST(Composite, SrcAndClear) {
    const Case cases[] = {
        {"src 8 writes the key", at(src, c8), 0, 7, 0},
        {"src 8 without key too", at(src, c8, KeyColumn::nokey), 0, 7, 0},
        {"src 16 writes the key", at(src, c16), 0, 0x1234, 0},
        {"src 32 onto alpha is opaque", at(src, c32a), argb(0, 1, 2, 3), 0, argb(255, 1, 2, 3)},
        {"src 32 onto alpha, the key", at(src, c32a), 0, argb(9, 9, 9, 9), 0},
        {"src 32 copies the dword", at(src, c32), argb(0, 1, 2, 3), argb(9, 9, 9, 9), argb(0, 1, 2, 3)},
        {"src srcalpha premultiplies", at(src, srcalpha()), argb(128, 255, 0, 0), 5, argb(0, 128, 0, 0)},
        {"src srcalpha of alpha 0", at(src, srcalpha()), argb(0, 255, 255, 255), 5, 0},
        {"src srcalpha onto alpha copies", at(src, srcalpha(true)), argb(0, 255, 255, 255), 5, argb(0, 255, 255, 255)},
        {"src srcalpha 128 onto alpha", at(src, srcalpha_alpha(128, true)), argb(255, 1, 2, 3), 0, argb(128, 1, 2, 3)},
        {"src srcalpha 128 of alpha 1", at(src, srcalpha_alpha(128, true)), argb(1, 1, 2, 3), 5, 0},
        {"src 16 alpha 1 is 0", at(src, alpha16(1)), 0xFFFF, 0x1234, 0},
        {"src 16 alpha 128 white", at(src, alpha16(128)), 0xFFFF, 0, rgb565(15, 31, 15)},
        {"src 32 alpha 128", at(src, alpha32(128)), argb(7, 200, 100, 50), 5, argb(0, 100, 50, 25)},
        {"src 32 alpha 128 onto alpha", at(src, alpha32(128, true)), argb(7, 200, 100, 50), 5, argb(128, 200, 100, 50)},
        {"clear 8 under the key", at(clear, c8), 0, 7, 0},
        {"clear 16 alpha 128", at(clear, alpha16(128)), 0xFFFF, 0xFFFF, 0},
        {"clear 32 onto alpha", at(clear, c32a), 0, 0xFFFFFFFFu, 0},
        {"clear srcalpha", at(clear, srcalpha_alpha(9, true)), 0xFFFFFFFFu, 0xFFFFFFFFu, 0},
    };
    // A mismatch does not stop the loop, because the check is an EXPECT; the label is what tells
    // the failing entries apart.
    for (const Case& c : cases) check(c);
}

// Coverage is read in two ways. Without destination alpha, any nonzero pixel counts as covered, so
// argb(255, 0, 0, 0) is covered although its colour is black. With it, the alpha byte d.a is a
// weight: srcin stores the source colour with alpha d.a, and srcout stores it with 255 - d.a. That
// is why srcout onto an opaque pixel leaves argb(0, 1, 2, 3) and not 0.
TEST(Composite, SrcInSrcOutDstIn) {
    const Case cases[] = {
        {"srcin 8 over 0", at(srcin, c8), 5, 0, 0},
        {"srcin 8 key over 7", at(srcin, c8), 0, 7, 0},
        {"srcin 16 key clears", at(srcin, c16), 0, 0x1234, 0},
        {"srcout 8 erases", at(srcout, c8), 5, 7, 0},
        {"srcout 8 erases under the key", at(srcout, c8), 0, 7, 0},
        {"srcout 16 into 0", at(srcout, c16), 0x1234, 0, 0x1234},
        {"srcout 32 into 0", at(srcout, c32), argb(0, 1, 2, 3), 0, argb(0, 1, 2, 3)},
        {"dstin 32 keeps", at(dstin, c32), 1, argb(7, 1, 2, 3), argb(7, 1, 2, 3)},
        {"dstin 16 key clears", at(dstin, c16), 0, 0x1234, 0},
        {"srcin 32 onto 128", at(srcin, c32a), argb(0, 1, 2, 3), argb(128, 0, 0, 0), argb(128, 1, 2, 3)},
        {"srcin 32 onto 0", at(srcin, c32a), argb(0, 1, 2, 3), 0, argb(0, 1, 2, 3)},
        {"srcout 32 onto opaque", at(srcout, c32a), argb(0, 1, 2, 3), argb(255, 0, 0, 0), argb(0, 1, 2, 3)},
        {"srcout 32 onto clear", at(srcout, c32a), argb(0, 1, 2, 3), argb(0, 9, 9, 9), argb(255, 1, 2, 3)},
        {"srcin 32 opaque black is covered", at(srcin, c32), argb(0, 1, 2, 3), argb(255, 0, 0, 0), argb(0, 1, 2, 3)},
        {"srcout 32 opaque black is covered", at(srcout, c32), argb(0, 1, 2, 3), argb(255, 0, 0, 0), 0},
        {"dstin srcalpha 128", at(dstin, srcalpha(true)), argb(128, 0, 0, 0), argb(255, 1, 2, 3), argb(128, 1, 2, 3)},
        {"dstin srcalpha 0", at(dstin, srcalpha(true)), argb(0, 255, 255, 255), argb(255, 1, 2, 3), 0},
        {"srcin 16 alpha 1", at(srcin, alpha16(1)), 0xFFFF, 0x1234, 0},
        {"srcin 32 alpha 1", at(srcin, alpha32(1)), argb(0, 254, 255, 0), 1, argb(0, 0, 1, 0)},
        {"srcin 32 alpha 128 onto alpha", at(srcin, alpha32(128, true)), 1, argb(200, 5, 5, 5), argb(100, 0, 0, 1)},
    };
    // Two entries hinge on truncation: at alpha 1 a channel of 254 gives 254 * 1 / 255 = 0 while
    // 255 gives 1, and weight 128 onto alpha 200 gives 128 * 200 / 255 = 100.
    for (const Case& c : cases) check(c);
}

TEST(Composite, SrcAtopAndDstAtop) {
    const Case cases[] = {
        {"srcatop 16 over 0", at(srcatop, c16), 0x1234, 0, 0},
        {"srcatop 8 key", at(srcatop, c8), 0, 7, 7},
        {"dstatop 8 key", at(dstatop, c8), 0, 7, 0},
        {"dstatop 8 over 0", at(dstatop, c8), 5, 0, 5},
        {"dstatop 8 over 7", at(dstatop, c8), 5, 7, 7},
        {"srcatop 16 alpha 128", at(srcatop, alpha16(128)), 0xFFFF, 0x0821, rgb565(16, 32, 16)},
        {"srcatop 16 alpha 128 over 0", at(srcatop, alpha16(128)), 0xFFFF, 0, 0},
        {"srcatop 16 truncates toward zero", at(srcatop, alpha16(128)), 1, 30, 16},
        {"dstatop 16 alpha 128 over 0", at(dstatop, alpha16(128)), 0xFFFF, 0, 0x7BEF},
        {"dstatop 16 alpha 128 key", at(dstatop, alpha16(128)), 0, 0x1234, 0},
        {"srcatop 32 onto 128", at(srcatop, c32a), argb(0, 0x12, 0x34, 0x56), argb(128, 255, 255, 255),
         argb(128, 0x12, 0x34, 0x56)},
        {"srcatop 32 onto clear", at(srcatop, c32a), 1, argb(0, 255, 255, 255), argb(0, 255, 255, 255)},
        {"srcatop 32 over opaque black", at(srcatop, c32), argb(0, 0x12, 0x34, 0x56), argb(255, 0, 0, 0),
         argb(0, 0x12, 0x34, 0x56)},
        {"srcatop 32 alpha 254 rising", at(srcatop, alpha32(254)), argb(0, 255, 0, 0), 1, argb(0, 253, 0, 0)},
        {"srcatop 32 alpha 254 falling", at(srcatop, alpha32(254)), 1, argb(0, 255, 0, 0), argb(0, 1, 0, 0)},
        {"srcatop 32 alpha floors", at(srcatop, alpha32(128)), 1, 30, 15},
        {"srcatop 32 alpha onto clear", at(srcatop, alpha32(128, true)), 0x00FFFFFF, 0x000A141E, 0x000A141E},
        {"srcatop srcalpha onto clear", at(srcatop, srcalpha(true)), argb(128, 255, 0, 0), 255, argb(0, 128, 0, 127)},
        {"srcatop srcalpha opaque", at(srcatop, srcalpha()), argb(255, 255, 0, 0), 255, argb(0, 254, 0, 0)},
        {"srcatop srcalpha 1", at(srcatop, srcalpha_alpha(1)), argb(254, 9, 9, 9), 5, 5},
        {"srcatop srcalpha 1 onto alpha", at(srcatop, srcalpha_alpha(1, true)), argb(254, 9, 9, 9), 5, 5},
        {"dstatop 32 100 over 200", at(dstatop, c32a), argb(0, 100, 200, 255), argb(128, 200, 100, 16),
         argb(255, 150, 150, 136)},
        {"dstatop 32 onto clear", at(dstatop, c32a), argb(0, 0x12, 0x34, 0x56), argb(0, 255, 255, 255),
         argb(255, 0x12, 0x34, 0x56)},
        {"dstatop 32 key", at(dstatop, c32a), 0, argb(128, 1, 2, 3), 0},
        {"dstatop srcalpha onto opaque", at(dstatop, srcalpha(true)), argb(128, 200, 100, 50), argb(255, 10, 20, 30),
         argb(128, 10, 20, 30)},
        {"dstatop srcalpha onto clear", at(dstatop, srcalpha(true)), argb(128, 200, 100, 50), argb(0, 10, 20, 30),
         argb(128, 200, 100, 50)},
        {"dstatop 32 alpha 128 over 0", at(dstatop, alpha32(128)), argb(0, 200, 100, 50), 0, argb(0, 100, 50, 25)},
        {"dstatop 32 alpha 128 over d", at(dstatop, alpha32(128)), argb(0, 200, 100, 50), argb(0, 10, 20, 30),
         argb(0, 5, 10, 15)},
    };
    // Onto a destination alpha of 0, srcatop depends on the class: a blit alpha alone leaves the
    // pixel, but a source with alpha still mixes the colours. Red at alpha 128 over blue gives red
    // 255 * 128 / 255 = 128 and blue 255 * 127 / 255 = 127, under an alpha that stays 0.
    for (const Case& c : cases) check(c);
}

// At full weight a nonzero source erases the whole pixel to 0. In the weighted classes a
// destination with alpha loses only alpha, 255 * (255 - 128) / 255 = 127, and keeps its colour
// even when the alpha reaches 0; one without alpha has its colour scaled instead.
TEST(Composite, DstOut) {
    const std::uint32_t d = argb(255, 0x12, 0x34, 0x56);
    const Case cases[] = {
        {"8 erases", at(dstout, c8), 5, 7, 0},
        {"8 key", at(dstout, c8), 0, 7, 7},
        {"32 opaque black erases", at(dstout, c32), argb(255, 0, 0, 0), argb(0x12, 0x34, 0x56, 0x78), 0},
        {"32 onto alpha erases whole", at(dstout, c32a), 1, 0xFFFFFFFFu, 0},
        {"16 alpha 128", at(dstout, alpha16(128)), 1, 0xFFFF, 0x7BEF},
        {"16 alpha 128 over 0", at(dstout, alpha16(128)), 1, 0, 0},
        {"32 alpha 128 onto alpha", at(dstout, alpha32(128, true)), 1, d, argb(127, 0x12, 0x34, 0x56)},
        {"32 alpha 128", at(dstout, alpha32(128)), 1, 0xFFFFFFFFu, argb(0, 127, 127, 127)},
        {"srcalpha 128 onto alpha", at(dstout, srcalpha(true)), argb(128, 0, 0, 0), d, argb(127, 0x12, 0x34, 0x56)},
        {"srcalpha 255 onto alpha", at(dstout, srcalpha(true)), argb(255, 0, 0, 0), d, argb(0, 0x12, 0x34, 0x56)},
        {"srcalpha 255", at(dstout, srcalpha()), argb(255, 0, 0, 0), d, 0},
        {"srcalpha 0 leaves", at(dstout, srcalpha(true)), argb(0, 255, 255, 255), d, d},
        {"srcalpha at 128", at(dstout, srcalpha_alpha(128, true)), argb(255, 0, 0, 0), d, argb(127, 0x12, 0x34, 0x56)},
        {"srcalpha at 1", at(dstout, srcalpha_alpha(1, true)), argb(254, 0, 0, 0), d, d},
    };
    // The last entry has weight 1 * 254 / 255 = 0, which counts as no source at all, so the
    // destination comes back unchanged.
    for (const Case& c : cases) check(c);
}

// Onto a destination with alpha, the weighted classes scale the colours by their weights, add them
// and divide by the resulting alpha, truncating at each step. At alpha 100 onto clear, 200 becomes
// 200 * 100 / 255 = 78, then 78 * 255 / 100 = 198, so the colour does not return to 200. For a
// source with alpha, presence follows the alpha byte and not the colour: opaque black draws, and
// white at alpha 0 is skipped.
TEST(Composite, DstOverAndXor) {
    const Case cases[] = {
        {"dstover 8 copies the key into 0", at(dstover, c8), 0, 0, 0},
        {"dstover 16 into 0", at(dstover, c16), 0x1234, 0, 0x1234},
        {"dstover 16 over d", at(dstover, c16), 0x1234, 1, 1},
        {"xor 8 both", at(xor_, c8), 5, 7, 0},
        {"xor 8 key", at(xor_, c8), 0, 7, 7},
        {"xor 8 into 0", at(xor_, c8), 5, 0, 5},
        {"xor 16 alpha 128 over white", at(xor_, alpha16(128)), 0xFFFF, 0xFFFF, 0x7BEF},
        {"xor 16 alpha 128 into 0", at(xor_, alpha16(128)), 0xFFFF, 0, 0x7BEF},
        {"dstover 32 onto opaque", at(dstover, c32a), 1, argb(255, 1, 2, 3), argb(255, 1, 2, 3)},
        {"dstover 32 onto 128", at(dstover, c32a), argb(0, 100, 200, 50), argb(128, 200, 100, 100),
         argb(255, 150, 150, 75)},
        {"dstover 32 onto 1", at(dstover, c32a), argb(0, 255, 0, 0), argb(1, 0, 0, 0), argb(255, 254, 0, 0)},
        {"dstover 32 copies the dword", at(dstover, c32), argb(128, 10, 20, 30), 0, argb(128, 10, 20, 30)},
        {"dstover 32 alpha 128", at(dstover, alpha32(128)), argb(128, 10, 20, 30), 0, argb(0, 5, 10, 15)},
        {"dstover 32 alpha 100 onto clear", at(dstover, alpha32(100, true)), argb(0, 200, 200, 200), 0,
         argb(100, 198, 198, 198)},
        {"dstover 32 alpha 128 onto 128", at(dstover, alpha32(128, true)), argb(0, 200, 100, 50), argb(128, 10, 20, 30),
         argb(192, 71, 45, 35)},
        {"xor 32 onto opaque", at(xor_, c32a), 1, argb(255, 1, 2, 3), 0},
        {"xor 32 onto 100", at(xor_, c32a), argb(0, 200, 200, 200), argb(100, 9, 9, 9), argb(155, 199, 199, 199)},
        {"xor 32 onto 128", at(xor_, c32a), argb(0, 200, 200, 200), argb(128, 0, 0, 0), argb(127, 198, 198, 198)},
        {"xor 32 onto clear", at(xor_, c32a), argb(0, 1, 2, 3), argb(0, 9, 9, 9), argb(255, 1, 2, 3)},
        {"xor 32 alpha onto opaque", at(xor_, alpha32(128, true)), 0x00FFFFFF, argb(255, 1, 2, 3), argb(127, 1, 2, 3)},
        {"xor 32 alpha onto 128", at(xor_, alpha32(128, true)), 0x00FFFFFF, argb(128, 255, 0, 255),
         argb(128, 251, 125, 251)},
        {"dstover srcalpha skips alpha 0", at(dstover, srcalpha(true)), argb(0, 255, 255, 255), argb(0, 9, 9, 9),
         argb(0, 9, 9, 9)},
        {"dstover srcalpha draws black", at(dstover, srcalpha(true)), argb(255, 0, 0, 0), argb(0, 9, 9, 9),
         argb(255, 0, 0, 0)},
        {"xor srcalpha skips alpha 0", at(xor_, srcalpha()), argb(0, 255, 255, 255), 9, 9},
        {"xor srcalpha draws black", at(xor_, srcalpha()), argb(255, 0, 0, 0), 9, 0},
        {"xor srcalpha both opaque", at(xor_, srcalpha(true)), 0xFFFFFFFFu, 0xFFFFFFFFu, 0},
        {"xor srcalpha onto 254", at(xor_, srcalpha(true)), 0xFFFFFFFFu, argb(254, 0, 0, 0), argb(1, 255, 255, 255)},
    };
    // For xor the resulting alpha is s.a + d.a - 2 * (s.a * d.a / 255). Two opaque pixels make it
    // 0, which would be a zero divisor, so the expected pixel is simply 0. Opaque onto 254 leaves
    // alpha 1, and white survives as 1 * 255 / 1 = 255.
    for (const Case& c : cases) check(c);
}

// A source of 0 separates the members for src without key: rect stores 0, while tiled at full
// alpha stores opaque black, 0xFF000000. Scaled src of a source with alpha drops the blit alpha,
// so alpha 200 stays 200 where affine stores 200 * 128 / 255 = 100. Scaled srcin still weighs, so
// the exception belongs to src alone.
TEST(Composite, GeometriesThatTakeAnotherMember) {
    const Case cases[] = {
        {"rect src without key onto alpha", at(src, c32a, KeyColumn::nokey), 0, 5, 0},
        {"tiled src without key is the solid copy", at(src, c32a, KeyColumn::nokey, Geometry::tiled), 0, 5,
         0xFF000000u},
        {"tiled src with key", at(src, c32a, KeyColumn::key, Geometry::tiled), 0, 5, 0},
        {"tiled src without key at alpha 128", at(src, alpha16(128), KeyColumn::nokey, Geometry::tiled), 0xFFFF, 0,
         rgb565(15, 31, 15)},
        {"tiled src of a source with alpha", at(src, srcalpha(true), KeyColumn::nokey, Geometry::tiled),
         argb(0, 1, 2, 3), 5, argb(0, 1, 2, 3)},
        {"scaled src srcalpha ignores the alpha", at(src, srcalpha_alpha(128, true), KeyColumn::key, Geometry::scaled),
         argb(200, 1, 2, 3), 5, argb(200, 1, 2, 3)},
        {"affine src srcalpha weighs", at(src, srcalpha_alpha(128, true), KeyColumn::key, Geometry::affine),
         argb(200, 1, 2, 3), 5, argb(100, 1, 2, 3)},
        {"scaled srcin srcalpha weighs", at(srcin, srcalpha_alpha(128, true), KeyColumn::key, Geometry::scaled),
         argb(200, 1, 2, 3), argb(255, 0, 0, 0), argb(100, 1, 2, 3)},
        {"tiled clear at alpha 128", at(clear, alpha32(128, true), KeyColumn::key, Geometry::tiled), 0, 0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) check(c);
}

// The kernels are compared by address, so the lookup must return the very same function for both
// rows. The loop relies on the modes from dstover to xor_ being numbered without gaps. Row src
// stays outside it, since without the key it has results of its own, as the rect entry in the
// geometry table shows.
TEST(Composite, RowsWithoutTheKeyDrawAsSolid) {
    // Each pair: the composite mode and fx_solid in the same column give the same pixel.
    for (std::int32_t row = dstover; row <= xor_; ++row) {
        for (KeyColumn column : {KeyColumn::nokey, KeyColumn::transparency}) {
            const Cell composite = at(row, alpha32(77, true), column), solid = at(0, alpha32(77, true), column);
            EXPECT_EQ(row_kernel(composite), row_kernel(solid)) << "row " << row;
        }
    }
    // Row 2 lies between src and dstover and has no kernel in this class; the lookup answers with
    // null, which callers such as `draw` test before calling.
    EXPECT_EQ(row_kernel(at(2, c32)), nullptr);
}

}  // namespace
}  // namespace qzv::test::renderer
