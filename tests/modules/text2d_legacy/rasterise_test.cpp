// The rasteriser on its own, over fonts made here from bitmaps of the graphics module: what it measures, where
// it puts each glyph and the control point, what it does with the bitmap it is given, and the bitmap of a text.
#include <gmock/gmock.h>

#include <initializer_list>

#include "rasterise.h"
#include "state.h"
#include "text_support.h"

namespace qzv::text2d_legacy {

// The module's state and services, as this test lays them out.
namespace {
State* test_state = nullptr;
GraphicsServices* test_graphics = nullptr;
std::int32_t internal_reports = 0;
}  // namespace

State* state() { return test_state; }
GraphicsServices& graphics() { return *test_graphics; }
std::int32_t screen_depth() { return test_graphics->video_mode->depth; }
void report_out_of_memory(const char*) { ++internal_reports; }

namespace {

using test::text2d::pixels_of;

class Rasterise : public test::text2d::TextModule {
protected:
    void SetUp() override {
        TextModule::SetUp();
        mode(32);
        test_graphics = &services();
        test_state = &s;
        s.depth = 32;
        s.fonts.records.resize(2);
        internal_reports = 0;
    }
    void TearDown() override {
        for (Font& f : s.fonts.records) f.clear();
        for (Text& t : s.texts.records) {
            if (t.bitmap != nullptr) services().bitmap_destroy(t.bitmap);
        }
        for (Bitmap* b : made) services().bitmap_destroy(b);
        test_state = nullptr;
        TextModule::TearDown();
    }

    // Glyph c of font 1: a bitmap of the given pixels, which may be wider than the advance.
    void glyph(std::uint8_t c, std::int32_t advance, std::int32_t width, std::int32_t y_offset,
               std::initializer_list<std::uint32_t> pixels) {
        Font& f = s.fonts.records[1];
        const auto height = static_cast<std::int32_t>(pixels.size()) / width;
        Bitmap* b = services().bitmap_new(bitmap_type, width, height, 32, 0);
        auto* p = static_cast<std::uint32_t*>(b->pixels);
        for (const std::uint32_t v : pixels) *p++ = v;
        f.glyphs[c] = b;
        f.metrics[c] = {1, y_offset, advance, height};
        f.used = true;
        f.depth = 32;
    }
    Font& font() { return s.fonts.records[1]; }
    Bitmap* keep(Bitmap* b) {
        made.push_back(b);
        return b;
    }

    State s;
    std::vector<Bitmap*> made;
};

TEST_F(Rasterise, GlyphsSideBySideAtTheirOffsets) {
    glyph('A', 2, 2, 1, {1, 2, 3, 4});
    glyph('B', 1, 1, 0, {9});
    font().space_width = 2;
    font().line_height = 3;
    EXPECT_EQ(string_width(font(), "A B", true), 5);
    Bitmap* b = nullptr;
    ASSERT_EQ(rasterise(font(), "A B", true, -1, b), Raster::drawn);
    keep(b);
    EXPECT_EQ(b->width, 5);
    EXPECT_EQ(b->height, 3);
    EXPECT_EQ(pixels_of(*b), (std::vector<std::uint32_t>{0, 0, 0, 0, 9,  //
                                                         1, 2, 0, 0, 0,  //
                                                         3, 4, 0, 0, 0}));
    EXPECT_EQ(b->control_points[0].x, 2);
    EXPECT_EQ(b->control_points[0].y, 1);
}

// A glyph that reaches past the text's box is cut to it: above, below and to the right.
TEST_F(Rasterise, GlyphsAreHeldInsideTheBitmap) {
    glyph('a', 1, 1, -1, {1, 2});
    glyph('b', 1, 1, 1, {3, 4, 5});
    glyph('c', 1, 3, 0, {6, 7, 8});
    font().line_height = 2;
    Bitmap* b = nullptr;
    ASSERT_EQ(rasterise(font(), "abc", true, 0, b), Raster::drawn);
    keep(b);
    EXPECT_EQ(pixels_of(*b), (std::vector<std::uint32_t>{2, 0, 6,  //
                                                         0, 3, 0}));
}

TEST_F(Rasterise, TheAnchorPlacesControlPointZero) {
    Bitmap* b = keep(services().bitmap_new(bitmap_type, 13, 9, 32, 1));
    struct Case {
        std::int32_t anchor, x, y;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 6, 0}, Case{2, 12, 0}, Case{3, 0, 4}, Case{4, 6, 4}, Case{5, 12, 4},
                         Case{6, 0, 8}, Case{7, 6, 8}, Case{8, 12, 8}, Case{-1, 12, 8}, Case{9, 12, 8}}) {
        anchor_control_point(*b, c.anchor);
        EXPECT_EQ(b->control_points[0].x, c.x) << c.anchor;
        EXPECT_EQ(b->control_points[0].y, c.y) << c.anchor;
    }
}

// A bitmap of the text's size is cleared and keeps its point; one of another size, or one without pixels, is
// resized and anchored; the font's alpha goes with it.
TEST_F(Rasterise, TheBitmapItIsGiven) {
    glyph('A', 2, 2, 0, {1, 2, 3, 4});
    font().line_height = 2;
    font().alpha = 1;
    Bitmap* b = keep(services().bitmap_new(bitmap_type, 2, 2, 32, 0));
    b->control_points[0] = {1, 1, 0};
    Bitmap* given = b;
    ASSERT_EQ(rasterise(font(), "A", true, 0, b), Raster::drawn);
    EXPECT_EQ(b, given);
    EXPECT_EQ(b->control_points[0].x, 1);
    EXPECT_EQ(b->has_alpha, 1);
    ASSERT_EQ(rasterise(font(), "AA", true, 8, b), Raster::drawn);
    EXPECT_EQ(b, given);
    EXPECT_EQ(b->width, 4);
    EXPECT_EQ(b->control_points[0].x, 3);
    EXPECT_EQ(pixels_of(*b), (std::vector<std::uint32_t>{1, 2, 1, 2, 3, 4, 3, 4}));
    services().bitmap_free_pixels(b);
    ASSERT_EQ(rasterise(font(), "AA", true, 0, b), Raster::drawn);
    EXPECT_EQ(b->control_points[0].x, 0);
    EXPECT_EQ(pixels_of(*b)[5], 4u);

    // Nothing to draw, or a font of another depth: the bitmap is left as it is.
    EXPECT_EQ(rasterise(font(), "", true, 0, b), Raster::empty);
    EXPECT_EQ(rasterise(font(), "zz", true, 0, b), Raster::empty);
    font().depth = 16;
    EXPECT_EQ(rasterise(font(), "A", true, 0, b), Raster::other_depth);
    EXPECT_EQ(b->width, 4);
    // A text as wide as no bitmap can be.
    font().depth = 32;
    EXPECT_EQ(rasterise(font(), std::string(40000, 'A'), true, 0, b), Raster::no_memory);
}

TEST_F(Rasterise, LegacyCodesTakeTheirGlyphThroughTheMap) {
    glyph(0x82, 1, 1, 0, {5});
    glyph(0xe9, 2, 2, 0, {6, 6, 6, 6});
    font().line_height = 1;
    Bitmap* b = nullptr;
    ASSERT_EQ(rasterise(font(), "\xe9", false, 0, b), Raster::drawn);
    keep(b);
    EXPECT_EQ(pixels_of(*b), (std::vector<std::uint32_t>{5}));
}

// A text object's bitmap follows its text: drawn when it is dirty, made again with its anchor after it was
// dropped, and dropped when the text measures nothing.
TEST_F(Rasterise, ATextsBitmap) {
    glyph('A', 2, 2, 0, {1, 2, 3, 4});
    font().line_height = 2;
    s.texts.records.resize(1);
    Text& t = s.texts.records[0];
    t = {.used = true, .dirty = true, .font = 1, .text = "AAA"};
    t.entity.transform.set.anchor = 2;
    ASSERT_TRUE(text_rasterise(t));
    ASSERT_NE(t.bitmap, nullptr);
    EXPECT_FALSE(t.dirty);
    EXPECT_EQ(t.shown_width, 6);
    EXPECT_EQ(t.shown_height, 2);
    EXPECT_EQ(t.bitmap->control_points[0].x, 5);

    // Dropped at a change of depth: made again at the same size, anchored.
    services().bitmap_destroy(t.bitmap);
    t.bitmap = nullptr;
    t.dirty = true;
    ASSERT_TRUE(text_rasterise(t));
    ASSERT_NE(t.bitmap, nullptr);
    EXPECT_EQ(t.bitmap->control_points[0].x, 5);

    t.text.clear();
    t.dirty = true;
    ASSERT_TRUE(text_rasterise(t));
    EXPECT_EQ(t.bitmap, nullptr);
    EXPECT_EQ(t.shown_width, 0);

    // A font of another depth, or one that is gone, leaves the text to be drawn later.
    t.text = "A";
    t.dirty = true;
    font().depth = 16;
    EXPECT_FALSE(text_rasterise(t));
    t.font = 0;
    EXPECT_FALSE(text_rasterise(t));
    EXPECT_TRUE(t.dirty);
    EXPECT_EQ(t.bitmap, nullptr);
    EXPECT_EQ(internal_reports, 0);
}

}  // namespace
}  // namespace qzv::text2d_legacy
