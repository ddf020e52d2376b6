// The pointer's graphic through the host: which blit the record takes and what it carries, the pixels of real
// frames, the graphics that are not drawn, the frame that lags, and the records of a pointer in the scrolls.
#include <gmock/gmock.h>

#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "mouse_host.h"
#include "qzv/host_system.h"
#include "qzv/scroll_services.h"
#include "tests/support/picture_output.h"

namespace qzv::test {
namespace {

constexpr std::int32_t red = 0xFF0000;
constexpr std::int32_t white = 0xFFFFFF;
// With the 8 x 4 graphic, a pointer drawn here covers x 96 to 103, well inside the screen, so the
// unscaled, the turned and the doubled picture are all counted whole.
constexpr Point at{100, 80};

// Every blit slot wrapped: what each record was when drawn, then the graphics module's own blit.
struct Drawn {
    std::string slot;
    // A copy taken before the blit runs, so the checks see the values that the blit was handed.
    // The bitmaps it points to are not copied.
    RenderRecord record;
};
// Kept at namespace scope because the wrappers are plain functions put into a table and have no
// fixture to reach. The fixture's constructor empties it, and a test that wants one frame's blits
// clears it again.
std::vector<Drawn> drawn;
std::int32_t records_taken = 0;

struct Slot {
    DrawCallback GraphicsServices::*member;
    const char* name;
};
// The position in this array is the index `I` of `recorded`, so a slot added here is wrapped and
// restored without further changes.
constexpr Slot blit_slots[] = {
    {&GraphicsServices::blit_rect, "rect"},
    {&GraphicsServices::blit_scaled, "scaled"},
    {&GraphicsServices::blit_scaled_sheared, "scaled_sheared"},
    {&GraphicsServices::blit_rotated, "rotated"},
    {&GraphicsServices::blit_rotated_scaled, "rotated_scaled"},
    {&GraphicsServices::blit_affine, "affine"},
    {&GraphicsServices::blit_tiled, "tiled"},
    {&GraphicsServices::blit_block, "block"},
};
// The table as it was before wrapping. The wrappers forward through it, so it must be filled
// before the first slot is replaced; copied later, it would hold the wrappers and they would call
// themselves without end.
GraphicsServices module_slots{};

// A blit receives the record and nothing that tells which slot it was called through, so each slot
// gets an instantiation of its own with the index fixed at compile time.
template <std::size_t I>
std::int32_t recorded(RenderRecord* r) {
    drawn.push_back({blit_slots[I].name, *r});
    return (module_slots.*(blit_slots[I].member))(r);
}

// The fold assigns one instantiation to each slot in turn, index 0 to "rect" and index 7 to
// "block".
template <std::size_t... I>
void wrap_blits(GraphicsServices& g, std::index_sequence<I...>) {
    ((g.*(blit_slots[I].member) = recorded<I>), ...);
}

// Counts the entries requested from the render list, then hands out the module's own. This tells a
// pointer that was not queued from one that was queued and not drawn.
RenderRecord* counted_next_entry(std::int32_t list) {
    ++records_taken;
    return module_slots.render_list_next_entry(list);
}

// MouseHost is a base, so the host is complete before the constructor's body runs and still alive
// while the destructor puts its table back. Mode, fade and graphic come first and the wrapping
// last, so `drawn` and `records_taken` begin with the test's own frames.
class PointerDrawing : public ::testing::Test, protected MouseHost {
protected:
    PointerDrawing() {
        EXPECT_TRUE(set_mode({}));
        // The mode set fades in; the screen is drawn as it is once the fade has run.
        for (int i = 0; i < 100 && global("fading") != 0; ++i) host->frame();
        graph = host->call("map_new", 8, 4, red);
        // One white corner in the red graphic shows which way up it was drawn. Neither colour is
        // black, as `frame_picture` takes black for background.
        host->call("map_put_pixel", 0, graph, 0, 0, static_cast<std::uint32_t>(white));
        render().asset.source.graph = graph;
        write_position(at);
        GraphicsServices& g = graphics();
        module_slots = g;
        wrap_blits(g, std::make_index_sequence<std::size(blit_slots)>{});
        g.render_list_next_entry = counted_next_entry;
        drawn.clear();
        records_taken = 0;
    }
    // Puts back the slots replaced by the constructor. The scroll table is cleared too, since a
    // test may have pointed it at a local that is gone by now, while the host has yet to shut
    // down.
    ~PointerDrawing() override {
        GraphicsServices& g = graphics();
        for (const Slot& s : blit_slots) g.*(s.member) = module_slots.*(s.member);
        g.render_list_next_entry = module_slots.render_list_next_entry;
        g.scroll_services = nullptr;
    }

    std::vector<std::string> slots() const {
        std::vector<std::string> out;
        out.reserve(drawn.size());
        for (const Drawn& d : drawn) out.push_back(d.slot);
        return out;
    }
    std::uint32_t screen_at(std::int32_t x, std::int32_t y) {
        const Bitmap& s = *graphics().screen;
        // The pitch is in bytes, so the row is found through a byte pointer before the pixels are
        // read as 32-bit values. The mask on the return drops the top byte and leaves a colour
        // comparable with `red` and `white`.
        const auto* row = static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    }
    // The screen as drawn by one frame, the pointer's pixels and their box.
    struct Picture {
        std::vector<std::uint32_t> pixels;
        std::int32_t count = 0;
        // The box starts inside out, so the first pixel found sets all four sides. It has a
        // meaning only when `count` is above 0.
        std::int32_t x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    };
    // Runs exactly one frame, so each call also adds that frame's blits to `drawn`. A name writes
    // the screen out as a picture as well; without one nothing is written.
    Picture frame_picture(const std::string& name = "") {
        host->frame();
        Picture p;
        const Bitmap& s = *graphics().screen;
        for (std::int32_t y = 0; y < s.height; ++y) {
            for (std::int32_t x = 0; x < s.width; ++x) {
                const std::uint32_t v = screen_at(x, y);
                p.pixels.push_back(v);
                if (v == 0) continue;
                ++p.count;
                p.x0 = std::min(p.x0, x);
                p.x1 = std::max(p.x1, x);
                p.y0 = std::min(p.y0, y);
                p.y1 = std::max(p.y1, y);
            }
        }
        if (!name.empty()) {
            write_picture(std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "input", name, s.width, s.height,
                          [&](std::int32_t x, std::int32_t y) { return screen_at(x, y); });
        }
        return p;
    }

    std::int32_t graph = 0;
};

struct CallbackCase {
    const char* name;
    // The defaults are the neutral transform, so a case names just what departs from it, and the
    // case that names nothing takes "rect".
    std::int32_t angle = 0, size = 100, rotation = 0;
    IntPair scale{100, 100}, shear{0, 0};
    std::int32_t tiled = 0, block = 0;
    const char* slot;
    // A turn is 360000 and the remainder keeps its sign: 450000 leaves 90000, -450000 leaves
    // -90000, 721000 leaves 1000. An angle of 360000 still replaces the entity's 5000 and then
    // leaves 0, which is why that case is drawn by "rect".
    std::int32_t z = 0;  // the record's rotation
    IntPair scaled{100, 100};
};

// `angle` replaces the entity's rotation when it is not 0, `size` both scales when it is not 100; the rotation
// is the remainder of a turn.
const CallbackCase callback_cases[] = {
    {.name = "plain", .slot = "rect"},
    {.name = "a turn and a quarter", .angle = 450000, .slot = "rotated", .z = 90000},
    {.name = "back a turn and a quarter", .angle = -450000, .slot = "rotated", .z = -90000},
    {.name = "a whole turn", .angle = 360000, .rotation = 5000, .slot = "rect"},
    {.name = "the entity's own rotation", .rotation = 721000, .slot = "rotated", .z = 1000},
    {.name = "size 200", .size = 200, .slot = "scaled", .scaled = {200, 200}},
    {.name = "the entity's own scale", .scale = {50, 100}, .slot = "scaled", .scaled = {50, 100}},
    {.name = "turned and halved", .angle = 90000, .size = 50, .slot = "rotated_scaled", .z = 90000, .scaled = {50, 50}},
    {.name = "sheared", .shear = {10, 0}, .slot = "scaled_sheared"},
    {.name = "sheared and turned", .angle = 90000, .shear = {0, 10}, .slot = "affine", .z = 90000},
    {.name = "tiled", .rotation = 721000, .tiled = 1, .slot = "tiled", .z = 1000},
    {.name = "block", .angle = 450000, .block = 1, .slot = "block", .z = 90000},
};

TEST_F(PointerDrawing, TheRecordTakesTheBlitOfItsTransform) {
    Bitmap* source = graphics().map_slot_get(0, graph)->bitmap;
    for (const CallbackCase& c : callback_cases) {
        SCOPED_TRACE(c.name);
        field("angle") = c.angle;
        field("size") = c.size;
        // One host serves all the cases, so every input is written each time, neutral values
        // included; otherwise a case would inherit the transform of the one before.
        RenderEntity::Transform& t = render().transform;
        t.rotation.z = c.rotation;
        t.scale = c.scale;
        t.shear = c.shear;
        t.set.tiled = c.tiled;
        t.block.used = c.block;
        drawn.clear();
        host->frame();
        // Must stop the test on failure, as `drawn[0]` is read next.
        ASSERT_THAT(slots(), ::testing::ElementsAre(c.slot));
        const RenderRecord& r = drawn[0].record;
        EXPECT_EQ(r.entity.transform.rotation.z, c.z);
        EXPECT_EQ(r.entity.transform.scale.x, c.scaled.x);
        EXPECT_EQ(r.entity.transform.scale.y, c.scaled.y);
        // The legacy fields carry the script's values unreduced: 450000 here beside a rotation of
        // 90000.
        EXPECT_EQ(r.legacy_angle, c.angle);
        EXPECT_EQ(r.legacy_size, c.size);
        EXPECT_EQ(r.owner_process, 0);
        EXPECT_EQ(r.own_clip, 0);
        EXPECT_EQ(r.entity.transform.position.z, -512);
        EXPECT_EQ(r.source, source);
        EXPECT_EQ(r.destination, graphics().screen);
        EXPECT_EQ(render().transform.rotation.z, c.rotation);  // `mouse` itself is left as it is
    }
}

TEST_F(PointerDrawing, TurnedAndScaledPointersOnTheScreen) {
    const Picture plain = frame_picture("pointer");
    EXPECT_EQ(plain.count, 32);
    EXPECT_EQ(screen_at(plain.x0, plain.y0), static_cast<std::uint32_t>(white));
    EXPECT_EQ(plain.x1 - plain.x0 + 1, 8);
    EXPECT_EQ(plain.y1 - plain.y0 + 1, 4);

    field("angle") = 90000;
    const Picture quarter = frame_picture();
    field("angle") = 450000;
    const Picture turn_and_quarter = frame_picture("pointer_turned");
    // Pixel for pixel the same, so the whole turn in 450000 has no effect on the picture.
    EXPECT_EQ(turn_and_quarter.pixels, quarter.pixels);
    EXPECT_NE(turn_and_quarter.pixels, plain.pixels);
    // A quarter turn swaps the sides, 8 x 4 to 4 x 8, and keeps all 32 pixels.
    EXPECT_EQ(turn_and_quarter.count, 32);
    EXPECT_EQ(turn_and_quarter.x1 - turn_and_quarter.x0 + 1, 4);
    EXPECT_EQ(turn_and_quarter.y1 - turn_and_quarter.y0 + 1, 8);

    field("angle") = 0;
    field("size") = 200;
    const Picture doubled = frame_picture("pointer_doubled");
    // Both sides double, 16 x 8, which makes 128 pixels.
    EXPECT_EQ(doubled.count, 128);
    EXPECT_EQ(doubled.x1 - doubled.x0 + 1, 16);
    EXPECT_EQ(doubled.y1 - doubled.y0 + 1, 8);
    // `drawn` was not cleared in between, so this is one blit for each of the four frames, in
    // order.
    EXPECT_THAT(slots(), ::testing::ElementsAre("rect", "rotated", "rotated", "scaled"));
}

// Stand for values known only once the host runs, since the table of cases is built before it.
// They lie apart from the -1 that the cases use as a real code.
constexpr std::int32_t own_graph = -1000;
constexpr std::int32_t at_capacity = -1001;  // the libraries' capacity for a file, the primary's for a graph

struct HiddenCase {
    const char* name;
    std::int32_t file, graph;
    std::int32_t ctype = 0, visible = 1;
};

// Each case spoils one thing about a pointer that would otherwise be drawn, so a failure points to
// a single check.
const HiddenCase hidden_cases[] = {
    {"graph 0", 0, 0},
    {"graph -1", 0, -1},
    {"the primary library's capacity", 0, at_capacity},
    {"a code without a graphic", 0, 999},
    {"file -1", -1, own_graph},
    {"the libraries' capacity", at_capacity, own_graph},
    {"c_m7", 0, own_graph, 2},
    {"ctype -1", 0, own_graph, -1},
    {"not visible", 0, own_graph, 0, 0},
};

TEST_F(PointerDrawing, GraphicsThatDoNotResolveAreNotQueued) {
    const std::int32_t libraries = graphics().fpg_capacity_get();
    const std::int32_t primary = graphics().primary_capacity_get();
    for (const HiddenCase& c : hidden_cases) {
        SCOPED_TRACE(c.name);
        RenderEntity& r = render();
        r.asset.source.file = c.file == at_capacity ? libraries : c.file;
        r.asset.source.graph = c.graph == own_graph ? graph : c.graph == at_capacity ? primary : c.graph;
        r.visibility.ctype = c.ctype;
        r.visibility.visible = c.visible;
        records_taken = 0;
        drawn.clear();
        host->frame();
        // Stronger than an empty `drawn`: no entry may even be requested from the list.
        EXPECT_EQ(records_taken, 0);
        EXPECT_TRUE(drawn.empty());
    }
}

// A library of its own takes its codes up to 999; one without graphics draws nothing.
TEST_F(PointerDrawing, ALibrarysGraphic) {
    const std::int32_t empty = host->call("fpg_new");
    const std::int32_t file = host->call("fpg_new");
    ASSERT_EQ(host->call("fpg_new_map", file, 999, 3, 3), 999);
    // The last column is the number of entries expected. Code 999 is the highest that fits and
    // 1000 the first past it.
    for (const auto& [library, code, queued] : {std::tuple{file, 999, 1}, {empty, 1, 0}, {file, 1000, 0}}) {
        render().asset.source.file = library;
        render().asset.source.graph = code;
        records_taken = 0;
        host->frame();
        EXPECT_EQ(records_taken, queued) << library << " " << code;
    }
}

// The record is made before the frame's poll reaches `mouse`: the graphic shows where the mouse was.
TEST_F(PointerDrawing, TheGraphicLagsAFrame) {
    // Takes up the position that the constructor wrote, so the report is the only change in the
    // frame that follows.
    host->frame();
    report({200, 150});
    drawn.clear();
    host->frame();
    EXPECT_EQ(position(), (Point{200, 150}));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].record.entity.transform.position.x, at.x);
    EXPECT_EQ(drawn[0].record.entity.transform.position.y, at.y);
    host->frame();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].record.entity.transform.position.x, 200);
}

TEST_F(PointerDrawing, NotQueuedInASkippedFrameNorWhileOff) {
    host->frame();
    records_taken = 0;
    std::uint8_t& skipped = *host->system().frame_skipped;
    skipped = 1;
    services().mouse_position_set(20, 30);
    // Runs the frame hooks alone instead of a whole `host->frame()`, so that they meet the flag
    // just as it was set above.
    host->api().run_hooks(static_cast<std::int32_t>(HookKind::frame));
    EXPECT_EQ(records_taken, 0);
    EXPECT_EQ(position(), (Point{20, 30}));  // the poll and the copy still run
    skipped = 0;
    host->api().run_hooks(static_cast<std::int32_t>(HookKind::frame));
    EXPECT_EQ(records_taken, 1);
    global("mouse_status") = 0;
    host->frame();
    // The count stays where the previous run left it: with the status at 0 no record is added.
    EXPECT_EQ(records_taken, 1);
}

struct ResolutionCase {
    // The drawn position is x divided by the resolution, cut towards zero, with 0 meaning no
    // division: 1005 by 10 gives 100, and INT_MIN by 3 gives -715827882. INT_MIN by -1 would be
    // 2147483648, one more than an int holds, and is held to INT_MAX.
    std::int32_t resolution, x, drawn_x;
};

TEST_F(PointerDrawing, APositionInFractionsOfAPixel) {
    for (const ResolutionCase c : {ResolutionCase{0, 7, 7}, ResolutionCase{10, 1005, 100}, ResolutionCase{-1, 5, -5},
                                   ResolutionCase{3, INT_MIN, -715827882}, ResolutionCase{-1, INT_MIN, INT_MAX},
                                   ResolutionCase{INT_MIN, INT_MIN, 1}}) {
        render().transform.set.resolution = c.resolution;
        write_position({c.x, 40});
        drawn.clear();
        host->frame();
        // Positions far off the screen still reach the blit, which lets the test read the quotient
        // from the record.
        ASSERT_EQ(drawn.size(), 1u) << c.resolution << " " << c.x;
        EXPECT_EQ(drawn[0].record.entity.transform.position.x, c.drawn_x) << c.resolution << " " << c.x;
        // The division is done for the record alone; the script's own value stays undivided.
        EXPECT_EQ(position().x, c.x);
    }
}

// A scroll module's table that selects scrolls 1, 4 and 6 for any mask; scroll 4 has no clip box.
struct ScrollCall {
    std::int32_t scroll, cnumber, region;
    friend bool operator==(const ScrollCall&, const ScrollCall&) = default;
};
std::int32_t offsets_asked = 0;
std::vector<ScrollCall> clips_asked;

// Returning 0 says that the scroll does not show the pointer. The unnamed parameter is the mask,
// ignored here.
std::int32_t selected_offset(std::int32_t scroll, std::int32_t, std::int32_t* out) {
    ++offsets_asked;
    if (scroll != 1 && scroll != 4 && scroll != 6) return 0;
    out[0] = out[1] = 1000;  // not used: the pointer is drawn at its screen position
    return 1;
}

// Logs each request before answering, so a refused one is logged too. The left side depends on the
// scroll, 100 for scroll 1 and 102 for scroll 6, which lets the test tell the two records apart.
std::int32_t region_clip(std::int32_t scroll, std::int32_t cnumber, std::int32_t region, RegionBox* box) {
    clips_asked.push_back({scroll, cnumber, region});
    if (scroll == 4) return 0;
    *box = {100 + scroll / 3, 150, 70, 120};
    return 1;
}

TEST_F(PointerDrawing, APointerInTheScrollsIsClippedInEachThatSelectsIt) {
    ScrollServices scrolls{};
    scrolls.offset_get = selected_offset;
    scrolls.region_clip = region_clip;
    RenderEntity& r = render();
    r.visibility.ctype = 1;
    r.visibility.cnumber = 0x42;
    r.visibility.region = 3;
    host->frame();
    EXPECT_EQ(records_taken, 0);  // no scroll module
    graphics().scroll_services = &scrolls;
    drawn.clear();
    frame_picture("pointer_in_scrolls");
    // One frame asks about ten scrolls, once each, whether or not they select the pointer.
    EXPECT_EQ(offsets_asked, 10);
    // The clip is requested only for the scrolls that selected the pointer, in rising order, with
    // the entity's `cnumber` and `region` passed on unchanged.
    EXPECT_EQ(clips_asked, (std::vector<ScrollCall>{{1, 0x42, 3}, {4, 0x42, 3}, {6, 0x42, 3}}));
    // Scroll 4 selected the pointer but gave no box, so it adds no record: three requests, two
    // blits.
    ASSERT_THAT(slots(), ::testing::ElementsAre("rect", "rect"));
    for (const auto& [d, x0] : {std::pair{drawn[0], 100}, {drawn[1], 102}}) {
        EXPECT_EQ(d.record.own_clip, 1);
        EXPECT_EQ(d.record.own_clip_box.x0, x0);
        EXPECT_EQ(d.record.own_clip_box.y1, 120);
        EXPECT_EQ(d.record.entity.transform.position.x, at.x);
        EXPECT_EQ(d.record.entity.transform.position.y, at.y);
    }
    // The pointer spans 96 .. 103; both boxes start at 100 or after.
    EXPECT_EQ(screen_at(99, at.y), 0u);
    // The first column inside scroll 1's box. It is red because the white corner, at x 96, is
    // clipped away.
    EXPECT_EQ(screen_at(100, at.y), static_cast<std::uint32_t>(red));
}

}  // namespace
}  // namespace qzv::test
