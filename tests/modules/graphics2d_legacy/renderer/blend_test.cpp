// The blend modes' kernels: worked values of each mode in each class, one pixel at a time. 32-bit pixels are
// written 0xAARRGGBB, 16-bit ones as 5-6-5 words.
#include <gtest/gtest.h>

#include <cstdint>

#include "kernel.h"
#include "kernel_support.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;

constexpr std::int32_t add = 13, subtract = 14, multiply = 15, average = 16, screen = 17, blend_r = 18, blend_g = 19,
                       blend_b = 20, blend_rg = 21, blend_rb = 22, blend_gb = 23, invert = 24, invert_r = 25,
                       invert_g = 26, invert_b = 27, invert_rg = 28, invert_rb = 29, invert_gb = 30, grayscale = 31,
                       scale_r = 32, scale_g = 33, scale_b = 34, scale_rg = 35, scale_rb = 36, scale_gb = 37, tint = 38;

constexpr std::uint32_t rgb565(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 11 | g << 5 | b; }

// The classes: depth, blit alpha, source alpha, destination alpha.
struct Class {
    std::int32_t depth;
    std::int32_t alpha = 255;
    bool source_alpha = false;
    bool destination_alpha = false;
};
constexpr Class c16{16}, c32{32}, c32a{32, 255, false, true};
constexpr Class alpha16(std::int32_t a) { return {16, a}; }
constexpr Class alpha32(std::int32_t a, bool onto_alpha = false) { return {32, a, false, onto_alpha}; }
constexpr Class srcalpha(bool onto_alpha = false) { return {32, 255, true, onto_alpha}; }
constexpr Class srcalpha_alpha(std::int32_t a, bool onto_alpha = false) { return {32, a, true, onto_alpha}; }

constexpr KeyColumn key = KeyColumn::key, nokey = KeyColumn::nokey;

Cell at(std::int32_t row, Class k, KeyColumn column = nokey, Geometry geometry = Geometry::rect) {
    return {k.depth, row, column, k.alpha, k.source_alpha, k.destination_alpha, geometry};
}

struct Case {
    const char* what;
    Cell cell;
    std::uint32_t s, d, want;
    Tint tint = {};
};

void check(const Case& c) { EXPECT_EQ(draw(c.cell, c.s, c.d, nullptr, c.tint), c.want) << c.what; }

TEST(Blend, AddAverageMultiply) {
    const Case cases[] = {
        {"add 16 saturates", at(add, c16), rgb565(16, 32, 16), rgb565(16, 32, 16), 0xFFFF},
        {"add 16 of 1 onto white", at(add, c16), 0x0001, 0xFFFF, 0xFFFF},
        {"add 16 skips 0 without key", at(add, c16), 0, 0x1234, 0x1234},
        {"add 16 alpha 128 widened", at(add, alpha16(128)), 0x001F, 0, 0x000F},
        {"add 16 alpha 254 widened", at(add, alpha16(254)), rgb565(20, 40, 20), rgb565(20, 40, 20), 0xFFFF},
        {"add 32 clears the alpha byte", at(add, c32), 0x00808080, 0x55808080, 0x00FFFFFF},
        {"add 32 alpha 128", at(add, alpha32(128)), 0x000000C8, 0x00000064, 0x000000B1},
        {"add 32 source alpha 128", at(add, srcalpha()), 0x80FF0000, 0x000A0000, 0x00840000},
        {"add 32 source alpha 255", at(add, srcalpha()), 0xFFFF0000, 0x000A0000, 0x00FF0000},
        {"add 32 source alpha 0 leaves", at(add, srcalpha()), 0x00FF0000, 0x330A0000, 0x330A0000},
        {"add 32 onto clear leaves", at(add, srcalpha(true)), 0xFFFF0000, 0x000A0000, 0x000A0000},
        {"add 32 opaque onto alpha gives 254", at(add, srcalpha(true)), 0xFFFF0000, 0x80000000, 0x80FE0000},
        {"add span without key draws 0", at(add, c32, nokey, Geometry::scaled), 0, 0x55123456, 0x00123456},
        {"add tile without key skips 0", at(add, c32, nokey, Geometry::tiled), 0, 0x55123456, 0x55123456},
        {"average 16 white over black", at(average, c16), 0xFFFF, 0, 0x7BEF},
        {"average 16 red over black", at(average, c16), 0xF800, 0, 0x7800},
        {"average 16 black without key", at(average, c16), 0, 0xFFFF, 0x7BEF},
        {"average 16 black under key", at(average, c16, key), 0, 0xFFFF, 0xFFFF},
        {"average 16 alpha 128", at(average, alpha16(128)), 0, 0x07E0, rgb565(0, 47, 0)},
        {"average 32 rounds down", at(average, c32), 0x00FF0100, 0, 0x007F0000},
        {"average 32 alpha 128", at(average, alpha32(128)), 0xFF000000, 0x000000C8, 0x00000096},
        {"average 32 alpha 128 floors", at(average, alpha32(128)), 0xFF000000, 0x00000001, 0},
        {"average 32 opaque source onto alpha", at(average, srcalpha(true)), 0xFF0000C8, 0x40000000, 0x40000063},
        {"multiply 32", at(multiply, c32), 0x008000FE, 0x00C800FE, 0x006400FD},
        {"multiply 16 red and green", at(multiply, c16), rgb565(15, 62, 31), rgb565(15, 62, 31), rgb565(7, 61, 31)},
        {"multiply 32 alpha 128", at(multiply, alpha32(128)), 0x00000080, 0x000000C8, 0x00000096},
        {"multiply 16 alpha 128", at(multiply, alpha16(128)), rgb565(7, 0, 0), rgb565(31, 0, 0), rgb565(19, 0, 0)},
        {"multiply 32 opaque black is no key", at(multiply, c32, key), 0xFF000000, 0x00FFFFFF, 0},
    };
    for (const Case& c : cases) check(c);
}

TEST(Blend, SubtractAndScreen) {
    const Case cases[] = {
        {"subtract 16", at(subtract, c16), rgb565(20, 40, 25), rgb565(31, 50, 10), rgb565(20, 27, 4)},
        {"subtract 16 white keeps", at(subtract, c16), 0xFFFF, 0x1234, 0x1234},
        {"subtract 16 black without key", at(subtract, c16), 0, 0x1234, 0},
        {"subtract 32 onto alpha", at(subtract, c32a), 0x004090C8, 0x80E0A060, 0x80213129},
        {"subtract 32", at(subtract, c32), 0x004090C8, 0x80E0A060, 0x00213129},
        {"subtract 32 alpha 1 floors", at(subtract, alpha32(1)), 0xFF000000, 0x0000000A, 0x00000009},
        {"subtract 32 alpha 128", at(subtract, alpha32(128)), 0xFF000000, 0x00C8C9C8, 0x00646464},
        {"subtract 16 alpha 128", at(subtract, alpha16(128)), 0, 0x07E0, rgb565(0, 32, 0)},
        {"screen 16", at(screen, c16), rgb565(10, 20, 5), rgb565(20, 40, 0), rgb565(24, 48, 6)},
        {"screen 16 black over black", at(screen, c16), 0, 0, 0x0821},
        {"screen 32", at(screen, c32), 0x004090C8, 0x00E0A060, 0x00E8D6DD},
        {"screen 32 of halves", at(screen, c32), 0x00808080, 0x00808080, 0x00C0C0C0},
        {"screen 32 alpha 128", at(screen, alpha32(128)), 0x000000A3, 0x00000064, 0x00000096},
        {"screen 16 alpha 128", at(screen, alpha16(128)), rgb565(0, 63, 0), 0, rgb565(0, 31, 0)},
        {"screen source opaque", at(screen, srcalpha()), 0xFF0000FF, 0, 0x000000FF},
        {"screen source opaque onto alpha", at(screen, srcalpha(true)), 0xFF0000FF, 0x10000000, 0x100000FE},
    };
    for (const Case& c : cases) check(c);
}

TEST(Blend, ChannelBlends) {
    const Case cases[] = {
        {"r 16", at(blend_r, c16), 0xFFFF, 0, 0x07FF},
        {"g 16", at(blend_g, c16), 0xFFFF, 0, 0xF81F},
        {"b 16", at(blend_b, c16), 0xFFFF, 0, 0xFFE0},
        {"rg 16", at(blend_rg, c16), 0xFFFF, 0, 0x001F},
        {"rb 16", at(blend_rb, c16), 0xFFFF, 0, 0x07E0},
        {"gb 16", at(blend_gb, c16), 0xFFFF, 0, 0xF800},
        {"gb 16 black without key", at(blend_gb, c16), 0, 0xFFFF, 0x07FF},
        {"gb 16 black under key", at(blend_gb, c16, key), 0, 0xFFFF, 0xFFFF},
        {"r 32", at(blend_r, c32), 0x11223344, 0xAABBCCDD, 0x00BB3344},
        {"g 32", at(blend_g, c32), 0x11223344, 0xAABBCCDD, 0x0022CC44},
        {"b 32", at(blend_b, c32), 0x11223344, 0xAABBCCDD, 0x002233DD},
        {"r 32 onto alpha", at(blend_r, c32a), 0x11223344, 0xAABBCCDD, 0xAABB3344},
        {"r 32 opaque black is no key", at(blend_r, c32, key), 0xFF000000, 0x00123456, 0x00120000},
        {"r 32 alpha 1", at(blend_r, alpha32(1, true)), 0x00090909, 0xFF0A0A0A, 0xFF0A0909},
        {"r 32 alpha 254", at(blend_r, alpha32(254, true)), 0x000B0B0B, 0xFF0A0A0A, 0xFF0A0A0A},
        {"r 16 alpha 4", at(blend_r, alpha16(4)), 0xFFFF, 0, 0},
        {"r 16 alpha 5", at(blend_r, alpha16(5)), 0xFFFF, 0, 0x0020},
        {"r 16 alpha 128", at(blend_r, alpha16(128)), 0, 0xFFFF, rgb565(31, 32, 16)},
        {"b source opaque onto alpha", at(blend_b, srcalpha(true)), 0xFFFFFFFF, 0x01000000, 0x01FEFE00},
        {"b source opaque", at(blend_b, srcalpha()), 0xFFFFFFFF, 0x01000000, 0x00FFFF00},
        {"r source onto clear leaves", at(blend_r, srcalpha(true)), 0x7F090909, 0x000A0A0A, 0x000A0A0A},
        {"r source half", at(blend_r, srcalpha()), 0x7F090909, 0x000A0A0A, 0x000A0909},
        {"gb 32", at(blend_gb, c32), 0x40AABBCC, 0x80102030, 0x00AA2030},
        {"gb 32 onto alpha", at(blend_gb, c32a), 0x40AABBCC, 0x80102030, 0x80AA2030},
        {"rg 32 opaque black", at(blend_rg, c32, key), 0xFF000000, 0x11223344, 0x00223300},
        {"rb 32 alpha 128 rising", at(blend_rb, alpha32(128)), 0x0000FF00, 0, 0x00007F00},
        {"rb 32 alpha 128 falling", at(blend_rb, alpha32(128)), 0x00000000, 0x0000FF00, 0x00007F00},
        {"rb 16 alpha 128 rising", at(blend_rb, alpha16(128)), 0x07E0, 0, 0x03E0},
        {"rb 16 alpha 128 falling", at(blend_rb, alpha16(128)), 0, 0x07E0, 0x0400},
        {"rg source opaque onto alpha", at(blend_rg, srcalpha(true)), 0xFF0000FF, 0x80000000, 0x800000FE},
        {"gb source half onto alpha", at(blend_gb, srcalpha(true)), 0x80FF0000, 0xFF000000, 0xFF7F0000},
        {"gb source at alpha 100", at(blend_gb, srcalpha_alpha(100, true)), 0xFFFF0000, 0xFF000000, 0xFF630000},
        {"r source of weight 1", at(blend_r, srcalpha_alpha(2)), 0xFE008000, 0x00000000, 0},
    };
    for (const Case& c : cases) check(c);
}

TEST(Blend, Tint) {
    const Tint red16_half{0xF800, 128}, white16{0xFFFF, 255}, red16{0xF800, 255}, black16{0, 255}, none{0, 0};
    const Tint to102030{0x102030, 255};
    const Case cases[] = {
        {"16 toward red", at(tint, c16), 0x07FF, 0x1234, rgb565(15, 32, 16), red16_half},
        {"16 black painted white", at(tint, c16), 0, 0x1234, 0xFFFF, white16},
        {"16 black under key", at(tint, c16, key), 0, 0x1234, 0x1234, white16},
        {"16 alpha 128 red over black", at(tint, alpha16(128)), 0x1234, 0, 0x7800, red16},
        {"16 alpha 128 black over red", at(tint, alpha16(128)), 0x1234, 0xF800, 0x7800, black16},
        {"16 alpha 1 falls", at(tint, alpha16(1)), 0x0841, 0x1082, 0x0861, none},
        {"16 alpha 1 does not rise", at(tint, alpha16(1)), 0x1082, 0x0841, 0x0841, none},
        {"32 painted", at(tint, c32), 0x80010203, 0x40090909, 0x00102030, to102030},
        {"32 painted onto alpha", at(tint, c32a), 0x80010203, 0x40090909, 0xFF102030, to102030},
        {"32 alpha 128", at(tint, alpha32(128)), 0x00C86432, 0xFF0A141E, 0x00693C28, none},
        {"32 alpha 128 onto opaque", at(tint, alpha32(128, true)), 0x00C86432, 0xFF0A141E, 0xFF683B27, none},
        {"32 alpha 128 onto half", at(tint, alpha32(128, true)), 0x00C86432, 0x800A141E, 0xC087472A, none},
        {"32 alpha 100 onto clear", at(tint, alpha32(100, true)), 0x00C86432, 0x000A141E, 0x64C86432, none},
        {"32 source opaque", at(tint, srcalpha()), 0xFFC86432, 0x4D0A141E, 0x00C86432, none},
        {"32 source opaque onto alpha", at(tint, srcalpha(true)), 0xFFC86432, 0x4D0A141E, 0xFFC86432, none},
        {"32 source half", at(tint, srcalpha()), 0x80C86432, 0x4D0A141E, 0x00693C28, none},
        {"32 source onto clear", at(tint, srcalpha(true)), 0x64C86432, 0x000A141E, 0x64C66330, none},
        {"32 source at alpha 100", at(tint, srcalpha_alpha(100, true)), 0xFFC86432, 0x000A141E, 0x64C66330, none},
        {"32 source of weight 0", at(tint, srcalpha_alpha(1, true)), 0xFEC86432, 0x000A141E, 0x000A141E, none},
        {"32 intensity 128", at(tint, c32), 0x0000FFC8, 0, 0x00807F64, {0xFF0000, 128}},
        {"32 intensity 100", at(tint, c32), 0x00C8C8C8, 0, 0x007A7A7A, {0, 100}},
    };
    for (const Case& c : cases) check(c);
}

TEST(Blend, Inverts) {
    const Case cases[] = {
        {"all 16", at(invert, c16), 0xF800, 0x1234, 0x07FF},
        {"all 16 of 0", at(invert, c16), 0, 0x1234, 0xFFFF},
        {"r 16", at(invert_r, c16), 0x1234, 0, 0xEA34},
        {"g 16", at(invert_g, c16), 0x1234, 0, 0x15D4},
        {"b 16", at(invert_b, c16), 0x1234, 0, 0x122B},
        {"rg 16", at(invert_rg, c16), 0x1234, 0, 0xEDD4},
        {"rb 16", at(invert_rb, c16), 0x07E0, 0, 0xFFFF},
        {"gb 16", at(invert_gb, c16), 0x1234, 0, 0x15CB},
        {"rb 16 key draws 1", at(invert_rb, c16, key), 0x0001, 0, 0xF81E},
        {"all 32 complements the alpha byte", at(invert, c32), 0xFF123456, 0, 0x00EDCBA9},
        {"all 32 of 0", at(invert, c32), 0, 0x12345678, 0xFFFFFFFF},
        {"all 32 onto alpha", at(invert, c32a), 0xFF123456, 0, 0xFFEDCBA9},
        {"r 32 drops the alpha byte", at(invert_r, c32), 0xFF123456, 0, 0x00ED3456},
        {"g 32", at(invert_g, c32a), 0x12345678, 0, 0xFF34A978},
        {"rb 32", at(invert_rb, c32), 0x80123456, 0, 0x00ED34A9},
        {"all 32 alpha onto clear ORs", at(invert, alpha32(128, true)), 0x40123456, 0, 0xBFEDCBA9},
        {"all 32 alpha onto clear", at(invert, alpha32(128, true)), 0xFF123456, 0, 0x80EDCBA9},
        {"all 32 alpha over half", at(invert, alpha32(128, true)), 0xFF000000, 0x80000000, 0xC0AAAAAA},
        {"r 32 alpha 128", at(invert_r, alpha32(128)), 0x00FF8040, 0x00204060, 0x00106050},
        {"r 32 alpha 1 falls", at(invert_r, alpha32(1)), 0x00FF0000, 0x00FFFFFF, 0x00FEFEFE},
        {"r 32 alpha 1 does not rise", at(invert_r, alpha32(1)), 0x0000FFFF, 0, 0},
        {"r 32 over opaque", at(invert_r, alpha32(128, true)), 0x00FF8040, 0xFF204060, 0xFF0F5F4F},
        {"r 32 over half", at(invert_r, alpha32(128, true)), 0x00FF8040, 0x80204060, 0xC0096849},
        {"r 32 onto clear", at(invert_r, alpha32(100, true)), 0x00FF8040, 0x00123456, 0x64008040},
        {"rg 32 over opaque", at(invert_rg, alpha32(128, true)), 0x00FF8040, 0xFF204060, 0xFF0F5E4F},
        {"rb 32 alpha 1", at(invert_rb, alpha32(1)), 0x00FFFFFF, 0x11223344, 0x00213343},
        {"rb 32 key onto clear", at(invert_rb, alpha32(100, true), key), 0xFF000000, 0x00223344, 0x64FF00FF},
        {"r source half", at(invert_r, srcalpha()), 0x80FF8040, 0x00204060, 0x00106050},
        {"r source half onto clear", at(invert_r, srcalpha(true)), 0x80FF8040, 0x00204060, 0x80007F3F},
        {"r source of 1 onto clear", at(invert_r, srcalpha(true)), 0x01FF8040, 0x00204060, 0x01000000},
        {"r source of 10 onto clear", at(invert_r, srcalpha(true)), 0x0A37C864, 0x00204060, 0x0AB2B24C},
        {"rg source half onto clear", at(invert_rg, srcalpha(true)), 0x80FF8040, 0x00204060, 0x80007D3F},
        {"all source half", at(invert, srcalpha()), 0x80FFFFFF, 0x00FFFFFF, 0x007F7F7F},
        {"b source onto clear", at(invert_b, srcalpha(true)), 0x80000037, 0, 0x800000C7},
        {"b source of 1 onto clear", at(invert_b, srcalpha(true)), 0x01000000, 0, 0x010000FF},
        {"r source at alpha 128", at(invert_r, srcalpha_alpha(128)), 0xFFFF8040, 0x00204060, 0x00106050},
        {"all 16 alpha 128 white", at(invert, alpha16(128)), 0xFFFF, 0xFFFF, 0x8410},
        {"r 16 alpha 128", at(invert_r, alpha16(128)), 0xFFFF, 0, 0x03EF},
        {"r 16 alpha 9", at(invert_r, alpha16(9)), 0, 0, 0x0800},
        {"rb 16 alpha 128", at(invert_rb, alpha16(128)), 0xFFFF, 0xFFFF, 0x87F0},
        {"g 16 alpha 128", at(invert_g, alpha16(128)), 0, 0, 0x03E0},
    };
    for (const Case& c : cases) check(c);
}

TEST(Blend, GrayscaleAndScales) {
    const Case cases[] = {
        {"grey 32 white", at(grayscale, c32), 0x00FFFFFF, 0, 0x00FFFFFF},
        {"grey 32 red", at(grayscale, c32), 0x00FF0000, 0, 0x004C4C4C},
        {"grey 32 green", at(grayscale, c32), 0x0000FF00, 0, 0x00969696},
        {"grey 32 blue", at(grayscale, c32), 0x000000FF, 0, 0x001D1D1D},
        {"grey 32 truncates each term", at(grayscale, c32), 0x00808080, 0, 0x007F7F7F},
        {"grey 32 drops the alpha byte", at(grayscale, c32), 0x80123456, 0, 0x002C2C2C},
        {"grey 32 onto alpha", at(grayscale, c32a), 0x00010101, 0x12345678, 0xFF000000},
        {"grey 16 white", at(grayscale, c16), 0xFFFF, 0, 0xFFDF},
        {"grey 16 red", at(grayscale, c16), 0xF800, 0, 0x4A49},
        {"grey 16 green", at(grayscale, c16), 0x07E0, 0, 0x94B2},
        {"grey 16 blue", at(grayscale, c16), 0x001F, 0, 0x18E3},
        {"grey 16 middle", at(grayscale, c16), 0x8410, 0, 0x7BEF},
        {"grey 16 key draws 1", at(grayscale, c16, key), 0x0001, 0x1234, 0},
        {"grey 32 alpha 1", at(grayscale, alpha32(1)), 0, 0x11223344, 0x00213243},
        {"grey 32 alpha 254", at(grayscale, alpha32(254)), 0x00FFFFFF, 0, 0x00FDFDFD},
        {"grey 32 onto clear", at(grayscale, alpha32(100, true)), 0x12345678, 0x00ABCDEF, 0x644E4E4E},
        {"grey 32 over half", at(grayscale, alpha32(128, true)), 0x00FFFFFF, 0x80000000, 0xC0AAAAAA},
        {"grey 16 alpha 254", at(grayscale, alpha16(254)), 0xFFFF, 0, 0xF7BE},
        {"grey source onto clear", at(grayscale, srcalpha(true)), 0x80123456, 0x00ABCDEF, 0x802B2B2B},
        {"grey source of weight 1", at(grayscale, srcalpha_alpha(128)), 0x02000000, 0x11223344, 0x00213243},
        {"g 16 white", at(scale_g, c16), 0xFFFF, 0, rgb565(0, 62, 0)},
        {"b 16 red", at(scale_b, c16), 0xF800, 0, 9},
        {"gb 16 white", at(scale_gb, c16), 0xFFFF, 0, 0x07DF},
        {"gb 32", at(scale_gb, c32), 0x00646464, 0, 0x00006262},
        {"gb 32 onto alpha", at(scale_gb, c32a), 0x80FF0000, 0, 0xFF004C4C},
        {"gb 32 alpha 1", at(scale_gb, alpha32(1)), 0x00FFFFFF, 0x11223344, 0x00213344},
        {"gb 32 over half", at(scale_gb, alpha32(128, true)), 0xFF656565, 0x80FF0000, 0xC0534242},
        {"gb 16 alpha 128", at(scale_gb, alpha16(128)), 0xFFFF, 0xFFFF, 0x87FF},
        {"gb source at alpha 128", at(scale_gb, srcalpha_alpha(128, true)), 0xFF656565, 0x00FF0000, 0x80006363},
        {"g 32 alpha over half", at(scale_g, alpha32(128, true)), 0x00FFFFFF, 0x80FF0000, 0xC053AA00},
        {"r 16 white", at(scale_r, c16), 0xFFFF, 0, 0xF800},
        {"rg 16 white", at(scale_rg, c16), 0xFFFF, 0, rgb565(31, 62, 0)},
        {"rb 16 white", at(scale_rb, c16), 0xFFFF, 0, 0xF81F},
        {"r 16 alpha 128 white", at(scale_r, alpha16(128)), 0xFFFF, 0xFFFF, rgb565(31, 32, 16)},
        {"rg 16 alpha 128 white", at(scale_rg, alpha16(128)), 0xFFFF, 0xFFFF, rgb565(31, 63, 16)},
        {"r 16 alpha 254 stops short", at(scale_r, alpha16(254)), 0xFFFF, 0, rgb565(30, 0, 0)},
        {"r 32 alpha 128", at(scale_r, alpha32(128)), 0x00FFFFFF, 0x000A141E, 0x00840A0F},
        {"r 32 over opaque", at(scale_r, alpha32(128, true)), 0x00FFFFFF, 0xFF000000, 0xFF800000},
        {"r 32 onto clear", at(scale_r, alpha32(128, true)), 0x00FFFFFF, 0x00123456, 0x80FF0000},
        {"rb 32 alpha 64 over half", at(scale_rb, alpha32(64, true)), 0x00FFFFFF, 0x80C86432, 0xA0DB3A82},
        {"rb source half", at(scale_rb, srcalpha()), 0x80FFFFFF, 0x11223344, 0x009019A1},
        {"r source half onto clear", at(scale_r, srcalpha(true)), 0x80656565, 0, 0x80630000},
        {"r source half over opaque", at(scale_r, srcalpha(true)), 0x80FFFFFF, 0xFF646464, 0xFFB13131},
    };
    for (const Case& c : cases) check(c);
}

}  // namespace
}  // namespace qzv::test::renderer
