// The colour and screen script functions as a game program calls them: colour values of each depth, the screen
// colour, a pixel of the screen, and the screen copied into graphics.
#include <gmock/gmock.h>

#include <unistd.h>
#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "palette_support.h"

namespace qzv::test::graphics2d {
namespace {

using ::testing::ElementsAre;

// Calls the script functions by name through the host and checks four things: what they return,
// what they write through pointers, which errors they report and which pixels they leave. The
// fixture keeps four ints in script memory: ip() hands them to a function as out parameters and
// outs() reads them back. Tests fill them with -1 before a call, so a slot that the function did
// not write shows. ScreenCopies builds on this with a 32-bit screen of numbered pixels, from which
// a copied pixel tells where it came from.
class ScreenFunctions : public Palettes {
protected:
    void SetUp() override {
        // The base goes first, as the lines below already use the host. Reports made during the
        // setup are dropped, so that a test sees its own.
        Palettes::SetUp();
        words_ = host->allocate(4 * sizeof(std::int32_t));
        host->clear_reports();
    }
    // Four int variables of the script, and pointers to them.
    std::int32_t* out() { return reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(words_)); }
    // Script pointers are 32-bit addresses with a type name; i counts ints, so 0 to 3 stay inside
    // the 16 bytes allocated.
    host::Pointer ip(std::uint32_t i) const { return {"IP", words_ + 4 * i}; }
    std::vector<std::int32_t> outs() { return {out(), out() + 4}; }
    // The ASSERT leaves this helper and not the test that called it: after a failed mode set the
    // test runs on and its later checks fail too.
    void mode(std::int32_t depth) { ASSERT_EQ(call("mode_set", 320, 200, depth, mode_donotfade), 1); }

    std::uint32_t words_ = 0;
};

TEST_F(ScreenFunctions, ColourValuesArePackedAndSplitForTheDepth) {
    struct Case {
        std::int32_t depth;
        // At 16 bits the components lose their low bits: 255 becomes 31 << 11 = 0xF800, and 1, 2,
        // 3 all shift down to 0. At 32 bits rgb leaves the top byte 0, rgbx sets it to 0xFF and
        // rgba puts the 4 there.
        std::uint32_t red, opaque_red, rgba;  // rgb(255, 0, 0), rgbx(255, 0, 0) and rgba(1, 2, 3, 4)
    };
    for (const Case& c :
         {Case{8, 0, 0, 0}, Case{16, 0xF800, 0xF800, 0x0000}, Case{32, 0x00FF0000, 0xFFFF0000, 0x04010203}}) {
        mode(c.depth);
        EXPECT_EQ(host->call<std::uint32_t>("rgb", 255, 0, 0), c.red) << c.depth;
        EXPECT_EQ(host->call<std::uint32_t>("rgbx", 255, 0, 0), c.opaque_red) << c.depth;
        EXPECT_EQ(host->call<std::uint32_t>("rgba", 1, 2, 3, 4), c.rgba) << c.depth;
    }
    // The alpha of a 16-bit screen is neither packed nor unpacked.
    mode(16);
    EXPECT_EQ(host->call<std::uint32_t>("rgba", 255, 0, 0, 9), 0xF800u);
    std::fill(out(), out() + 4, -1);
    EXPECT_EQ(call("get_rgba", 0xF800u, ip(0), ip(1), ip(2), ip(3)), 1);
    // Red comes back as 31 << 3 = 248, not 255. The fourth slot keeps its -1, since no alpha is
    // written at this depth.
    EXPECT_THAT(outs(), ElementsAre(248, 0, 0, -1));
    std::fill(out(), out() + 4, -1);
    // 0x1FFFF needs 17 bits, so both functions return 0 and must leave the variables as they were.
    EXPECT_EQ(call("get_rgb", 0x1FFFFu, ip(0), ip(1), ip(2)), 0);
    EXPECT_EQ(call("get_rgba", 0x1FFFFu, ip(0), ip(1), ip(2), ip(3)), 0);
    EXPECT_THAT(outs(), ElementsAre(-1, -1, -1, -1));
    mode(32);
    EXPECT_EQ(call("get_rgba", 0x04010203u, ip(0), ip(1), ip(2), ip(3)), 1);
    EXPECT_THAT(outs(), ElementsAre(1, 2, 3, 4));
    mode(8);
    EXPECT_EQ(call("get_rgb", 5u, ip(0), ip(1), ip(2)), 0);
}

TEST_F(ScreenFunctions, TheScreenColourIsSetFromAValueOrFromComponents) {
    struct Case {
        const char* what;
        std::int32_t depth;
        // A callable, because the cases differ in the number of arguments: one is a ready value,
        // three are components.
        std::function<std::int32_t(host::Host&)> set;
        // The value and the components are read back in the units of the depth. At 16 bits 255,
        // 130, 9 packs to 31, 32, 1, which is 0xFC01 and reads as 248, 128, 8. At 8 bits the value
        // is a palette entry and the components run to 63. The 32-bit value keeps its top byte, so
        // it returns as a negative int.
        std::int32_t value;
        std::array<std::int32_t, 3> rgb;
    };
    const Case cases[] = {
        {"32-bit components",
         32,
         [](host::Host& h) { return h.call("screen_set_color", 10, 20, 30); },
         0x0A141E,
         {10, 20, 30}},
        {"32-bit components clamped",
         32,
         [](host::Host& h) { return h.call("screen_set_colour", -5, 300, 7); },
         0x00FF07,
         {0, 255, 7}},
        {"32-bit value",
         32,
         [](host::Host& h) { return h.call("screen_set_color", 0xFF102030u); },
         static_cast<std::int32_t>(0xFF102030u),
         {0x10, 0x20, 0x30}},
        {"16-bit components",
         16,
         [](host::Host& h) { return h.call("screen_set_color", 255, 130, 9); },
         0xFC01,
         {248, 128, 8}},
        {"16-bit value", 16, [](host::Host& h) { return h.call("screen_set_colour", 0xFC01u); }, 0xFC01, {248, 128, 8}},
        {"8-bit value: the entry's components",
         8,
         [](host::Host& h) { return h.call("screen_set_color", 15u); },
         15,
         {63, 63, 63}},
        {"8-bit components: the nearest entry",
         8,
         [](host::Host& h) { return h.call("screen_set_color", 127, 0, 0); },
         22,
         {63, 0, 0}},
    };
    for (const Case& c : cases) {
        mode(c.depth);
        EXPECT_EQ(c.set(*host), 1) << c.what;
        // Wiped for each case, so that values left by the previous one cannot pass, and the last
        // slot shows that three ints are written and no fourth.
        std::fill(out(), out() + 4, -1);
        EXPECT_EQ(call("screen_get_color", ip(0), ip(1), ip(2)), c.value) << c.what;
        EXPECT_THAT(outs(), ElementsAre(c.rgb[0], c.rgb[1], c.rgb[2], -1)) << c.what;
        EXPECT_EQ(call("screen_get_colour"), c.value) << c.what;
    }
    const host::Pointer none{"IP", 0};
    // Pointers to address 0 are accepted and the value still returned. The 22 is the colour set by
    // the last case, so a case added after it changes this number.
    EXPECT_EQ(call("screen_get_colour", none, none, none), 22);
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(ScreenFunctions, AnEightBitScreenColourKeepsTheComponentsAskedFor) {
    // 63, 1, 0 finds entry 22 (252, 0, 0); the colour keeps 252, 4, 0, which a deeper screen then shows.
    EXPECT_EQ(call("screen_set_color", 63, 1, 0), 1);
    EXPECT_EQ(call("screen_get_color"), 22);
    mode(32);
    EXPECT_EQ(call("screen_get_color"), 0xFC0400);
}

TEST_F(ScreenFunctions, ValuesOutsideTheDepthAreRefused) {
    EXPECT_EQ(call("screen_set_color", 300u), INT_MIN);
    EXPECT_THAT(script_errors(), ElementsAre(Reported{154, "SCREEN_SET_COLOR", 3, 300}));
    mode(16);
    EXPECT_EQ(call("screen_set_color", 0xFFFFu), 1);
    // 70000 is above 0xFFFF. Unlike 300 on the 8-bit screen, it is refused without a report, and
    // the colour set just before stays.
    EXPECT_EQ(call("screen_set_colour", 70000u), INT_MIN);
    EXPECT_EQ(call("screen_get_color"), 0xFFFF);
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(ScreenFunctions, TheScreenColourFollowsItsPaletteEntry) {
    EXPECT_EQ(call("screen_set_color", 5u), 1);
    EXPECT_EQ(call("palette_set_color", 6, 1, 1, 1), 1);  // another entry leaves the colour alone
    EXPECT_EQ(call("palette_set_color", 5, 10, 20, 30), 1);
    // The change shows once the screen is deeper: 10, 20, 30 times 4 gives 40, 80, 120.
    mode(32);
    EXPECT_EQ(call("screen_get_color"), 40 << 16 | 80 << 8 | 120);
}

// A colour kept from a deeper screen stands on an 8-bit one for the entry of its low byte: it gives that entry's
// components and takes its bytes when the entry changes, which the next mode set fills the border with; the value
// stays as it was.
TEST_F(ScreenFunctions, AColourKeptFromADeeperScreenIsTheEntryOfItsLowByte) {
    struct Case {
        const char* what;
        std::function<std::int32_t(host::Host&)> change;  // entry 0x56 of the palette
        std::array<std::int32_t, 3> components;
        std::uint32_t border;
    };
    const Case cases[] = {
        {"an entry set",
         [](host::Host& h) { return h.call("palette_set_color", 0x56, 10, 20, 30); },
         {10, 20, 30},
         0x285078},
        {"a roll",
         [](host::Host& h) {
             // The neighbour gets known components first; rolling the two entries by one then
             // brings 1, 2, 3 into entry 0x56.
             h.call("palette_set_color", 0x57, 1, 2, 3);
             return h.call("palette_roll", 0x56, 2, 1);
         },
         {1, 2, 3},
         0x04080C},
    };
    for (const Case& c : cases) {
        // The second case again expects 44, 0, 44 although the first changed entry 0x56, so it
        // relies on the default palette being back after these mode sets.
        mode(32);
        ASSERT_EQ(call("screen_set_color", 0x00123456u), 1);
        ASSERT_EQ(call("mode_set", 400, 300, 8, mode_fullscreen | mode_donotfade), 1);
        std::fill(out(), out() + 4, -1);
        EXPECT_EQ(call("screen_get_color", ip(0), ip(1), ip(2)), 0x123456);
        EXPECT_THAT(outs(), ElementsAre(44, 0, 44, -1));  // the default palette's 176, 0, 176
        EXPECT_EQ(c.change(*host), 1) << c.what;
        EXPECT_EQ(call("screen_get_color", ip(0), ip(1), ip(2)), 0x123456) << c.what;
        EXPECT_THAT(outs(), ElementsAre(c.components[0], c.components[1], c.components[2], -1)) << c.what;
        // The border is filled at a mode set, so the changed entry needs a second one, and then a
        // frame, before it can be seen. 10, 20, 30 times 4 is 0x285078.
        ASSERT_EQ(call("mode_set", 400, 300, 8, mode_fullscreen | mode_donotfade), 1);
        host->frame();
        EXPECT_EQ(shown(), c.border) << c.what;
    }
}

TEST_F(ScreenFunctions, TheScreenClearFillsTheGroundWithTheScreenColour) {
    mode(32);
    ASSERT_EQ(call("screen_set_color", 1, 2, 3), 1);
    EXPECT_EQ(call("screen_clear"), 1);
    EXPECT_EQ(read_pixel(*services().ground, 319, 199) & 0xFFFFFFu, 0x010203u);
    // Blackened in between, or the second check would pass on what the first clear left behind.
    services().bitmap_clear(services().ground, 0, 0);
    EXPECT_EQ(call("clear_screen"), 1);
    EXPECT_EQ(read_pixel(*services().ground, 0, 0) & 0xFFFFFFu, 0x010203u);
}

class ScreenCopies : public ScreenFunctions {
protected:
    void SetUp() override {
        ScreenFunctions::SetUp();
        mode(32);
        Bitmap& s = *services().screen;
        for (std::int32_t y = 0; y < s.height; ++y) {
            for (std::int32_t x = 0; x < s.width; ++x) write_pixel(s, x, y, numbered(x, y));
        }
    }
    // Unique for each pixel as long as x stays below 4096: 17, 9 gives 0x9011 under an alpha of
    // 0xFF. A wrong row or column in a copy therefore shows up as a wrong number.
    static std::uint32_t numbered(std::int32_t x, std::int32_t y) {
        return 0xFF000000u | static_cast<std::uint32_t>(y << 12 | x);
    }
};

TEST_F(ScreenCopies, ThePixelOfTheScreenComesThroughItsSlotWithoutItsAlpha) {
    // Kept and put back, because the calls further down need the slot filled again.
    const auto filled = services().bitmap_get_pixel;
    services().bitmap_get_pixel = nullptr;
    EXPECT_EQ(call("screen_get_pixel", 17, 9), 0) << "an empty slot reads nothing";
    services().bitmap_get_pixel = filled;
    EXPECT_EQ(call("screen_get_pixel", 17, 9), 9 << 12 | 17);
    EXPECT_EQ(call("screen_get_pixel", 320, 0), 0);
    mode(16);
    write_pixel(*services().screen, 1, 2, 0xF81F);
    EXPECT_EQ(call("screen_get_pixel", 1, 2), 0xF81F);
}

TEST_F(ScreenCopies, ScreenGetCopiesTheWholeScreenIntoAGraphicOfItsSize) {
    Bitmap* g = graphic(1000, 320, 200, 7);
    // The graphic starts filled with 7, so a copy that treated 0 as transparent would leave a 7
    // here.
    write_pixel(*services().screen, 3, 4, 0);
    EXPECT_EQ(call("screen_get", 0, 1000), 1);
    EXPECT_EQ(read_pixel(*g, 0, 0), numbered(0, 0));
    EXPECT_EQ(read_pixel(*g, 319, 199), numbered(319, 199));
    EXPECT_EQ(read_pixel(*g, 3, 4), 0u) << "colour 0 is copied too";
    // A moved centre shifts the picture.
    g->control_points[0] = {165, 100, 1};
    EXPECT_EQ(call("screen_get", 0, 1000), 1);
    // Point 0 stands 5 to the right of the middle, 160, so screen column 7 lands in column 12.
    EXPECT_EQ(read_pixel(*g, 12, 3), numbered(7, 3));
    // One column short of the screen: refused with no report and the fill left intact, whereas the
    // unknown numbers below are reported.
    Bitmap* narrow = graphic(1001, 319, 200, 7);
    EXPECT_EQ(call("screen_get", 0, 1001), INT_MIN);
    EXPECT_EQ(read_pixel(*narrow, 0, 0), 7u);
    EXPECT_TRUE(script_errors().empty());
    EXPECT_EQ(call("screen_get", 9, 1000), INT_MIN);
    EXPECT_EQ(call("screen_get", 0, 1002), INT_MIN);
    EXPECT_THAT(script_errors(), ElementsAre(Reported{109, "SCREEN_GET", 1, 9}, Reported{121, "SCREEN_GET", 2, 1002}));
}

TEST_F(ScreenCopies, ScreenCopyRescalesARegionOfTheScreenCutToIt) {
    // Cut to the screen, the box is 20 by 10. Stretched over 40 by 20, the graphic's pixel 39, 19
    // shows 300 + 19, 190 + 9.
    ASSERT_EQ(call("region_define", 2, 300, 190, 100, 100), 1);  // past the screen's right and bottom
    struct Case {
        const char* what;
        std::int32_t region, x, y, width, height;
        std::int32_t graph_width, graph_height;
        // A pixel of the graphic and the screen pixel that it shows.
        std::int32_t gx, gy, sx, sy;
    };
    const Case cases[] = {
        {"halved: every second pixel of every second row", 0, 0, 0, 160, 100, 160, 100, 10, 7, 20, 14},
        {"halved, the last pixel", 0, 0, 0, 160, 100, 160, 100, 159, 99, 318, 198},
        {"a box past the far edges is cut to the screen", 2, 0, 0, 40, 20, 40, 20, 39, 19, 319, 199},
        {"a negative x moves the rectangle", 0, -10, 0, 320, 200, 320, 200, 0, 0, 0, 0},
        {"a width that wraps a 32-bit sum", 0, 10, 0, INT_MAX - 5, 200, 20, 200, 10, 0, 0, 0},
    };
    std::int32_t code = 1000;
    for (const Case& c : cases) {
        Bitmap* g = graphic(code, c.graph_width, c.graph_height, 7);
        EXPECT_EQ(call("screen_copy", c.region, 0, code, c.x, c.y, c.width, c.height), 1) << c.what;
        EXPECT_EQ(read_pixel(*g, c.gx, c.gy), numbered(c.sx, c.sy)) << c.what;
        ++code;
    }
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(ScreenCopies, ScreenCopyChecksItsRegionAndGraphicAndRefusesAnotherDepth) {
    ASSERT_EQ(call("region_define", 3, 400, 300, 10, 10), 1);  // wholly off the screen
    Bitmap* g = graphic(1000, 20, 20, 7);
    // A 16-bit graphic for a 32-bit screen. This mismatch, the region off the screen and the zero
    // width fail silently and write no pixel.
    Bitmap* shallow = services().bitmap_new(bitmap_type, 20, 20, 16, 1);
    ASSERT_EQ(services().primary_map_store(0, 1001, shallow), 1);
    EXPECT_EQ(call("screen_copy", 3, 0, 1000, 0, 0, 5, 5), INT_MIN);
    EXPECT_EQ(call("screen_copy", 0, 0, 1001, 0, 0, 5, 5), INT_MIN);
    EXPECT_EQ(call("screen_copy", 0, 0, 1000, 0, 0, 0, 5), INT_MIN);
    EXPECT_EQ(read_pixel(*g, 0, 0), 7u);
    EXPECT_EQ(read_pixel(*shallow, 0, 0), 0u);
    EXPECT_TRUE(script_errors().empty());
    EXPECT_EQ(call("screen_copy", 7, 0, 1000, 0, 0, 5, 5), INT_MIN);
    EXPECT_EQ(call("screen_copy", 0, 9, 1000, 0, 0, 5, 5), INT_MIN);
    EXPECT_EQ(call("screen_copy", 0, 0, 1002, 0, 0, 5, 5), INT_MIN);
    // The third field is here the place of the bad argument, the fourth its value: region 7, then
    // 9, then graphic 1002.
    EXPECT_THAT(script_errors(), ElementsAre(Reported{108, "SCREEN_COPY", 1, 7}, Reported{109, "SCREEN_COPY", 2, 9},
                                             Reported{121, "SCREEN_COPY", 3, 1002}));
}

}  // namespace
}  // namespace qzv::test::graphics2d
