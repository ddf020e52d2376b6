// The blend modes' kernels: worked values of each mode in each class, one pixel at a time. 32-bit pixels are
// written 0xAARRGGBB, 16-bit ones as 5-6-5 words.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel.h"
#include "kernel_support.h"
#include "reference_support.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;
using namespace rows;

// A blend cell, without key unless it says so.
Cell blend(std::int32_t row, Class k, KeyColumn column = nokey, Geometry geometry = Geometry::rect) {
    // The geometry default matters to add: on rect and tiled cells a source of 0 leaves the
    // destination even with nokey, while a scaled cell draws it and clears the alpha byte. A case
    // about that difference has to pass its geometry.
    return at(row, k, column, geometry);
}

// At 16 bits add under a blit alpha works on channels widened to bytes, by 8 for red and blue and
// by 4 for green. With red 20 onto 20 at alpha 254, 160 + 160 is capped at 255, the mix gives 160
// + 95 * 254 / 256 = 254, and 254 / 8 stores 31. Capping at 31 first and mixing the narrow values
// would stop at 30.
TEST(Blend, AddAverageMultiply) {
    // A case holds a name, the cell, the source, the destination and the expected pixel. Multiply
    // at 16 bits divides by the channel's maximum: green 62 * 62 / 63 is 61, where dividing by 64
    // would give 60. The 32-bit mix shifts by 256ths, so add at weight 255 onto a destination with
    // alpha reaches 255 * 255 / 256 = 254, yet without destination alpha that same weight stores
    // the colour whole. The key is compared as a whole word, so opaque black 0xFF000000 is drawn.
    const Case cases[] = {
        {"add 16 saturates", blend(add, c16), rgb565(16, 32, 16), rgb565(16, 32, 16), 0xFFFF},
        {"add 16 of 1 onto white", blend(add, c16), 0x0001, 0xFFFF, 0xFFFF},
        {"add 16 skips 0 without key", blend(add, c16), 0, 0x1234, 0x1234},
        {"add 16 alpha 128 widened", blend(add, alpha16(128)), 0x001F, 0, 0x000F},
        {"add 16 alpha 254 widened", blend(add, alpha16(254)), rgb565(20, 40, 20), rgb565(20, 40, 20), 0xFFFF},
        {"add 32 clears the alpha byte", blend(add, c32), 0x00808080, 0x55808080, 0x00FFFFFF},
        {"add 32 alpha 128", blend(add, alpha32(128)), 0x000000C8, 0x00000064, 0x000000B1},
        {"add 32 source alpha 128", blend(add, srcalpha()), 0x80FF0000, 0x000A0000, 0x00840000},
        {"add 32 source alpha 255", blend(add, srcalpha()), 0xFFFF0000, 0x000A0000, 0x00FF0000},
        {"add 32 source alpha 0 leaves", blend(add, srcalpha()), 0x00FF0000, 0x330A0000, 0x330A0000},
        {"add 32 onto clear leaves", blend(add, srcalpha(true)), 0xFFFF0000, 0x000A0000, 0x000A0000},
        {"add 32 opaque onto alpha gives 254", blend(add, srcalpha(true)), 0xFFFF0000, 0x80000000, 0x80FE0000},
        {"add span without key draws 0", blend(add, c32, nokey, Geometry::scaled), 0, 0x55123456, 0x00123456},
        {"add tile without key skips 0", blend(add, c32, nokey, Geometry::tiled), 0, 0x55123456, 0x55123456},
        {"average 16 white over black", blend(average, c16), 0xFFFF, 0, 0x7BEF},
        {"average 16 red over black", blend(average, c16), 0xF800, 0, 0x7800},
        {"average 16 black without key", blend(average, c16), 0, 0xFFFF, 0x7BEF},
        {"average 16 black under key", blend(average, c16, key), 0, 0xFFFF, 0xFFFF},
        {"average 16 alpha 128", blend(average, alpha16(128)), 0, 0x07E0, rgb565(0, 47, 0)},
        {"average 32 rounds down", blend(average, c32), 0x00FF0100, 0, 0x007F0000},
        {"average 32 alpha 128", blend(average, alpha32(128)), 0xFF000000, 0x000000C8, 0x00000096},
        {"average 32 alpha 128 floors", blend(average, alpha32(128)), 0xFF000000, 0x00000001, 0},
        {"average 32 opaque source onto alpha", blend(average, srcalpha(true)), 0xFF0000C8, 0x40000000, 0x40000063},
        {"multiply 32", blend(multiply, c32), 0x008000FE, 0x00C800FE, 0x006400FD},
        {"multiply 16 red and green", blend(multiply, c16), rgb565(15, 62, 31), rgb565(15, 62, 31), rgb565(7, 61, 31)},
        {"multiply 32 alpha 128", blend(multiply, alpha32(128)), 0x00000080, 0x000000C8, 0x00000096},
        {"multiply 16 alpha 128", blend(multiply, alpha16(128)), rgb565(7, 0, 0), rgb565(31, 0, 0), rgb565(19, 0, 0)},
        {"multiply 32 opaque black is no key", blend(multiply, c32, key), 0xFF000000, 0x00FFFFFF, 0},
    };
    for (const Case& c : cases) check(c);
}

// The keyed 32-bit multiply in one row of every pair of bytes s and d, each channel of s at s and of d at d, on
// every vector target: each channel is s d / 255 exactly and the alpha byte 0, and the key s = 0 leaves d whole,
// whole vectors of it too.
TEST(Blend, Multiply32OfEveryPairOfBytes) {
    // The keyed cell is needed because the pairs with s = 0 expect a skip. The pointer is fetched
    // once, and the same one is called on each run of the lambda.
    const RowKernel k = row_kernel(blend(multiply, c32, key));
    // A null pointer would be called below, so the test has to end here.
    ASSERT_NE(k, nullptr);
    // 65536 is 256 * 256, one pixel for each pair: the high byte of the index is the source value
    // and the low byte the destination value.
    std::vector<std::uint32_t> s(65536), d(65536);
    // Copies a byte into red, green and blue and leaves the alpha byte 0, so 0x12 becomes
    // 0x00121212. The same helper builds the destination and the expected pixel.
    const auto pixel = [](std::uint32_t byte) { return byte * 0x010101u; };
    on_every_vector_target([&] {
        // The kernel writes its results over d, so the rows must be filled again on each run;
        // otherwise a later target would multiply the results of the one before.
        for (std::uint32_t i = 0; i < 65536; ++i) {
            // The alpha byte takes the value too, so the word is 0, and thus the key, just for the
            // first 256 pixels. Index 0x1234 gives s = 0x12121212 and d = 0xA5343434. The source
            // alpha then varies across the row although it must not affect the result.
            s[i] = (i >> 8) * 0x01010101u;
            // The 0xA5 marks pixels that were not written: a drawn pixel must clear it and a
            // skipped one must keep it. Without the mark, a skipped pixel with d = 0 would look
            // the same as one drawn black.
            d[i] = pixel(i & 0xFF) | 0xA5000000u;
        }
        // One call covers the whole row, so the 256 key pixels lie side by side and fill whole
        // vectors. An opaque multiply depends on source and destination alone, so the row inputs
        // stay at their defaults.
        k(d.data(), s.data(), 65536, RowInputs{});
        for (std::uint32_t i = 0; i < 65536; ++i) {
            // Takes the pair back out of the index, since d no longer holds its input once the
            // kernel has run.
            const std::uint32_t a = i >> 8, b = i & 0xFF;
            // The integer division rounds down: 128 and 200 give 25600 / 255 = 100. It also tells
            // an exact division by 255 from a shift by 8: 254 * 254 / 255 is 253, whereas 254 *
            // 254 / 256 would be 252.
            const std::uint32_t want = a == 0 ? pixel(b) | 0xA5000000u : pixel(a * b / 255);
            // A failed ASSERT_EQ returns from the lambda, so a run reports its first wrong pair
            // and not thousands of them.
            ASSERT_EQ(d[i], want) << "s " << a << " d " << b;
        }
    });
}

// Subtract is source plus destination less the channel's maximum, held at 0. That is why white
// keeps the destination and black clears it: green 40 and 50 give 40 + 50 - 63 = 27. With
// destination alpha the alpha byte 0x80 is kept; without it the byte becomes 0.
TEST(Blend, SubtractAndScreen) {
    // Screen at 16 bits divides by 32 or 64, not by 31 or 63, so black over black is not black:
    // red is 31 - 31 * 31 / 32 = 1 and green 63 - 63 * 63 / 64 = 1, which makes 0x0821. At 32 bits
    // it divides by 255. The alpha 128 subtract at 16 bits pins truncation toward zero: green 63
    // falling to 0 loses 128 * 63 / 255 = 31 and stops at 32.
    const Case cases[] = {
        {"subtract 16", blend(subtract, c16), rgb565(20, 40, 25), rgb565(31, 50, 10), rgb565(20, 27, 4)},
        {"subtract 16 white keeps", blend(subtract, c16), 0xFFFF, 0x1234, 0x1234},
        {"subtract 16 black without key", blend(subtract, c16), 0, 0x1234, 0},
        {"subtract 32 onto alpha", blend(subtract, c32a), 0x004090C8, 0x80E0A060, 0x80213129},
        {"subtract 32", blend(subtract, c32), 0x004090C8, 0x80E0A060, 0x00213129},
        {"subtract 32 alpha 1 floors", blend(subtract, alpha32(1)), 0xFF000000, 0x0000000A, 0x00000009},
        {"subtract 32 alpha 128", blend(subtract, alpha32(128)), 0xFF000000, 0x00C8C9C8, 0x00646464},
        {"subtract 16 alpha 128", blend(subtract, alpha16(128)), 0, 0x07E0, rgb565(0, 32, 0)},
        {"screen 16", blend(screen, c16), rgb565(10, 20, 5), rgb565(20, 40, 0), rgb565(24, 48, 6)},
        {"screen 16 black over black", blend(screen, c16), 0, 0, 0x0821},
        {"screen 32", blend(screen, c32), 0x004090C8, 0x00E0A060, 0x00E8D6DD},
        {"screen 32 of halves", blend(screen, c32), 0x00808080, 0x00808080, 0x00C0C0C0},
        {"screen 32 alpha 128", blend(screen, alpha32(128)), 0x000000A3, 0x00000064, 0x00000096},
        {"screen 16 alpha 128", blend(screen, alpha16(128)), rgb565(0, 63, 0), 0, rgb565(0, 31, 0)},
        {"screen source opaque", blend(screen, srcalpha()), 0xFF0000FF, 0, 0x000000FF},
        {"screen source opaque onto alpha", blend(screen, srcalpha(true)), 0xFF0000FF, 0x10000000, 0x100000FE},
    };
    for (const Case& c : cases) check(c);
}

// The letters in a name are the channels kept from the destination, and the others come from the
// source: white over black with r gives 0x07FF. A kept channel has no difference to mix, so it
// stays unchanged at every weight.
TEST(Blend, ChannelBlends) {
    // The two depths round differently. At 32 bits the mix floors, so at alpha 1 a channel falls
    // from 10 to 9, while at alpha 254 it does not rise from 10 to 11. At 16 bits it truncates
    // toward zero: rising green stops at 31 and falling green at 32. Alphas 4 and 5 stand on
    // either side of the first step, as 4 * 63 / 255 is 0 and 5 * 63 / 255 is 1. In the last case
    // the weight 2 * 254 / 255 rounds down to 1; a weight of 2 would lift green by 1.
    const Case cases[] = {
        {"r 16", blend(blend_r, c16), 0xFFFF, 0, 0x07FF},
        {"g 16", blend(blend_g, c16), 0xFFFF, 0, 0xF81F},
        {"b 16", blend(blend_b, c16), 0xFFFF, 0, 0xFFE0},
        {"rg 16", blend(blend_rg, c16), 0xFFFF, 0, 0x001F},
        {"rb 16", blend(blend_rb, c16), 0xFFFF, 0, 0x07E0},
        {"gb 16", blend(blend_gb, c16), 0xFFFF, 0, 0xF800},
        {"gb 16 black without key", blend(blend_gb, c16), 0, 0xFFFF, 0x07FF},
        {"gb 16 black under key", blend(blend_gb, c16, key), 0, 0xFFFF, 0xFFFF},
        {"r 32", blend(blend_r, c32), 0x11223344, 0xAABBCCDD, 0x00BB3344},
        {"g 32", blend(blend_g, c32), 0x11223344, 0xAABBCCDD, 0x0022CC44},
        {"b 32", blend(blend_b, c32), 0x11223344, 0xAABBCCDD, 0x002233DD},
        {"r 32 onto alpha", blend(blend_r, c32a), 0x11223344, 0xAABBCCDD, 0xAABB3344},
        {"r 32 opaque black is no key", blend(blend_r, c32, key), 0xFF000000, 0x00123456, 0x00120000},
        {"r 32 alpha 1", blend(blend_r, alpha32(1, true)), 0x00090909, 0xFF0A0A0A, 0xFF0A0909},
        {"r 32 alpha 254", blend(blend_r, alpha32(254, true)), 0x000B0B0B, 0xFF0A0A0A, 0xFF0A0A0A},
        {"r 16 alpha 4", blend(blend_r, alpha16(4)), 0xFFFF, 0, 0},
        {"r 16 alpha 5", blend(blend_r, alpha16(5)), 0xFFFF, 0, 0x0020},
        {"r 16 alpha 128", blend(blend_r, alpha16(128)), 0, 0xFFFF, rgb565(31, 32, 16)},
        {"b source opaque onto alpha", blend(blend_b, srcalpha(true)), 0xFFFFFFFF, 0x01000000, 0x01FEFE00},
        {"b source opaque", blend(blend_b, srcalpha()), 0xFFFFFFFF, 0x01000000, 0x00FFFF00},
        {"r source onto clear leaves", blend(blend_r, srcalpha(true)), 0x7F090909, 0x000A0A0A, 0x000A0A0A},
        {"r source half", blend(blend_r, srcalpha()), 0x7F090909, 0x000A0A0A, 0x000A0909},
        {"gb 32", blend(blend_gb, c32), 0x40AABBCC, 0x80102030, 0x00AA2030},
        {"gb 32 onto alpha", blend(blend_gb, c32a), 0x40AABBCC, 0x80102030, 0x80AA2030},
        {"rg 32 opaque black", blend(blend_rg, c32, key), 0xFF000000, 0x11223344, 0x00223300},
        {"rb 32 alpha 128 rising", blend(blend_rb, alpha32(128)), 0x0000FF00, 0, 0x00007F00},
        {"rb 32 alpha 128 falling", blend(blend_rb, alpha32(128)), 0x00000000, 0x0000FF00, 0x00007F00},
        {"rb 16 alpha 128 rising", blend(blend_rb, alpha16(128)), 0x07E0, 0, 0x03E0},
        {"rb 16 alpha 128 falling", blend(blend_rb, alpha16(128)), 0, 0x07E0, 0x0400},
        {"rg source opaque onto alpha", blend(blend_rg, srcalpha(true)), 0xFF0000FF, 0x80000000, 0x800000FE},
        {"gb source half onto alpha", blend(blend_gb, srcalpha(true)), 0x80FF0000, 0xFF000000, 0xFF7F0000},
        {"gb source at alpha 100", blend(blend_gb, srcalpha_alpha(100, true)), 0xFFFF0000, 0xFF000000, 0xFF630000},
        {"r source of weight 1", blend(blend_r, srcalpha_alpha(2)), 0xFE008000, 0x00000000, 0},
    };
    for (const Case& c : cases) check(c);
}

// The tint moves the source toward the tint colour by intensity / 255, and the destination enters
// just through the mix. At intensity 128 toward red, source green 63 loses 128 * 63 / 255 = 31 and
// gives 32. Unlike the modes that keep the destination's alpha byte, an opaque tint onto alpha
// stores 0xFF.
TEST(Blend, Tint) {
    // Each pair is a colour and an intensity, the colour in the pixel format of the cell's depth.
    // Intensity 255 replaces the source wholly. Intensity 0 passes it through, so the cases with
    // none test the class's mix alone.
    const Tint red16_half{0xF800, 128}, white16{0xFFFF, 255}, red16{0xF800, 255}, black16{0, 255}, none{0, 0};
    const Tint to102030{0x102030, 255};
    // Onto a clear pixel the blit alpha class stores the colour whole with the alpha as its byte,
    // 0x64C86432, but the source alpha class still weighs and divides back: 200 * 100 / 255 = 78,
    // then 78 * 255 / 100 = 198, or 0xC6. Over half alpha the new alpha is 128 + 128 - 64 = 192,
    // and red is (2 + 100) * 255 / 192 = 135, or 0x87. Here the 16-bit mix floors too, so alpha 1
    // lowers a channel by 1 but does not raise it.
    const Case cases[] = {
        {"16 toward red", blend(tint, c16), 0x07FF, 0x1234, rgb565(15, 32, 16), red16_half},
        {"16 black painted white", blend(tint, c16), 0, 0x1234, 0xFFFF, white16},
        {"16 black under key", blend(tint, c16, key), 0, 0x1234, 0x1234, white16},
        {"16 alpha 128 red over black", blend(tint, alpha16(128)), 0x1234, 0, 0x7800, red16},
        {"16 alpha 128 black over red", blend(tint, alpha16(128)), 0x1234, 0xF800, 0x7800, black16},
        {"16 alpha 1 falls", blend(tint, alpha16(1)), 0x0841, 0x1082, 0x0861, none},
        {"16 alpha 1 does not rise", blend(tint, alpha16(1)), 0x1082, 0x0841, 0x0841, none},
        {"32 painted", blend(tint, c32), 0x80010203, 0x40090909, 0x00102030, to102030},
        {"32 painted onto alpha", blend(tint, c32a), 0x80010203, 0x40090909, 0xFF102030, to102030},
        {"32 alpha 128", blend(tint, alpha32(128)), 0x00C86432, 0xFF0A141E, 0x00693C28, none},
        {"32 alpha 128 onto opaque", blend(tint, alpha32(128, true)), 0x00C86432, 0xFF0A141E, 0xFF683B27, none},
        {"32 alpha 128 onto half", blend(tint, alpha32(128, true)), 0x00C86432, 0x800A141E, 0xC087472A, none},
        {"32 alpha 100 onto clear", blend(tint, alpha32(100, true)), 0x00C86432, 0x000A141E, 0x64C86432, none},
        {"32 source opaque", blend(tint, srcalpha()), 0xFFC86432, 0x4D0A141E, 0x00C86432, none},
        {"32 source opaque onto alpha", blend(tint, srcalpha(true)), 0xFFC86432, 0x4D0A141E, 0xFFC86432, none},
        {"32 source half", blend(tint, srcalpha()), 0x80C86432, 0x4D0A141E, 0x00693C28, none},
        {"32 source onto clear", blend(tint, srcalpha(true)), 0x64C86432, 0x000A141E, 0x64C66330, none},
        {"32 source at alpha 100", blend(tint, srcalpha_alpha(100, true)), 0xFFC86432, 0x000A141E, 0x64C66330, none},
        {"32 source of weight 0", blend(tint, srcalpha_alpha(1, true)), 0xFEC86432, 0x000A141E, 0x000A141E, none},
        {"32 intensity 128", blend(tint, c32), 0x0000FFC8, 0, 0x00807F64, {0xFF0000, 128}},
        {"32 intensity 100", blend(tint, c32), 0x00C8C8C8, 0, 0x007A7A7A, {0, 100}},
    };
    for (const Case& c : cases) check(c);
}

// The letters name the channels that are inverted; the others pass from the source, and the
// destination counts just in the mix. With all channels at 32 bits the alpha byte is inverted as
// well, which shows in the opaque class without destination alpha: a source of 0 gives 0xFFFFFFFF.
TEST(Blend, Inverts) {
    // Onto a clear pixel at blit alpha 128 the inverted alpha byte is ORed with the alpha: source
    // alpha 0x40 gives 0xBF | 0x80 = 0xBF, and 0xFF gives 0x80. Low source alphas lose precision
    // on the way back: at weight 10, 200 becomes 2000 / 255 = 7 and then 7 * 255 / 10 = 178. At 16
    // bits alpha 9 is the first to lift red from 0 to 31 by a step, since 8 * 31 / 255 is 0.
    const Case cases[] = {
        {"all 16", blend(invert, c16), 0xF800, 0x1234, 0x07FF},
        {"all 16 of 0", blend(invert, c16), 0, 0x1234, 0xFFFF},
        {"r 16", blend(invert_r, c16), 0x1234, 0, 0xEA34},
        {"g 16", blend(invert_g, c16), 0x1234, 0, 0x15D4},
        {"b 16", blend(invert_b, c16), 0x1234, 0, 0x122B},
        {"rg 16", blend(invert_rg, c16), 0x1234, 0, 0xEDD4},
        {"rb 16", blend(invert_rb, c16), 0x07E0, 0, 0xFFFF},
        {"gb 16", blend(invert_gb, c16), 0x1234, 0, 0x15CB},
        {"rb 16 key draws 1", blend(invert_rb, c16, key), 0x0001, 0, 0xF81E},
        {"all 32 complements the alpha byte", blend(invert, c32), 0xFF123456, 0, 0x00EDCBA9},
        {"all 32 of 0", blend(invert, c32), 0, 0x12345678, 0xFFFFFFFF},
        {"all 32 onto alpha", blend(invert, c32a), 0xFF123456, 0, 0xFFEDCBA9},
        {"r 32 drops the alpha byte", blend(invert_r, c32), 0xFF123456, 0, 0x00ED3456},
        {"g 32", blend(invert_g, c32a), 0x12345678, 0, 0xFF34A978},
        {"rb 32", blend(invert_rb, c32), 0x80123456, 0, 0x00ED34A9},
        {"all 32 alpha onto clear ORs", blend(invert, alpha32(128, true)), 0x40123456, 0, 0xBFEDCBA9},
        {"all 32 alpha onto clear", blend(invert, alpha32(128, true)), 0xFF123456, 0, 0x80EDCBA9},
        {"all 32 alpha over half", blend(invert, alpha32(128, true)), 0xFF000000, 0x80000000, 0xC0AAAAAA},
        {"r 32 alpha 128", blend(invert_r, alpha32(128)), 0x00FF8040, 0x00204060, 0x00106050},
        {"r 32 alpha 1 falls", blend(invert_r, alpha32(1)), 0x00FF0000, 0x00FFFFFF, 0x00FEFEFE},
        {"r 32 alpha 1 does not rise", blend(invert_r, alpha32(1)), 0x0000FFFF, 0, 0},
        {"r 32 over opaque", blend(invert_r, alpha32(128, true)), 0x00FF8040, 0xFF204060, 0xFF0F5F4F},
        {"r 32 over half", blend(invert_r, alpha32(128, true)), 0x00FF8040, 0x80204060, 0xC0096849},
        {"r 32 onto clear", blend(invert_r, alpha32(100, true)), 0x00FF8040, 0x00123456, 0x64008040},
        {"rg 32 over opaque", blend(invert_rg, alpha32(128, true)), 0x00FF8040, 0xFF204060, 0xFF0F5E4F},
        {"rb 32 alpha 1", blend(invert_rb, alpha32(1)), 0x00FFFFFF, 0x11223344, 0x00213343},
        {"rb 32 key onto clear", blend(invert_rb, alpha32(100, true), key), 0xFF000000, 0x00223344, 0x64FF00FF},
        {"r source half", blend(invert_r, srcalpha()), 0x80FF8040, 0x00204060, 0x00106050},
        {"r source half onto clear", blend(invert_r, srcalpha(true)), 0x80FF8040, 0x00204060, 0x80007F3F},
        {"r source of 1 onto clear", blend(invert_r, srcalpha(true)), 0x01FF8040, 0x00204060, 0x01000000},
        {"r source of 10 onto clear", blend(invert_r, srcalpha(true)), 0x0A37C864, 0x00204060, 0x0AB2B24C},
        {"rg source half onto clear", blend(invert_rg, srcalpha(true)), 0x80FF8040, 0x00204060, 0x80007D3F},
        {"all source half", blend(invert, srcalpha()), 0x80FFFFFF, 0x00FFFFFF, 0x007F7F7F},
        {"b source onto clear", blend(invert_b, srcalpha(true)), 0x80000037, 0, 0x800000C7},
        {"b source of 1 onto clear", blend(invert_b, srcalpha(true)), 0x01000000, 0, 0x010000FF},
        {"r source at alpha 128", blend(invert_r, srcalpha_alpha(128)), 0xFFFF8040, 0x00204060, 0x00106050},
        {"all 16 alpha 128 white", blend(invert, alpha16(128)), 0xFFFF, 0xFFFF, 0x8410},
        {"r 16 alpha 128", blend(invert_r, alpha16(128)), 0xFFFF, 0, 0x03EF},
        {"r 16 alpha 9", blend(invert_r, alpha16(9)), 0, 0, 0x0800},
        {"rb 16 alpha 128", blend(invert_rb, alpha16(128)), 0xFFFF, 0xFFFF, 0x87F0},
        {"g 16 alpha 128", blend(invert_g, alpha16(128)), 0, 0, 0x03E0},
    };
    for (const Case& c : cases) check(c);
}

// The luma adds three terms that are each rounded down, with weights 76, 150 and 29 that sum to
// 255. Mid grey 128 therefore gives 38 + 75 + 14 = 127, and one division of the whole sum would
// give 128. The scales store this luma in the channels they name and 0 in the others.
TEST(Blend, GrayscaleAndScales) {
    // At 16 bits channels are widened by 8 or 4 without filling the low bits, so white has luma 73
    // + 148 + 28 = 249; green is then 249 * 64 / 256 = 62, not 63, and the pixel is 0xFFDF.
    // Channels that a scale does not name are mixed toward 0, not kept: r at alpha 128 takes
    // destination green 20 down to 10. The key looks at the source word, not at the luma, so
    // 0x0001 is drawn although its luma is 0.
    const Case cases[] = {
        {"grey 32 white", blend(grayscale, c32), 0x00FFFFFF, 0, 0x00FFFFFF},
        {"grey 32 red", blend(grayscale, c32), 0x00FF0000, 0, 0x004C4C4C},
        {"grey 32 green", blend(grayscale, c32), 0x0000FF00, 0, 0x00969696},
        {"grey 32 blue", blend(grayscale, c32), 0x000000FF, 0, 0x001D1D1D},
        {"grey 32 truncates each term", blend(grayscale, c32), 0x00808080, 0, 0x007F7F7F},
        {"grey 32 drops the alpha byte", blend(grayscale, c32), 0x80123456, 0, 0x002C2C2C},
        {"grey 32 onto alpha", blend(grayscale, c32a), 0x00010101, 0x12345678, 0xFF000000},
        {"grey 16 white", blend(grayscale, c16), 0xFFFF, 0, 0xFFDF},
        {"grey 16 red", blend(grayscale, c16), 0xF800, 0, 0x4A49},
        {"grey 16 green", blend(grayscale, c16), 0x07E0, 0, 0x94B2},
        {"grey 16 blue", blend(grayscale, c16), 0x001F, 0, 0x18E3},
        {"grey 16 middle", blend(grayscale, c16), 0x8410, 0, 0x7BEF},
        {"grey 16 key draws 1", blend(grayscale, c16, key), 0x0001, 0x1234, 0},
        {"grey 32 alpha 1", blend(grayscale, alpha32(1)), 0, 0x11223344, 0x00213243},
        {"grey 32 alpha 254", blend(grayscale, alpha32(254)), 0x00FFFFFF, 0, 0x00FDFDFD},
        {"grey 32 onto clear", blend(grayscale, alpha32(100, true)), 0x12345678, 0x00ABCDEF, 0x644E4E4E},
        {"grey 32 over half", blend(grayscale, alpha32(128, true)), 0x00FFFFFF, 0x80000000, 0xC0AAAAAA},
        {"grey 16 alpha 254", blend(grayscale, alpha16(254)), 0xFFFF, 0, 0xF7BE},
        {"grey source onto clear", blend(grayscale, srcalpha(true)), 0x80123456, 0x00ABCDEF, 0x802B2B2B},
        {"grey source of weight 1", blend(grayscale, srcalpha_alpha(128)), 0x02000000, 0x11223344, 0x00213243},
        {"g 16 white", blend(scale_g, c16), 0xFFFF, 0, rgb565(0, 62, 0)},
        {"b 16 red", blend(scale_b, c16), 0xF800, 0, 9},
        {"gb 16 white", blend(scale_gb, c16), 0xFFFF, 0, 0x07DF},
        {"gb 32", blend(scale_gb, c32), 0x00646464, 0, 0x00006262},
        {"gb 32 onto alpha", blend(scale_gb, c32a), 0x80FF0000, 0, 0xFF004C4C},
        {"gb 32 alpha 1", blend(scale_gb, alpha32(1)), 0x00FFFFFF, 0x11223344, 0x00213344},
        {"gb 32 over half", blend(scale_gb, alpha32(128, true)), 0xFF656565, 0x80FF0000, 0xC0534242},
        {"gb 16 alpha 128", blend(scale_gb, alpha16(128)), 0xFFFF, 0xFFFF, 0x87FF},
        {"gb source at alpha 128", blend(scale_gb, srcalpha_alpha(128, true)), 0xFF656565, 0x00FF0000, 0x80006363},
        {"g 32 alpha over half", blend(scale_g, alpha32(128, true)), 0x00FFFFFF, 0x80FF0000, 0xC053AA00},
        {"r 16 white", blend(scale_r, c16), 0xFFFF, 0, 0xF800},
        {"rg 16 white", blend(scale_rg, c16), 0xFFFF, 0, rgb565(31, 62, 0)},
        {"rb 16 white", blend(scale_rb, c16), 0xFFFF, 0, 0xF81F},
        {"r 16 alpha 128 white", blend(scale_r, alpha16(128)), 0xFFFF, 0xFFFF, rgb565(31, 32, 16)},
        {"rg 16 alpha 128 white", blend(scale_rg, alpha16(128)), 0xFFFF, 0xFFFF, rgb565(31, 63, 16)},
        {"r 16 alpha 254 stops short", blend(scale_r, alpha16(254)), 0xFFFF, 0, rgb565(30, 0, 0)},
        {"r 32 alpha 128", blend(scale_r, alpha32(128)), 0x00FFFFFF, 0x000A141E, 0x00840A0F},
        {"r 32 over opaque", blend(scale_r, alpha32(128, true)), 0x00FFFFFF, 0xFF000000, 0xFF800000},
        {"r 32 onto clear", blend(scale_r, alpha32(128, true)), 0x00FFFFFF, 0x00123456, 0x80FF0000},
        {"rb 32 alpha 64 over half", blend(scale_rb, alpha32(64, true)), 0x00FFFFFF, 0x80C86432, 0xA0DB3A82},
        {"rb source half", blend(scale_rb, srcalpha()), 0x80FFFFFF, 0x11223344, 0x009019A1},
        {"r source half onto clear", blend(scale_r, srcalpha(true)), 0x80656565, 0, 0x80630000},
        {"r source half over opaque", blend(scale_r, srcalpha(true)), 0x80FFFFFF, 0xFF646464, 0xFFB13131},
    };
    for (const Case& c : cases) check(c);
}

}  // namespace
}  // namespace qzv::test::renderer
