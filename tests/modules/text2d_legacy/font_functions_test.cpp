// The font functions through the host: unloading, cloning, colour changes and measuring, with their refusals.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "text_support.h"

namespace qzv::test::text2d {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FontFunctions : public TextModule {
protected:
    // A 32-bit font of 'A' (2 x 1: pixels 5 and 6) and 'B' (1 x 1: pixel 5), with or without the alpha flag.
    std::int32_t load_font(std::uint32_t flags = 0) {
        const Bytes a = {5, 0, 0, 0, 6, 0, 0, 0};
        const Bytes b = {5, 0, 0, 0};
        write_file("f.fnt", FntBytes(layout_32).flags(flags).glyph({'A', 2, 1, 0, a}).glyph({'B', 1, 1, 0, b}).bytes());
        return call("fnt_load", "f.fnt");
    }
    std::uint32_t pixel(std::int32_t font, std::int32_t c, std::int32_t x = 0) {
        return pixel_at(*glyph(font, c), x, 0);
    }
    host::Pointer table_of(const std::vector<std::int32_t>& entries) {
        const std::uint32_t at = host->allocate(entries.size() * 4);
        std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(at)), entries.data(), entries.size() * 4);
        return {"IP", at};
    }
};

TEST_F(FontFunctions, UnloadOneOrEveryFont) {
    mode(32);
    EXPECT_EQ(call("fnt_unload", 0), 0);
    const std::int32_t first = load_font(), second = load_font();
    load_font();
    const std::int32_t bitmaps = services().bitmaps->count;
    EXPECT_EQ(call("fnt_unload", second), 1);
    EXPECT_EQ(services().bitmaps->count, bitmaps - 2);
    EXPECT_EQ(glyph(second, 'A'), nullptr);
    EXPECT_EQ(call("fnt_unload", second), 0);
    EXPECT_EQ(call("textlib_get_fntsloaded"), 2);
    EXPECT_EQ(call("unload_fnt", 0), 2);
    EXPECT_EQ(glyph(first, 'A'), nullptr);
    EXPECT_EQ(call("textlib_get_fntsloaded"), 0);
    EXPECT_NE(glyph(0, 'A'), nullptr);
    EXPECT_EQ(call("fnt_get_memoryusage", first), int_min);
    for (const std::int32_t bad : {-1, 5}) EXPECT_EQ(call("fnt_unload", bad), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{116, "FNT_GET_MEMORYUSAGE", 1}, Reported{116, "FNT_UNLOAD", 1},
                                      Reported{116, "FNT_UNLOAD", 1}));
}

// Unloading a font deletes every text written in it, locked, fixed or neither, with their bitmaps and their counts;
// the texts of other fonts stay.
TEST_F(FontFunctions, UnloadingAFontDeletesItsTexts) {
    mode(32);
    const std::int32_t font = load_font(), other = load_font();
    const host::HostString s = host->string("AB");
    const auto write = [&](std::int32_t f) { return call("write", f, 0, 0, 0, s); };
    const std::int32_t plain = write(font), locked = write(font), fixed = write(font);
    const std::int32_t kept = write(other), in_system_font = write(0);
    ASSERT_EQ(call("text_lock", locked), 1);
    ASSERT_EQ(call("text_fix", fixed, 1), 1);
    host->frame();
    const std::int32_t bitmaps = services().bitmaps->count;
    EXPECT_EQ(call("fnt_unload", font), 1);
    // Its two glyphs and the bitmaps of its three texts.
    EXPECT_EQ(services().bitmaps->count, bitmaps - 5);
    for (const std::int32_t id : {plain, locked, fixed}) EXPECT_EQ(call("text_exists", id), 0) << id;
    for (const std::int32_t id : {kept, in_system_font}) EXPECT_EQ(call("text_exists", id), 1) << id;
    EXPECT_EQ(call("textlib_get_textswritten"), 2);
    EXPECT_EQ(call("textlib_get_textslocked"), 0);
    EXPECT_EQ(call("textlib_get_textsfixed"), 0);
    EXPECT_EQ(write(0), plain);
    EXPECT_EQ(call("fnt_unload", 0), 1);
    EXPECT_EQ(call("text_exists", kept), 0);
    EXPECT_EQ(call("textlib_get_textswritten"), 2);
    EXPECT_THAT(errors(), IsEmpty());
}

// A clone is a font of its own: its glyphs, their alpha and its metrics copied, untouched by what happens to the
// font it was made from.
TEST_F(FontFunctions, ACloneIsIndependent) {
    mode(32);
    const std::int32_t font = load_font(0x80000000u);
    const std::int32_t copy = call("fnt_clone", font);
    ASSERT_EQ(copy, font + 1);
    EXPECT_NE(glyph(copy, 'A'), glyph(font, 'A'));
    EXPECT_EQ(pixels_of(*glyph(copy, 'A')), (std::vector<std::uint32_t>{5, 6}));
    EXPECT_EQ(glyph(copy, 'A')->has_alpha, 1);
    EXPECT_EQ(glyph(copy, ' '), nullptr);
    EXPECT_EQ(call("fnt_get_memoryusage", copy), call("fnt_get_memoryusage", font));
    EXPECT_EQ(call("fnt_get_strwidth", copy, "AB"), 3);
    EXPECT_EQ(call("fnt_unload", font), 1);
    EXPECT_EQ(pixels_of(*glyph(copy, 'A')), (std::vector<std::uint32_t>{5, 6}));
    EXPECT_EQ(call("textlib_get_fntsloaded"), 1);
    EXPECT_EQ(call("fnt_clone", font), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{116, "FNT_CLONE", 1}));
}

// The system font's clone stays as it was made when the system font follows the palette and the depth.
TEST_F(FontFunctions, ACloneOfTheSystemFontKeepsItsColoursAndDepth) {
    ASSERT_EQ(depth(), 8);
    const std::int32_t copy = call("fnt_clone", 0);
    ASSERT_GT(copy, 0);
    const std::vector<std::uint32_t> made = pixels_of(*glyph(copy, 'A'));
    for (std::int32_t i = 0; i < 256; ++i) services().palette_set_entry(i, 32, 32, 32);
    services().palette_set_entry(200, 63, 63, 63);
    host->frame();
    EXPECT_NE(pixels_of(*glyph(0, 'A')), made);
    EXPECT_EQ(pixels_of(*glyph(copy, 'A')), made);
    mode(32);
    EXPECT_EQ(glyph(copy, 'A')->depth, 8);
    EXPECT_EQ(call("fnt_get_strwidth", copy, "Hello"), 30);
    // A font of another depth than the screen is not recoloured.
    EXPECT_EQ(call("fnt_set_color", copy, made[1], 3, 0), 1);
    EXPECT_EQ(pixels_of(*glyph(copy, 'A')), made);
    EXPECT_EQ(call("fnt_unload", copy), 1);
    EXPECT_THAT(errors(), IsEmpty());
}

// A mode set before the first frame raises no mode hook: the system font follows the new depth when it is next
// used, a clone of it included, so that the clone is drawn at the screen's depth.
TEST(FontFunctionsAtStart, ACloneAfterAModeSetBeforeTheFirstFrameHasTheNewDepth) {
    const auto host = host_with({"QZV_mod_text2Dlgy"});
    host->start();
    ASSERT_EQ(host->call("mode_set", 320, 200, 32, mode_donotfade), 1);
    const std::int32_t copy = host->call("fnt_clone", 0);
    ASSERT_GT(copy, 0);
    GraphicsServices& services = *static_cast<GraphicsServices*>(host->api().graphics_services);
    EXPECT_EQ(services.glyph_get(copy, 'A')->depth, 32);
    EXPECT_EQ(services.glyph_get(0, 'A')->depth, 32);
    ASSERT_EQ(host->call("write", copy, 0, 0, 0, host->string("A")), 1);
    host->frame();
    // The bar of the A: five pixels of ink and its shadow.
    std::vector<std::uint32_t> bar(6);
    for (std::int32_t x = 0; x < 6; ++x) bar[x] = pixel_at(*services.screen, x, 3) & 0xFFFFFFu;
    EXPECT_EQ(bar, (std::vector<std::uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x040404}));
}

TEST_F(FontFunctions, SetColourReplacesOneColourInEveryGlyph) {
    mode(32);
    const std::int32_t font = load_font();
    EXPECT_EQ(call("fnt_set_color", font, 5u, 0x00abcdefu, 0), 1);
    EXPECT_EQ(pixel(font, 'A'), 0x00abcdefu);
    EXPECT_EQ(pixel(font, 'A', 1), 6u);
    EXPECT_EQ(pixel(font, 'B'), 0x00abcdefu);
    EXPECT_EQ(call("fnt_set_colour", font, 6u, 7u, 1), 1);
    EXPECT_EQ(pixel(font, 'A', 1), 7u);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(FontFunctions, SetColourRefusals) {
    struct Case {
        std::int32_t screen;
        std::int32_t font;
        std::uint32_t old_colour, new_colour;
        std::int32_t flag;
        std::vector<Reported> reports;  // empty: a silent INT_MIN
    };
    for (const Case& c :
         {Case{8, 0, 300, 1, 0, {{154, "FNT_SET_COLOR", 2}}}, Case{8, 0, 1, 256, 0, {{154, "FNT_SET_COLOR", 3}}},
          Case{16, 0, 70000, 1, 0, {}}, Case{16, 0, 1, 0x10000, 0, {}}, Case{32, 0, 1, 2, 2, {}},
          Case{32, 0, 1, 2, -1, {}}, Case{32, 3, 1, 2, 0, {{116, "FNT_SET_COLOR", 1}}}}) {
        mode(c.screen);
        EXPECT_EQ(call("fnt_set_color", c.font, c.old_colour, c.new_colour, c.flag), int_min)
            << c.screen << " " << c.old_colour << " " << c.new_colour;
        EXPECT_EQ(errors(), c.reports);
    }
    // A 32-bit colour is any word.
    EXPECT_EQ(call("fnt_set_color", 0, 0xffffffu, 0xff0000ffu, 0), 1);
    EXPECT_EQ(pixel(0, 'A', 1), 0xff0000ffu);
}

TEST_F(FontFunctions, ConvertPaletteRemapsEightBitGlyphs) {
    ASSERT_EQ(depth(), 8);
    const std::int32_t copy = call("fnt_clone", 0);
    std::vector<std::int32_t> entries(256);
    for (std::int32_t i = 0; i < 256; ++i) entries[static_cast<std::size_t>(i)] = 0x1200 + 255 - i;
    const host::Pointer table = table_of(entries);
    const std::vector<std::uint32_t> before = pixels_of(*glyph(copy, 'A'));
    EXPECT_EQ(call("fnt_convert_palette", copy, table, 1), 1);
    const std::vector<std::uint32_t> after = pixels_of(*glyph(copy, 'A'));
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], 255 - before[i]) << i;

    EXPECT_EQ(call("fnt_convert_palette", copy, host::Pointer{"IP", 0}, 0), int_min);
    EXPECT_EQ(call("fnt_convert_palette", copy, table_of({1, 2, 3}), 0), int_min);
    EXPECT_EQ(call("fnt_convert_palette", copy, table, 2), int_min);
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_EQ(call("fnt_convert_palette", 9, table, 0), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{116, "FNT_CONVERT_PALETTE", 1}));
    EXPECT_EQ(pixels_of(*glyph(copy, 'A')), after);
    // Only on an 8-bit screen, before anything is looked at.
    mode(32);
    EXPECT_EQ(call("fnt_convert_palette", 9, host::Pointer{"IP", 0}, 7), 0);
    EXPECT_THAT(errors(), IsEmpty());
}

// With flag 1 the texts of the font are recoloured where they are, one without a bitmap drawn first when the
// colour is replaced; with flag 0 they keep their pixels until they are drawn again, from the new glyphs.
TEST_F(FontFunctions, TheTextsOfARecolouredFont) {
    screen(8);
    std::vector<std::int32_t> entries(256);
    for (std::int32_t i = 0; i < 256; ++i) entries[static_cast<std::size_t>(i)] = i == 5 ? 9 : i;
    const host::Pointer five_to_nine = table_of(entries);
    write_file("e.fnt", FntBytes(layout_8).glyph({'A', 2, 1, 0, {5, 6}}).bytes());
    struct Case {
        const char* what;
        bool convert;  // fnt_convert_palette, else fnt_set_color
        std::int32_t flag;
        bool drawn;                // the text was drawn before
        std::int32_t width_after;  // its width right after the call
        std::uint32_t shown;       // its first pixel in the next frame
    };
    for (const Case& c : {
             Case{"replaced in drawn texts", false, 1, true, 2, 9},
             Case{"replaced in a text drawn first", false, 1, false, 2, 9},
             Case{"replaced in the glyphs alone", false, 0, true, 2, 5},
             Case{"remapped in drawn texts", true, 1, true, 2, 9},
             Case{"remapped in a text not drawn yet", true, 1, false, 0, 9},
             Case{"remapped in the glyphs alone", true, 0, true, 2, 5},
         }) {
        SCOPED_TRACE(c.what);
        const std::int32_t font = call("fnt_load", "e.fnt");
        const host::HostString s = host->string("A");
        const std::int32_t id = call("write", font, 0, 0, 0, s);
        if (c.drawn) host->frame();
        EXPECT_EQ(c.convert ? call("fnt_convert_palette", font, five_to_nine, c.flag)
                            : call("fnt_set_color", font, 5u, 9u, c.flag),
                  1);
        EXPECT_EQ(call("text_get_width", id), c.width_after);
        host->frame();
        EXPECT_EQ(screen_pixel(0, 0), c.shown);
        host->set_string(s, "AA");
        host->frame();
        EXPECT_EQ(screen_pixel(0, 0), 9u);
        EXPECT_EQ(screen_pixel(2, 0), 9u);
        EXPECT_EQ(call("fnt_unload", font), 1);
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(FontFunctions, MeasuringTakesAnyTextButAnEmptyOne) {
    EXPECT_EQ(call("fnt_get_strwidth", 0, "two words"), 54);
    EXPECT_EQ(call("fnt_get_strheight", 0, "two words"), 8);
    EXPECT_EQ(call("fnt_get_strwidth", 0, std::string(100000, 'w')), 600000);
    EXPECT_EQ(call("fnt_get_strwidth", 0, ""), int_min);
    EXPECT_EQ(call("fnt_get_strheight", 0, ""), int_min);
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_EQ(call("fnt_get_strwidth", 1, "a"), int_min);
    EXPECT_EQ(call("fnt_get_strheight", -1, "a"), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{116, "FNT_GET_STRWIDTH", 1}, Reported{116, "FNT_GET_STRHEIGHT", 1}));
}

// Widths are summed in 64 bits and held at INT32_MAX. An absent 'B' as wide as an int counts in the mean that
// gives the space its width: (1 + 2^31 - 1) / 2 halved, 2^29.
TEST_F(FontFunctions, AWidthPast2To31IsHeldThere) {
    write_file("w.fnt", FntBytes(layout_8).glyph({'A', 1, 1, 0, {1}}).glyph({'B', int_max, 1, 0, {}, false}).bytes());
    const std::int32_t font = call("fnt_load", "w.fnt");
    ASSERT_GT(font, 0);
    const std::string spaces(64, ' ');
    struct Case {
        const char* text;
        std::int32_t width;
    };
    for (const Case c : {Case{"A   ", 1 + 3 * (1 << 29)}, Case{"    ", int_max}, Case{"        A", int_max},
                         Case{spaces.c_str(), int_max}}) {
        EXPECT_EQ(call("fnt_get_strwidth", font, c.text), c.width) << std::strlen(c.text);
    }
    EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace
}  // namespace qzv::test::text2d
