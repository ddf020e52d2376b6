// The MMX driver's members: worked values of each mode in each class, one pixel at a time, and the cells that
// stay plain under it. 32-bit pixels are written 0xAARRGGBB, 16-bit ones as 5-6-5 words.
#include <gtest/gtest.h>

#include <cstdint>

#include "kernel.h"
#include "kernel_support.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;
using namespace rows;

// Draws single pixels through cells set to the MMX driver and compares each result with a value
// worked by hand. Four tests run tables of cases through check, grouped by mode family; a case
// names its cell, a source pixel, a destination pixel and the pixel expected. The last test draws
// a cell under both drivers, to tell those that take MMX arithmetic from those that fall back to
// the plain one. The two arithmetics often differ by one step in a field, so the expected words
// are exact and leave no tolerance. The constant xor_ has its underscore because xor is a reserved
// token in C++.
constexpr std::int32_t solid = 0, srcover = 3, xor_ = 12;
// Both are 16-bit words: white has its fields at 31, 63 and 31. A 32-bit case has to spell out its
// pixel, since 0xFFFF there would be only the low two bytes. As a source, black is also the value
// that a key column leaves undrawn, so the same black source gives different results with and
// without key.
constexpr std::uint32_t white = 0xFFFF, black = 0;

// A cell under the MMX driver, without key unless it says so.
Cell mmx(std::int32_t row, Class k, KeyColumn column = nokey, Geometry geometry = Geometry::rect) {
    // The driver is set after the cell is built because at takes no driver argument. Without this
    // step the cases would run under whichever driver at leaves in the cell.
    Cell c = at(row, k, column, geometry);
    c.driver = Driver::mmx;
    return c;
}
// Only the geometry changes: a tiled cell also goes without key by default. Scaled and affine
// cells have no shorthand, so they call mmx and must spell out the column in order to reach the
// geometry argument.
Cell tiled(std::int32_t row, Class k, KeyColumn column = nokey) { return mmx(row, k, column, Geometry::tiled); }

// The translucent results here fit a step of (target - destination) x alpha / 256, rounded down,
// not toward zero. That makes rising and falling differ: green 0 to 63 at alpha 254 gives 62.5, so
// 62, while 63 to 0 gives 0.5, so 0. At alpha 1 a falling field already loses a whole step (31 to
// 30), and a rising one stays where it is. Half way, white over black and black over white both
// end at 15, 31, 15, which is 0x7BEF.
TEST(Mmx, AddAverageAndSolid) {
    // Sums are clamped field by field: red 16 + 16 = 32 becomes 31 and green 32 + 32 = 64 becomes
    // 63, with no carry into the next field. At 32 bits the top byte is summed too, 0x80 + 0x80
    // giving 0xFF, except onto a destination with alpha, which keeps its own 0x80. The source
    // 0x01000000 is drawn under a key because the whole word is compared with 0, not just its
    // colour. For the averages, the target comes first: white and black average to 15, then alpha
    // 254 gives 15 x 254 / 256 = 14.
    const Case cases[] = {
        {"add 16 saturates", mmx(add, c16), rgb565(16, 32, 16), rgb565(16, 32, 16), white},
        {"add 16 of small fields", mmx(add, c16), rgb565(1, 2, 1), rgb565(1, 2, 1), rgb565(2, 4, 2)},
        {"add 16 leaves under 0 without key", mmx(add, c16), 0, 0x1234, 0x1234},
        {"add 16 alpha 128", mmx(add, alpha16(128)), white, black, 0x7BEF},
        {"add 16 alpha 254 on widened fields", mmx(add, alpha16(254)), rgb565(20, 40, 20), rgb565(20, 40, 20), white},
        {"add 32 sums the alpha byte", mmx(add, c32), 0x80808080, 0x80808080, 0xFFFFFFFF},
        {"add 32 keyed sums it", mmx(add, c32, key), 0x01000000, 0x55123456, 0x56123456},
        {"add 32 leaves under 0", mmx(add, c32), 0, 0x55123456, 0x55123456},
        {"add 32 onto alpha keeps it", mmx(add, c32a), 0x80808080, 0x80808080, 0x80FFFFFF},
        {"tiled add 32", tiled(add, c32), 0x80C08040, 0x90808080, 0xFFFFFFC0},
        {"tiled add 32 onto alpha", tiled(add, c32a), 0x80C08040, 0x90808080, 0x90FFFFC0},
        {"solid 16 alpha 128 white over black", mmx(solid, alpha16(128)), white, black, 0x7BEF},
        {"solid 16 alpha 128 black over white", mmx(solid, alpha16(128)), black, white, 0x7BEF},
        {"solid 16 alpha key leaves under 0", mmx(solid, alpha16(128), key), black, white, white},
        {"srcover 16 alpha without key", mmx(srcover, alpha16(128)), black, white, 0x7BEF},
        {"xor 16 alpha without key", mmx(xor_, alpha16(128)), black, white, 0x7BEF},
        {"tiled solid 16 alpha 254 rising", tiled(solid, alpha16(254)), 0x07E0, black, rgb565(0, 62, 0)},
        {"tiled solid 16 alpha 254 falling", tiled(solid, alpha16(254)), black, 0x07E0, black},
        {"tiled solid 16 alpha 128 red", tiled(solid, alpha16(128)), 0xF800, black, 0x7800},
        {"tiled solid 16 alpha 128 to black", tiled(solid, alpha16(128)), black, 0xF800, 0x7800},
        {"average 16 alpha 254", mmx(average, alpha16(254)), white, black, rgb565(14, 30, 14)},
        {"average 16 alpha 128", mmx(average, alpha16(128)), white, black, rgb565(7, 15, 7)},
        {"average 16 alpha 254 of 1", mmx(average, alpha16(254)), rgb565(1, 1, 1), black, black},
        {"tiled average 16", tiled(average, c16), white, black, 0x7BEF},
        {"tiled average 16 alpha 1 rising", tiled(average, alpha16(1)), white, black, black},
        {"tiled average 16 alpha 128 rising", tiled(average, alpha16(128)), white, black, 0x39E7},
        {"tiled average 16 alpha 254 rising", tiled(average, alpha16(254)), white, black, 0x73CE},
        {"tiled average 16 alpha 1 falling", tiled(average, alpha16(1)), black, white, 0xF7DE},
        {"tiled average 16 alpha 128 falling", tiled(average, alpha16(128)), black, white, rgb565(23, 47, 23)},
        {"tiled average 16 alpha 254 falling", tiled(average, alpha16(254)), black, white, 0x7BEF},
    };
    for (const Case& c : cases) check(c);
}

// Opaque subtract fits s + d - 32 for red and blue and s + d - 64 for green, stopped at 0, so
// white over white gives 30, 62, 30 (0xF7DE) and not white. Opaque multiply fits s x d / 32 and s
// x d / 64, rounded down: 31 x 31 / 32 is 30, and a field of 1 by white vanishes. Neither mode can
// therefore keep a white destination white, even under a white source.
TEST(Mmx, SubtractMultiplyAndScreen) {
    // With alpha, two losses can add up. Red 20 over red 20 has the subtract target 20 + 20 - 32 =
    // 8; the step -12 x 200 / 256 = -9.4 goes down to -10 and leaves 10. Alpha 33 is chosen for
    // screen because it shows the divisor: 31 x 33 / 256 is 3.99 and gives 3, where a division by
    // 255 would give 4. Screen of halves at alpha 128 first scales the source to 8, then gives 8 +
    // 16 - 8 x 16 / 32 = 20.
    const Case cases[] = {
        {"subtract 16 white over white", mmx(subtract, c16), white, white, 0xF7DE},
        {"subtract 16 white lowers a step", mmx(subtract, c16), white, rgb565(16, 32, 16), 0x7BEF},
        {"subtract 16 of halves", mmx(subtract, c16), rgb565(16, 32, 16), rgb565(16, 32, 16), black},
        {"subtract 16 black without key", mmx(subtract, c16), black, 0x1234, black},
        {"subtract 16 black under key", mmx(subtract, c16, key), black, 0x1234, 0x1234},
        {"subtract 16 alpha 1 of black", mmx(subtract, alpha16(1)), black, white, 0xF7DE},
        {"subtract 16 alpha 1 of white", mmx(subtract, alpha16(1)), white, white, 0xF7DE},
        {"subtract 16 alpha 128 onto red", mmx(subtract, alpha16(128)), black, 0xF800, 0x7800},
        {"subtract 16 alpha 128 onto white", mmx(subtract, alpha16(128)), black, white, 0x7BEF},
        {"subtract 16 alpha 128 of halves", mmx(subtract, alpha16(128)), rgb565(16, 32, 16), rgb565(16, 32, 16),
         0x4208},
        // Both steps lower: the plain driver gives red 12.
        {"subtract 16 alpha 200 two below plain", mmx(subtract, alpha16(200)), 0xA000, 0xA000, rgb565(10, 0, 0)},
        {"tiled subtract 16", tiled(subtract, c16), white, white, 0xF7DE},
        {"tiled subtract 16 alpha 128", tiled(subtract, alpha16(128)), black, white, 0x7BEF},
        {"multiply 16 white by white", mmx(multiply, c16), white, white, 0xF7DE},
        {"multiply 16 halves by white", mmx(multiply, c16), rgb565(16, 32, 16), white, 0x7BEF},
        {"multiply 16 lowest by white", mmx(multiply, c16), 0x0821, white, black},
        {"multiply 16 halves", mmx(multiply, c16), rgb565(16, 32, 16), rgb565(16, 32, 16), 0x4208},
        {"multiply 16 quarters", mmx(multiply, c16), 0x4208, 0x4208, 0x1082},
        {"multiply 16 red by green", mmx(multiply, c16), 0xF800, 0x07E0, black},
        {"multiply 16 key draws 1 black", mmx(multiply, c16, key), 0x0001, 0x1234, black},
        {"multiply 16 alpha 1 white by white", mmx(multiply, alpha16(1)), white, white, 0xF7DE},
        {"multiply 16 alpha 254 white by white", mmx(multiply, alpha16(254)), white, white, 0xF7DE},
        {"multiply 16 alpha 1 of black", mmx(multiply, alpha16(1)), black, white, 0xF7DE},
        {"multiply 16 alpha 128 of black", mmx(multiply, alpha16(128)), black, white, 0x7BEF},
        {"multiply 16 alpha 254 of black", mmx(multiply, alpha16(254)), black, white, black},
        {"multiply 16 alpha 128 white over black", mmx(multiply, alpha16(128)), white, black, black},
        {"tiled multiply 16", tiled(multiply, c16), white, white, 0xF7DE},
        {"screen 16 alpha 1", mmx(screen, alpha16(1)), white, black, black},
        {"screen 16 alpha 33", mmx(screen, alpha16(33)), white, black, rgb565(3, 8, 3)},
        {"screen 16 alpha 128", mmx(screen, alpha16(128)), white, black, 0x7BEF},
        {"screen 16 alpha 254 short of white", mmx(screen, alpha16(254)), white, black, rgb565(30, 62, 30)},
        {"screen 16 alpha 128 of halves", mmx(screen, alpha16(128)), rgb565(16, 32, 16), rgb565(16, 32, 16),
         rgb565(20, 40, 20)},
        {"screen 16 alpha 128 blue over red", mmx(screen, alpha16(128)), 0x001F, 0xF800, rgb565(31, 0, 15)},
        {"screen 16 alpha black leaves", mmx(screen, alpha16(77)), black, 0x1234, 0x1234},
        {"screen 16 alpha black over black", mmx(screen, alpha16(200)), black, black, black},
        {"screen 16 alpha key draws blue 1", mmx(screen, alpha16(254), key), 0x0001, black, 0x0001},
        {"tiled screen 16 alpha 128", tiled(screen, alpha16(128)), white, black, 0x7BEF},
    };
    for (const Case& c : cases) check(c);
}

// The channels in a blend mode's name are those that the destination keeps; the others come from
// the source. Thus blend_gb of 0x0800 over 0x1234 takes red 1 and keeps green 17 and blue 20,
// which is 0x0A34. With alpha only the unnamed channels move: blend_rb at 77 takes green from 63
// to 63 - 18.9, so 44, and leaves red and blue at 31.
TEST(Mmx, ChannelBlendsAndTint) {
    // Each Tint is a 16-bit colour and an intensity from 0 to 255, which says how far the source
    // moves toward that colour. Full intensity still falls short on the way up, as 31 x 255 / 256
    // gives 30. to_blue2 lies one step above the source 0x0001 to show the extreme: a rise of 255
    // / 256 is rounded away and the pixel stays 1.
    const Tint none{0x1234, 0}, to_white_half{white, 128}, to_white{white, 255}, to_black{0, 255},
        to_black_half{0, 128}, to_blue2{0x0002, 255};
    // A translucent tint rounds twice, first toward the colour and then toward the destination.
    // Black tinted to white gives 30, 62, 30; at alpha 254 over black, 30 x 254 / 256 gives 29 and
    // 62 x 254 / 256 gives 61. Merging the two steps into one would change these values. The tint
    // is the last entry so that the blend cases can leave it out.
    const Case cases[] = {
        {"blend_gb 16 key", mmx(blend_gb, c16, key), 0x0800, 0x1234, 0x0A34},
        {"blend_r 16 key", mmx(blend_r, c16, key), white, black, 0x07FF},
        {"blend_r 16 key leaves under 0", mmx(blend_r, c16, key), black, white, white},
        {"tiled blend_r 16", tiled(blend_r, c16), black, white, 0xF800},
        {"blend_b 16 alpha 254 rising", mmx(blend_b, alpha16(254)), 0xF800, black, 0xF000},
        {"blend_b 16 alpha 254 falling", mmx(blend_b, alpha16(254)), black, 0xF800, black},
        {"blend_b 16 alpha 128 falling", mmx(blend_b, alpha16(128)), black, 0xF800, 0x7800},
        {"blend_r 16 alpha 128 green rising", mmx(blend_r, alpha16(128)), 0x07E0, black, rgb565(0, 31, 0)},
        {"blend_r 16 alpha 128 green falling", mmx(blend_r, alpha16(128)), black, 0x07E0, rgb565(0, 31, 0)},
        {"blend_b 16 alpha 1 falls", mmx(blend_b, alpha16(1)), black, 0xF800, rgb565(30, 0, 0)},
        {"blend_b 16 alpha 1 does not rise", mmx(blend_b, alpha16(1)), 0xF800, black, black},
        {"blend_rb 16 alpha keeps red and blue", mmx(blend_rb, alpha16(77)), black, white, rgb565(31, 44, 31)},
        {"tiled blend_b 16 alpha 128", tiled(blend_b, alpha16(128)), black, 0xF800, 0x7800},
        {"tint 16 intensity 0 copies", mmx(tint, c16), 0x1234, black, 0x1234, none},
        {"tint 16 black to white half", mmx(tint, c16), black, 0x1234, 0x7BEF, to_white_half},
        {"tint 16 black short of white", mmx(tint, c16), black, 0x1234, 0xF7DE, to_white},
        {"tint 16 white to black", mmx(tint, c16), white, 0x1234, black, to_black},
        {"tint 16 white to black half", mmx(tint, c16), white, 0x1234, 0x7BEF, to_black_half},
        {"tint 16 a step up does not move", mmx(tint, c16), 0x0001, black, 0x0001, to_blue2},
        {"tint 16 key leaves under 0", mmx(tint, c16, key), black, 0x1234, 0x1234, to_white},
        {"tint 16 alpha 1 falls", mmx(tint, alpha16(1)), black, white, 0xF7DE, to_white},
        {"tint 16 alpha 128", mmx(tint, alpha16(128)), black, black, 0x7BEF, to_white},
        {"tint 16 alpha 254", mmx(tint, alpha16(254)), black, black, rgb565(29, 61, 29), to_white},
        {"tiled tint 16", tiled(tint, c16), black, 0x1234, 0xF7DE, to_white},
        {"tiled tint 16 alpha 254", tiled(tint, alpha16(254)), black, black, rgb565(29, 61, 29), to_white},
    };
    for (const Case& c : cases) check(c);
}

// An invert mode flips the named channels of the source and passes the others through, before any
// alpha. For invert_r at alpha 1, the source 31, 10, 20 becomes 0, 10, 20; over 5, 20, 10 the red
// and green fall a step to 4 and 19, while blue, which should rise, stays 10. A scale mode puts
// the source's grey in the named channels and takes the others to 0, so scale_b of white over
// white at 128 keeps blue 31 and halves red and green.
TEST(Mmx, InvertsGrayscaleAndScales) {
    // The opaque inverts use 0x1234 as a destination that differs from the expected pixel, so a
    // pixel left unwritten shows up. The scale cases of pure green fit a grey of 18, doubled to 36
    // in the wider green field: at alpha 200 blue gets 18 x 200 / 256 = 14 and green 36 x 200 /
    // 256 = 28. White has a grey of 31, 62, 31, so its green drops to 62 even over white, whereas
    // 0x4208 is its own grey and stays put over itself.
    const Case cases[] = {
        {"invert_b 16 of black", mmx(invert_b, c16), black, 0x1234, 0x001F},
        {"invert_b 16 of white", mmx(invert_b, c16), white, 0x1234, 0xFFE0},
        {"invert_b 16", mmx(invert_b, c16), rgb565(2, 17, 20), 0x1234, rgb565(2, 17, 11)},
        {"invert_g 16", mmx(invert_g, c16), 0xF81F, 0x1234, white},
        {"invert_gb 16 of black", mmx(invert_gb, c16), black, 0x1234, 0x07FF},
        {"invert_rb 16", mmx(invert_rb, c16), 0x5555, 0x1234, rgb565(21, 42, 10)},
        {"invert 16 key of white", mmx(invert, c16, key), white, 0x1234, black},
        {"invert 16 key leaves under 0", mmx(invert, c16, key), black, 0x1234, 0x1234},
        {"invert_b 16 alpha 128", mmx(invert_b, alpha16(128)), black, black, 0x000F},
        {"invert_b 16 alpha 254 falls to 0", mmx(invert_b, alpha16(254)), 0x001F, 0x0001, black},
        {"invert 16 alpha key of white", mmx(invert, alpha16(128), key), white, white, 0x7BEF},
        {"invert_r 16 alpha 1", mmx(invert_r, alpha16(1)), rgb565(31, 10, 20), rgb565(5, 20, 10), rgb565(4, 19, 10)},
        {"invert_r 16 alpha 128", mmx(invert_r, alpha16(128)), black, black, 0x7800},
        {"invert_rg 16 alpha 128", mmx(invert_rg, alpha16(128)), black, black, 0x7BE0},
        {"invert_rb 16 alpha 128", mmx(invert_rb, alpha16(128)), black, black, 0x780F},
        {"invert_r 16 alpha 254", mmx(invert_r, alpha16(254)), white, white, 0x07FF},
        {"tiled invert 16", tiled(invert, c16), 0x1234, black, 0xEDCB},
        {"tiled invert_gb 16 alpha 128 over black", tiled(invert_gb, alpha16(128)), white, black, 0x7800},
        {"tiled invert_gb 16 alpha 128 over white", tiled(invert_gb, alpha16(128)), white, white, 0xFBEF},
        {"tiled invert 16 alpha 1", tiled(invert, alpha16(1)), white, white, 0xF7DE},
        {"tiled invert 16 alpha 254", tiled(invert, alpha16(254)), white, white, black},
        {"grayscale 16 alpha 128 white over black", mmx(grayscale, alpha16(128)), white, black, 0x7BEF},
        {"grayscale 16 alpha 128 black over white", mmx(grayscale, alpha16(128)), black, white, 0x7BEF},
        {"grayscale 16 alpha white over white", mmx(grayscale, alpha16(77)), white, white, 0xFFDF},
        {"grayscale 16 alpha key leaves under 0", mmx(grayscale, alpha16(128), key), black, white, white},
        // A grey one above the plain driver's, whose green is 1.
        {"grayscale 16 alpha 254 of green 5", mmx(grayscale, alpha16(254)), 0x00A0, black, 0x0040},
        {"grayscale 16 alpha key draws 1", mmx(grayscale, alpha16(128), key), 0x0001, 0x1234, rgb565(1, 8, 10)},
        {"scale_b 16 alpha 128 white over white", mmx(scale_b, alpha16(128)), white, white, rgb565(15, 31, 31)},
        {"scale_g 16 alpha 128 white over white", mmx(scale_g, alpha16(128)), white, white, rgb565(15, 62, 15)},
        {"scale_gb 16 alpha 128 white over white", mmx(scale_gb, alpha16(128)), white, white, rgb565(15, 62, 31)},
        {"scale_g 16 alpha 128 black over white", mmx(scale_g, alpha16(128)), black, white, 0x7BEF},
        {"scale_g 16 alpha 254 black over white", mmx(scale_g, alpha16(254)), black, white, black},
        {"scale_g 16 alpha 1 black over white", mmx(scale_g, alpha16(1)), black, white, 0xF7DE},
        {"scale_b 16 alpha 254 white over black", mmx(scale_b, alpha16(254)), white, black, 0x001E},
        {"scale_g 16 alpha 254 white over black", mmx(scale_g, alpha16(254)), white, black, 0x07A0},
        {"scale_gb 16 alpha 254 white over black", mmx(scale_gb, alpha16(254)), white, black, 0x07BE},
        {"scale_gb 16 alpha 1 does not rise", mmx(scale_gb, alpha16(1)), white, black, black},
        {"scale_b 16 alpha 1 white over white", mmx(scale_b, alpha16(1)), white, white, 0xF7DF},
        {"scale_g 16 alpha 1 white over white", mmx(scale_g, alpha16(1)), white, white, 0xF7DE},
        {"scale_g 16 alpha 200 of green", mmx(scale_g, alpha16(200)), 0x07E0, black, 0x0380},
        {"scale_gb 16 alpha 200 of green", mmx(scale_gb, alpha16(200)), 0x07E0, black, 0x038E},
        {"scale_b 16 alpha 200 of green", mmx(scale_b, alpha16(200)), 0x07E0, black, 0x000E},
        {"scale_r 16 alpha 128 white over black", mmx(scale_r, alpha16(128)), white, black, 0x7800},
        {"scale_rg 16 alpha 128 white over black", mmx(scale_rg, alpha16(128)), white, black, 0x7BE0},
        {"scale_rb 16 alpha 128 white over black", mmx(scale_rb, alpha16(128)), white, black, 0x780F},
        {"scale_r 16 alpha 128 white over white", mmx(scale_r, alpha16(128)), white, white, 0xFBEF},
        {"scale_rg 16 alpha 128 white over white", mmx(scale_rg, alpha16(128)), white, white, 0xFFCF},
        {"scale_rb 16 alpha 128 white over white", mmx(scale_rb, alpha16(128)), white, white, rgb565(31, 31, 31)},
        {"tiled grayscale 16 alpha 254 keeps its grey", tiled(grayscale, alpha16(254)), 0x4208, 0x4208, 0x4208},
        {"tiled grayscale 16 alpha 254 over black", tiled(grayscale, alpha16(254)), 0x4208, black, 0x39E7},
        {"tiled grayscale 16 alpha 200 white over white", tiled(grayscale, alpha16(200)), white, white, 0xFFDF},
        {"tiled scale_r 16 alpha 254", tiled(scale_r, alpha16(254)), white, white, 0xF800},
        {"tiled scale_gb 16 alpha 254", tiled(scale_gb, alpha16(254)), white, black, 0x07BE},
        {"tiled scale_b 16 alpha 254 of green", tiled(scale_b, alpha16(254)), 0x07E0, black, 0x0011},
    };
    for (const Case& c : cases) check(c);
}

// Which cells the MMX driver serves with a member of its own, and which it leaves to the plain member: each cell
// with a pixel that the two arithmetics make differently, so that a cell moved into or out of the driver's tables
// shows. Among those left plain are the holes of its tables: a keyed srcover, keyed 16-bit tiles, translucent tiles
// of blend_rg, blend_rb and blend_gb, and luma at alpha 255; and spans, and 32-bit blits of a source with coverage.
TEST(Mmx, TheCellsWithAMemberOfItsOwnAndThoseLeftPlain) {
    // Unlike a Case, a row carries the results of both arithmetics, so that one source and
    // destination can be judged under either driver.
    struct Row {
        const char* what;
        Cell cell;  // under the MMX driver
        std::uint32_t s, d;
        // Both are filled in even where the driver has no member. There mmx is the value that the
        // MMX arithmetic would give, as 0xF7DE for the scaled subtract, and must not appear in
        // either draw.
        std::uint32_t plain, mmx;  // the pixel in each arithmetic
        // Only chooses which pixel the second draw must give. If a cell is deliberately given an
        // MMX member or loses it, this flag changes and the two pixels stay.
        bool own;                  // whether the driver has a member of its own there
        // Last and with a default, so that rows of other modes can end at own.
        Tint tint = {};
    };
    // From the source 0x0001 the plain driver reaches white at this intensity, while the MMX one
    // stops at 30, 62, 30. That gap is what lets a tint row tell the drivers apart.
    const Tint to_white{white, 255};
    // Keyed rows avoid a source of 0, which both drivers would leave undrawn: 0x0001 over white at
    // alpha 128 takes blue from 31 to 16 in either arithmetic, but red to 16 in the plain one and
    // 15 in the MMX one. Several rows come in pairs with the same pixels, such as the tiled
    // subtract without and with key, where only the column decides who draws. At 32 bits the top
    // byte tells them apart: add clears it in the plain arithmetic and sums it in the MMX one.
    const Row table[] = {
        {"subtract 16 key", mmx(subtract, c16, key), white, white, white, 0xF7DE, true},
        {"subtract 16", mmx(subtract, c16), white, white, white, 0xF7DE, true},
        {"multiply 16", mmx(multiply, c16), white, white, white, 0xF7DE, true},
        {"tint 16 key", mmx(tint, c16, key), 0x0001, 0x1234, white, 0xF7DE, true, to_white},
        {"keyed fx_solid 16 alpha 128", mmx(solid, alpha16(128), key), 0x0001, white, 0x8410, 0x7BF0, true},
        {"srcover 16 alpha 128", mmx(srcover, alpha16(128)), black, white, 0x8410, 0x7BEF, true},
        {"blend_rg 16 alpha 128", mmx(blend_rg, alpha16(128)), black, white, 0xFFF0, 0xFFEF, true},
        {"grayscale 16 alpha 254", mmx(grayscale, alpha16(254)), 0x00A0, black, 0x0020, 0x0040, true},
        {"tint 16 alpha 254", mmx(tint, alpha16(254)), black, black, 0xF7DE, 0xEFBD, true, to_white},
        {"tiled subtract 16", tiled(subtract, c16), white, white, white, 0xF7DE, true},
        {"tiled fx_solid 16 alpha 128", tiled(solid, alpha16(128)), black, white, 0x8410, 0x7BEF, true},
        {"tiled blend_b 16 alpha 128", tiled(blend_b, alpha16(128)), black, white, 0x841F, 0x7BFF, true},
        {"add 32", mmx(add, c32), 0x80808080, 0x80808080, 0x00FFFFFF, 0xFFFFFFFF, true},
        {"tiled add 32 key", tiled(add, c32, key), 0x01000000, 0x55123456, 0x00123456, 0x56123456, true},
        {"keyed srcover 16 alpha 128", mmx(srcover, alpha16(128), key), 0x0001, white, 0x8410, 0x7BF0, false},
        {"tiled subtract 16 key", tiled(subtract, c16, key), white, white, white, 0xF7DE, false},
        {"tiled tint 16 key", tiled(tint, c16, key), 0x0001, 0x1234, white, 0xF7DE, false, to_white},
        {"tiled blend_rg 16 alpha 128", tiled(blend_rg, alpha16(128)), black, white, 0xFFF0, 0xFFEF, false},
        {"tiled blend_gb 16 alpha 128", tiled(blend_gb, alpha16(128)), black, white, 0x87FF, 0x7FFF, false},
        {"grayscale 16", mmx(grayscale, c16), 0x00A0, black, 0x0841, 0x0861, false},
        {"tiled grayscale 16", tiled(grayscale, c16), 0x00A0, black, 0x0841, 0x0861, false},
        {"scaled subtract 16", mmx(subtract, c16, nokey, Geometry::scaled), white, white, white, 0xF7DE, false},
        {"affine multiply 16", mmx(multiply, c16, nokey, Geometry::affine), white, white, white, 0xF7DE, false},
        {"add 32 source alpha", mmx(add, srcalpha()), 0xFFFF0000, 0x000A0000, 0x00FF0000, 0xFFFF0000, false},
    };
    for (const Row& r : table) {
        // With equal pixels the last check would pass whatever own says. The assertion ends the
        // whole test at such a row, so later rows do not run, while a failed EXPECT below lets the
        // loop go on.
        ASSERT_NE(r.plain, r.mmx) << r.what << ": the row cannot tell the drivers apart";
        // A copy, so that r.cell keeps the MMX driver for the second draw and the two cells differ
        // in nothing else.
        Cell plain = r.cell;
        plain.driver = Driver::plain;
        // Confirms the plain pixel by a draw of its own. The next check relies on it: for a cell
        // without a member, the MMX driver has to match a value that the plain driver has been
        // seen to give.
        EXPECT_EQ(draw(plain, r.s, r.d, nullptr, r.tint), r.plain) << r.what << ", plain driver";
        // A mismatch shows which way a cell has moved: the plain pixel where own is true means
        // that the driver's member is no longer used, and the MMX pixel where it is false means
        // that one now serves the cell.
        EXPECT_EQ(draw(r.cell, r.s, r.d, nullptr, r.tint), r.own ? r.mmx : r.plain) << r.what << ", MMX driver";
    }
}

}  // namespace
}  // namespace qzv::test::renderer
