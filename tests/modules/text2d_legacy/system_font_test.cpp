// The system font through the host: its glyphs at each depth, the glyph getter, its sheet as a picture, and the
// palette that it follows on an 8-bit screen.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/picture_output.h"
#include "text_support.h"

namespace qzv::test::text2d {
namespace {

using Rows = std::array<std::array<std::uint8_t, 6>, 8>;

// Two glyphs as pixel kinds: 0 transparent, 1 ink, 2 shadow.
constexpr Rows capital_a = {{{0, 1, 1, 1, 2, 0},
                             {1, 2, 0, 0, 1, 2},
                             {1, 2, 0, 0, 1, 2},
                             {1, 1, 1, 1, 1, 2},
                             {1, 2, 0, 0, 1, 2},
                             {1, 2, 0, 0, 1, 2},
                             {1, 2, 0, 0, 1, 2},
                             {0, 0, 0, 0, 0, 0}}};
constexpr Rows digit_zero = {{{0, 1, 1, 1, 2, 0},
                              {1, 2, 0, 0, 1, 2},
                              {1, 2, 0, 1, 1, 2},
                              {1, 2, 1, 2, 1, 2},
                              {1, 1, 2, 0, 1, 2},
                              {1, 2, 0, 0, 1, 2},
                              {0, 1, 1, 1, 0, 0},
                              {0, 0, 0, 0, 0, 0}}};

class SystemFont : public TextModule {
protected:
    // The glyph's pixels as kinds, by the colours given for ink and shadow.
    Rows kinds(std::int32_t c, std::uint32_t ink, std::uint32_t shadow, std::uint32_t transparent = 0) {
        const Bitmap* b = glyph(0, c);
        Rows out{};
        EXPECT_NE(b, nullptr);
        if (b == nullptr) return out;
        EXPECT_EQ(b->width, 6);
        EXPECT_EQ(b->height, 8);
        for (std::int32_t y = 0; y < 8; ++y) {
            for (std::int32_t x = 0; x < 6; ++x) {
                const std::uint32_t p = pixel_at(*b, x, y);
                EXPECT_TRUE(p == ink || p == shadow || p == transparent) << c << " " << x << "," << y << " " << p;
                out[y][x] = p == ink ? 1 : p == shadow ? 2 : 0;
            }
        }
        return out;
    }
    // An 8-bit palette of mid grey with its white and black at the given indices, marked as changed.
    void palette_with(std::int32_t white, std::int32_t black) {
        for (std::int32_t i = 0; i < 256; ++i) services().palette_set_entry(i, 32, 32, 32);
        services().palette_set_entry(white, 63, 63, 63);
        services().palette_set_entry(black, 0, 0, 0);
        *services().palette_changed = 1;
    }
};

TEST_F(SystemFont, TheGivenGlyphsAtEachDepth) {
    struct Case {
        std::int32_t depth;
        std::uint32_t ink, shadow;
    };
    for (const Case c : {Case{32, 0xffffff, 0x040404}, Case{16, 0xffff, 0x0020}}) {
        SCOPED_TRACE(c.depth);
        mode(c.depth);
        EXPECT_EQ(kinds('A', c.ink, c.shadow), capital_a);
        EXPECT_EQ(kinds('0', c.ink, c.shadow), digit_zero);
        EXPECT_EQ(glyph(0, 'A')->depth, c.depth);
    }
    // Built at 8 bits before any palette is set: the default palette's white and darkest grey.
    mode(32);
    *services().palette_changed = 0;
    mode(8);
    EXPECT_EQ(kinds('A', 15, 1), capital_a);
    EXPECT_EQ(kinds('0', 15, 1), digit_zero);
}

TEST_F(SystemFont, EveryCharacterHasAGlyphAndEveryPrintableOneIsDrawn) {
    mode(32);
    for (std::int32_t c = 0; c < 256; ++c) {
        const Rows k = kinds(c, 0xffffff, 0x040404);
        bool ink = false;
        for (std::int32_t y = 0; y < 8; ++y) {
            for (std::int32_t x = 0; x < 6; ++x) {
                ink = ink || k[y][x] == 1;
                // The shadow falls one pixel to the right of ink.
                if (k[y][x] == 2) {
                    EXPECT_TRUE(x > 0 && k[y][x - 1] == 1) << c << " " << x << "," << y;
                }
            }
        }
        const bool printable = (c > 0x20 && c < 0x7f) || c > 0xa0;
        EXPECT_EQ(ink, printable) << c;
        EXPECT_EQ(services().glyph_get(0, c)->control_points[0].x, 0);
    }
}

TEST_F(SystemFont, TheGlyphGetterTakesCharactersOfAUsedFontOnly) {
    EXPECT_NE(glyph(0, 65), nullptr);
    EXPECT_NE(glyph(0, 32), nullptr);
    EXPECT_NE(glyph(0, 255), nullptr);
    for (const auto& [font, c] : {std::pair{0, 256}, {0, -1}, {-1, 65}, {5, 65}, {1, 65}, {INT_MIN, 0}}) {
        EXPECT_EQ(glyph(font, c), nullptr) << font << " " << c;
    }
    EXPECT_EQ(call("textlib_get_fntsloaded"), 0);
    EXPECT_EQ(call("textlib_get_textswritten"), 0);
    EXPECT_EQ(call("textlib_get_textslocked"), 0);
    EXPECT_EQ(call("textlib_get_textsfixed"), 0);
    EXPECT_EQ(host->global<RenderEntity>("texts").transform.position.z, -256);
    EXPECT_EQ(host->global<std::int32_t>("text_z"), -256);
    EXPECT_EQ(call("fnt_get_strheight", 0, "Ab"), 8);
    EXPECT_EQ(call("fnt_get_strwidth", 0, "Ab"), 12);
}

// The whole sheet written as texts of one character each, sixteen to a row: each cell of the screen shows its
// glyph pixel for pixel. It is left, four times as large on a blue ground that shows the shadow, for a person to
// look at.
TEST_F(SystemFont, TheSheetAsAPicture) {
    screen(32);
    constexpr std::int32_t scale = 4, cell_w = 7, cell_h = 9;
    for (std::int32_t c = 1; c < 256; ++c) call("write", 0, c % 16 * cell_w, c / 16 * cell_h, 0, word(c));
    host->frame();
    for (std::int32_t c = 0; c < 256; ++c) {
        const Bitmap& g = *glyph(0, c);
        for (std::int32_t y = 0; y < cell_h; ++y) {
            for (std::int32_t x = 0; x < cell_w; ++x) {
                const std::uint32_t drawn = x < 6 && y < 8 ? pixel_at(g, x, y) : 0;
                ASSERT_EQ(screen_pixel(c % 16 * cell_w + x, c / 16 * cell_h + y), drawn) << c << " " << x << "," << y;
            }
        }
    }
    write_picture(std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "text2d", "system_font", 16 * cell_w * scale,
                  16 * cell_h * scale, [this](std::int32_t x, std::int32_t y) -> std::uint32_t {
                      const std::int32_t gx = x / scale % cell_w, gy = y / scale % cell_h;
                      if (gx >= 6 || gy >= 8) return 0x303060;
                      const std::uint32_t p = screen_pixel(x / scale, y / scale) & 0xffffff;
                      return p == 0 ? 0x4070c0 : p;
                  });
}

TEST_F(SystemFont, FollowsThePaletteOnAnEightBitScreen) {
    ASSERT_EQ(depth(), 8);
    palette_with(200, 100);
    host->frame();
    EXPECT_EQ(kinds('A', 200, 100), capital_a);
    EXPECT_EQ(*services().palette_changed, 0);

    // A palette whose white and black stay where they were changes nothing and leaves the byte set.
    services().palette_set_entry(7, 10, 20, 30);
    host->frame();
    EXPECT_EQ(*services().palette_changed, 1);
    EXPECT_EQ(kinds('A', 200, 100), capital_a);
}

// A palette that is black throughout puts ink and shadow on one index; the next one still tells them apart.
TEST_F(SystemFont, InkAndShadowComeApartAfterAnAllBlackPalette) {
    palette_with(200, 100);
    host->frame();
    for (std::int32_t i = 0; i < 256; ++i) services().palette_set_entry(i, 0, 0, 0);
    host->frame();
    EXPECT_EQ(kinds('A', 1, 1)[0][1], 1);
    palette_with(60, 50);
    host->frame();
    EXPECT_EQ(kinds('A', 60, 50), capital_a);
    EXPECT_EQ(kinds('0', 60, 50), digit_zero);
}

// The texts written in the system font follow the palette with its glyphs: recoloured where they are, and drawn
// again from the glyphs once ink and shadow have fallen on one index. 'A' has ink at (1, 0) and shadow at (4, 0).
TEST_F(SystemFont, ItsTextsFollowThePalette) {
    screen(8);
    call("write", 0, 0, 0, 0, host->string("A"));
    host->frame();
    const auto all_black = [this] {
        for (std::int32_t i = 0; i < 256; ++i) services().palette_set_entry(i, 0, 0, 0);
        *services().palette_changed = 1;
    };
    struct Step {
        const char* what;
        std::function<void()> palette;
        std::uint32_t ink, shadow;
    };
    for (const Step& step : {
             Step{"white and black apart", [this] { palette_with(200, 100); }, 200, 100},
             Step{"all black", all_black, 1, 1},
             Step{"apart again", [this] { palette_with(60, 50); }, 60, 50},
         }) {
        SCOPED_TRACE(step.what);
        step.palette();
        host->frame();
        EXPECT_EQ(screen_pixel(1, 0), step.ink);
        EXPECT_EQ(screen_pixel(4, 0), step.shadow);
    }
}

// On a deeper screen the palette is not followed.
TEST_F(SystemFont, IsRebuiltAtEachNewDepth) {
    mode(16);
    const Bitmap* before = glyph(0, 'A');
    ASSERT_EQ(before->depth, 16);
    palette_with(200, 100);
    host->frame();
    EXPECT_EQ(*services().palette_changed, 1);
    mode(32);
    EXPECT_EQ(glyph(0, 'A')->depth, 32);
    EXPECT_EQ(kinds('A', 0xffffff, 0x040404), capital_a);
    mode(32);
    EXPECT_EQ(glyph(0, 'A')->depth, 32);
}

// After the text module's shutdown the glyph slot still holds its getter, which answers no glyph: a client that
// shuts down after it asks for one.
TEST(GlyphSlot, AnswersNoGlyphAfterTheShutdown) {
    std::vector<std::string> heard;
    host::Options options = test_options();
    options.on_report = [&heard](const host::Report& r) {
        if (r.kind == host::Report::Kind::engine_error) heard.push_back(r.text);
    };
    {
        host::Host host(options);
        host.load("QZV_test_glyph_probe");
        host.load("QZV_mod_text2Dlgy");
        host.start();
        ASSERT_NE(static_cast<GraphicsServices*>(host.api().graphics_services)->glyph_get(0, 'A'), nullptr);
    }
    EXPECT_EQ(heard, std::vector<std::string>{"no glyph"});
}

}  // namespace
}  // namespace qzv::test::text2d
