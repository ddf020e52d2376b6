// Texts in the frame, through the host: where and how they are drawn, what unlocked texts take from `texts`,
// texts in scrolls, their destinations, a change of depth, and records that must draw nothing.
#include <gmock/gmock.h>

#include <optional>
#include <vector>

#include "qzv/scroll_services.h"
#include "tests/support/picture_output.h"
#include "text_support.h"

namespace qzv::test::text2d {
namespace {

using ::testing::IsEmpty;

// The records that reach the blits, copied as they were given.
std::vector<RenderRecord> blitted;
DrawCallback real_blit = nullptr;
std::int32_t record_blit(RenderRecord* r) {
    blitted.push_back(*r);
    return real_blit(r);
}

class TextFrame : public TextModule {
protected:
    void TearDown() override {
        if (real_blit != nullptr) services().blit_rect = real_blit;
        real_blit = nullptr;
        blitted.clear();
        TextModule::TearDown();
    }
    // Every unrotated, unscaled record goes through record_blit.
    void watch_blits() {
        real_blit = services().blit_rect;
        services().blit_rect = record_blit;
    }
    std::int32_t write(std::int32_t x, std::int32_t y, const char* text, std::int32_t anchor = 0,
                       std::int32_t font = 0) {
        return call("write", font, x, y, anchor, host->string(text));
    }
    // A 32-bit font whose 'A' and 'B' are 4 x 5 blocks of two colours, and whose 'z' has no width.
    std::int32_t block_font() {
        const auto block = [](std::uint32_t colour, std::uint32_t edge) {
            Bytes b;
            for (std::int32_t y = 0; y < 5; ++y) {
                for (std::int32_t x = 0; x < 4; ++x) {
                    const std::uint32_t p = x == 0 || y == 0 ? edge : colour;
                    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(p >> (8 * i)));
                }
            }
            return b;
        };
        write_file("blocks.fnt", FntBytes(layout_32)
                                     .glyph({'A', 4, 5, 0, block(0xe04020, 0xffc0a0)})
                                     .glyph({'B', 4, 5, 0, block(0x2040e0, 0xa0c0ff)})
                                     .glyph({'z', 0, 5, 0, {}})
                                     .bytes());
        return call("fnt_load", "blocks.fnt");
    }
    std::int32_t bitmaps() { return services().bitmaps->count; }
};

// A frame of texts of every kind, left as a picture for a person to look at.
TEST_F(TextFrame, AFrameOfTextsAsAPicture) {
    screen(32);
    const std::int32_t blocks = block_font();
    const Variable<std::int32_t> score = variable<std::int32_t>("IP", 1234);
    write(8, 8, "Hello, world! 0123456789");
    write(8, 24,
          "\xc0 \xe9t\xe9, \xe7"
          "a co\xfb"
          "te 5 \xa3 \xe0 la plage.");
    call("write", 0, 8, 40, 0, score.pointer);
    write(160, 100, "centred on (160, 100)", 4);
    write(312, 192, "bottom right", 8);
    write(8, 150, "ABBA", 0, blocks);
    const std::int32_t big = write(8, 64, "locked, large and half seen");
    ASSERT_EQ(call("text_lock", big), 1);
    ASSERT_EQ(call("text_set_scale", big, 150, 200), 1);
    ASSERT_EQ(call("text_set_alpha", big, 160), 1);
    const std::int32_t turned = write(240, 140, "turned", 4);
    ASSERT_EQ(call("text_lock", turned), 1);
    ASSERT_EQ(call("text_set_rotation", turned, 0, 0, 30000), 1);
    host->frame();
    *score.value = 98765;
    host->frame();
    EXPECT_THAT(errors(), IsEmpty());
    // The score's ink, the centred text's box and the block font's pixels.
    EXPECT_TRUE(drawn_in(8, 40, 30, 8));
    EXPECT_TRUE(drawn_in(160 - 63, 96, 126, 8));
    EXPECT_EQ(screen_pixel(8, 150), 0xffc0a0u);
    EXPECT_EQ(screen_pixel(9, 151), 0xe04020u);
    EXPECT_EQ(screen_pixel(13, 151), 0x2040e0u);
    write_picture(std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "text2d", "texts", 640, 400,
                  [this](std::int32_t x, std::int32_t y) { return screen_pixel(x / 2, y / 2) & 0xffffff; });
}

// An unlocked text takes everything from `texts` at each frame but its anchor and place; a locked one keeps its
// own and is drawn at its own z.
TEST_F(TextFrame, UnlockedTextsFollowTexts) {
    screen(32);
    const std::int32_t id = write(10, 20, "AB", 0);
    const std::int32_t locked = write(10, 40, "AB", 0);
    ASSERT_EQ(call("text_lock", locked), 1);
    RenderEntity& t = texts();
    t.transform.position = {50, 60, 7};
    t.transform.set.anchor = 4;
    t.fx.alpha = 100;
    host->frame();
    EXPECT_EQ(call("text_get_x", id), 10);
    EXPECT_EQ(call("text_get_anchor", id), 0);
    EXPECT_EQ(call("text_get_z", id), 7);
    EXPECT_EQ(call("text_get_alpha", id), 100);
    EXPECT_EQ(call("text_get_alpha", locked), 255);
    EXPECT_EQ(call("text_get_z", locked), -256);
    EXPECT_TRUE(drawn_in(10, 20, 12, 8));
    t.visibility.visible = 0;
    host->frame();
    EXPECT_FALSE(drawn_in(10, 20, 12, 8));
    EXPECT_TRUE(drawn_in(10, 40, 12, 8));
    EXPECT_EQ(call("text_set_visible", locked, 0), 1);
    t.visibility.visible = 1;
    t.visibility.ctype = 2;
    host->frame();
    EXPECT_FALSE(drawn_in(0, 0, 320, 200));
    EXPECT_EQ(call("text_get_ctype", id), 2);
    EXPECT_THAT(errors(), IsEmpty());
}

// Unlocked texts go where `texts` targets: the screen, a graphic of a library, or nowhere.
TEST_F(TextFrame, UnlockedTextsGoWhereTextsTargets) {
    screen(32);
    const std::int32_t graph = call("map_new", 40, 10);
    ASSERT_GE(graph, 1000);
    write(1, 1, "AB", 0);
    texts().asset.target = {-1, 0, graph};
    host->frame();
    EXPECT_FALSE(drawn_in(0, 0, 20, 10));
    const Bitmap* map = services().map_slot_get(0, graph)->bitmap;
    EXPECT_EQ(pixel_at(*map, 2, 1), 0xffffffu);
    for (const RenderSurface bad :
         {RenderSurface{-1, 1, 0}, RenderSurface{-1, 0, 5000}, RenderSurface{-1, -1, 1}, RenderSurface{-1, 0, 1001}}) {
        texts().asset.target = bad;
        host->frame();
    }
    texts().asset.target = {-1, 0, 0};
    host->frame();
    EXPECT_TRUE(drawn_in(1, 1, 12, 8));
    EXPECT_THAT(errors(), IsEmpty());
}

// A scroll table of the test's own: scrolls 0 to 2 are running, at offsets of 100, 200 and 300 pixels, each
// clipping to a box of its own.
std::int32_t scroll_offset(std::int32_t scroll, std::int32_t cnumber, std::int32_t* out) {
    if (scroll > 2 || (cnumber != 0 && (cnumber & (1 << scroll)) == 0)) return 0;
    out[0] = 100 * (scroll + 1);
    out[1] = -10;
    return 1;
}
std::int32_t scroll_clip(std::int32_t scroll, std::int32_t cnumber, std::int32_t, RegionBox* box) {
    if (scroll > 2 || (cnumber != 0 && (cnumber & (1 << scroll)) == 0)) return 0;
    *box = {scroll, scroll + 100, 0, 50};
    return 1;
}

TEST_F(TextFrame, TextsInScrollsAreDrawnOnceInEachScrollOfTheirMask) {
    screen(32);
    watch_blits();
    ScrollServices scrolls{};
    scrolls.offset_get = scroll_offset;
    scrolls.region_clip = scroll_clip;
    write(5, 6, "AB", 0);
    texts().visibility.ctype = 1;
    host->frame();  // no scroll module: nothing drawn
    EXPECT_THAT(blitted, IsEmpty());
    services().scroll_services = &scrolls;
    texts().visibility.cnumber = 5;
    host->frame();
    services().scroll_services = nullptr;
    ASSERT_EQ(blitted.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const RenderRecord& r = blitted[i];
        const std::int32_t scroll = static_cast<std::int32_t>(i) * 2;
        EXPECT_EQ(r.entity.transform.position.x, 5 + 100 * (scroll + 1));
        EXPECT_EQ(r.entity.transform.position.y, -4);
        EXPECT_EQ(r.own_clip, 1);
        EXPECT_EQ(r.own_clip_box.x0, scroll);
        EXPECT_EQ(r.destination, services().screen);
    }
}

// Positions in 1/resolution pixels are divided toward zero; INT_MIN over -1 wraps.
TEST_F(TextFrame, PositionsInPixels) {
    screen(32);
    watch_blits();
    write(105, -27, "A", 0);
    write(int_min, int_max, "A", 0);
    texts().transform.set.resolution = 10;
    host->frame();
    ASSERT_EQ(blitted.size(), 2u);
    EXPECT_EQ(blitted[0].entity.transform.position.x, 10);
    EXPECT_EQ(blitted[0].entity.transform.position.y, -2);
    blitted.clear();
    texts().transform.set.resolution = -1;
    host->frame();
    ASSERT_EQ(blitted.size(), 2u);
    EXPECT_EQ(blitted[1].entity.transform.position.x, int_min);
    EXPECT_EQ(blitted[1].entity.transform.position.y, -int_max);
    EXPECT_EQ(blitted[0].entity.transform.position.x, -105);
}

// A text written over with nothing drops its bitmap, and nothing of it is drawn.
TEST_F(TextFrame, ATextThatBecomesEmptyShowsNothing) {
    screen(32);
    const std::int32_t blocks = block_font();
    ASSERT_EQ(call("writer_set_behaviour", 2), 1);
    const std::int32_t id = write(0, 0, "AB", 0);
    const std::int32_t no_width = write(0, 50, "AB", 0, blocks);
    host->frame();
    ASSERT_TRUE(drawn_in(0, 0, 12, 8));
    const std::int32_t before = bitmaps();
    EXPECT_EQ(call("write", 0, 0, 0, 0, word(0)), id);
    EXPECT_EQ(write(0, 50, "zz", 0, blocks), no_width);
    host->frame();
    EXPECT_FALSE(drawn_in(0, 0, 320, 60));
    EXPECT_EQ(bitmaps(), before - 2);
    EXPECT_EQ(call("text_get_width", id), 0);
}

// A locked text's destination is found anew at every frame: a graphic unloaded is not drawn into, and a screen
// made anew at another depth is.
TEST_F(TextFrame, ALockedTextsDestinationIsFoundAtEveryFrame) {
    screen(32);
    const std::int32_t graph = call("map_new", 40, 10);
    texts().asset.target = {-1, 0, graph};
    const std::int32_t in_graph = write(0, 0, "AB", 0);
    texts().asset.target = {-1, 0, 0};
    const std::int32_t on_screen = write(0, 20, "AB", 0);
    ASSERT_EQ(call("text_lock", 0), 2);
    host->frame();
    EXPECT_NE(pixel_at(*services().map_slot_get(0, graph)->bitmap, 1, 0), 0u);
    EXPECT_EQ(call("map_unload", graph), 1);
    host->frame();
    screen(16);
    host->frame();
    EXPECT_EQ(screen_pixel(1, 20), 0xffffu);
    // A graphic under the same code again is drawn into.
    EXPECT_EQ(call("map_new", 40, 10), graph);
    host->frame();
    EXPECT_EQ(pixel_at(*services().map_slot_get(0, graph)->bitmap, 1, 0), 0xffffu);
    EXPECT_EQ(call("text_get_fnt", in_graph) + call("text_get_fnt", on_screen), 0);
    EXPECT_THAT(errors(), IsEmpty());
}

// At a change of depth the texts are drawn again at the new one; those of a font of another depth are not drawn
// until the screen has its depth again, but their font is still measured.
TEST_F(TextFrame, AtAChangeOfDepthTextsAreDrawnAgain) {
    screen(32);
    const std::int32_t blocks = block_font();
    write(0, 0, "AB", 0);
    const std::int32_t in_blocks = write(0, 20, "AB", 0, blocks);
    host->frame();
    ASSERT_EQ(screen_pixel(0, 20), 0xffc0a0u);
    screen(16);
    host->frame();
    EXPECT_EQ(screen_pixel(1, 0), 0xffffu);
    EXPECT_FALSE(drawn_in(0, 20, 8, 5));
    EXPECT_EQ(call("fnt_get_strwidth", blocks, "AB"), 8);
    EXPECT_EQ(call("text_get_width", in_blocks), 8);
    screen(32);
    host->frame();
    EXPECT_EQ(screen_pixel(0, 20), 0xffc0a0u);
    EXPECT_EQ(screen_pixel(1, 0), 0xffffffu);
    EXPECT_THAT(errors(), IsEmpty());
}

// A text wider than any bitmap can be is kept whole and reported each time that it is to be drawn, and drawn
// never.
TEST_F(TextFrame, ATextWiderThanAnyBitmap) {
    screen(32);
    const std::int32_t id = write(0, 0, std::string(65535, 'W').c_str());
    host->frame();
    host->frame();
    EXPECT_EQ(errors(), std::vector<Reported>(2, Reported{100, "QZV_mod_text2Dlgy internal", 0}));
    EXPECT_EQ(call("text_get_width", id), 0);
    EXPECT_EQ(shown(id), std::string(256, 'W'));
    EXPECT_FALSE(drawn_in(0, 0, 320, 8));
}

// A record whose text is gone, or that names no text, draws nothing.
TEST_F(TextFrame, ARecordOfNoTextDrawsNothing) {
    screen(32);
    write(0, 0, "AB", 0);
    watch_blits();
    host->frame();
    ASSERT_EQ(blitted.size(), 1u);
    RenderRecord record = blitted[0];
    ASSERT_NE(record.draw, nullptr);
    EXPECT_EQ(call("text_delete", 1), 1);
    for (const std::int32_t owner : {0, 1, 15, 16, -1, int_max, int_min}) {
        record.owner_word = owner;
        record.drawn = 1;
        EXPECT_EQ(record.draw(&record), 0) << owner;
        EXPECT_EQ(record.drawn, 0);
    }
}

// The records that texts take from the list, counted; the first may be refused, as a full list would.
RenderRecord* (*real_next_entry)(std::int32_t) = nullptr;
std::int32_t entries_asked = 0;
bool refuse_first = false;
RenderRecord* counted_entry(std::int32_t list) {
    if (entries_asked++ == 0 && refuse_first) return nullptr;
    return real_next_entry(list);
}

class TextRecords : public TextFrame {
protected:
    void SetUp() override {
        TextFrame::SetUp();
        real_next_entry = services().render_list_next_entry;
        services().render_list_next_entry = counted_entry;
        entries_asked = 0;
        refuse_first = false;
    }
    void TearDown() override {
        services().render_list_next_entry = real_next_entry;
        TextFrame::TearDown();
    }
};

TEST_F(TextRecords, ATextWithoutARecordIsSkipped) {
    screen(32);
    write(0, 0, "AB", 0);
    write(0, 20, "AB", 0);
    refuse_first = true;
    host->frame();
    EXPECT_EQ(entries_asked, 2);
    EXPECT_FALSE(drawn_in(0, 0, 12, 8));
    EXPECT_TRUE(drawn_in(0, 20, 12, 8));
}

// A frame without texts, or one that the host skips, queues none.
TEST_F(TextRecords, NoRecordsWithoutTextsOrInASkippedFrame) {
    host->frame();
    EXPECT_EQ(entries_asked, 0);
    write(0, 0, "AB", 0);
    *host->system().frame_skipped = 1;
    host->api().run_hooks(static_cast<std::int32_t>(HookKind::frame));
    *host->system().frame_skipped = 0;
    EXPECT_EQ(entries_asked, 0);
    host->frame();
    EXPECT_EQ(entries_asked, 1);
}

}  // namespace
}  // namespace qzv::test::text2d

namespace qzv::test::text2d {
namespace {

// A mode set while the graphics module starts up raises no mode hook: the texts are drawn, and graphics made, at
// the depth that the screen has all the same.
TEST(TextsAtStart, TakeTheDepthOfAModeSetBeforeTheFirstFrame) {
    const std::unique_ptr<host::Host> host = host_with({"QZV_mod_text2Dlgy"});
    host->start();
    ASSERT_EQ(host->call("mode_set", 320, 200, 32, mode_donotfade), 1);
    host->call("write", 0, 0, 0, 0, host->string("AB"));
    const std::int32_t code = host->call("write_in_map", 0, 'A', 0);
    ASSERT_GE(code, 1000);
    auto& services = *static_cast<GraphicsServices*>(host->api().graphics_services);
    EXPECT_EQ(services.map_slot_get(0, code)->bitmap->depth, 32);
    host->frame();
    EXPECT_EQ(pixel_at(*services.screen, 1, 0), 0xffffffu);
}

}  // namespace
}  // namespace qzv::test::text2d
