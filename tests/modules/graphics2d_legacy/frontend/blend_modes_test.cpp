// The blend modes through the front-ends, as a game draws them: worked values of each mode in the geometry of its
// rule, rectangles, tiles or scaled spans, under the driver whose arithmetic the value is. Each takes its own
// channel set, and the tint its record's colour and intensity. A case names a short row of pixels, which repeats
// along the drawn row; a wide row runs over several whole vectors and a tail. 32-bit pixels are written 0xAARRGGBB,
// 16-bit ones as 5-6-5 words.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

// Red and blue take 0 to 31 and green 0 to 63. Nothing is masked, so a larger value would spill
// into the field above it. rgb565(16, 32, 16) is 0x8000 | 0x0400 | 0x0010 = 0x8410.
constexpr std::uint32_t rgb565(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 11 | g << 5 | b; }

// Under flags_key a source pixel whose whole word is 0 is skipped and the destination shows. The
// test is on the word and not on the colour: 0xFF000000 is black but is still drawn. Under
// flags_nokey the zero pixels are drawn too.
constexpr std::int32_t flags_key = 0, flags_nokey = 8;
// 35 is 2 x 16 + 3 and also 4 x 8 + 3, so three pixels are left for the tail at either lane size.
constexpr std::int32_t wide = 35;  // pixels: more than two vectors of 16-bit lanes and four of 32-bit ones

// The modes by their script constants.
constexpr std::int32_t add = 13, subtract = 14, multiply = 15, average = 16, screen = 17, blend_r = 18, blend_g = 19,
                       blend_b = 20, blend_rg = 21, blend_rb = 22, blend_gb = 23, invert = 1001, invert_r = 1002,
                       invert_g = 1003, invert_b = 1004, invert_rg = 1005, invert_rb = 1006, invert_gb = 1007,
                       grayscale = 1008, scale_r = 1009, scale_g = 1010, scale_rg = 1012, scale_rb = 1013,
                       scale_gb = 1014, tint = 0x3fffffff;

// The classes: depth, blit alpha, and whether the source's and the destination's alpha bytes are coverage.
struct Class {
    // Shared by the source, the destination and the screen that check() sets.
    std::int32_t depth;
    // The blit's own alpha, which goes into the record. At 255 a mode's result replaces the
    // destination; below that it is mixed with it.
    std::int32_t alpha = 255;
    // Becomes has_alpha of the source bitmap. The top byte of a pixel then weighs it: 0 leaves the
    // destination as it was.
    bool source_alpha = false;
    // Becomes has_alpha of the destination bitmap. In the plain arithmetic this decides whether a
    // drawn pixel keeps or gains a coverage byte, or has 0 written there.
    bool destination_alpha = false;
};
// c32 and c32a differ just in the destination, so a pair of cases shows the effect on the top
// byte: inverting 0xFF123456 gives 0x00EDCBA9 in the one and 0xFFEDCBA9 in the other.
constexpr Class c16{16}, c32{32}, c32a{32, 255, false, true};
constexpr Class alpha16(std::int32_t a) { return {16, a}; }
// The source's top byte is not coverage in this class; the blit alpha alone sets the weight.
constexpr Class alpha32(std::int32_t a, bool onto_alpha = false) { return {32, a, false, onto_alpha}; }
constexpr Class srcalpha(bool onto_alpha = false) { return {32, 255, true, onto_alpha}; }
// Pixel alpha and blit alpha multiply into one weight. At blit alpha 1 a pixel of 255 keeps weight
// 1, while one of 254 falls to 0 and leaves the destination untouched.
constexpr Class srcalpha_alpha(std::int32_t a, bool onto_alpha = false) { return {32, a, true, onto_alpha}; }

// The pixels that the mode makes of the source row s over the destination row d, each row repeated along `width`
// pixels; without key unless the flags say so.
struct Case {
    // Printed when a check fails, as the cases of a table run within one test.
    const char* what;
    Class k;
    std::int32_t mode;
    // Pixel x takes entry x modulo the list's own size, so the three lists may differ in length:
    // one source pixel can meet several destinations. None may be empty, since the size is the
    // divisor.
    std::vector<std::uint32_t> s, d, want;
    std::int32_t flags = flags_nokey;
    // Written as a leading 0, the colour and the intensity. The colour is read at the
    // destination's depth, so a 16-bit case gives a 5-6-5 word. Other modes leave it zeroed.
    TintFx tint = {};
    std::int32_t width = 1;
};

// Picks the blit function in check() and whether the record is marked as tiled.
enum class FrontEnd : std::uint8_t { rect, tiled, scaled };

// Runs each case as a complete draw: choose the driver, match the screen depth, build two one-row
// bitmaps, fill a render record, call the front-end's blit and compare the destination row. The
// record and the bitmaps are new for each case; the engine, the screen mode and the block that
// holds the tint carry over from one case to the next.
class BlendModes : public Engine {
protected:
    // The base must be set up first, because the allocation goes through its host. The record
    // refers to the tint by a script address, so the TintFx has to lie in memory that the host
    // handed out, not on the test's stack.
    void SetUp() override {
        Engine::SetUp();
        tint_address_ = host->allocate(sizeof(TintFx));
    }

    // Builds a bitmap one pixel high and hands it to the caller, who must destroy it. The pixels
    // are stored at the case's depth, so the same list type serves 16-bit words and 32-bit values.
    Bitmap* row(const std::vector<std::uint32_t>& pixels, const Case& c, bool alpha) {
        Bitmap* b = services().bitmap_new(bitmap_type, c.width, 1, c.k.depth, 1);
        for (std::int32_t x = 0; x < c.width; ++x) {
            write_pixel(*b, x, 0, pixels[static_cast<std::size_t>(x) % pixels.size()]);
        }
        // Set after the pixels are written, as it alone says whether their top bytes count as
        // coverage; the stored values are the same either way.
        b->has_alpha = alpha ? 1 : 0;
        return b;
    }

    // Draws the case through the front-end under the driver, on a screen of the case's depth.
    void check(FrontEnd front_end, std::int32_t driver, const Case& c) {
        // A failed ASSERT leaves just this helper and not the test, so check_all() goes on with
        // its next case. The asserts stand before the bitmaps are made, so such a return leaves
        // none behind.
        ASSERT_EQ(host->call("mode_set_renderer", driver), 1);
        // The mode is set again just when the depth changes; neighbouring cases of one depth share
        // the screen.
        if (mode().depth != c.k.depth) {
            ASSERT_EQ(host->call("mode_set", 320, 200, c.k.depth, mode_donotfade), 1);
        }
        Bitmap* source = row(c.s, c, c.k.source_alpha);
        Bitmap* destination = row(c.d, c, c.k.destination_alpha);
        *reinterpret_cast<TintFx*>(static_cast<std::uintptr_t>(tint_address_)) = c.tint;
        // Value-initialised, so a field not named below is zero and nothing of the previous case's
        // record remains.
        RenderRecord r{};
        r.entity.asset.source.fnt = r.entity.asset.target.fnt = -1;
        r.entity.visibility.visible = 1;
        r.entity.visibility.region = -1;
        r.entity.transform.set.flags = c.flags;
        // The mark has to agree with the function called below, since the record is filled the
        // same way for all three front-ends.
        r.entity.transform.set.tiled = front_end == FrontEnd::tiled ? 1 : 0;
        // At 100 percent the scaled front-end maps pixel x of the source to pixel x of the
        // destination, which lets one comparison serve all three.
        r.entity.transform.scale = {100, 100};
        // The reference is set for each mode, but just the tint cases put values there. As the
        // block is shared, check() rewrites it before each draw; otherwise a tint case would see
        // the colour of the one before.
        r.entity.fx = {.mode = c.mode, .fxref = script_ptr<void>::from_address(tint_address_), .alpha = c.k.alpha};
        r.source = source;
        r.destination = destination;
        const GraphicsServices& s = services();
        // The three functions take the same record and answer 1 when they drew.
        const std::int32_t drawn = front_end == FrontEnd::rect    ? s.blit_rect(&r)
                                   : front_end == FrontEnd::tiled ? s.blit_tiled(&r)
                                                                  : s.blit_scaled(&r);
        EXPECT_EQ(drawn, 1) << c.what;
        // Both rows are collected before the comparison, so a failure prints them in full and
        // shows whether a vector lane or the tail is off. At 32 bits the values include the top
        // byte.
        std::vector<std::uint32_t> got, want;
        for (std::int32_t x = 0; x < c.width; ++x) {
            got.push_back(read_pixel(*destination, x, 0));
            want.push_back(c.want[static_cast<std::size_t>(x) % c.want.size()]);
        }
        EXPECT_EQ(got, want) << c.what;
        // EXPECT does not return, so the bitmaps are released also after a failed comparison.
        services().bitmap_destroy(source);
        services().bitmap_destroy(destination);
    }

    // All cases of a table run under one front-end and one driver, because the rounding of their
    // expected values belongs to that driver.
    void check_all(FrontEnd front_end, std::int32_t driver, const std::vector<Case>& cases) {
        for (const Case& c : cases) check(front_end, driver, c);
    }

private:
    // A 32-bit script address, valid after SetUp() and cast to a pointer when check() writes the
    // tint.
    std::uint32_t tint_address_ = 0;
};

// Each mode takes its own channel set, and the tint its record's colour, read at the destination's depth, and its
// intensity, held to 0 .. 255. The pixels are the default driver's: its 32-bit add sums the alpha bytes too, and its
// 16-bit tint moves by 256ths.
TEST_F(BlendModes, EachTakesItsChannelSetAndTheTintItsRecord) {
    // In the 32-bit add, 0x80 + 0x80 saturates at 0xFF and the alpha bytes sum to 0x55. The 16-bit
    // tint floors each step: from 0x07FF toward red at 128, red rises by floor(15.5) to 15, green
    // falls by 32 from 63 to 31 and blue by 16 from 31 to 15, giving 0x7BEF. Intensity 300 acts as
    // 255 and paints the colour; -5 acts as 0 and leaves the source. In the last case the low word
    // of 0xFFFF0000 is 0, so the tint is black.
    check_all(
        FrontEnd::rect, renderer_driver_simd,
        {
            {"add 32", c32, add, {0x00808080}, {0x55808080}, {0x55FFFFFF}},
            {"blend_rb 16", c16, blend_rb, {0xFFFF}, {0}, {0x07E0}},
            {"blend_gb 32", c32, blend_gb, {0x40AABBCC}, {0x80102030}, {0x00AA2030}},
            {"invert 32", c32, invert, {0xFF123456}, {0}, {0x00EDCBA9}},
            {"invert_r 16", c16, invert_r, {0x1234}, {0}, {0xEA34}},
            {"invert_gb 32", c32, invert_gb, {0x12345678}, {0}, {0x0034A987}},
            {"grayscale 16", c16, grayscale, {0xFFFF}, {0}, {0xFFDF}},
            {"scale_rb 32", c32, scale_rb, {0x00FF0000}, {0}, {0x004C004C}},
            {"scale_g 16", c16, scale_g, {0xFFFF}, {0}, {62 << 5}},
            {"tint 16 toward red", c16, tint, {0x07FF}, {0}, {0x7BEF}, flags_nokey, {0, 0xF800, 128}},
            {"tint 32 paints", c32, tint, {0x80010203}, {0x40090909}, {0x00102030}, flags_nokey, {0, 0x00102030, 255}},
            {"tint 32 intensity above 255",
             c32,
             tint,
             {0x80010203},
             {0},
             {0x00102030},
             flags_nokey,
             {0, 0x00102030, 300}},
            {"tint 32 intensity below 0", c32, tint, {0x80010203}, {0}, {0x00010203}, flags_nokey, {0, 0x00102030, -5}},
            {"tint 16 reads 5-6-5", c16, tint, {0x1234}, {0xFFFF}, {0}, flags_nokey, {0, 0xFFFF0000, 255}},
        });
}

// Scaled spans, in the plain arithmetic: the arithmetic blends, the channel blends and the tint.
TEST_F(BlendModes, SpansOfArithmeticChannelBlendsAndTint) {
    // Intensity runs from 0, where the source colour passes and the tint colour does not show, to
    // 255, where the tint colour replaces it. That is why none can hold an arbitrary colour. The
    // step is divided by 255 and cut toward zero: black_100 takes 200 x 100 / 255 = 78.4, cut to
    // 78, from 200 and leaves 122, or 0x7A. red_half lifts a red of 0 by 255 x 128 / 255 to
    // exactly 128. The 16-bit tints hold their colour as a 5-6-5 word.
    const TintFx none{0, 0x00C08040, 0}, red_half{0, 0x00FF0000, 128}, black_100{0, 0, 100}, black16_half{0, 0, 128},
        black{0, 0, 255}, red16{0, 0xF800, 255}, red{0, 0x00FF0000, 255};
    // Subtract is source + destination - 255, held at 0: 128 + 128 - 255 = 1. Below blit alpha 255
    // the two depths round differently. At 32 bits the step is floored, so multiply at alpha 1
    // takes 100 to 99, while add at alpha 1 leaves 0 at 0. At 16 bits multiply cuts toward zero:
    // red 31 stays at alpha 1 and drops by 15 to 16 at alpha 128. The 16-bit tint is floored
    // instead, so white falls to 30, 62, 30 at alpha 1. A 16-bit screen of black over black gives
    // 1 in each field.
    check_all(
        FrontEnd::scaled, renderer_driver_software,
        {
            {"add 16 of halves is white", c16, add, {0x8410}, {0x8410}, {0xFFFF}, flags_nokey, {}, wide},
            {"add 16 of greens", c16, add, {rgb565(0, 10, 0)}, {rgb565(0, 20, 0)}, {rgb565(0, 30, 0)}},
            {"add 16 of blues", c16, add, {rgb565(0, 0, 3)}, {rgb565(0, 0, 4)}, {rgb565(0, 0, 7)}},
            {"add 16 black leaves", c16, add, {0}, {0x1234}, {0x1234}},
            {"subtract 32 of halves", c32, subtract, {0x00808080}, {0x00808080}, {0x00010101}, flags_nokey, {}, wide},
            {"subtract 32 blue over green", c32, subtract, {0x000000FF}, {0x0000FF00}, {0}},
            {"multiply 32 by white and by black", c32, multiply, {0x00FFFFFF, 0}, {0x00123456}, {0x00123456, 0}},
            {"screen 32 of black and of white", c32, screen, {0, 0x00FFFFFF}, {0x00123456}, {0x00123456, 0x00FFFFFF}},
            {"screen 16 of black and of white", c16, screen, {0, 0xFFFF}, {0}, {0x0821, 0xFFFF}, flags_nokey, {}, wide},
            {"average 16 white over black", c16, average, {0xFFFF}, {0}, {0x7BEF}},
            {"average 32", c32, average, {0x00FF0001}, {0}, {0x007F0000}},
            {"multiply 32 alpha 1 toward 0", alpha32(1), multiply, {0}, {0x00646464}, {0x00636363}},
            {"add 32 alpha 1 toward 255", alpha32(1), add, {0x00FFFFFF}, {0}, {0}},
            {"add 32 alpha 128 toward 255", alpha32(128), add, {0x00FFFFFF}, {0}, {0x007F7F7F}, flags_nokey, {}, wide},
            {"multiply 16 alpha 1", alpha16(1), multiply, {0}, {0xF800}, {0xF800}},
            {"multiply 16 alpha 128", alpha16(128), multiply, {0}, {0xF800}, {0x8000}},
            {"add 16 alpha 128", alpha16(128), add, {0xFFFF}, {0}, {0x7BEF}},
            {"add 16 alpha 254 of red 1", alpha16(254), add, {0x0800}, {0}, {0}},
            {"add 16 alpha 77 white over white", alpha16(77), add, {0xFFFF}, {0xFFFF}, {0xFFFF}},
            {"add source opaque onto opaque black", srcalpha(true), add, {0xFFFFFFFF}, {0xFF000000}, {0xFFFEFEFE}},
            {"add source opaque", srcalpha(), add, {0xFFFFFFFF}, {0xFF000000}, {0x00FFFFFF}},
            {"add source clear leaves", srcalpha(true), add, {0x00FFFFFF}, {0x80123456}, {0x80123456}},
            {"add 32 key draws opaque black",
             c32,
             add,
             {0xFF000000, 0},
             {0x80123456},
             {0x00123456, 0x80123456},
             flags_key},
            {"blend_b 16", c16, blend_b, {0xFFFF}, {0}, {0xFFE0}},
            {"blend_rb 16 key", c16, blend_rb, {0x0001, 0}, {0xFFFF}, {0xF81F, 0xFFFF}, flags_key},
            {"blend_g 32", c32, blend_g, {0xFF123456}, {0x80ABCDEF}, {0x0012CD56}},
            {"blend_g 32 onto alpha", c32a, blend_g, {0xFF123456}, {0x80ABCDEF}, {0x8012CD56}},
            {"blend_r 32 key", c32, blend_r, {0xFF000000}, {0x00ABCDEF}, {0x00AB0000}, flags_key},
            {"blend_b 32 alpha 1", alpha32(1), blend_b, {0}, {0x00646464}, {0x00636364}},
            {"blend_b 32 alpha 128", alpha32(128), blend_b, {0x00FFFFFF}, {0}, {0x007F7F00}},
            {"blend_b 16 alpha 128", alpha16(128), blend_b, {0}, {0xFFFF}, {rgb565(16, 32, 31)}},
            {"blend_b 16 alpha 1", alpha16(1), blend_b, {0}, {0xFFFF}, {0xFFFF}},
            {"blend_b source opaque onto opaque black",
             srcalpha(true),
             blend_b,
             {0xFFFFFFFF},
             {0xFF000000},
             {0xFFFEFE00}},
            {"blend_b source opaque", srcalpha(), blend_b, {0xFFFFFFFF}, {0xFF000000}, {0x00FFFF00}},
            {"blend_b source at alpha 1", srcalpha_alpha(1), blend_b, {0xFEFFFFFF}, {0x00123456}, {0x00123456}},
            {"blend_rg onto alpha keeps red and green",
             c32a,
             blend_rg,
             {0x00AABBCC},
             {0x80112233},
             {0x801122CC},
             flags_nokey,
             {},
             wide},
            {"tint 32 intensity 0", c32, tint, {0x80123456}, {0x00ABCDEF}, {0x00123456}, flags_nokey, none},
            {"tint 32 intensity 0 onto alpha", c32a, tint, {0x80123456}, {0x00ABCDEF}, {0xFF123456}, flags_nokey, none},
            {"tint 16 paints red", c16, tint, {0, 0x1234}, {0xFFFF}, {0xF800}, flags_nokey, red16, wide},
            {"tint 16 key paints red", c16, tint, {0, 0x1234}, {0xFFFF}, {0xFFFF, 0xF800}, flags_key, red16},
            {"tint 32 halfway to red", c32, tint, {0x0000FFC8}, {0}, {0x00807F64}, flags_nokey, red_half, wide},
            {"tint 32 toward black truncates", c32, tint, {0x00C8C8C8}, {0}, {0x007A7A7A}, flags_nokey, black_100},
            {"tint 16 halfway to black", c16, tint, {0xFFFF}, {0}, {rgb565(16, 32, 16)}, flags_nokey, black16_half},
            {"tint 16 alpha 1", alpha16(1), tint, {0xFFFF}, {0xFFFF}, {0xF7DE}, flags_nokey, black},
            {"tint 16 alpha 128", alpha16(128), tint, {0xFFFF}, {0xFFFF}, {0x7BEF}, flags_nokey, black},
            {"tint 32 alpha 128 onto clear",
             alpha32(128, true),
             tint,
             {0x00123456},
             {0},
             {0x80123456},
             flags_nokey,
             none},
            {"tint 32 alpha 128 onto opaque black",
             alpha32(128, true),
             tint,
             {0x00FFFFFF},
             {0xFF000000},
             {0xFF808080},
             flags_nokey,
             none},
            {"tint 32 alpha 128", alpha32(128), tint, {0x00FFFFFF}, {0}, {0x007F7F7F}, flags_nokey, none},
            {"tint source onto clear", srcalpha(true), tint, {0x64646464}, {0}, {0x64636363}, flags_nokey, none},
            {"tint source opaque onto alpha",
             srcalpha(true),
             tint,
             {0xFF123456},
             {0x40ABCDEF},
             {0xFF123456},
             flags_nokey,
             none},
            {"tint source opaque", srcalpha(), tint, {0xFF123456}, {0x40ABCDEF}, {0x00123456}, flags_nokey, none},
            {"tint source clear leaves", srcalpha(), tint, {0x00123456}, {0x40ABCDEF}, {0x40ABCDEF}, flags_nokey, none},
            {"tint 32 key paints opaque black",
             c32,
             tint,
             {0xFF000000, 0},
             {0x40ABCDEF},
             {0x00FF0000, 0x40ABCDEF},
             flags_key,
             red},
        });
}

// Scaled spans, in the plain arithmetic: the inverts and the luma modes.
TEST_F(BlendModes, SpansOfInvertsAndLuma) {
    // Luma at 32 bits gives 76 for red, 150 for green and 29 for blue, which add up to 255 for
    // white. At 16 bits the sum is on green's scale, 18 + 37 + 7 = 62, and red and blue take half
    // of it, rounded down. Onto a clear pixel with alpha, the whole invert also flips the source's
    // top byte, so 0 becomes 0xFF, while invert_b stores the blit alpha 0x80. White luma at 128
    // over coverage 128 gives coverage 192 and colour 255 x 128 / 192 = 170, or 0xAA.
    check_all(
        FrontEnd::scaled, renderer_driver_software,
        {
            {"invert 16 of 0", c16, invert, {0}, {0x1234}, {0xFFFF}, flags_nokey, {}, wide},
            {"invert_rb 16 key", c16, invert_rb, {0x0001, 0}, {0x1234}, {0xF81E, 0x1234}, flags_key},
            {"invert_g 16", c16, invert_g, {0xFFFF}, {0}, {0xF81F}},
            {"invert 16 alpha 128", alpha16(128), invert, {0xFFFF}, {0xFFFF}, {rgb565(16, 32, 16)}},
            {"invert 32 of opaque", c32, invert, {0xFF123456}, {0}, {0x00EDCBA9}},
            {"invert 32 of opaque onto alpha", c32a, invert, {0xFF123456}, {0}, {0xFFEDCBA9}},
            {"invert_r 32", c32, invert_r, {0x80123456}, {0}, {0x00ED3456}},
            {"invert_r 32 onto alpha", c32a, invert_r, {0x80123456}, {0}, {0xFFED3456}},
            {"invert 32 key draws opaque black",
             c32,
             invert,
             {0xFF000000, 0},
             {0x11223344},
             {0x00FFFFFF, 0x11223344},
             flags_key,
             {},
             wide},
            {"invert 32 alpha 128", alpha32(128), invert, {0x00FFFFFF}, {0x00FFFFFF}, {0x007F7F7F}},
            {"invert 32 alpha 128 onto clear", alpha32(128, true), invert, {0x00123456}, {0}, {0xFFEDCBA9}},
            {"invert_b 32 alpha 128 onto clear", alpha32(128, true), invert_b, {0x00123456}, {0}, {0x801234A9}},
            {"invert source onto clear", srcalpha(true), invert, {0x649B9B9B}, {0}, {0x64636363}},
            {"invert source of alpha 1 onto clear", srcalpha(true), invert, {0x01010100}, {0}, {0x010000FF}},
            {"invert_g source opaque onto alpha", srcalpha(true), invert_g, {0xFF123456}, {0x40ABCDEF}, {0xFF12CB56}},
            {"invert source at alpha 1 clears the alpha byte",
             srcalpha_alpha(1),
             invert,
             {0xFF000000, 0xFE000000},
             {0x80123456},
             {0x00123456, 0x80123456},
             flags_nokey,
             {},
             wide},
            {"grayscale 32 of white, red, green, blue and grey",
             c32,
             grayscale,
             {0x00FFFFFF, 0x00FF0000, 0x0000FF00, 0x000000FF, 0x00808080},
             {0},
             {0x00FFFFFF, 0x004C4C4C, 0x00969696, 0x001D1D1D, 0x007F7F7F},
             flags_nokey,
             {},
             wide},
            {"scale_r 32 of white", c32, scale_r, {0x00FFFFFF}, {0}, {0x00FF0000}},
            {"grayscale 32 onto alpha", c32a, grayscale, {0x00FFFFFF}, {0}, {0xFFFFFFFF}},
            {"grayscale 32 key draws opaque black",
             c32,
             grayscale,
             {0xFF000000, 0},
             {0x00123456},
             {0, 0x00123456},
             flags_key},
            {"grayscale 32 key onto alpha", c32a, grayscale, {0xFF000000}, {0x00123456}, {0xFF000000}, flags_key},
            {"grayscale 16 of white, red, green, blue and a half",
             c16,
             grayscale,
             {0xFFFF, 0xF800, 0x07E0, 0x001F, rgb565(16, 32, 16)},
             {0},
             {rgb565(31, 62, 31), rgb565(9, 18, 9), rgb565(18, 37, 18), rgb565(3, 7, 3), rgb565(15, 31, 15)},
             flags_nokey,
             {},
             wide},
            {"scale_g 16 of white", c16, scale_g, {0xFFFF}, {0}, {rgb565(0, 62, 0)}},
            {"scale_rb 16 of white", c16, scale_rb, {0xFFFF}, {0}, {rgb565(31, 0, 31)}},
            {"scale_rg 16 of white", c16, scale_rg, {0xFFFF}, {0}, {rgb565(31, 62, 0)}},
            {"scale_gb 16 of white", c16, scale_gb, {0xFFFF}, {0}, {rgb565(0, 62, 31)}},
            {"grayscale 16 key", c16, grayscale, {0, 0x0001}, {0x1234}, {0x1234, 0}, flags_key},
            {"grayscale 16 alpha 128 white over black", alpha16(128), grayscale, {0xFFFF}, {0}, {rgb565(15, 31, 15)}},
            {"grayscale 16 alpha 128 black over white", alpha16(128), grayscale, {0}, {0xFFFF}, {rgb565(16, 32, 16)}},
            {"grayscale 16 alpha 128 white over white", alpha16(128), grayscale, {0xFFFF}, {0xFFFF}, {0xFFFF}},
            {"scale_r 16 alpha 128 white over white", alpha16(128), scale_r, {0xFFFF}, {0xFFFF}, {rgb565(31, 32, 16)}},
            {"grayscale 32 alpha 128", alpha32(128), grayscale, {0x00FFFFFF}, {0}, {0x007F7F7F}},
            {"scale_r 32 alpha 128 white over white", alpha32(128), scale_r, {0x00FFFFFF}, {0x00FFFFFF}, {0x00FF7F7F}},
            {"grayscale 32 alpha 128 onto clear, opaque black and half black",
             alpha32(128, true),
             grayscale,
             {0x00FFFFFF},
             {0x00123456, 0xFF000000, 0x80000000},
             {0x80FFFFFF, 0xFF808080, 0xC0AAAAAA},
             flags_nokey,
             {},
             wide},
            {"grayscale source half", srcalpha(), grayscale, {0x80FFFFFF}, {0}, {0x007F7F7F}},
            {"scale_r source half over white", srcalpha(), scale_r, {0x80FFFFFF}, {0x00FFFFFF}, {0x00FF7F7F}},
            {"grayscale source onto clear",
             srcalpha(true),
             grayscale,
             {0x80646464, 0x10646464, 0x01646464},
             {0},
             {0x80616161, 0x105F5F5F, 0x01000000}},
            {"grayscale source at alpha 254", srcalpha_alpha(254), grayscale, {0x01FFFFFF}, {0x00123456}, {0x00123456}},
            {"grayscale source at alpha 128", srcalpha_alpha(128), grayscale, {0xFFFFFFFF}, {0}, {0x007F7F7F}},
        });
}

// Rectangles whose source alpha weighs the channel scales, in the plain arithmetic; written (alpha, red, green,
// blue) in the comments.
TEST_F(BlendModes, RectanglesOfChannelScalesOverSourceCoverage) {
    // Channels outside the mode's set have target 0, so they pull the destination down. At 128
    // over (34, 51, 68), white under scale_rb gives red 34 + floor(110.5) = 144, green 51 +
    // floor(-25.5) = 25 and blue 68 + floor(93.5) = 161. As the floor rounds falling steps away
    // from zero, weight 1 still takes red from 200 to 199, and weight 254 takes white to 255 - 254
    // = 1. Onto a clear pixel that has alpha the old colour has no share: 0xABCDEF vanishes and
    // red is the full 0xFF.
    check_all(
        FrontEnd::rect, renderer_driver_software,
        {
            {"scale_rb of white", srcalpha(), scale_rb, {0xFFFFFFFF}, {0x00123456}, {0x00FF00FF}},
            {"scale_r of red", srcalpha(), scale_r, {0xFFFF0000}, {0x00123456}, {0x004C0000}},
            {"scale_r at 128 over black", srcalpha(), scale_r, {0x80FFFFFF}, {0}, {0x007F0000}},
            {"scale_rg at 128 over black", srcalpha(), scale_rg, {0x80FFFFFF}, {0}, {0x007F7F00}},
            {"scale_rb at 128 over (17, 34, 51, 68)",
             srcalpha(),
             scale_rb,
             {0x80FFFFFF},
             {0x11223344},
             {0x009019A1},
             flags_nokey,
             {},
             wide},
            {"scale_rg at 1 of black lowers red 200", srcalpha(), scale_rg, {0x01000000}, {0x00C80000}, {0x00C70000}},
            {"scale_r at 254 of black over white leaves 1",
             srcalpha(),
             scale_r,
             {0xFE000000},
             {0x00FFFFFF},
             {0x00010101},
             flags_nokey,
             {},
             wide},
            {"scale_r at 128 onto clear",
             srcalpha(true),
             scale_r,
             {0x80FFFFFF, 0x80656565},
             {0x00ABCDEF},
             {0x80FF0000, 0x80630000}},
            {"scale_r at 128 onto (255, 100, 100, 100)",
             srcalpha(true),
             scale_r,
             {0x80FFFFFF},
             {0xFF646464},
             {0xFFB13131}},
            {"scale_rb at 64 onto (128, 200, 100, 50)",
             srcalpha(true),
             scale_rb,
             {0x40FFFFFF},
             {0x80C86432},
             {0xA0DB3A82},
             flags_nokey,
             {},
             wide},
            {"scale_rb opaque onto alpha", srcalpha(true), scale_rb, {0xFFFFFFFF}, {0x10ABCDEF}, {0xFFFF00FF}},
            {"scale_r of clear leaves",
             srcalpha(true),
             scale_r,
             {0x00FFFFFF, 0},
             {0x10ABCDEF},
             {0x10ABCDEF},
             flags_key},
            {"scale_r at alpha 1 of 254 leaves", srcalpha_alpha(1), scale_r, {0xFEFFFFFF}, {0x10ABCDEF}, {0x10ABCDEF}},
            {"scale_rb at alpha 128 of opaque over black",
             srcalpha_alpha(128),
             scale_rb,
             {0xFFFFFFFF},
             {0},
             {0x007F007F}},
        });
}

// Tiles, in the plain arithmetic: the arithmetic blends, the tint, the channel blends, the inverts and the luma
// modes.
TEST_F(BlendModes, TilesInThePlainArithmetic) {
    // Tints again as colour and intensity, with 5-6-5 words for the 16-bit ones. black_by_1 shows
    // the smallest step: 255 falls by 255 x 1 / 255 = 1 to 254, while 200 x 1 / 255 is cut to 0
    // and 200 stays. The colour of none matters just when the intensity is above 0, so it passes
    // the source through to the blit alpha.
    const TintFx toward_red_half{0, 0x00FF0000, 128}, white16_half{0, 0xFFFF, 128}, black16_half{0, 0, 128},
        black_by_1{0, 0, 1}, none{0, 0, 0}, paint{0, 0x00102030, 255}, grey200{0, 0x00C8C8C8, 255};
    // Fields must not leak into each other: averaging 0xF81F with 0x0821 gives (31 + 1) / 2 = 16
    // in red and blue and 0 in green, so 0x8010. Subtracting gives 100 + 200 - 255 = 45, or 0x2D.
    // Source coverage is floored by 256: at weight 9, 0xE3 inverts to 28 and 227 moves by
    // floor(-6.996) = -7 to 220, or 0xDC. Onto a destination with alpha, an opaque add is weighed
    // too and keeps the old top byte: 200 x 255 / 256 gives 199, or 0xC7.
    check_all(
        FrontEnd::tiled, renderer_driver_software,
        {
            {"add 32 saturates", c32, add, {0x00C86464}, {0x00646464}, {0x00FFC8C8}},
            {"add 16 saturates", c16, add, {rgb565(20, 40, 0)}, {rgb565(20, 40, 0)}, {rgb565(31, 63, 0)}},
            {"add 16 of the smallest fields", c16, add, {0x0841}, {0x1082}, {0x18C3}, flags_nokey, {}, wide},
            {"subtract 32", c32, subtract, {0x00646464, 0x00FFFFFF}, {0x00C8C8C8}, {0x002D2D2D, 0x00C8C8C8}},
            {"subtract 16 of reds", c16, subtract, {0xA000, 0xFFFF}, {0xA000}, {0x4800, 0xA000}},
            {"subtract 16 nokey draws black", c16, subtract, {0}, {0x1234}, {0}},
            {"subtract 32 key draws opaque black",
             c32,
             subtract,
             {0xFF000000, 0},
             {0x80123456},
             {0, 0x80123456},
             flags_key},
            {"add 32 alpha 128", alpha32(128), add, {0x000000FF}, {0}, {0x0000007F}},
            {"subtract 32 alpha 128", alpha32(128), subtract, {0x000000FC}, {0x00000064}, {0x00000062}},
            {"subtract 16 alpha 128",
             alpha16(128),
             subtract,
             {0, 0xF000},
             {0x07E0, 0x5000},
             {rgb565(0, 32, 0), 0x5000}},
            {"add 16 alpha 128", alpha16(128), add, {0xFFFF}, {0}, {0x7BEF}, flags_nokey, {}, wide},
            {"add 16 alpha 1", alpha16(1), add, {0xFFFF}, {0}, {0}},
            {"add source opaque", srcalpha(), add, {0xFF0000C8}, {0}, {0x000000C8}},
            {"add source opaque onto alpha", srcalpha(true), add, {0xFF0000C8}, {0x40000000}, {0x400000C7}},
            {"average 16 of white and black", c16, average, {0xFFFF}, {0}, {0x7BEF}},
            {"average 16 keeps carries in their fields",
             c16,
             average,
             {0xF81F},
             {0x0821},
             {0x8010},
             flags_nokey,
             {},
             wide},
            {"average 32 onto alpha", c32a, average, {0x01000000}, {0x40FFFFFF}, {0x407F7F7F}},
            {"average 32", c32, average, {0x01000000}, {0x40FFFFFF}, {0x007F7F7F}},
            {"multiply 32 of halves", c32, multiply, {0x00808080}, {0x00808080}, {0x00404040}},
            {"multiply 16", c16, multiply, {rgb565(16, 32, 0)}, {rgb565(31, 63, 0)}, {rgb565(16, 32, 0)}},
            {"multiply 32 alpha 128 of black", alpha32(128), multiply, {0}, {0x000000FF}, {0x0000007F}},
            {"average 32 alpha 128", alpha32(128), average, {0x000000FF, 0}, {0, 0x000000FF}, {0x0000003F, 0x000000BF}},
            {"multiply 16 alpha 128 of black", alpha16(128), multiply, {0}, {0x07E0}, {rgb565(0, 32, 0)}},
            {"average 16 alpha 128",
             alpha16(128),
             average,
             {0, 0x07E0},
             {0x07E0, 0},
             {rgb565(0, 47, 0), rgb565(0, 15, 0)}},
            {"average source opaque onto alpha", srcalpha(true), average, {0xFF0000C8}, {0x40000000}, {0x40000063}},
            {"screen 16 black over black", c16, screen, {0}, {0}, {0x0821}},
            {"screen 32 black leaves the colour", c32, screen, {0}, {0x80123456}, {0x00123456}},
            {"screen 16 alpha 128", alpha16(128), screen, {0xFFFF}, {0}, {0x7BEF}},
            {"screen 32 alpha 128", alpha32(128), screen, {0x00FFFFFF}, {0}, {0x007F7F7F}},
            {"screen source opaque", srcalpha(), screen, {0xFFFFFFFF}, {0}, {0x00FFFFFF}},
            {"screen source opaque onto alpha", srcalpha(true), screen, {0xFFFFFFFF}, {0x80000000}, {0x80FEFEFE}},
            {"tint 32 halfway", c32, tint, {0x0000FF00}, {0}, {0x00807F00}, flags_nokey, toward_red_half},
            {"tint 16 halfway to white", c16, tint, {0}, {0x1234}, {0x7BEF}, flags_nokey, white16_half},
            {"tint 16 halfway to black", c16, tint, {0xFFFF}, {0}, {0x8410}, flags_nokey, black16_half},
            {"tint 32 intensity 1", c32, tint, {0x00C8FF00}, {0}, {0x00C8FE00}, flags_nokey, black_by_1},
            {"tint 16 alpha 128", alpha16(128), tint, {0, 0xF800}, {0xF800, 0}, {0x7800}, flags_nokey, none},
            {"tint 32 alpha 128 onto clear",
             alpha32(128, true),
             tint,
             {0x00FFFFFF},
             {0},
             {0x80102030},
             flags_nokey,
             paint},
            {"tint source half onto clear",
             srcalpha(true),
             tint,
             {0x80000000},
             {0},
             {0x80C7C7C7},
             flags_nokey,
             grey200},
            {"blend_b 16", c16, blend_b, {0}, {0xFFFF}, {0x001F}},
            {"blend_b 16 key", c16, blend_b, {0}, {0xFFFF}, {0xFFFF}, flags_key},
            {"blend_gb 16 alpha 128", alpha16(128), blend_gb, {0xF800, 0}, {0, 0xF800}, {0x7800, 0x8000}},
            {"blend_gb 32 alpha 128", alpha32(128), blend_gb, {0x00FF0000, 0}, {0, 0x00FF0000}, {0x007F0000}},
            {"blend_r 32 key", c32, blend_r, {0x00405060}, {0xFF102030}, {0x00105060}, flags_key},
            {"blend_r 32 key onto alpha", c32a, blend_r, {0x00405060}, {0xFF102030}, {0xFF105060}, flags_key},
            {"blend_r source opaque onto alpha", srcalpha(true), blend_r, {0xFF00FFFF}, {0x80000000}, {0x8000FEFE}},
            {"invert_r 16", c16, invert_r, {0x1234, 0xF800}, {0}, {0xEA34, 0}},
            {"invert_gb 16", c16, invert_gb, {0x1234}, {0}, {0x15CB}},
            {"invert_g 16 of green", c16, invert_g, {0x07E0}, {0x1234}, {0}},
            {"invert_r 16 alpha 128", alpha16(128), invert_r, {0x07FF, 0xF800}, {0, 0xF800}, {0x7BEF, 0x8000}},
            {"invert 32 key", c32, invert, {0xFF102030}, {0}, {0x00EFDFCF}, flags_key},
            {"invert_r 32 key", c32, invert_r, {0xFF102030}, {0}, {0x00EF2030}, flags_key},
            {"invert 32 key onto alpha", c32a, invert, {0xFF102030, 0x00102030}, {0}, {0xFFEFDFCF}, flags_key},
            {"invert 32 alpha 128",
             alpha32(128),
             invert,
             {0, 0x00FFFFFF},
             {0, 0x00FFFFFF},
             {0x007F7F7F},
             flags_nokey,
             {},
             wide},
            {"invert_r 32 alpha 100 onto clear", alpha32(100, true), invert_r, {0xFF102030}, {0}, {0x64EF2030}},
            {"invert 32 alpha 100 onto clear",
             alpha32(100, true),
             invert,
             {0xFF102030, 0x00102030, 0x80102030},
             {0},
             {0x64EFDFCF, 0xFFEFDFCF, 0x7FEFDFCF}},
            {"invert 32 alpha 128 of 0 onto alpha",
             alpha32(128, true),
             invert,
             {0},
             {0xFF000000, 0xFFFFFFFF, 0x80000000},
             {0xFF808080, 0xFFFFFFFF, 0xC0AAAAAA},
             flags_nokey,
             {},
             wide},
            {"invert 32 alpha 1 of 0 onto alpha 1", alpha32(1, true), invert, {0}, {0x01000000}, {0x027F7F7F}},
            {"grayscale 16 of white and red",
             c16,
             grayscale,
             {0xFFFF, 0xF800, rgb565(16, 32, 16)},
             {0},
             {rgb565(31, 62, 31), 0x4A49, 0x7BEF}},
            {"scale_r 16 of white", c16, scale_r, {0xFFFF}, {0}, {0xF800}},
            {"scale_rg 16 of white", c16, scale_rg, {0xFFFF}, {0}, {rgb565(31, 62, 0)}},
            {"scale_rb 32 of red", c32, scale_rb, {0x00FF0000}, {0}, {0x004C004C}},
            {"grayscale 32 key onto alpha",
             c32a,
             grayscale,
             {0xFF000000, 0},
             {0x12345678},
             {0xFF000000, 0x12345678},
             flags_key},
            {"scale_r 16 alpha 128", alpha16(128), scale_r, {0xFFFF}, {0x07E0}, {0x7C00}},
            {"scale_r 32 alpha 128", alpha32(128), scale_r, {0x00FFFFFF}, {0xFF000000}, {0x007F0000}},
            {"grayscale 32 alpha 128 onto alpha",
             alpha32(128, true),
             grayscale,
             {0x00FFFFFF, 0x00FFFFFF, 0},
             {0x00123456, 0xFF000000, 0x80FFFFFF},
             {0x80FFFFFF, 0xFF808080, 0xC0535353}},
            {"invert source opaque", srcalpha(), invert, {0xFF102030}, {0x12345678}, {0x00EFDFCF}},
            {"invert source opaque onto alpha", srcalpha(true), invert, {0xFF102030}, {0x12345678}, {0xFFEFDFCF}},
            {"invert_r source opaque", srcalpha(), invert_r, {0xFF102030}, {0x12345678}, {0x00EF2030}},
            {"invert source half", srcalpha(), invert, {0x80000000}, {0}, {0x007F7F7F}},
            {"invert source half onto opaque", srcalpha(true), invert, {0x80000000}, {0xFF000000}, {0xFF808080}},
            {"invert source of weight 9",
             srcalpha(),
             invert,
             {0x09E3E3E3},
             {0x00E3E3E3},
             {0x00DCDCDC},
             flags_nokey,
             {},
             wide},
            {"invert source of weight 9 onto opaque",
             srcalpha(true),
             invert,
             {0x09E3E3E3},
             {0xFFE3E3E3},
             {0xFFDADADA},
             flags_nokey,
             {},
             wide},
            {"invert source of weight 1",
             srcalpha(),
             invert,
             {0x01FFFFFF, 0x01000000},
             {0x000A0A0A},
             {0x00090909, 0x000A0A0A}},
            {"invert source onto clear", srcalpha(true), invert, {0x64373737}, {0}, {0x64C6C6C6}},
            {"invert source at alpha 128",
             srcalpha_alpha(128),
             invert,
             {0xFF373737, 0x01373737},
             {0x00112233},
             {0x006C757D, 0x00112233}},
            {"scale_r source of grey", srcalpha(), scale_r, {0xFF808080}, {0x12345678}, {0x007F0000}},
            {"scale_r source of grey onto alpha", srcalpha(true), scale_r, {0xFF808080}, {0x12345678}, {0xFF7F0000}},
            {"grayscale source of white", srcalpha(), grayscale, {0xFFFFFFFF}, {0x12345678}, {0x00FFFFFF}},
        });
}

// Rectangles under the MMX driver: its inverts and channel blends below alpha 255 floor each field's step by 256,
// and its luma weighs each widened channel plus one.
TEST_F(BlendModes, RectanglesInTheMmxArithmetic) {
    // Drawn and skipped pixels alternate in the block, so one vector holds both and the key must
    // work lane by lane. The grey 0x5555 has fields 10, 42 and 21, which the skipped pixels keep.
    // For 0xFFFF under invert_r the target is (0, 63, 31); at alpha 128 red goes to 10 - 5 = 5,
    // green to 42 + floor(10.5) = 52 and blue to 21 + 5 = 26, which is 0x2E9A.
    const std::vector<std::uint32_t> key_block{0x0000, 0xFFFF, 0x0000, 0x4208}, grey{0x5555};
    // At alpha 254 the floor makes the directions unequal. A rising field stops short: 0 toward 31
    // reaches floor(30.76) = 30, and 0 toward 63 reaches 62. A falling one arrives: 31 +
    // floor(-30.76) = 0. At alpha 1 a falling field loses a whole level, so inverting red and
    // green of black over white gives 0xFFFE, with blue at 30. The expected values therefore
    // depend on whether the target lies above or below the destination, and both directions are
    // named where they differ.
    check_all(FrontEnd::rect, renderer_driver_simd,
              {
                  {"invert_r 16 of 0x5555", c16, invert_r, {0x5555}, {0x1234}, {0xAD55}},
                  {"invert_rg 16 of 0x5555", c16, invert_rg, {0x5555}, {0x1234}, {rgb565(21, 21, 21)}},
                  {"invert_r 16 alpha 128 key block",
                   alpha16(128),
                   invert_r,
                   key_block,
                   grey,
                   {0x5555, 0x2E9A, 0x5555, rgb565(16, 29, 14)},
                   flags_key,
                   {},
                   wide},
                  {"invert_rg 16 alpha 128 key block",
                   alpha16(128),
                   invert_rg,
                   key_block,
                   grey,
                   {0x5555, 0x2ABA, 0x5555, rgb565(16, 44, 14)},
                   flags_key,
                   {},
                   wide},
                  {"invert_rb 16 alpha 128 key block",
                   alpha16(128),
                   invert_rb,
                   key_block,
                   grey,
                   {0x5555, 0x2E8A, 0x5555, rgb565(16, 29, 22)},
                   flags_key,
                   {},
                   wide},
                  {"invert_rg 16 alpha 254",
                   alpha16(254),
                   invert_rg,
                   {0xFFFF, 0},
                   {0xFFFF, 0},
                   {0x001F, rgb565(30, 62, 0)},
                   flags_nokey,
                   {},
                   wide},
                  {"invert_rb 16 alpha 254",
                   alpha16(254),
                   invert_rb,
                   {0xFFFF, 0},
                   {0xFFFF, 0},
                   {0x07E0, 0xF01E},
                   flags_nokey,
                   {},
                   wide},
                  {"invert_rg 16 alpha 1", alpha16(1), invert_rg, {0}, {0xFFFF}, {0xFFFE}},
                  {"invert_rb 16 alpha 1", alpha16(1), invert_rb, {0}, {0xFFFF}, {rgb565(31, 62, 31)}},
                  {"blend_r 16 alpha 254 green rises short",
                   alpha16(254),
                   blend_r,
                   {0x07E0, 0},
                   {0, 0x07E0},
                   {rgb565(0, 62, 0), 0},
                   flags_nokey,
                   {},
                   wide},
                  // The luma of each colour reads exactly over white at alpha 254, where a lower target is reached.
                  {"grayscale 16 alpha 254 of black, white, red, green, blue, a half and 0x4208",
                   alpha16(254),
                   grayscale,
                   {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, rgb565(16, 32, 16), 0x4208},
                   {0xFFFF},
                   {0, rgb565(31, 62, 31), rgb565(9, 18, 9), rgb565(18, 37, 18), rgb565(3, 7, 3), rgb565(15, 31, 15),
                    rgb565(8, 16, 8)},
                   flags_nokey,
                   {},
                   wide},
              });
}

// Tiles under the MMX driver: its channel blends at alpha 255, and its floored step, under which a field one level
// above the source drops to it and one level below keeps.
TEST_F(BlendModes, TilesInTheMmxArithmetic) {
    // Each field of above and below is exactly one step from level. At alpha 200 the field above
    // moves by floor(-200 / 256) = -1 and reaches it; the one below moves by floor(200 / 256) = 0
    // and stays.
    const std::uint32_t level = rgb565(10, 20, 10), above = rgb565(11, 21, 11), below = rgb565(9, 19, 9);
    // At alpha 255 a channel blend is a plain choice of fields: white over black under blend_g
    // keeps the destination's green, giving 0xF81F. Mode 0 copies the source, so those cases show
    // the alpha step with no blend before it. Alpha 1 gives the same pixels as alpha 200, as a
    // difference of one level rounds the same way for both.
    check_all(FrontEnd::tiled, renderer_driver_simd,
              {
                  {"blend_r 16", c16, blend_r, {0}, {0xFFFF}, {0xF800}},
                  {"blend_g 16", c16, blend_g, {0xFFFF}, {0}, {0xF81F}, flags_nokey, {}, wide},
                  {"blend_gb 16", c16, blend_gb, {0xFFFF}, {0}, {0xF800}, flags_nokey, {}, wide},
                  {"blend_rb 16", c16, blend_rb, {0xFFFF}, {0}, {0x07E0}, flags_nokey, {}, wide},
                  {"blend_rg 16", c16, blend_rg, {0xFFFF}, {0}, {0x001F}, flags_nokey, {}, wide},
                  {"copy 16 alpha 200 a level either side",
                   alpha16(200),
                   0,
                   {level},
                   {above, below},
                   {level, below},
                   flags_nokey,
                   {},
                   wide},
                  {"copy 16 alpha 1 a level either side", alpha16(1), 0, {level}, {above, below}, {level, below}},
              });
}

}  // namespace
}  // namespace qzv::test::graphics2d
