// The put and copy script functions as a game program calls them: what they report, what they write into the
// shared blit record, which front-end they call, and the pixels that they give.
#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

// What one call reported: the code, the name, the position and the value.

// A front-end that draws nothing: it keeps the record it was given and answers with its own number, so that a
// test sees which slot was called and with what.
enum Slot : std::int32_t { none = 0, rect = 11, scaled = 12, rotated = 13, rotated_scaled = 14, block = 15 };
// The record is kept twice: as a copy of what it held during the call, which later writes can't
// change, and by address, so that a test can reach the live record and compare its identity
// between calls.
struct Seen {
    Slot slot = none;
    RenderRecord record{};
    RenderRecord* address = nullptr;
};
// The fakes receive nothing but the record, so what they see goes through this variable. Only the
// last call is kept, and SetUp empties it for each test.
Seen seen;

// One instantiation per slot, so that functions with the same body stay distinguishable. The
// numbers 11 to 15 can't be mistaken for the 0 and 1 that the tests with real front-ends expect.
template <Slot S>
std::int32_t fake_front_end(RenderRecord* r) {
    seen = {S, *r, r};
    return S;
}

// Gives each test a 320 x 200 ground at 32 bits whose pixels are all 0. Since a numbered graphic
// holds no 0, a ground pixel that isn't 0 was drawn by the test itself.
class GraphicPutsTest : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        // The 32-bit mode is a precondition of pixel(), which reads every bitmap as an array of
        // 32-bit values.
        ASSERT_EQ(host->call("mode_set", 320, 200, 32, mode_donotfade), 1);
        services().bitmap_clear(services().ground, 0, 0);
        seen = {};
        // Comes last, so that a report made during the set-up isn't counted by a test that expects
        // none.
        host->clear_reports();
    }

    // A w x h graphic of library 0 whose pixel (x, y) is 0x00yyxx + 1, so that every pixel is its own and none is
    // the key.
    Bitmap* numbered(std::int32_t code, std::int32_t w, std::int32_t h) {
        Bitmap* b = graphic(code, w, h);
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) pixel(*b, x, y) = numbered_value(x, y);
        }
        return b;
    }
    // x fills the low eight bits and y the bits above, so values are distinct while x stays below
    // 256. (9, 5) gives 5 x 256 + 9 + 1 = 1290, and (0, 0) gives 1, which keeps 0 free for "not
    // drawn".
    static std::uint32_t numbered_value(std::int32_t x, std::int32_t y) {
        return static_cast<std::uint32_t>(y << 8 | x) + 1;
    }
    // Indexes by width alone, as rows follow each other without padding, and checks no bounds: x
    // and y must lie inside the bitmap. The reference can be written through although the bitmap
    // is const.
    static std::uint32_t& pixel(const Bitmap& b, std::int32_t x, std::int32_t y) {
        return static_cast<std::uint32_t*>(b.pixels)[y * b.width + x];
    }
    // Reads the pointer anew at each call, so it must not be called while a test has set the
    // ground to null.
    Bitmap& ground() { return *services().ground; }

    // Nothing here puts the real front-ends back, so a test that calls this can check only records
    // and return values from then on, not pixels.
    void fake_every_front_end() {
        GraphicsServices& s = services();
        s.blit_rect = fake_front_end<rect>;
        s.blit_scaled = fake_front_end<scaled>;
        s.blit_rotated = fake_front_end<rotated>;
        s.blit_rotated_scaled = fake_front_end<rotated_scaled>;
        s.blit_block = fake_front_end<block>;
    }
};

// Held at (5, 3) and put at (20, 10), the 10 x 6 source covers x 15 to 24 and y 7 to 12, so (25,
// 12) keeps its own value. Put at (0, 0), its first visible pixel is (5, 3). The form with one
// more argument names the source's file separately.
TEST_F(GraphicPutsTest, MapPutDrawsTheSourceHeldByItsControlPoint) {
    Bitmap* d = numbered(1000, 40, 30);
    numbered(1001, 10, 6);  // held at (5, 3)
    EXPECT_EQ(host->call("map_put", 0, 1000, 1001, 20, 10), 1);
    EXPECT_EQ(pixel(*d, 15, 7), numbered_value(0, 0));
    EXPECT_EQ(pixel(*d, 24, 12), numbered_value(9, 5));
    EXPECT_EQ(pixel(*d, 25, 12), numbered_value(25, 12));
    EXPECT_EQ(host->call("map_put", 0, 1000, 0, 1001, 0, 0), 1);
    EXPECT_EQ(pixel(*d, 0, 0), numbered_value(5, 3));
    EXPECT_EQ(host->call("map_put", 0, 1000, 1001, 100, 100), 0);  // clipped away: the front-end's 0
    EXPECT_TRUE(script_errors().empty());
}

// The graphic lands one pixel to the right of itself, as 3 - 2 = 1. Walking from the left, pixel 1
// takes the 1 of pixel 0, pixel 2 takes the 1 just written, and so on. A copy through a buffer
// would give 1, 1, 2, 3 instead.
TEST_F(GraphicPutsTest, AGraphicPutOntoItselfSmearsInWalkOrder) {
    Bitmap* g = numbered(1000, 4, 1);  // held at (2, 0)
    EXPECT_EQ(host->call("map_put", 0, 1000, 1000, 3, 0), 1);
    EXPECT_THAT(
        std::vector<std::uint32_t>(static_cast<std::uint32_t*>(g->pixels), static_cast<std::uint32_t*>(g->pixels) + 4),
        testing::ElementsAre(1u, 1u, 1u, 1u));
}

// Positions count the script's arguments from 1, so the same source graph is argument 3 when one
// file is given and 4 when the source has its own file. For a block copy these are 5 and 6.
TEST_F(GraphicPutsTest, TheGraphArgumentCheckNamesTheArgumentAtFault) {
    numbered(1000, 8, 8);
    numbered(1001, 8, 8);
    struct Case {
        const char* what;
        std::function<std::int32_t(host::Host&)> call;
        Reported expected;
    };
    // Several cases have two faults at once and so fix the order of the checks: both graph ranges
    // come before either presence, and in ground_xput the graph's range comes before the region,
    // and the region before the graph's presence. ground_copy looks at its region first. The short
    // names put, put_screen and xput report under the GROUND_ names.
    const Case cases[] = {
        {"missing source, one file",
         [](host::Host& h) { return h.call("map_put", 0, 1000, 1002, 0, 0); },
         {121, "MAP_PUT", 3, 1002}},
        {"missing source, two files",
         [](host::Host& h) { return h.call("map_put", 0, 1000, 0, 1002, 0, 0); },
         {121, "MAP_PUT", 4, 1002}},
        {"missing destination",
         [](host::Host& h) { return h.call("map_put", 0, 1002, 1000, 0, 0); },
         {121, "MAP_PUT", 2, 1002}},
        {"file below 0",
         [](host::Host& h) { return h.call("map_put", -1, 1000, 1001, 0, 0); },
         {109, "MAP_PUT", 1, -1}},
        {"file past the list",
         [](host::Host& h) { return h.call("map_put", 0, 1000, 4, 1001, 0, 0); },
         {109, "MAP_PUT", 3, 4}},
        {"library not loaded",
         [](host::Host& h) { return h.call("map_put", 0, 1000, 1, 5, 0, 0); },
         {111, "MAP_PUT", 3, 1}},
        {"graph past a library's codes",
         [](host::Host& h) { return h.call("map_put", 1, 1000, 1, 5, 0, 0); },
         {110, "MAP_PUT", 2, 1000}},
        {"graph past the primary capacity",
         [](host::Host& h) { return h.call("map_put", 0, 1256, 1000, 0, 0); },
         {110, "MAP_PUT", 2, 1256}},
        {"both ranges before either presence",
         [](host::Host& h) { return h.call("map_put", 0, 1002, 0, INT_MIN, 0, 0); },
         {110, "MAP_PUT", 4, INT_MIN}},
        {"xput, one file",
         [](host::Host& h) { return h.call("map_xput", 0, 1000, 1002, 0, 0, 0, 100, 0); },
         {121, "MAP_XPUT", 3, 1002}},
        {"xput, two files",
         [](host::Host& h) { return h.call("map_xput", 0, 1000, 0, 0, 0, 0, 0, 100, 0); },
         {110, "MAP_XPUT", 4, 0}},
        {"block copy, one file",
         [](host::Host& h) { return h.call("map_block_copy", 0, 1000, 0, 0, 1002, 0, 0, 4, 4); },
         {121, "MAP_BLOCK_COPY", 5, 1002}},
        {"block copy, two files",
         [](host::Host& h) { return h.call("map_block_copy", 0, 1000, 0, 0, 2, 5, 0, 0, 4, 4); },
         {111, "MAP_BLOCK_COPY", 5, 2}},
        {"block copy, two files, graph",
         [](host::Host& h) { return h.call("map_block_copy", 0, 1000, 0, 0, 0, 1002, 0, 0, 4, 4); },
         {121, "MAP_BLOCK_COPY", 6, 1002}},
        {"put", [](host::Host& h) { return h.call("put", 0, 0, 0, 0); }, {110, "GROUND_PUT", 2, 0}},
        {"put_screen", [](host::Host& h) { return h.call("put_screen", 0, 1002); }, {121, "GROUND_PUT", 2, 1002}},
        {"ground_put", [](host::Host& h) { return h.call("ground_put", 9, 1000); }, {109, "GROUND_PUT", 1, 9}},
        {"ground_get", [](host::Host& h) { return h.call("ground_get", 0, 0); }, {110, "GROUND_GET", 2, 0}},
        {"xput",
         [](host::Host& h) { return h.call("xput", 0, 1002, 0, 0, 0, 100, 0, 0); },
         {121, "GROUND_XPUT", 2, 1002}},
        {"region below 0",
         [](host::Host& h) { return h.call("ground_xput", 0, 1000, 0, 0, 0, 100, 0, -1); },
         {108, "GROUND_XPUT", 8, -1}},
        {"region past the list",
         [](host::Host& h) { return h.call("ground_xput", 0, 1000, 0, 0, 0, 100, 0, 32); },
         {108, "GROUND_XPUT", 8, 32}},
        {"region not defined",
         [](host::Host& h) { return h.call("ground_xput", 0, 1000, 0, 0, 0, 100, 0, 5); },
         {108, "GROUND_XPUT", 8, 5}},
        {"region before presence",
         [](host::Host& h) { return h.call("ground_xput", 0, 1002, 0, 0, 0, 100, 0, 5); },
         {108, "GROUND_XPUT", 8, 5}},
        {"graph range before region",
         [](host::Host& h) { return h.call("ground_xput", 0, 0, 0, 0, 0, 100, 0, 5); },
         {110, "GROUND_XPUT", 2, 0}},
        {"copy, region first",
         [](host::Host& h) { return h.call("ground_copy", 7, 0, 0, 0, 0, 8, 8); },
         {108, "GROUND_COPY", 1, 7}},
        {"copy, graph",
         [](host::Host& h) { return h.call("ground_copy", 0, 0, 1002, 0, 0, 8, 8); },
         {121, "GROUND_COPY", 3, 1002}},
        {"copy, file",
         [](host::Host& h) { return h.call("ground_copy", 0, 3, 5, 0, 0, 8, 8); },
         {111, "GROUND_COPY", 2, 3}},
    };
    for (const Case& c : cases) {
        // INT_MIN is the answer to a rejected argument, apart from the 0 that a put gives when
        // everything is clipped away.
        EXPECT_EQ(c.call(*host), INT_MIN) << c.what;
        // Exactly one report is allowed for each case, so a call must stop at its first fault, and
        // nothing may be left in the list from the case before.
        EXPECT_THAT(script_errors(), testing::ElementsAre(c.expected)) << c.what;
    }
}

// The checks work in both directions: a field the function owns must have its new value, and a
// field it doesn't own must still hold the scribble. A function that cleared the whole record
// first would fail the second kind.
TEST_F(GraphicPutsTest, EachFunctionWritesItsOwnFieldsOfTheBlitRecordAndKeepsTheRest) {
    Bitmap* d = numbered(1000, 320, 200);
    Bitmap* s = numbered(1001, 8, 8);
    s->control_points[0] = {1, 2, 1};
    s->control_point_count = 1;
    fake_every_front_end();
    // This call serves only to learn where the shared record lives. The reference taken from it is
    // used for every case below.
    ASSERT_EQ(host->call("map_put", 0, 1000, 1001, 0, 0), rect);
    RenderRecord& record = *seen.address;

    // Every field scribbled over first, as the last user might have left it.
    const auto scribble = [&] {
        // Each int32 field becomes 0x5a5a5a5a. The pointers are set to null afterwards, because
        // the fill would leave them with addresses that can't be followed.
        std::memset(static_cast<void*>(&record), 0x5a, sizeof record);
        record.source = record.destination = nullptr;
        record.draw = nullptr;
    };
    // The top bit is clear, so the value is positive as an int32 and stays the same when cast to
    // unsigned for the fxref check.
    constexpr std::int32_t junk = 0x5a5a5a5a;
    struct Expected {
        Slot slot;
        std::int32_t region, anchor, flags;
        IntPair position;
        Bitmap *source, *destination;
    };
    struct Case {
        const char* what;
        std::function<std::int32_t(host::Host&)> call;
        Expected expected;
    };
    Bitmap* g = services().ground;
    // The map functions write region -1, while the ground puts write region 0 or the one they are
    // given. The last argument of map_xput is the flags, but ground_xput has the region after
    // them. Only the block copy sets the anchor to 0, and it leaves the position alone, hence the
    // junk expected there.
    const Case cases[] = {
        {"map_put",
         [](host::Host& h) { return h.call("map_put", 0, 1000, 1001, 3, 4); },
         {rect, -1, -1, 0, {3, 4}, s, d}},
        {"map_xput",
         [](host::Host& h) { return h.call("map_xput", 0, 1000, 0, 1001, 5, 6, 0, 100, 9); },
         {rect, -1, -1, 9, {5, 6}, s, d}},
        {"put", [](host::Host& h) { return h.call("put", 0, 1001, 7, 8); }, {rect, 0, -1, 0, {7, 8}, s, g}},
        {"ground_put centred",
         [](host::Host& h) { return h.call("ground_put", 0, 1001); },
         {rect, 0, -1, 0, {1 - 4 + 160, 2 - 4 + 100}, s, g}},
        {"ground_xput",
         [](host::Host& h) { return h.call("ground_xput", 0, 1001, 1, 2, 0, 100, 3, 0); },
         {rect, 0, -1, 3, {1, 2}, s, g}},
        {"ground_get",
         [](host::Host& h) { return h.call("ground_get", 0, 1000); },
         {rect, -1, -1, 8, {160, 100}, g, d}},
        {"map_block_copy",
         [](host::Host& h) { return h.call("map_block_copy", 0, 1000, 1, 2, 1001, 3, 4, 5, 6); },
         {block, -1, 0, 0, {junk, junk}, s, d}},
    };
    for (const Case& c : cases) {
        scribble();
        // A fake answers with its slot's number, so this checks both which front-end was picked
        // and that its answer reaches the script unchanged.
        EXPECT_EQ(c.call(*host), c.expected.slot) << c.what;
        const RenderRecord& r = seen.record;
        const RenderEntity::Transform& t = r.entity.transform;
        // All functions must fill the one shared record, not a record of their own.
        EXPECT_EQ(seen.address, &record) << c.what;
        EXPECT_EQ(r.owner_process, 0) << c.what;
        EXPECT_EQ(r.own_clip, 0) << c.what;
        EXPECT_EQ(r.entity.fx.mode, 0) << c.what;
        EXPECT_EQ(r.entity.fx.alpha, 255) << c.what;
        EXPECT_EQ(r.entity.visibility.region, c.expected.region) << c.what;
        EXPECT_EQ(t.set.anchor, c.expected.anchor) << c.what;
        EXPECT_EQ(t.set.flags, c.expected.flags) << c.what;
        EXPECT_EQ(t.position.x, c.expected.position.x) << c.what;
        EXPECT_EQ(t.position.y, c.expected.position.y) << c.what;
        EXPECT_EQ(r.source, c.expected.source) << c.what;
        EXPECT_EQ(r.destination, c.expected.destination) << c.what;
        // Never written here: the fields of the other front-ends' requests, and those no function writes.
        EXPECT_EQ(t.position.z, junk) << c.what;
        EXPECT_EQ(r.entity.fx.fxref.address(), static_cast<std::uint32_t>(junk)) << c.what;
        EXPECT_EQ(r.entity.fx.filter, junk) << c.what;
        EXPECT_EQ(t.set.tiled, junk) << c.what;
        EXPECT_EQ(t.set.resolution, junk) << c.what;
        EXPECT_EQ(t.block.used, junk) << c.what;
        EXPECT_EQ(r.drawn, junk) << c.what;
        // The case's label decides which checks run: a label without "xput" is treated as a plain
        // put unless its slot is block. Renaming a case can therefore change what is tested.
        const bool transformed = c.expected.slot == block || std::string(c.what).find("xput") != std::string::npos;
        if (!transformed) {
            EXPECT_EQ(t.rotation.z, junk) << c.what;
            EXPECT_EQ(t.scale.x, junk) << c.what;
            EXPECT_EQ(t.shear.y, junk) << c.what;
        } else {
            EXPECT_EQ(t.rotation.x, 0) << c.what;
            EXPECT_EQ(t.rotation.y, 0) << c.what;
            EXPECT_EQ(t.shear.x, 0) << c.what;
            EXPECT_EQ(t.shear.y, 0) << c.what;
            // The size given to an xput goes into scale.x only; scale.y is written as a fixed 100.
            EXPECT_EQ(t.scale.y, 100) << c.what;
        }
        if (c.expected.slot != block) {
            EXPECT_EQ(t.set.order, junk) << c.what;  // an xput turns in the order the last user left
            EXPECT_EQ(t.block.width, junk) << c.what;
        } else {
            EXPECT_EQ(t.set.order, 0) << c.what;
            // The script gives the target point before the source graph and the source point after
            // it, so 1, 2 become the target and 3, 4 the source.
            EXPECT_EQ(t.block.source.x, 3) << c.what;
            EXPECT_EQ(t.block.source.y, 4) << c.what;
            EXPECT_EQ(t.block.target.x, 1) << c.what;
            EXPECT_EQ(t.block.target.y, 2) << c.what;
            EXPECT_EQ(t.block.width, 5) << c.what;
            EXPECT_EQ(t.block.height, 6) << c.what;
            EXPECT_EQ(t.rotation.z, 0) << c.what;
        }
    }
}

// The angle is reduced by a remainder that keeps its sign: -360001 becomes -1, 450000 becomes
// 90000, and 360000 becomes 0 and counts as not turned. INT_MIN leaves -83648. The size is
// compared with 100 and otherwise kept as given, so -100 counts as scaled.
TEST_F(GraphicPutsTest, AnXputPicksItsFrontEndByTheReducedAngleAndTheSizeAlone) {
    numbered(1000, 64, 64);
    numbered(1001, 8, 8);
    fake_every_front_end();
    // A graphic drawn by render_graphic leaves a tiled, block-copied entity in the record: an xput ignores both.
    ASSERT_EQ(host->call("map_put", 0, 1000, 1001, 0, 0), rect);
    // seen.address is null until a front-end has been called, which is why a map_put comes first.
    // An xput writes neither of these two fields, so they stay set through all the cases below.
    seen.address->entity.transform.set.tiled = 1;
    seen.address->entity.transform.block.used = 1;
    struct Case {
        std::int32_t angle, size;
        Slot slot;
        std::int32_t rotation;
    };
    for (const Case c : {Case{0, 100, rect, 0}, Case{360000, 100, rect, 0}, Case{-360001, 100, rotated, -1},
                         Case{450000, 100, rotated, 90000}, Case{-450000, 50, rotated_scaled, -90000},
                         Case{0, 200, scaled, 0}, Case{720000, -100, scaled, 0}, Case{1, 100, rotated, 1},
                         Case{INT_MIN, INT_MIN, rotated_scaled, INT_MIN % 360000}}) {
        // Both functions must choose alike for the same angle and size, although xput takes a
        // region after the flags.
        for (const bool ground : {false, true}) {
            const std::int32_t result = ground ? host->call("xput", 0, 1001, 0, 0, c.angle, c.size, 0, 0)
                                               : host->call("map_xput", 0, 1000, 1001, 0, 0, c.angle, c.size, 0);
            EXPECT_EQ(result, c.slot) << c.angle << " " << c.size << " " << ground;
            EXPECT_EQ(seen.record.entity.transform.rotation.z, c.rotation) << c.angle;
            EXPECT_EQ(seen.record.entity.transform.scale.x, c.size) << c.angle;
        }
    }
}

// A missing front-end gives 0, as a clipped put does, with no INT_MIN and no report. Size 200
// unturned reaches the empty scaled slot, and 90000 at size 100 the empty rotated one.
TEST_F(GraphicPutsTest, AnEmptyFrontEndSlotDrawsNothing) {
    numbered(1000, 64, 64);
    numbered(1001, 8, 8);
    services().blit_scaled = nullptr;
    services().blit_rotated = nullptr;
    EXPECT_EQ(host->call("map_xput", 0, 1000, 1001, 0, 0, 0, 200, 0), 0);
    EXPECT_EQ(host->call("ground_xput", 0, 1001, 0, 0, 90000, 100, 0, 0), 0);
    services().blit_rect = nullptr;
    EXPECT_EQ(host->call("map_put", 0, 1000, 1001, 0, 0), 0);
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(GraphicPutsTest, GroundPutWithoutAPositionClearsTheGroundAndCentresTheGraphic) {
    Bitmap* s = numbered(1000, 64, 32);
    // A colour other than 0 is laid down first, so that the clearing done by ground_put shows up
    // as a 0 at (0, 0).
    services().bitmap_clear(&ground(), 0x123456, 0);
    ASSERT_EQ(host->call("ground_put", 0, 1000), 1);
    // 160 - 32 = 128 and 100 - 16 = 84 give the first pixel; 64 x 32 pixels on from there, the
    // last one is (191, 115).
    EXPECT_EQ(pixel(ground(), 128, 84), numbered_value(0, 0));
    EXPECT_EQ(pixel(ground(), 191, 115), numbered_value(63, 31));
    EXPECT_EQ(pixel(ground(), 0, 0), 0u);  // the screen colour

    // A control point set anywhere changes nothing.
    s->control_points[0] = {60, 2, 1};
    s->control_point_count = 1;
    services().bitmap_clear(&ground(), 0x123456, 0);
    ASSERT_EQ(host->call("put_screen", 0, 1000), 1);
    EXPECT_EQ(pixel(ground(), 128, 84), numbered_value(0, 0));
    EXPECT_EQ(pixel(ground(), 127, 84), 0u);

    // With a position the ground stays, and the graphic is held by its control point.
    services().bitmap_clear(&ground(), 0x123456, 0);
    ASSERT_EQ(host->call("put", 0, 1000, 100, 50), 1);
    // The control point (60, 2) is held at (100, 50), so the picture starts at (40, 48).
    EXPECT_EQ(pixel(ground(), 40, 48), numbered_value(0, 0));
    EXPECT_EQ(pixel(ground(), 0, 0), 0x123456u);
    ASSERT_EQ(host->call("ground_put", 0, 1000, 100, 50), 1);
    EXPECT_EQ(pixel(ground(), 0, 0), 0x123456u);
}

// The 20 x 20 graphic would reach past both regions, so the edges seen here come from clipping.
// Region 0 still ends at 9 when ground_xput draws at 100 to 104, which shows that only the named
// region 3 applies to it.
TEST_F(GraphicPutsTest, GroundPutClipsByRegionZeroAndGroundXputByItsRegion) {
    numbered(1000, 20, 20);
    ASSERT_EQ(host->call("region_define", 0, 0, 0, 10, 10), 1);
    ASSERT_EQ(host->call("region_define", 3, 100, 100, 5, 5), 1);
    ASSERT_EQ(host->call("put", 0, 1000, 10, 10), 1);  // held at (10, 10): the picture starts at 0
    EXPECT_EQ(pixel(ground(), 9, 9), numbered_value(9, 9));
    EXPECT_EQ(pixel(ground(), 10, 10), 0u);
    ASSERT_EQ(host->call("ground_xput", 0, 1000, 110, 110, 0, 100, 0, 3), 1);
    EXPECT_EQ(pixel(ground(), 100, 100), numbered_value(0, 0));
    EXPECT_EQ(pixel(ground(), 104, 104), numbered_value(4, 4));
    EXPECT_EQ(pixel(ground(), 105, 104), 0u);
}

TEST_F(GraphicPutsTest, GroundGetCopiesTheWholeGroundIntoAGraphicOfTheScreensSize) {
    Bitmap* g = graphic(1000, 320, 200, 0xabcdef);
    // One column short of the screen's width, which is enough for ground_get to refuse it.
    Bitmap* narrow = graphic(1001, 319, 200, 0xabcdef);
    pixel(ground(), 7, 3) = 0x42;
    ASSERT_EQ(host->call("ground_get", 0, 1000), 1);
    EXPECT_EQ(pixel(*g, 7, 3), 0x42u);
    EXPECT_EQ(pixel(*g, 0, 0), 0u);  // colour 0 is copied too

    // A moved centre shifts the picture.
    g->control_points[0] = {165, 100, 1};
    // The ground is held at its centre (160, 100) and put at the graphic's point (165, 100), so
    // everything moves 5 to the right and x 7 arrives at 12.
    ASSERT_EQ(host->call("ground_get", 0, 1000), 1);
    EXPECT_EQ(pixel(*g, 12, 3), 0x42u);

    // A wrong size gives INT_MIN but no report, unlike a rejected argument, and the graphic keeps
    // its pixels.
    EXPECT_EQ(host->call("ground_get", 0, 1001), INT_MIN);
    EXPECT_EQ(pixel(*narrow, 0, 0), 0xabcdefu);
    EXPECT_TRUE(script_errors().empty());
}

// The 3 x 2 block fills x 4 to 6 and y 5 to 6, and its last pixel comes from (2 + 2, 1 + 1). The
// pixels just right of it and below it must stay 0.
TEST_F(GraphicPutsTest, MapBlockCopyCutsABlockToATargetOfTheDestination) {
    Bitmap* d = graphic(1000, 40, 30);
    numbered(1001, 20, 10);
    ASSERT_EQ(host->call("map_block_copy", 0, 1000, 4, 5, 1001, 2, 1, 3, 2), 1);
    EXPECT_EQ(pixel(*d, 4, 5), numbered_value(2, 1));
    EXPECT_EQ(pixel(*d, 6, 6), numbered_value(4, 2));
    EXPECT_EQ(pixel(*d, 7, 6), 0u);
    EXPECT_EQ(pixel(*d, 4, 7), 0u);
    ASSERT_EQ(host->call("map_block_copy", 0, 1000, 0, 0, 0, 1001, 0, 0, 1, 1), 1);
    EXPECT_EQ(pixel(*d, 0, 0), numbered_value(0, 0));
}

TEST_F(GraphicPutsTest, HostileValuesDrawNothingOrOnlyInside) {
    Bitmap* d = graphic(1000, 40, 30);
    Bitmap* s = numbered(1001, 20, 10);
    struct Case {
        const char* what;
        std::function<std::int32_t(host::Host&)> call;
    };
    const Case cases[] = {
        {"put far left", [](host::Host& h) { return h.call("map_put", 0, 1000, 1001, INT_MIN, INT_MIN); }},
        {"put far right", [](host::Host& h) { return h.call("map_put", 0, 1000, 1001, INT_MAX, INT_MAX); }},
        {"block far", [](host::Host& h) { return h.call("map_block_copy", 0, 1000, INT_MAX, 0, 1001, 0, 0, 4, 4); }},
        {"block from past the source",
         [](host::Host& h) { return h.call("map_block_copy", 0, 1000, 0, 0, 1001, INT_MAX, 0, 4, 4); }},
        {"block negative", [](host::Host& h) { return h.call("map_block_copy", 0, 1000, 0, 0, 1001, 0, 0, -4, 4); }},
        {"ground put far", [](host::Host& h) { return h.call("put", 0, 1001, INT_MIN, INT_MAX); }},
        {"a held point at the int's end", [](host::Host& h) { return h.call("put_screen", 0, 1001); }},
    };
    // Set before the calls run, so it applies to the puts in the list too. With a position of
    // INT_MAX in both directions, the picture starts at x 0 and y 4294967295. In 32 bits that y
    // would wrap to -1 and nine rows would wrongly appear, so the subtraction needs a wider type.
    s->control_points[0] = {INT_MAX, INT_MIN, 1};
    s->control_point_count = 1;
    for (const Case& c : cases) EXPECT_EQ(c.call(*host), 0) << c.what;
    for (std::int32_t i = 0; i < 40 * 30; ++i) EXPECT_EQ(static_cast<std::uint32_t*>(d->pixels)[i], 0u);
    // A huge block is cut to both bitmaps.
    EXPECT_EQ(host->call("map_block_copy", 0, 1000, 30, 25, 1001, 0, 0, INT_MAX, INT_MAX), 1);
    // From (30, 25) the destination has room for 10 x 5 pixels, fewer than the source's 20 x 10,
    // so the last one drawn is the source's (9, 4).
    EXPECT_EQ(pixel(*d, 39, 29), numbered_value(9, 4));
    EXPECT_TRUE(script_errors().empty());
}

// ground_copy's rule, written apart: target pixel (x + i, y + j) takes the box pixel at i x step >> 8, j x step
// >> 8, with the steps in 8.8 fixed point from single-precision quotients.
struct CopyRequest {
    // The edges are inclusive and listed as x0, x1, y0, y1: a region at (10, 20) of 33 x 17 is
    // {10, 42, 20, 36}.
    RegionBox box;                     // already cut to the ground
    std::int32_t x, y, width, height;  // already cut to the graphic
};
// Starts from the graphic's present pixels, so that whatever lies outside the rectangle is
// expected to stay. It must therefore run before the engine's copy, and it needs sizes above 0 and
// a request that is already cut, as it checks nothing.
std::vector<std::uint32_t> expected_copy(const Bitmap& ground, const Bitmap& graph, const CopyRequest& c) {
    const std::uint32_t* from = static_cast<const std::uint32_t*>(ground.pixels);
    std::vector<std::uint32_t> out(static_cast<const std::uint32_t*>(graph.pixels),
                                   static_cast<const std::uint32_t*>(graph.pixels) + graph.pixel_count);
    const std::int32_t sw = c.box.x1 - c.box.x0 + 1, sh = c.box.y1 - c.box.y0 + 1;
    // The cast drops the fraction. A box 33 wide into 61 columns gives 8448 / 61 = 138.49, so the
    // step is 138; the last column, 60, then reads 60 x 138 >> 8 = 32, which is the box's last
    // column.
    const auto step_x = static_cast<std::int64_t>(static_cast<float>(sw * 256) / static_cast<float>(c.width));
    const auto step_y = static_cast<std::int64_t>(static_cast<float>(sh * 256) / static_cast<float>(c.height));
    for (std::int32_t j = 0; j < c.height; ++j) {
        for (std::int32_t i = 0; i < c.width; ++i) {
            const std::int64_t sx = c.box.x0 + ((i * step_x) >> 8), sy = c.box.y0 + ((j * step_y) >> 8);
            out[static_cast<std::size_t>(c.y + j) * static_cast<std::size_t>(graph.width) +
                static_cast<std::size_t>(c.x + i)] = from[static_cast<std::size_t>(sy * ground.width + sx)];
        }
    }
    return out;
}

// The ground is numbered after the base SetUp, which would otherwise clear it again, so that a
// copied pixel tells where on the ground it came from.
class GroundCopyTest : public GraphicPutsTest {
protected:
    void SetUp() override {
        GraphicPutsTest::SetUp();
        for (std::int32_t y = 0; y < 200; ++y) {
            for (std::int32_t x = 0; x < 320; ++x) pixel(ground(), x, y) = numbered_value(x, y);
        }
    }
    // Returns a copy, so two whole bitmaps can be compared by value and a later change to the
    // bitmap doesn't affect it.
    static std::vector<std::uint32_t> pixels(const Bitmap& b) {
        return {static_cast<const std::uint32_t*>(b.pixels),
                static_cast<const std::uint32_t*>(b.pixels) + b.pixel_count};
    }
};

// Region 0 stands for the whole ground here. Halving reads every second pixel without blending, so
// column 159 takes 318 and the ground's last column is never used. At a step of 256 the copy must
// be exact.
TEST_F(GroundCopyTest, TheRegionsBoxIsRescaledIntoTheRectangle) {
    Bitmap* half = graphic(1000, 160, 100, 7);
    ASSERT_EQ(host->call("ground_copy", 0, 0, 1000, 0, 0, 160, 100), 1);  // step 512
    EXPECT_EQ(pixel(*half, 10, 7), numbered_value(20, 14));
    EXPECT_EQ(pixel(*half, 159, 99), numbered_value(318, 198));
    Bitmap* whole = graphic(1001, 320, 200, 7);
    ASSERT_EQ(host->call("ground_copy", 0, 0, 1001, 0, 0, 320, 200), 1);  // step 256
    EXPECT_EQ(pixels(*whole), pixels(ground()));
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(GroundCopyTest, RectanglesAreCutToBothBitmapsAndMatchThePlainRule) {
    ASSERT_EQ(host->call("region_define", 1, 10, 20, 33, 17), 1);
    ASSERT_EQ(host->call("region_define", 2, 300, 190, 100, 100), 1);  // past the ground's right and bottom
    ASSERT_EQ(host->call("region_define", 3, -50, -40, 80, 70), 1);    // before its left and top
    struct Case {
        const char* what;
        std::int32_t region, x, y, width, height;
        std::int32_t graph_width, graph_height;
        // The cut is worked out by hand for each case, so that the engine's clipping is tested
        // against fixed numbers and only the rescaling is left to expected_copy.
        CopyRequest cut;
    };
    // The steps follow from the cut sizes, not the requested ones. With x at -10 the rectangle
    // moves to 0 and its width of 60 isn't shortened by the 10, only cut to the graphic's 50, so
    // the 33 columns of the box are spread over 50.
    const Case cases[] = {
        {"enlarged, odd sizes", 1, 3, 2, 61, 45, 70, 50, {{10, 42, 20, 36}, 3, 2, 61, 45}},
        {"reduced", 1, 0, 0, 7, 5, 7, 5, {{10, 42, 20, 36}, 0, 0, 7, 5}},
        {"x -10 moves to the edge, cut at the right", 1, -10, 0, 60, 10, 50, 10, {{10, 42, 20, 36}, 0, 0, 50, 10}},
        {"box past the ground's far edges", 2, 0, 0, 40, 20, 40, 20, {{300, 319, 190, 199}, 0, 0, 40, 20}},
        {"box before the ground's near edges", 3, 0, 0, 30, 30, 30, 30, {{0, 29, 0, 29}, 0, 0, 30, 30}},
        {"a width that wraps a 32-bit sum", 1, 10, 4, INT_MAX - 5, 3, 25, 9, {{10, 42, 20, 36}, 10, 4, 15, 3}},
        {"both far", 1, 2, 3, INT_MAX, INT_MAX, 9, 8, {{10, 42, 20, 36}, 2, 3, 7, 5}},
        {"one pixel", 1, 5, 5, 1, 1, 9, 8, {{10, 42, 20, 36}, 5, 5, 1, 1}},
    };
    std::int32_t code = 1000;
    for (const Case& c : cases) {
        Bitmap* g = graphic(code, c.graph_width, c.graph_height, 7);
        // Taken before the call below, because it copies the graphic while it still holds only the
        // filler 7.
        const std::vector<std::uint32_t> expected = expected_copy(ground(), *g, c.cut);
        EXPECT_EQ(host->call("ground_copy", c.region, 0, code, c.x, c.y, c.width, c.height), 1) << c.what;
        EXPECT_EQ(pixels(*g), expected) << c.what;
        ++code;
    }
    EXPECT_TRUE(script_errors().empty());
}

// These requests pass the argument check and fail later, so they share INT_MIN with a rejected
// argument but leave no report.
TEST_F(GroundCopyTest, NothingToCopyGivesIntMinWithoutAReport) {
    ASSERT_EQ(host->call("region_define", 1, 400, 0, 10, 10), 1);  // wholly right of the ground
    Bitmap* g = graphic(1000, 20, 20, 7);
    // An 8-bit graphic beside the 32-bit ground; ground_copy must refuse it, as it doesn't convert
    // between depths.
    Bitmap* shallow = services().bitmap_new(bitmap_type, 20, 20, 8, 1);
    ASSERT_EQ(services().primary_map_store(0, 1001, shallow), 1);
    struct Case {
        const char* what;
        std::int32_t region, graph, x, y, width, height;
    };
    for (const Case c :
         {Case{"width 0", 0, 1000, 0, 0, 0, 5}, Case{"height below 0", 0, 1000, 0, 0, 5, -3},
          Case{"x past the graphic", 0, 1000, 20, 0, 5, 5}, Case{"x at the int's end", 0, 1000, INT_MAX, 0, INT_MAX, 5},
          Case{"y at the int's end", 0, 1000, 0, INT_MAX, 5, INT_MAX},
          Case{"x and width at the int's ends", 0, 1000, INT_MIN, 0, INT_MIN, 5},
          Case{"box off the ground", 1, 1000, 0, 0, 5, 5}, Case{"a graphic of another depth", 0, 1001, 0, 0, 5, 5}}) {
        EXPECT_EQ(host->call("ground_copy", c.region, 0, c.graph, c.x, c.y, c.width, c.height), INT_MIN) << c.what;
    }
    Bitmap* kept = services().ground;
    services().ground = nullptr;
    // An EXPECT rather than an ASSERT, because an ASSERT would leave the test on failure before
    // the ground is put back.
    EXPECT_EQ(host->call("ground_copy", 0, 0, 1000, 0, 0, 5, 5), INT_MIN) << "no ground";
    services().ground = kept;
    // The filler must be intact after all the calls, so none of them may write a part of its
    // rectangle before giving up.
    EXPECT_THAT(pixels(*g), testing::Each(7u));
    EXPECT_TRUE(script_errors().empty());
}

}  // namespace
}  // namespace qzv::test::graphics2d

namespace qzv::test::graphics2d {
namespace {

// The xputs draw through the real scaled and rotated front-ends.
TEST_F(GraphicPutsTest, XputsScaleAndTurnTheGraphic) {
    Bitmap* d = graphic(1000, 64, 64);
    numbered(1001, 10, 6);  // held at its centre (5, 3)
    // At size 200 each source pixel becomes a 2 x 2 block, which is why (20, 24) and (21, 25) are
    // equal and the next source column starts at x 22.
    EXPECT_EQ(host->call("map_xput", 0, 1000, 1001, 30, 30, 0, 200, 0), 1);
    EXPECT_EQ(pixel(*d, 20, 24), numbered_value(0, 0));  // from 30 - 2 x 5 to 30 + 2 x 5 - 1
    EXPECT_EQ(pixel(*d, 21, 25), numbered_value(0, 0));
    EXPECT_EQ(pixel(*d, 22, 24), numbered_value(1, 0));
    EXPECT_EQ(pixel(*d, 39, 35), numbered_value(9, 5));
    EXPECT_EQ(pixel(*d, 40, 35), 0u);

    // Without this the enlarged picture would still be there and would be counted with the turned
    // one.
    services().bitmap_clear(d, 0, 0);
    EXPECT_EQ(host->call("map_xput", 0, 1000, 1001, 30, 30, 90000, 100, 0), 1);
    // A quarter turn counter-clockwise: 6 columns and 10 rows, the source's top edge pointing up.
    std::int32_t x0 = 64, x1 = -1, y0 = 64, y1 = -1, count = 0;
    // Numbered pixels are never 0, so any other value was drawn. The bounds start outside the
    // bitmap on the wrong sides, so that the first pixel found sets all four.
    for (std::int32_t y = 0; y < 64; ++y) {
        for (std::int32_t x = 0; x < 64; ++x) {
            if (pixel(*d, x, y) == 0) continue;
            ++count;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    // 60 pixels in a box of 6 x 10 leave no room for a hole, so the turn neither drops a pixel nor
    // draws outside.
    EXPECT_EQ(count, 60);
    EXPECT_EQ(x1 - x0 + 1, 6);
    EXPECT_EQ(y1 - y0 + 1, 10);
    // The source's top row runs up the left side: its first pixel is at the bottom left and its
    // last, (9, 0), at the top left.
    EXPECT_EQ(pixel(*d, x0, y1), numbered_value(0, 0));
    EXPECT_EQ(pixel(*d, x0, y0), numbered_value(9, 0));

    EXPECT_EQ(host->call("ground_xput", 0, 1001, 100, 100, 45000, 150, 0, 0), 1);
    std::int32_t drawn = 0;
    for (std::int32_t i = 0; i < ground().width * ground().height; ++i) {
        drawn += static_cast<const std::uint32_t*>(ground().pixels)[i] != 0 ? 1 : 0;
    }
    // 60 x 1.5 x 1.5 = 135. The limits of 120 and 180 leave room for how the slanted edges are
    // rounded, so the test doesn't fix an exact count.
    EXPECT_GT(drawn, 60 * 2);  // half as large again each way, turned: about 135 pixels
    EXPECT_LT(drawn, 60 * 3);
    EXPECT_TRUE(script_errors().empty());
}

}  // namespace
}  // namespace qzv::test::graphics2d
