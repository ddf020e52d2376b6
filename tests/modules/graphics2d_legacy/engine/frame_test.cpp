// The frame pipeline: which processes are drawn and how, the update rectangles that the next frame clears, and
// render_graphic. A blit of the test's own stands in the rect slot: it fills the source's box at the entity's
// position with the entity's fx.filter value and reports that box, uncut, as drawn.
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine_support.h"
#include "qzv/scroll_services.h"

namespace qzv::test::graphics2d {
namespace {

// A copy of the record's fields taken during the blit, because the engine may reuse the record
// afterwards. The two bitmaps are kept as pointers only.
struct Drawn {
    std::int32_t owner_process;
    RenderEntity entity;
    Bitmap* source;
    Bitmap* destination;
};
// Global because a draw callback is a plain function pointer and cannot carry a fixture. Entries
// pile up over frames until a test clears them.
std::vector<Drawn> drawn;

// Logs the call before it looks at the bitmaps, so a record without a source or destination still
// appears in drawn.
std::int32_t test_blit(RenderRecord* r) {
    drawn.push_back({r->owner_process, r->entity, r->source, r->destination});
    if (r->source == nullptr || r->destination == nullptr) {
        r->drawn = 0;
        return 0;
    }
    const RenderEntity& e = r->entity;
    // Both ends are inclusive, in the order x0, x1, y0, y1: a 10 x 10 source at 0, 0 gives 0..9 by
    // 0..9.
    const RegionBox box{e.transform.position.x, e.transform.position.x + r->source->width - 1, e.transform.position.y,
                        e.transform.position.y + r->source->height - 1};
    Bitmap& d = *r->destination;
    // Only the writes are cut to the destination. The box reported below stays uncut, which leaves
    // it to the frame code to cut its update rectangles.
    for (std::int32_t y = std::max(box.y0, 0); y <= std::min(box.y1, d.height - 1); ++y) {
        for (std::int32_t x = std::max(box.x0, 0); x <= std::min(box.x1, d.width - 1); ++x) {
            // Writes one byte per pixel, so this blit suits 8-bit destinations only.
            static_cast<std::uint8_t*>(d.pixels)[y * d.pitch + x] = static_cast<std::uint8_t>(e.fx.filter);
        }
    }
    r->drawn = 1;
    r->drawn_box = box;
    return 1;
}

// Brings the engine to a steady state with the test blit in place, and offers processes and screen
// access by pixel.
class FrameTest : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        drawn.clear();
        services().blit_rect = test_blit;
        services().blit_rotated = test_blit;
        services().blit_scaled = test_blit;
        sprite = graphic(1000, 10, 10, 1);
        // The start fades in, and while a fade runs every frame works on the whole screen.
        while (host->global<std::int32_t>("fading") != 0) host->frame();
        // One more frame once the fade is over, so that a test's first frame does not follow one
        // that worked on the whole screen.
        host->frame();
        drawn.clear();
    }

    // Makes a process that shows the 10 x 10 sprite. The value is what test_blit paints; it must
    // not be 0, which the update rectangle tests read as a cleared pixel.
    ProcessId process(std::int32_t x, std::int32_t y, std::int32_t value = 9) {
        const ProcessId p = host->spawn(1);
        host->local<std::int32_t>(p, "render.asset.source.graph") = 1000;
        host->local<std::int32_t>(p, "render.transform.position.x") = x;
        host->local<std::int32_t>(p, "render.transform.position.y") = y;
        host->local<std::int32_t>(p, "render.fx.filter") = value;
        return p;
    }
    // A process id is the address of the process's locals, so it can be cast straight to the
    // structure. The reference is good only while the process lives.
    GraphicsLocals& locals(ProcessId p) { return *reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(p)); }

    // Reads one byte at an 8-bit depth and checks no bounds: x and y must lie on the screen.
    std::uint8_t screen_at(std::int32_t x, std::int32_t y) {
        const Bitmap& s = *services().screen;
        return static_cast<const std::uint8_t*>(s.pixels)[y * s.pitch + x];
    }
    void paint_screen(std::uint8_t value) { services().bitmap_clear(services().screen, value, 0); }

    Bitmap* sprite = nullptr;
};

// Each process differs from the shown one in a single local or status. Status 3 keeps a process
// out of the frame, while 4 and 5 do not.
TEST_F(FrameTest, OnlyLiveVisibleProcessesWithAGraphicAreDrawn) {
    const ProcessId shown = process(0, 0);
    const ProcessId sleeping = process(0, 0);
    locals(sleeping).host.status = 3;
    const ProcessId hidden = process(0, 0);
    host->local<std::int32_t>(hidden, "render.visibility.visible") = 0;
    const ProcessId no_graphic = process(0, 0);
    host->local<std::int32_t>(no_graphic, "render.asset.source.graph") = 1001;
    const ProcessId glyph = process(0, 0);
    host->local<std::int32_t>(glyph, "render.asset.source.fnt") = 0;  // no text module: no glyph
    const ProcessId on_ground = process(0, 0);
    // Graph -1 is the ground. render_graphic accepts it as a target, but a process aimed at it is
    // left out of the frame.
    host->local<std::int32_t>(on_ground, "render.asset.target.graph") = -1;
    const ProcessId status4 = process(0, 0);
    locals(status4).host.status = 4;
    const ProcessId status5 = process(0, 0);
    locals(status5).host.status = 5;
    host->frame();
    std::vector<std::int32_t> owners(drawn.size());
    std::transform(drawn.begin(), drawn.end(), owners.begin(), [](const Drawn& d) { return d.owner_process; });
    // The order is left open, since all three share a position and this test is about which are
    // drawn. They also share source and destination, so looking at the first record is enough
    // below.
    EXPECT_THAT(owners, ::testing::UnorderedElementsAre(shown, status4, status5));
    EXPECT_EQ(drawn[0].source, sprite);
    EXPECT_EQ(drawn[0].destination, services().screen);
}

Bitmap* glyph_bitmap = nullptr;
// Knows a single glyph, character 65 of font 2, and gives null for anything else.
Bitmap* test_glyph(std::int32_t font, std::int32_t character) {
    return font == 2 && character == 65 ? glyph_bitmap : nullptr;
}

TEST_F(FrameTest, AFontSourceDrawsTheTextModulesGlyph) {
    glyph_bitmap = services().bitmap_new(2, 3, 3, 8, 1);
    services().glyph_get = test_glyph;
    const ProcessId p = process(0, 0);
    // With a font set, the graph local is read as a character code: 65 finds the glyph, while 66
    // gets null and its process is not drawn.
    host->local<std::int32_t>(p, "render.asset.source.fnt") = 2;
    host->local<std::int32_t>(p, "render.asset.source.graph") = 65;
    const ProcessId missing = process(0, 0);
    host->local<std::int32_t>(missing, "render.asset.source.fnt") = 2;
    host->local<std::int32_t>(missing, "render.asset.source.graph") = 66;
    host->frame();
    // Taken out ahead of the ASSERT, which would leave the test early with the slot still set.
    services().glyph_get = nullptr;
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].owner_process, p);
    EXPECT_EQ(drawn[0].source, glyph_bitmap);
}

// A resolution of 10 divides the position: 105 becomes 10 and -27 becomes -2, cut towards zero and
// not rounded down to -3. The single size local sets both scales.
TEST_F(FrameTest, ProcessLocalsShapeTheRecord) {
    const ProcessId p = process(105, -27);
    host->local<std::int32_t>(p, "render.transform.set.resolution") = 10;
    host->local<std::int32_t>(p, "size") = 50;
    host->frame();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].entity.transform.position.x, 10);
    EXPECT_EQ(drawn[0].entity.transform.position.y, -2);
    EXPECT_EQ(drawn[0].entity.transform.scale.x, 50);
    EXPECT_EQ(drawn[0].entity.transform.scale.y, 50);
}

TEST_F(FrameTest, AnAngleTableChoosesTheGraphAndWritesBack) {
    for (std::int32_t code : {1010, 1011, 1012, 1013}) graphic(code, 2, 2, 1);
    const std::uint32_t table = host->allocate(5 * sizeof(std::int32_t));
    auto* entries = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(table));
    // The number of entries comes first, then one graph code for each equal sector of the circle.
    // A negative code stands for the same graphic with flag bit 0 set.
    const std::int32_t values[] = {4, 1010, -1011, 1012, 1013};
    std::copy(std::begin(values), std::end(values), entries);
    struct Case {
        std::int32_t angle;
        std::int32_t graph;
        std::int32_t flags;
        std::int32_t angle_after;
    };
    // Four entries make sectors of 90000, centred on their directions: 350000 is within 45000 of 0
    // and takes entry 0, while 100000 takes entry 1, which is -1011 and gives graph 1011 with
    // flags 2 | 1 = 3. Angles are first brought into 0 .. 359999 and written back, so -10000
    // becomes 350000 and 730000 becomes 10000.
    for (const Case c : {Case{100000, 1011, 3, 100000}, Case{350000, 1010, 2, 350000}, Case{-10000, 1010, 2, 350000},
                         Case{730000, 1010, 2, 10000}}) {
        const ProcessId p = process(0, 0);
        host->local<std::uint32_t>(p, "render.asset.xgraph") = table;
        host->local<std::int32_t>(p, "angle") = c.angle;
        host->local<std::int32_t>(p, "render.transform.set.flags") = 0x103;  // loses bits 0 and 8
        drawn.clear();
        host->frame();
        ASSERT_EQ(drawn.size(), 1u) << c.angle;
        EXPECT_EQ(locals(p).render.asset.source.graph, c.graph) << c.angle;
        EXPECT_EQ(locals(p).render.transform.set.flags, c.flags) << c.angle;
        EXPECT_EQ(locals(p).angle, c.angle_after) << c.angle;
        EXPECT_EQ(drawn[0].entity.asset.source.graph, c.graph);
        // Each case has a process of its own; one left alive would be drawn again and break the
        // count of 1 in the next case.
        host->kill(p);
    }
}

TEST_F(FrameTest, AnAngleTableOutsideScriptMemoryOrOfABadCountDrawsNothing) {
    const std::uint32_t table = host->allocate(2 * sizeof(std::int32_t));
    auto* entries = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(table));
    // The block holds two numbers, but a count of 300 asks for 301.
    entries[0] = 300;  // runs past its block
    const ProcessId p = process(0, 0);
    host->local<std::uint32_t>(p, "render.asset.xgraph") = table;
    host->frame();
    entries[0] = 0;
    host->frame();
    host->local<std::uint32_t>(p, "render.asset.xgraph") = 16;  // not script memory at all
    host->frame();
    // Nothing cleared the list between the three frames, so this covers all three bad tables.
    EXPECT_TRUE(drawn.empty());
}

// A draw callback that queues and sorts a list of its own, as a scroll window draws its plane.
GraphicsServices* sorting_services = nullptr;
std::int32_t own_list = -1;
// Runs in the middle of the frame's own drawing, so its queueing and sorting change whichever list
// the services treat as current. It marks its entry with 21 to make a stray overwrite visible.
std::int32_t sorting_blit(RenderRecord* r) {
    RenderRecord* own = sorting_services->render_list_next_entry(own_list);
    own->owner_word = 21;
    sorting_services->render_list_zsort(own_list);
    return test_blit(r);
}

TEST_F(FrameTest, ListZeroIsCurrentAfterEveryFrame) {
    sorting_services = &services();
    own_list = services().render_list_create("OWN", 4, 4);
    services().blit_rect = sorting_blit;
    // Runs once with partial and once with complete modes, as both kinds of frame must leave list
    // 0 current.
    for (const std::int32_t dump : {0, 1}) {
        host->global<std::int32_t>("dump_type") = dump;
        host->global<std::int32_t>("restore_type") = dump;
        const ProcessId p = process(0, 0);
        host->frame();
        host->kill(p);
        ASSERT_EQ(drawn.size(), 1u) << dump;
        drawn.clear();
        // The copy goes to list 0, which the frame left empty, and not to the list that the callback sorted.
        RenderRecord given{};
        given.owner_word = 5;
        EXPECT_EQ(services().render_list_store_copy(0, &given), -1) << dump;
        // Had the callback's list still been current, the copy could have landed here and replaced
        // 21 with 5.
        EXPECT_EQ(services().render_list_descriptor_get(own_list)->entries[0].owner_word, 21) << dump;
        // Empties the list so that the second pass queues into entry 0 again.
        services().render_list_reset(own_list);
    }
}

// The rectangles that a partial frame keeps are the areas that the next frame clears.
class UpdateRectsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        host->global<std::int32_t>("dump_type") = 0;
        host->global<std::int32_t>("restore_type") = 0;
        host->frame();  // the previous modes are now the partial ones
    }
    // Draws the processes for one frame, then paints the screen and lets the next frame clear what it kept.
    void draw_then_clear(const std::vector<ProcessId>& processes) {
        host->frame();
        for (ProcessId p : processes) host->kill(p);
        paint_screen(7);
        host->frame();
    }
    // Counts zeros with both corners included, so a fully cleared area gives (x1 - x0 + 1) * (y1 -
    // y0 + 1).
    std::int32_t cleared_in(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        std::int32_t n = 0;
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) n += screen_at(x, y) == 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(UpdateRectsTest, TouchingBoxesMergeIntoTheirBoundingBox) {
    // 0..9 x 0..9 and 10..19 x 5..14 touch: one rectangle 0..19 x 0..14, corners included.
    draw_then_clear({process(0, 0), process(10, 5)});
    // The two boxes cover 200 pixels by themselves. The other 100 are the two 10 x 5 corners of
    // the bounding box, which only a merge clears.
    EXPECT_EQ(cleared_in(0, 0, 19, 14), 20 * 15);
    EXPECT_EQ(cleared_in(20, 0, 40, 20), 0);
    EXPECT_EQ(cleared_in(0, 15, 19, 20), 0);
}

TEST_F(UpdateRectsTest, BoxesOneColumnApartStaySeparate) {
    draw_then_clear({process(0, 0), process(11, 0)});
    EXPECT_EQ(cleared_in(0, 0, 9, 9), 100);
    // The gap is column 10 alone: the first box ends at 9 and the second starts at 11. It keeps
    // its paint, so boxes must touch or overlap to merge.
    EXPECT_EQ(cleared_in(10, 0, 10, 9), 0);
    EXPECT_EQ(cleared_in(11, 0, 20, 9), 100);
}

TEST_F(UpdateRectsTest, ABoxReachingPastBothSidesIsAppendedNotMerged) {
    // 10..19 x 10..19, then 5..24 x 12..14: neither edge of the second lies in the first's columns, so the two
    // stay apart although they overlap, and the corners of their bounding box are not cleared.
    ASSERT_NE(graphic(1002, 20, 3, 1), nullptr);
    const ProcessId wide = process(5, 12);
    host->local<std::int32_t>(wide, "render.asset.source.graph") = 1002;
    draw_then_clear({process(10, 10), wide});
    EXPECT_EQ(cleared_in(10, 10, 19, 19), 100);
    // The whole 20 x 3 box is cleared, the part shared with the first box included.
    EXPECT_EQ(cleared_in(5, 12, 24, 14), 60);
    EXPECT_EQ(cleared_in(5, 10, 9, 11), 0);
    EXPECT_EQ(cleared_in(20, 15, 24, 19), 0);
}

TEST_F(UpdateRectsTest, BoxesAreCutToTheScreen) {
    // Off the right and bottom edges and beyond the corner: what remains on the screen is cleared, nothing past it.
    draw_then_clear({process(315, 195), process(-5, -5), process(400, 100)});
    // The sprite reaches to 324, 204, of which 5 x 5 pixels are on the screen. test_blit reports
    // the full box, so the cut is made by the frame code.
    EXPECT_EQ(cleared_in(315, 195, 319, 199), 25);
    EXPECT_EQ(cleared_in(0, 0, 4, 4), 25);
    EXPECT_EQ(cleared_in(5, 5, 300, 190), 0);
}

TEST_F(UpdateRectsTest, AFullListTurnsOnTheWholeScreen) {
    // 129 boxes that touch nothing: the rebuild stops at the 129th and the next frame clears everything.
    Bitmap* dot = graphic(1001, 1, 1, 1);
    ASSERT_NE(dot, nullptr);
    std::vector<ProcessId> dots;
    for (std::int32_t i = 0; i < 129; ++i) {
        // A step of 3 leaves two free columns or rows between the one-pixel dots. A row holds 100
        // of them, the last at x = 297, and the other 29 go to y = 3.
        const ProcessId p = process(3 * (i % 100), 3 * (i / 100));
        host->local<std::int32_t>(p, "render.asset.source.graph") = 1001;
        dots.push_back(p);
    }
    draw_then_clear(dots);
    EXPECT_EQ(cleared_in(0, 0, 319, 199), 320 * 200);
}

TEST_F(UpdateRectsTest, CompleteModesKeepNoRectangles) {
    host->global<std::int32_t>("dump_type") = 1;
    host->global<std::int32_t>("restore_type") = -1;
    // Makes these modes the previous ones as well, since a frame also looks at the modes of the
    // frame before it.
    host->frame();
    const ProcessId p = process(0, 0);
    draw_then_clear({p});
    EXPECT_EQ(cleared_in(0, 0, 319, 199), 0);  // nothing restored at all
}

class RenderGraphicTest : public FrameTest {
protected:
    // The function takes a pointer into script memory, so the entity is copied to a block
    // allocated there. Each call takes a new block, and later changes to e do not reach an earlier
    // call.
    host::CallResult render(const RenderEntity& e) {
        const std::uint32_t address = host->allocate(sizeof(RenderEntity));
        std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), &e, sizeof e);
        return host->call_with("render_graphic", {host::Pointer{"TP(render_entity)", address}});
    }
    // A valid request that draws graphic 1000 of file 0 on the screen, graph 0, at full scale.
    // Tests change single fields of it, so that a different outcome can be put down to that field.
    // In source and target the middle number is the file and the last one the graph.
    RenderEntity entity() {
        RenderEntity e{};
        e.asset.source = {-1, 0, 1000};
        e.asset.target = {-1, 0, 0};
        e.visibility.visible = 1;
        e.transform.set.anchor = -1;
        e.transform.scale = {100, 100};
        e.fx.alpha = 255;
        e.fx.filter = 5;
        return e;
    }
};

TEST_F(RenderGraphicTest, ScreenTargetsWaitForTheFrameOthersDrawAtOnce) {
    RenderEntity e = entity();
    // 0 here means queued, not refused; a refusal gives INT_MIN.
    EXPECT_EQ(render(e).int_value, 0);
    EXPECT_TRUE(drawn.empty());
    host->frame();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].owner_process, 0);
    drawn.clear();
    e.asset.target.graph = -1;
    // Aimed at the ground, the blit runs inside the call, and its own return value of 1 comes
    // back.
    EXPECT_EQ(render(e).int_value, 1);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].destination, services().ground);
}

TEST_F(RenderGraphicTest, PositionsAreInUnitsOfTheResolution) {
    RenderEntity e = entity();
    e.asset.target.graph = -1;
    e.transform.set.resolution = 10;
    e.transform.position = {105, -27, 0};
    render(e);
    // Dividing INT_MIN by -1 does not fit in 32 bits and would be undefined in plain C++. The
    // expected result is INT_MIN again, while 3 simply becomes -3.
    e.transform.set.resolution = -1;
    e.transform.position = {INT_MIN, 3, 0};
    render(e);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].entity.transform.position.x, 10);
    EXPECT_EQ(drawn[0].entity.transform.position.y, -2);
    EXPECT_EQ(drawn[1].entity.transform.position.x, INT_MIN);  // wraps
    EXPECT_EQ(drawn[1].entity.transform.position.y, -3);
}

// Each case spoils one field of a valid entity and expects INT_MIN, with one report or none.
TEST_F(RenderGraphicTest, ArgumentsAreCheckedInOrder) {
    struct Case {
        const char* what;
        void (*change)(RenderEntity&);
        std::int32_t code, position, value;  // code 0: refused without a report
    };
    const Case cases[] = {
        {"source file", [](RenderEntity& e) { e.asset.source.file = 4; }, 109, 4, 4},
        {"target file", [](RenderEntity& e) { e.asset.target.file = -1; }, 109, 4, -1},
        {"source graph", [](RenderEntity& e) { e.asset.source.graph = -2; }, 110, 5, -2},
        {"target graph", [](RenderEntity& e) { e.asset.target.graph = 1256; }, 110, 5, 1256},
        {"onto itself", [](RenderEntity& e) { e.asset.target = e.asset.source; }, 0, 0, 0},
        {"screen onto screen",
         [](RenderEntity& e) {
             // Graph 0 is the screen whatever the file says. File 1 has no library, yet the
             // request is refused as screen onto screen and not reported with 111.
             e.asset.source = {-1, 1, 0};
         },
         0, 0, 0},
        {"ground onto ground",
         [](RenderEntity& e) {
             // The same holds for graph -1, the ground: the differing file numbers do not make it
             // two graphics.
             e.asset.source = {-1, 2, -1};
             e.asset.target = {-1, 0, -1};
         },
         0, 0, 0},
        {"anchor", [](RenderEntity& e) { e.transform.set.anchor = 9; }, 117, 4, 9},
        {"region", [](RenderEntity& e) { e.visibility.region = 32; }, 108, 14, 32},
        {"library",
         [](RenderEntity& e) {
             e.asset.source = {-1, 1, 5};
         },
         111, 1, 1},
        {"graphic", [](RenderEntity& e) { e.asset.source.graph = 1200; }, 121, 2, 1200},
        {"ctype", [](RenderEntity& e) { e.visibility.ctype = 3; }, 0, 0, 0},
        {"negative ctype", [](RenderEntity& e) { e.visibility.ctype = -1; }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RenderEntity e = entity();
        c.change(e);
        host->clear_reports();
        EXPECT_EQ(render(e).int_value, INT_MIN) << c.what;
        if (c.code == 0) {
            EXPECT_TRUE(host->reports().empty()) << c.what;
            continue;
        }
        ASSERT_EQ(host->reports().size(), 1u) << c.what;
        const host::Report& r = host->reports()[0];
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.name, "RENDER_GRAPHIC");
        EXPECT_EQ(r.position, c.position) << c.what;
        EXPECT_EQ(r.value, c.value) << c.what;
    }
    RenderEntity e = entity();
    e.visibility.region = -1;
    e.visibility.ctype = 2;
    // This and the next two requests are accepted with 0 but must not draw. As 0 is also what a
    // queued graphic returns, only the frame below tells the difference; it would show anything
    // the refused cases had queued, too.
    EXPECT_EQ(render(e).int_value, 0);
    e.visibility.ctype = 1;
    EXPECT_EQ(render(e).int_value, 0);  // no scroll module: nothing queued
    e.visibility.ctype = 0;
    e.visibility.visible = 0;
    EXPECT_EQ(render(e).int_value, 0);
    host->frame();
    EXPECT_TRUE(drawn.empty());
}

// A scroll table of the test's own: scrolls 0, 1 and 2 are active, each with a list of one record.
RenderRecord scroll_records[3];
// Says whether a scroll takes part and gives its clip box. A cnumber of 0 selects every active
// scroll, otherwise bit n selects scroll n: 5 is binary 101, scrolls 0 and 2. The box starts at
// the scroll's own number, so a test can tell whose clip a record received.
std::int32_t scroll_region_clip(std::int32_t scroll, std::int32_t cnumber, std::int32_t, RegionBox* box) {
    if (scroll > 2 || (cnumber != 0 && (cnumber & (1 << scroll)) == 0)) return 0;
    *box = {scroll, scroll + 10, 0, 20};
    return 1;
}
RenderRecord* scroll_next_entry(std::int32_t scroll) { return scroll <= 2 ? &scroll_records[scroll] : nullptr; }

TEST_F(RenderGraphicTest, ScrollPlanesGetARecordEachWithTheirClip) {
    ScrollServices scrolls{};
    scrolls.region_clip = scroll_region_clip;
    scrolls.list_next_entry = scroll_next_entry;
    services().scroll_services = &scrolls;
    services().blit_scaled_sheared = test_blit;
    // The records are global; emptying them lets a null draw callback prove later that a record
    // was not touched.
    for (RenderRecord& r : scroll_records) r = {};
    RenderEntity e = entity();
    e.visibility.ctype = 1;
    e.visibility.cnumber = 5;  // scrolls 0 and 2
    // Shear at full scale and no angle selects blit_scaled_sheared, the slot that was just given
    // test_blit.
    e.transform.shear = {5, 0};
    EXPECT_EQ(render(e).int_value, 0);
    // The table is a local of this test, so the pointer must be gone before the test ends.
    services().scroll_services = nullptr;
    EXPECT_EQ(scroll_records[0].own_clip, 1);
    EXPECT_EQ(scroll_records[0].own_clip_box.x1, 10);
    EXPECT_EQ(scroll_records[0].draw, &test_blit);
    EXPECT_EQ(scroll_records[0].source, sprite);
    EXPECT_EQ(scroll_records[1].draw, nullptr);  // not named by the mask
    EXPECT_EQ(scroll_records[2].own_clip_box.x0, 2);
}

TEST_F(RenderGraphicTest, TheCallbackFollowsAngleScaleShearTiledAndBlock) {
    struct Case {
        std::int32_t angle, scale, shear, tiled, block;
        DrawCallback GraphicsServices::*slot;
        std::int32_t angle_after;
    };
    // Block goes before tiled, and tiled before angle, scale and shear. Without those two, any
    // angle left after whole turns selects a rotating blit: 360000 becomes 0 and takes blit_rect,
    // 450000 becomes 90000. A negative angle keeps its sign, unlike one that goes through an angle
    // table.
    const Case cases[] = {
        {0, 100, 0, 0, 0, &GraphicsServices::blit_rect, 0},
        {0, 50, 0, 0, 0, &GraphicsServices::blit_scaled, 0},
        {0, 100, 5, 0, 0, &GraphicsServices::blit_scaled_sheared, 0},
        {450000, 100, 0, 0, 0, &GraphicsServices::blit_rotated, 90000},
        {-90000, 50, 0, 0, 0, &GraphicsServices::blit_rotated_scaled, -90000},
        {360000, 100, 0, 0, 0, &GraphicsServices::blit_rect, 0},
        {10, 50, 5, 0, 0, &GraphicsServices::blit_affine, 10},
        {10, 50, 5, 1, 0, &GraphicsServices::blit_tiled, 10},
        {10, 50, 5, 2, 1, &GraphicsServices::blit_block, 10},
    };
    // Static, so that the lambda below can set them without a capture; one with a capture would
    // not convert to a draw callback.
    static bool matched = false;
    static std::int32_t angle_seen = 0;
    for (const Case& c : cases) {
        const GraphicsServices saved = services();
        // Every slot first gets a callback that returns 0, then the expected one gets a callback
        // that returns 3. A wrong choice therefore shows up as a wrong result as well as a missing
        // match.
        for (DrawCallback GraphicsServices::*slot :
             {&GraphicsServices::blit_rect, &GraphicsServices::blit_scaled, &GraphicsServices::blit_scaled_sheared,
              &GraphicsServices::blit_rotated, &GraphicsServices::blit_rotated_scaled, &GraphicsServices::blit_affine,
              &GraphicsServices::blit_tiled, &GraphicsServices::blit_block}) {
            services().*slot = [](RenderRecord*) { return 0; };
        }
        matched = false;
        services().*c.slot = [](RenderRecord* r) {
            matched = true;
            angle_seen = r->entity.transform.rotation.z;
            return 3;
        };
        RenderEntity e = entity();
        e.asset.target.graph = -1;
        e.transform.rotation.z = c.angle;
        e.transform.scale = {c.scale, 100};
        e.transform.shear = {c.shear, 0};
        e.transform.set.tiled = c.tiled;
        e.transform.block.used = c.block;
        EXPECT_EQ(render(e).int_value, 3) << c.angle << " " << c.scale;
        EXPECT_TRUE(matched) << c.angle << " " << c.scale << " " << c.shear;
        EXPECT_EQ(angle_seen, c.angle_after);
        // Puts the real callbacks back before the next case and before the fixture is torn down.
        services() = saved;
    }
}

}  // namespace
}  // namespace qzv::test::graphics2d
