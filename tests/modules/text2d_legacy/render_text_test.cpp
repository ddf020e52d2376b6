// render_text and write_in_map through the host: where a text or a glyph goes, the refusals, texts in scrolls,
// the texts that records carry, a change of depth, and the graphics that write_in_map makes.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <vector>

#include "qzv/scroll_services.h"
#include "text_support.h"

namespace qzv::test::text2d {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RenderText : public TextModule {
protected:
    void SetUp() override {
        TextModule::SetUp();
        const std::uint32_t at = host->allocate(sizeof(RenderEntity));
        entity_ = reinterpret_cast<RenderEntity*>(static_cast<std::uintptr_t>(at));
        pointer_ = {"TP(render_entity)", at};
        RenderEntity& e = *entity_;
        e.asset.source = {0, 0, 'A'};
        e.asset.target = {-1, 0, 0};
        e.visibility = {0, 0, 0, 1};
        e.transform.set.anchor = 0;
        e.transform.scale = {100, 100};
        e.fx.alpha = 255;
    }
    RenderEntity& entity() { return *entity_; }
    std::int32_t render(const char* text) { return call("render_text", pointer_, text); }
    std::int32_t render_glyph() { return call("render_text", pointer_); }
    std::int32_t queued() { return services().render_list_count(0); }
    const RenderRecord& last_queued() {
        const RenderListDescriptor* d = services().render_list_descriptor_get(0);
        return d->entries[d->count - 1];
    }
    std::uint32_t ground_pixel(std::int32_t x, std::int32_t y) { return pixel_at(*services().ground, x, y); }
    std::int32_t bitmaps() { return services().bitmaps->count; }
    // A 32-bit font whose 'A' is one pixel of 5 and whose 'z' has no width.
    std::int32_t small_font() {
        write_file("small.fnt",
                   FntBytes(layout_32).glyph({'A', 1, 1, 0, {5, 0, 0, 0}}).glyph({'z', 0, 1, 0, {}}).bytes());
        return call("fnt_load", "small.fnt");
    }

    host::Pointer pointer_;

private:
    RenderEntity* entity_ = nullptr;
};

// To the screen with the frame, that frame only; to the ground or a graphic at once, with the blit's result.
TEST_F(RenderText, WhereTheTextGoes) {
    screen(32);
    const std::int32_t before = queued();
    entity().visibility.visible = 0;
    EXPECT_EQ(render("Hi"), 0);
    EXPECT_EQ(queued(), before);
    entity().visibility.visible = 1;
    entity().transform.position = {10, 20, 0};
    EXPECT_EQ(render("Hi"), 0);
    EXPECT_EQ(queued(), before + 1);
    host->frame();
    EXPECT_TRUE(drawn_in(10, 20, 12, 8));
    host->frame();
    EXPECT_FALSE(drawn_in(10, 20, 12, 8));

    entity().asset.target.graph = -1;
    EXPECT_EQ(render("Hi"), 1);
    EXPECT_EQ(ground_pixel(10, 20), 0xffffffu);
    const std::int32_t graph = call("map_new", 30, 30);
    entity().asset.target.graph = graph;
    entity().transform.position = {0, 0, 0};
    EXPECT_EQ(render("Hi"), 1);
    EXPECT_EQ(pixel_at(*services().map_slot_get(0, graph)->bitmap, 0, 0), 0xffffffu);
    EXPECT_THAT(errors(), IsEmpty());
}

// Without a text, the glyph of source.graph of the font.
TEST_F(RenderText, AGlyph) {
    screen(32);
    entity().asset.target.graph = -1;
    entity().transform.position = {40, 30, 0};
    EXPECT_EQ(render_glyph(), 1);
    const Bitmap& a = *glyph(0, 'A');
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 0; x < 6; ++x) EXPECT_EQ(ground_pixel(40 + x, 30 + y), pixel_at(a, x, y));
    }
    for (const std::int32_t bad : {0, 256, -1}) {
        entity().asset.source.graph = bad;
        EXPECT_EQ(render_glyph(), int_min);
    }
    // A font's character without a glyph draws nothing.
    entity().asset.source = {small_font(), 0, 'B'};
    EXPECT_EQ(render_glyph(), 0);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(RenderText, Refusals) {
    struct Case {
        std::function<void(RenderEntity&)> change;
        std::int32_t result;
        std::vector<Reported> reports;
    };
    const std::vector<Case> cases = {
        {[](RenderEntity& e) { e.asset.source.fnt = 1; }, int_min, {{116, "RENDER_TEXT", 1}}},
        {[](RenderEntity& e) { e.asset.source.fnt = -1; }, int_min, {{116, "RENDER_TEXT", 1}}},
        {[](RenderEntity& e) { e.asset.source.file = 1; }, int_min, {{109, "RENDER_TEXT", 4}}},
        {[](RenderEntity& e) { e.asset.target.file = -1; }, int_min, {{109, "RENDER_TEXT", 4}}},
        {[](RenderEntity& e) { e.asset.target.file = int_max; }, int_min, {{109, "RENDER_TEXT", 4}}},
        {[](RenderEntity& e) { e.asset.target.graph = -2; }, int_min, {{110, "RENDER_TEXT", 5}}},
        {[](RenderEntity& e) {
             e.asset.target = {-1, 1, 1000};
         },
         int_min,
         {{110, "RENDER_TEXT", 5}}},
        {[](RenderEntity& e) { e.asset.target.graph = 999999; }, int_min, {{110, "RENDER_TEXT", 5}}},
        {[](RenderEntity& e) { e.transform.set.anchor = 9; }, int_min, {{117, "RENDER_TEXT", 4}}},
        {[](RenderEntity& e) { e.visibility.region = -2; }, int_min, {{108, "RENDER_TEXT", 14}}},
        {[](RenderEntity& e) { e.visibility.region = 99999; }, int_min, {{108, "RENDER_TEXT", 14}}},
        {[](RenderEntity& e) { e.visibility.ctype = 2; }, 0, {}},
        {[](RenderEntity& e) { e.visibility.ctype = 3; }, int_min, {}},
        {[](RenderEntity& e) { e.visibility.ctype = -1; }, int_min, {}},
        {[](RenderEntity& e) { e.visibility.ctype = 1; }, 0, {}},  // no scroll module
    };
    const RenderEntity start = entity();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        entity() = start;
        cases[i].change(entity());
        EXPECT_EQ(render("Hi"), cases[i].result);
        EXPECT_EQ(errors(), cases[i].reports);
    }
    entity() = start;
    EXPECT_EQ(render(""), int_min);
    EXPECT_EQ(call("render_text", host::Pointer{"TP(render_entity)", 0}, "Hi"), int_min);
    EXPECT_EQ(call("render_text", host::Pointer{"TP(render_entity)", 0}), int_min);
    EXPECT_THAT(errors(), IsEmpty());
}

// A record's position in pixels, its angle within a turn.
TEST_F(RenderText, TheRecordsPlace) {
    entity().transform.set.resolution = 10;
    entity().transform.position = {105, -27, 4};
    entity().transform.rotation.z = 450000;
    ASSERT_EQ(render("Hi"), 0);
    const RenderRecord& r = last_queued();
    EXPECT_EQ(r.entity.transform.position.x, 10);
    EXPECT_EQ(r.entity.transform.position.y, -2);
    EXPECT_EQ(r.entity.transform.rotation.z, 90000);
    EXPECT_EQ(r.drawn_box.x0, -1);
    entity().transform.set.resolution = -1;
    entity().transform.position = {int_min, int_max, 0};
    ASSERT_EQ(render("Hi"), 0);
    EXPECT_EQ(last_queued().entity.transform.position.x, int_min);
    EXPECT_EQ(last_queued().entity.transform.position.y, -int_max);
    host->frame();
}

// A string that measures nothing draws nothing, and is no want of memory.
TEST_F(RenderText, AStringOfNoWidth) {
    screen(32);
    entity().asset.source.fnt = small_font();
    entity().asset.target.graph = -1;
    EXPECT_EQ(render("zz"), 0);
    EXPECT_EQ(render("Az"), 1);
    EXPECT_EQ(ground_pixel(0, 0), 5u);
    EXPECT_THAT(errors(), IsEmpty());
}

// A text wider than any bitmap can be: the work bitmap cannot take it, nor can a graphic be made of it.
TEST_F(RenderText, ATextWiderThanAnyBitmap) {
    const std::string huge(65535, 'W');
    entity().asset.target.graph = -1;
    EXPECT_EQ(render(huge.c_str()), 0);
    EXPECT_EQ(call("write_in_map", 0, static_cast<std::int32_t>(host->string(huge).address), 0), int_min);
    EXPECT_THAT(errors(),
                ElementsAre(Reported{100, "QZV_mod_text2Dlgy internal", 0}, Reported{100, "WRITE_IN_MAP", 1}));
    EXPECT_EQ(render("Hi"), 1);
}

// A scroll table of the test's own: scrolls 0 to 2 are running and hand out one record each.
RenderRecord scroll_records[3];
std::int32_t scroll_clip(std::int32_t scroll, std::int32_t cnumber, std::int32_t, RegionBox* box) {
    if (scroll > 2 || (cnumber != 0 && (cnumber & (1 << scroll)) == 0)) return 0;
    *box = {scroll, scroll + 100, 0, 50};
    return 1;
}
RenderRecord* scroll_entry(std::int32_t scroll) { return scroll <= 2 ? &scroll_records[scroll] : nullptr; }

class RenderTextInScrolls : public RenderText {
protected:
    void SetUp() override {
        RenderText::SetUp();
        for (RenderRecord& r : scroll_records) r = {};
        scrolls_.region_clip = scroll_clip;
        scrolls_.list_next_entry = scroll_entry;
        services().scroll_services = &scrolls_;
        entity().visibility.ctype = 1;
    }
    void TearDown() override {
        services().scroll_services = nullptr;
        RenderText::TearDown();
    }
    ScrollServices scrolls_{};
};

TEST_F(RenderTextInScrolls, OneRecordInEachScrollOfTheMask) {
    screen(32);
    entity().visibility.cnumber = 5;
    EXPECT_EQ(render("Hi"), 2);
    EXPECT_EQ(scroll_records[1].draw, nullptr);
    for (const std::size_t i : {0u, 2u}) {
        RenderRecord& r = scroll_records[i];
        EXPECT_EQ(r.own_clip, 1);
        EXPECT_EQ(r.own_clip_box.x0, static_cast<std::int32_t>(i));
        ASSERT_NE(r.text_word, nullptr);
        EXPECT_STREQ(static_cast<const char*>(r.text_word), "Hi");
    }
    EXPECT_NE(scroll_records[0].text_word, scroll_records[2].text_word);
    entity().visibility.cnumber = 0;
    EXPECT_EQ(render_glyph(), 3);
    EXPECT_EQ(scroll_records[1].text_word, nullptr);
}

// A record's text goes when the record is drawn; a record left undrawn loses it at the frame after its own,
// and then draws nothing.
TEST_F(RenderTextInScrolls, TheTextOfARecordGoesWhenItIsDrawnOrAFrameLater) {
    screen(32);
    EXPECT_EQ(render("Hi"), 3);
    RenderRecord now = scroll_records[0], next = scroll_records[1], late = scroll_records[2];
    EXPECT_EQ(now.draw(&now), 1);
    EXPECT_EQ(now.draw(&now), 0);
    host->frame();
    EXPECT_EQ(next.draw(&next), 1);
    EXPECT_EQ(next.drawn, 1);
    host->frame();
    EXPECT_EQ(late.draw(&late), 0);
    EXPECT_EQ(late.drawn, 0);
    // A glyph record has no text to lose.
    EXPECT_EQ(render_glyph(), 3);
    RenderRecord glyph_record = scroll_records[0];
    host->frame();
    host->frame();
    EXPECT_EQ(glyph_record.draw(&glyph_record), 1);
}

// A record left from an earlier frame whose word is the address of a copy made since, as a freed copy's address
// may be given again, draws nothing and leaves that copy to its own record.
TEST_F(RenderTextInScrolls, AnOldRecordNeverTakesANewCopy) {
    screen(32);
    EXPECT_EQ(render("Hi"), 3);
    RenderRecord old = scroll_records[0];
    host->frame();
    host->frame();
    EXPECT_EQ(render("Ho"), 3);
    RenderRecord fresh = scroll_records[0];
    old.text_word = fresh.text_word;
    EXPECT_EQ(old.draw(&old), 0);
    EXPECT_EQ(fresh.draw(&fresh), 1);
}

// The glyph and the target of a queued record are found when it is drawn: a font unloaded since draws nothing,
// a system font made anew at another depth draws at that depth.
TEST_F(RenderText, AQueuedRecordFindsItsGlyphWhenDrawn) {
    screen(32);
    entity().asset.source.fnt = call("fnt_clone", 0);
    entity().transform.position = {0, 0, 0};
    ASSERT_EQ(render_glyph(), 0);
    EXPECT_EQ(call("fnt_unload", entity().asset.source.fnt), 1);
    host->frame();
    EXPECT_FALSE(drawn_in(0, 0, 6, 8));
    entity().asset.source.fnt = 0;
    ASSERT_EQ(render_glyph(), 0);
    entity().transform.position = {0, 20, 0};
    ASSERT_EQ(render("A"), 0);
    screen(16);
    host->frame();
    EXPECT_EQ(screen_pixel(1, 0), 0xffffu);
    EXPECT_EQ(screen_pixel(1, 20), 0xffffu);
    EXPECT_THAT(errors(), IsEmpty());
}

// At a change of depth the work bitmap goes with the old depth; a font of another depth is not drawn.
TEST_F(RenderText, AtAChangeOfDepth) {
    screen(32);
    const std::int32_t small = small_font();
    entity().asset.target.graph = -1;
    ASSERT_EQ(render("Hi"), 1);
    const std::int32_t with_work_bitmap = bitmaps();
    screen(16);
    EXPECT_LT(bitmaps(), with_work_bitmap);
    EXPECT_EQ(render("Hi"), 1);
    EXPECT_EQ(ground_pixel(0, 0), 0xffffu);
    entity().asset.source.fnt = small;
    EXPECT_EQ(render("A"), 0);
    EXPECT_EQ(render_glyph(), 0);
    EXPECT_EQ(call("write_in_map", small, 'A', 0), int_min);
    EXPECT_EQ(call("fnt_get_strwidth", small, "AA"), 2);
    EXPECT_THAT(errors(), IsEmpty());
}

class WriteInMap : public RenderText {
protected:
    std::int32_t write_in_map(std::int32_t font, std::uint32_t text, std::int32_t anchor) {
        return call("write_in_map", font, static_cast<std::int32_t>(text), anchor);
    }
    std::uint32_t string(const std::string& text) { return host->string(text).address; }
    const Bitmap* graphic(std::int32_t code) { return services().map_slot_get(0, code)->bitmap; }
};

TEST_F(WriteInMap, AGraphicOfTheText) {
    screen(32);
    const std::int32_t code = write_in_map(0, string("AB"), 4);
    ASSERT_GE(code, 1000);
    const Bitmap& b = *graphic(code);
    EXPECT_EQ(b.width, 12);
    EXPECT_EQ(b.height, 8);
    EXPECT_EQ(b.control_points[0].x, 6);
    EXPECT_EQ(b.control_points[0].y, 4);
    EXPECT_EQ(pixel_at(b, 7, 0), pixel_at(*glyph(0, 'B'), 1, 0));
    const std::int32_t character = write_in_map(0, 'A', -1);
    EXPECT_EQ(character, code + 1);
    EXPECT_EQ(graphic(character)->width, 6);
    EXPECT_EQ(graphic(write_in_map(0, string(std::string(1000, 'x')), 0))->width, 6000);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(WriteInMap, Refusals) {
    screen(32);
    const std::int32_t small = small_font();
    const std::uint32_t unterminated = host->allocate(16);
    std::memset(reinterpret_cast<char*>(static_cast<std::uintptr_t>(unterminated)), 'x', 16);
    EXPECT_EQ(write_in_map(1 + small, 'A', 0), int_min);
    EXPECT_EQ(write_in_map(0, 'A', 9), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{116, "WRITE_IN_MAP", 1}, Reported{117, "WRITEIN_MAP", 4}));
    const std::int32_t before = bitmaps();
    for (const std::uint32_t text : {string("zz"), std::uint32_t{'z'}, 0u, 1234u, 0xffffff00u, unterminated}) {
        EXPECT_EQ(write_in_map(small, text, 0), int_min) << text;
    }
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_EQ(bitmaps(), before);
}

// A graphic that cannot be stored, or made while there is no frame list, is not left behind.
std::int32_t no_list(std::int32_t) { return 0; }
std::int32_t no_store(std::int32_t, std::int32_t, Bitmap*) { return 0; }

TEST_F(WriteInMap, AGraphicNotStoredIsNotLeftBehind) {
    const std::int32_t before = bitmaps();
    auto* const valid = services().render_list_valid;
    services().render_list_valid = no_list;
    EXPECT_EQ(write_in_map(0, 'A', 0), int_min);
    services().render_list_valid = valid;
    auto* const store = services().primary_map_store;
    services().primary_map_store = no_store;
    EXPECT_EQ(write_in_map(0, 'A', 0), int_min);
    services().primary_map_store = store;
    EXPECT_EQ(bitmaps(), before);
    EXPECT_THAT(errors(), IsEmpty());
}

// On an 8-bit screen a palette changed since the last frame is followed before the system font is drawn.
TEST_F(WriteInMap, TheSystemFontFollowsAChangedPaletteFirst) {
    ASSERT_EQ(depth(), 8);
    for (std::int32_t i = 0; i < 256; ++i) services().palette_set_entry(i, 32, 32, 32);
    services().palette_set_entry(200, 63, 63, 63);
    *services().palette_changed = 1;
    const std::int32_t code = write_in_map(0, 'A', 0);
    EXPECT_EQ(pixel_at(*graphic(code), 1, 0), 200u);
    EXPECT_EQ(*services().palette_changed, 0);
}

}  // namespace
}  // namespace qzv::test::text2d
