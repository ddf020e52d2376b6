// FNT files through the host: every layout on every screen it loads on, the containers and keys, the metrics
// that the descriptors give, and files that are cut, refused or hostile.
#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

#include "text_support.h"

namespace qzv::test::text2d {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

Bytes le16(std::initializer_list<std::uint16_t> values) {
    Bytes b;
    for (std::uint16_t v : values) b.insert(b.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
    return b;
}
Bytes le32(std::initializer_list<std::uint32_t> values) {
    Bytes b;
    for (std::uint32_t v : values) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return b;
}

// A font of one 2 x 1 glyph for 'A' in a layout, with the pixels that it shows on a 32-bit screen.
struct Layout {
    std::uint8_t depth_byte;
    Bytes palette;
    Bytes pixels;
    std::vector<std::uint32_t> on_32;
};
const std::vector<Layout> layouts = {
    {legacy_layout, {0, 0, 0, 63, 0, 0}, {1, 0}, {0xfc0000, 0}},
    {layout_8, {0, 0, 0, 200, 100, 50}, {1, 0}, {0xc86432, 0}},
    {layout_16, {}, le16({0xffff, 0x07e0}), {0xf8fcf8, 0x00fc00}},
    {layout_32, {}, le32({0x11223344, 0xff000001}), {0x11223344, 0xff000001}},
};

FntBytes one_glyph(const Layout& l) {
    return FntBytes(l.depth_byte).palette(l.palette).glyph({'A', 2, 1, 0, l.pixels});
}

using FntLoadTest = TextModule;

TEST_F(FntLoadTest, EveryLayoutLoadsOnA32BitScreen) {
    mode(32);
    std::int32_t id = 0;
    for (const Layout& l : layouts) {
        SCOPED_TRACE(static_cast<int>(l.depth_byte));
        write_file("one.fnt", one_glyph(l).bytes());
        ASSERT_EQ(call("fnt_load", "one.fnt"), ++id);
        const Bitmap* a = glyph(id, 'A');
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->depth, 32);
        EXPECT_EQ(pixels_of(*a), l.on_32);
        EXPECT_EQ(a->control_points[0].x, 0);
        EXPECT_EQ(a->control_points[0].y, 0);
        EXPECT_EQ(glyph(id, 'B'), nullptr);
        EXPECT_EQ(call("fnt_get_strwidth", id, "AAB"), 4);
        EXPECT_EQ(call("fnt_get_strheight", id, "A"), 1);
    }
    EXPECT_EQ(call("textlib_get_fntsloaded"), 4);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(FntLoadTest, ShallowerFontsAreWidenedAndDeeperOnesRefused) {
    struct Case {
        std::int32_t screen;
        std::size_t layout;
        std::optional<std::vector<std::uint32_t>> pixels;  // none: refused
    };
    for (const Case& c :
         {Case{16, 0, {{0xf800, 0}}}, Case{16, 1, {{0xcb26, 0}}}, Case{16, 2, {{0xffff, 0x07e0}}},
          Case{16, 3, std::nullopt}, Case{8, 0, {{1, 0}}}, Case{8, 1, {{1, 0}}}, Case{8, 2, std::nullopt}}) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + std::to_string(c.layout));
        mode(c.screen);
        write_file("f.fnt", one_glyph(layouts[c.layout]).bytes());
        const std::int32_t id = call("fnt_load", "f.fnt");
        if (c.pixels) {
            ASSERT_GT(id, 0);
            EXPECT_EQ(pixels_of(*glyph(id, 'A')), *c.pixels);
            EXPECT_EQ(call("fnt_unload", id), 1);
        } else {
            EXPECT_EQ(id, int_min);
            EXPECT_THAT(errors(), ElementsAre(Reported{115, "FNT_LOAD", 1}));
        }
    }
    EXPECT_THAT(errors(), IsEmpty());
}

// The magic is compared up to its first zero byte; its last byte is not looked at.
TEST_F(FntLoadTest, TheMagicToItsFirstZero) {
    mode(32);
    struct Case {
        std::size_t at;
        std::uint8_t value;
        bool loads;
    };
    for (const Case c :
         {Case{7, 0x55, true}, Case{6, 0x01, false}, Case{5, 0x24, false}, Case{0, 'F', false}, Case{3, 0x1b, false}}) {
        Bytes b = one_glyph(layouts[1]).bytes();
        b[c.at] = c.value;
        write_file("m.fnt", b);
        const std::int32_t id = call("fnt_load", "m.fnt");
        EXPECT_EQ(id > 0, c.loads) << c.at;
        if (!c.loads) {
            EXPECT_THAT(errors(), ElementsAre(Reported{115, "FNT_LOAD", 1})) << c.at;
        }
    }
}

TEST_F(FntLoadTest, ContainersAndKeys) {
    mode(32);
    struct Case {
        std::size_t layout;
        bool compress;
        const char* written_with;
        std::optional<const char*> loaded_with;  // none: no key argument
        std::int32_t error;                      // 0: it loads
    };
    for (const Case c :
         {Case{3, true, nullptr, std::nullopt, 0}, Case{3, false, "key", "key", 0}, Case{2, true, "key", "key", 0},
          Case{0, true, "key", "key", 0}, Case{0, false, "key", "key", 0}, Case{1, true, "", std::nullopt, 0},
          Case{3, false, "key", std::nullopt, 204}, Case{3, true, "key", std::nullopt, 204}}) {
        SCOPED_TRACE(std::to_string(c.layout) + (c.compress ? " compressed " : " ") +
                     (c.written_with != nullptr ? c.written_with : "-"));
        const bool enciphered = c.written_with != nullptr && *c.written_with != 0;
        FntBytes font = one_glyph(layouts[c.layout]);
        // A legacy glyph's offset counts the markers that stand before the font in the stream.
        font.offset_base((c.compress ? 8 : 0) + (enciphered ? 24 : 0));
        write_container("c.fnt", font, c.compress, c.written_with);
        const std::int32_t id = c.loaded_with ? call("fnt_load", "c.fnt", *c.loaded_with) : call("fnt_load", "c.fnt");
        if (c.error == 0) {
            ASSERT_GT(id, 0);
            EXPECT_EQ(pixels_of(*glyph(id, 'A')), layouts[c.layout].on_32);
            call("fnt_unload", id);
        } else {
            EXPECT_EQ(id, int_min);
            EXPECT_THAT(errors(), ElementsAre(Reported{c.error, "FNT_LOAD", 2}));
        }
    }
    EXPECT_THAT(errors(), IsEmpty());
}

// A non-empty key is taken whatever the check block holds, and deciphers the pixels by itself; an empty key must
// find the check block that the cipher leaves alone.
TEST_F(FntLoadTest, AnEmptyKeyMustFindTheCheckBlock) {
    mode(32);
    Bytes file(files::enciphered_marker.begin(), files::enciphered_marker.end());
    file.insert(file.end(), 16, 'x');
    const Bytes font = one_glyph(layouts[3]).bytes();
    file.insert(file.end(), font.begin(), font.end());
    write_file("k.fnt", file);
    EXPECT_EQ(call("fnt_load", "k.fnt", ""), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{204, "FNT_LOAD", 2}));
    const std::int32_t id = call("fnt_load", "k.fnt", "any key");
    ASSERT_GT(id, 0);
    EXPECT_NE(pixels_of(*glyph(id, 'A')), layouts[3].on_32);
    EXPECT_THAT(errors(), IsEmpty());
}

// Each refusal reports with the file's name, leaves the record unused and the glyphs made before it destroyed.
TEST_F(FntLoadTest, RefusedFilesReportAndLeaveNothing) {
    mode(32);
    const Bytes a32 = le32({7});
    const auto with = [&a32](FntGlyph bad) {
        return FntBytes(layout_32).glyph({'A', 1, 1, 0, a32}).glyph(std::move(bad)).bytes();
    };
    Bytes cut = FntBytes(layout_32).glyph({'A', 1, 1, 0, a32}).bytes();
    cut.resize(8 + 4 + 16 * 100);
    Bytes cut_palette = FntBytes(legacy_layout).bytes();
    cut_palette.resize(8 + 700);
    struct Case {
        const char* what;
        Bytes file;
        std::int32_t code;
    };
    const std::vector<Case> cases = {
        {"cut in the descriptors", cut, 115},
        {"cut in the palette", cut_palette, 115},
        {"wider than a bitmap", with({'B', 65536, 1, 0, {}}), 100},
        {"no height", with({'B', 1, 0, 0, {}}), 100},
        {"a negative height", with({'B', 1, -3, 0, {}}), 100},
        {"higher than a bitmap", with({'B', 1, 65536, 0, {}}), 100},
        {"more bytes than a bitmap holds", with({'B', 40000, 20000, 0, {}}), 100},
    };
    const std::int32_t bitmaps = services().bitmaps->count;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("bad.fnt", c.file);
        EXPECT_EQ(call("fnt_load", "bad.fnt"), int_min);
        ASSERT_EQ(host->reports().size(), 1u);
        EXPECT_EQ(host->reports()[0].text, "bad.fnt");
        EXPECT_THAT(errors(), ElementsAre(Reported{c.code, "FNT_LOAD", 1}));
        EXPECT_EQ(services().bitmaps->count, bitmaps);
        EXPECT_EQ(glyph(1, 'A'), nullptr);
    }
    EXPECT_EQ(call("fnt_load", "missing.fnt"), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{114, "FNT_LOAD", 1}));
    EXPECT_EQ(call("load_fnt", "missing.fnt"), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{114, "FNT_LOAD", 1}));
    EXPECT_EQ(call("textlib_get_fntsloaded"), 0);
}

// Pixels that the file lacks are 0: a glyph cut short, and a legacy glyph whose offset lies past the end.
TEST_F(FntLoadTest, MissingPixelsAreZero) {
    mode(32);
    Bytes cut = FntBytes(layout_32).glyph({'A', 2, 2, 0, le32({1, 2, 3, 4})}).bytes();
    cut.resize(cut.size() - 8);
    write_file("cut.fnt", cut);
    const std::int32_t id = call("fnt_load", "cut.fnt");
    ASSERT_GT(id, 0);
    EXPECT_EQ(pixels_of(*glyph(id, 'A')), (std::vector<std::uint32_t>{1, 2, 0, 0}));

    FntBytes far = FntBytes(legacy_layout).palette({0, 0, 0, 63, 63, 63}).glyph({'A', 2, 1, 0, {1, 1}});
    far.offset_base(1 << 20);
    write_file("far.fnt", far.bytes());
    const std::int32_t legacy = call("fnt_load", "far.fnt");
    ASSERT_GT(legacy, 0);
    EXPECT_EQ(pixels_of(*glyph(legacy, 'A')), (std::vector<std::uint32_t>{0, 0}));
    EXPECT_THAT(errors(), IsEmpty());
}

// A font reads no more bytes of pixels, at the file's depth, than its stream holds, and makes no blank space larger
// than its stream: within that the pixels that the file lacks are 0, and past it the font is refused before anything
// is made. The blank space is made, not read, so it takes nothing from what the glyphs may read.
TEST_F(FntLoadTest, AFontClaimsNoMoreThanItsFileHolds) {
    mode(32);
    // The magic, the palette, the flags and the descriptors of an 8-bit file: 4876 bytes.
    constexpr std::int32_t eight_bit_head = 8 + 768 + 4 + 4096;
    const auto missing = [](std::uint8_t code, std::int32_t w, std::int32_t h) { return FntGlyph{code, w, h, 0, {}}; };
    const auto absent = [](std::uint8_t code, std::int32_t w, std::int32_t h, std::int32_t y) {
        return FntGlyph{code, w, h, y, {}, false};
    };
    struct Case {
        const char* what;
        FntBytes font;
        bool compress;
        bool loads;
        std::uint32_t pixel = 0;  // every pixel of 'A', when it loads
    };
    const std::vector<Case> cases = {
        {"a glyph as large as the file, its pixels missing", FntBytes(layout_8).glyph(missing('A', eight_bit_head, 1)),
         false, true},
        {"a byte more", FntBytes(layout_8).glyph(missing('A', eight_bit_head + 1, 1)), false, false},
        {"glyphs of 64 MiB in 4 KiB",
         FntBytes(layout_32).glyph(missing('A', 4096, 4096)).glyph(missing('B', 4096, 4096)), false, false},
        // A space 20 wide and 60 high: 4800 bytes, more than the 4108 that the file holds besides the glyph.
        {"a blank space larger than the head",
         FntBytes(layout_32).glyph({'A', 40, 60, 0, Bytes(std::size_t{4} * 40 * 60, 1)}).glyph(missing(' ', 0, 0)),
         false, true, 0x01010101u},
        // (8192 + 2) / 2 halved: a space 2048 wide, as high as the line of 4096 that 'C' sets.
        {"a blank space larger than the file",
         FntBytes(layout_8)
             .glyph({'A', 2, 1, 0, {1, 1}})
             .glyph(absent('B', 8192, 0, 0))
             .glyph(absent('C', 0, 1, 4095))
             .glyph(missing(' ', 0, 0)),
         false, false},
        {"a legacy glyph past the file's end", FntBytes(legacy_layout).glyph(missing('A', 8000, 1)), false, false},
        // 16 KiB of pixels in a file that the container makes far smaller: what counts is the stream.
        {"a compressed file", FntBytes(layout_32).glyph({'A', 64, 64, 0, Bytes(std::size_t{4} * 64 * 64, 1)}), true,
         true, 0x01010101u},
    };
    const std::int32_t bitmaps = services().bitmaps->count;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_container("claims.fnt", c.font, c.compress, nullptr);
        if (c.compress) {
            ASSERT_LT(std::filesystem::file_size("claims.fnt"), 4096u);
        }
        const std::int32_t id = call("fnt_load", "claims.fnt");
        if (c.loads) {
            ASSERT_GT(id, 0);
            const std::vector<std::uint32_t> a = pixels_of(*glyph(id, 'A'));
            EXPECT_EQ(a, std::vector<std::uint32_t>(a.size(), c.pixel));
            EXPECT_EQ(call("fnt_unload", id), 1);
        } else {
            EXPECT_EQ(id, int_min);
            EXPECT_THAT(errors(), ElementsAre(Reported{100, "FNT_LOAD", 1}));
        }
        EXPECT_EQ(services().bitmaps->count, bitmaps);
    }
    EXPECT_THAT(errors(), IsEmpty());
}

// The widths, the space and the line height as the descriptors give them.
TEST_F(FntLoadTest, MetricsFromTheDescriptors) {
    mode(32);
    struct Case {
        const char* what;
        std::vector<FntGlyph> glyphs;
        std::int32_t space_width;  // of " "
        std::int32_t line_height;
        std::int32_t width_of_ab;  // of "AB"
    };
    const auto area = [](std::int32_t w, std::int32_t h) { return Bytes(std::size_t{4} * w * h, 1); };
    const std::vector<Case> cases = {
        // (4 + 6 + 9) / 3 = 6, halved.
        {"a space without width",
         {{'A', 4, 2, 0, area(4, 2)}, {'B', 6, 3, 2, area(6, 3)}, {'C', 9, 1, -1, area(9, 1)}, {' ', 0, 0, 0, {}}},
         3,
         5,
         10},
        {"a space of its own", {{'A', 4, 2, 0, area(4, 2)}, {' ', 5, 2, 0, area(5, 2)}}, 5, 2, 4},
        {"no width anywhere", {{'A', 0, 3, 0, {}}, {' ', 0, 0, 0, {}}}, 0, 3, 0},
        {"a negative width counts as 0",
         {{'A', -5, 1, 0, {}}, {'B', 2, 1, 0, area(2, 1)}, {' ', 0, 0, 0, {}}},
         1,
         1,
         2},
        // The absent character's width still counts in the mean.
        {"a character that is absent", {{'A', 4, 1, 0, area(4, 1), false}, {'B', 2, 1, 0, area(2, 1)}}, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FntBytes f(layout_32);
        for (const FntGlyph& g : c.glyphs) f.glyph(g);
        write_file("m.fnt", f.bytes());
        const std::int32_t id = call("fnt_load", "m.fnt");
        ASSERT_GT(id, 0);
        EXPECT_EQ(call("fnt_get_strwidth", id, " "), c.space_width);
        EXPECT_EQ(call("fnt_get_strheight", id, "x"), c.line_height);
        EXPECT_EQ(call("fnt_get_strwidth", id, "AB"), c.width_of_ab);
        // A present space without width of its own is a cleared bitmap of the space width.
        const Bitmap* space = glyph(id, ' ');
        const bool space_glyph = c.space_width != 0 && c.glyphs.back().code == ' ';
        ASSERT_EQ(space != nullptr, space_glyph);
        if (space != nullptr) {
            EXPECT_EQ(space->width, c.space_width);
            EXPECT_EQ(space->height, c.line_height);
            const bool own_glyph = c.glyphs.back().width != 0;
            EXPECT_EQ(pixels_of(*space), std::vector<std::uint32_t>(space->pixel_count, own_glyph ? 0x01010101 : 0));
        }
        call("fnt_unload", id);
    }
    EXPECT_THAT(errors(), IsEmpty());
}

// 5224 for the record, 76 for each character that the file has and the bytes of the glyphs made.
TEST_F(FntLoadTest, MemoryUsage) {
    ASSERT_EQ(depth(), 8);
    const FntBytes f = FntBytes(legacy_layout)
                           .glyph({'A', 3, 2, 0, Bytes(6, 1)})
                           .glyph({'B', 0, 4, 0, {}})
                           .glyph({' ', 0, 0, 0, {}})
                           .glyph({'C', 5, 1, 0, Bytes(5, 1)});
    write_file("u.fnt", f.bytes());
    const std::int32_t id = call("fnt_load", "u.fnt");
    ASSERT_GT(id, 0);
    // The space is (3 + 5) / 2 halved = 2 wide and 4 high.
    EXPECT_EQ(call("fnt_get_memoryusage", id), 5224 + 76 * 4 + 6 + 5 + 2 * 4);
    EXPECT_EQ(call("fnt_get_memoryusage", 0), 0);
}

// A legacy font keeps its glyphs in the PC's code page order; a font of any other layout by direct codes.
TEST_F(FntLoadTest, LegacyFontsPassCharactersThroughTheMap) {
    mode(32);
    const auto font = [](std::uint8_t layout) {
        const Bytes px(32, 1);
        return FntBytes(layout)
            .glyph({0x82, 2, 1, 0, Bytes(px.begin(), px.begin() + 2)})
            .glyph({0xe9, 3, 1, 0, Bytes(px.begin(), px.begin() + 3)})
            .glyph({0x00, 5, 1, 0, Bytes(px.begin(), px.begin() + 5)})
            .glyph({0x9c, 7, 1, 0, Bytes(px.begin(), px.begin() + 7)})
            .bytes();
    };
    write_file("legacy.fnt", font(legacy_layout));
    write_file("direct.fnt", font(layout_8));
    const std::int32_t legacy = call("fnt_load", "legacy.fnt");
    const std::int32_t direct = call("fnt_load", "direct.fnt");
    struct Case {
        const char* text;
        std::int32_t legacy_width, direct_width;
    };
    for (const Case c : {Case{"\xe9", 2, 3}, Case{"\x85", 5, 0}, Case{"\xa3", 7, 0}, Case{"\x82", 0, 2}}) {
        EXPECT_EQ(call("fnt_get_strwidth", legacy, c.text), c.legacy_width) << c.text;
        EXPECT_EQ(call("fnt_get_strwidth", direct, c.text), c.direct_width) << c.text;
    }
    // The glyph getter takes the raw code.
    EXPECT_EQ(glyph(legacy, 0xe9)->width, 3);
}

// The alpha flag counts where the glyphs keep their own alpha bytes; widened ones have none.
TEST_F(FntLoadTest, AlphaOnlyWhereTheGlyphsKeepTheirAlphaBytes) {
    struct Case {
        std::int32_t screen;
        std::size_t layout;
        std::uint8_t has_alpha;
    };
    for (const Case c : {Case{32, 3, 1}, Case{32, 2, 0}, Case{32, 1, 0}, Case{16, 2, 1}}) {
        mode(c.screen);
        write_file("a.fnt", one_glyph(layouts[c.layout]).flags(0x80000000u).bytes());
        const std::int32_t id = call("fnt_load", "a.fnt");
        ASSERT_GT(id, 0);
        EXPECT_EQ(glyph(id, 'A')->has_alpha, c.has_alpha) << c.screen << " " << c.layout;
        call("fnt_unload", id);
    }
}

// While a palette is forced, an 8-bit screen remaps the glyphs to it by the file's 6-bit colours, before a
// legacy file's palette is made 8-bit.
TEST_F(FntLoadTest, GlyphsTakeAForcedPalette) {
    ASSERT_EQ(depth(), 8);
    for (std::int32_t i = 1; i < 256; ++i) services().palette_set_entry(i, 32, 32, 32);
    services().palette_set_entry(9, 63, 0, 0);
    services().palette_set_entry(11, 0, 0, 63);
    *services().palette_forced = 1;
    Bytes palette(768, 32);
    std::copy_n(Bytes{63, 0, 0}.begin(), 3, palette.begin() + 15);  // entry 5
    std::copy_n(Bytes{0, 0, 63}.begin(), 3, palette.begin() + 21);  // entry 7
    write_file("p.fnt", FntBytes(legacy_layout).palette(palette).glyph({'A', 3, 1, 0, {5, 7, 0}}).bytes());
    const std::int32_t id = call("fnt_load", "p.fnt");
    ASSERT_GT(id, 0);
    EXPECT_EQ(pixels_of(*glyph(id, 'A')), (std::vector<std::uint32_t>{9, 11, 0}));
    *services().palette_forced = 0;
    const std::int32_t plain = call("fnt_load", "p.fnt");
    EXPECT_EQ(pixels_of(*glyph(plain, 'A')), (std::vector<std::uint32_t>{5, 7, 0}));
}

TEST_F(FntLoadTest, TheListGrowsByFour) {
    write_file("f.fnt", one_glyph(layouts[1]).bytes());
    for (std::int32_t id = 1; id <= 6; ++id) EXPECT_EQ(call("fnt_load", "f.fnt"), id);
    EXPECT_NE(glyph(5, 'A'), nullptr);
    EXPECT_EQ(call("fnt_unload", 8), 0);
    EXPECT_EQ(call("fnt_unload", 9), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{116, "FNT_UNLOAD", 1}));
    EXPECT_EQ(call("fnt_unload", 2), 1);
    EXPECT_EQ(call("fnt_load", "f.fnt"), 2);
    EXPECT_EQ(call("textlib_get_fntsloaded"), 6);
}

}  // namespace
}  // namespace qzv::test::text2d
