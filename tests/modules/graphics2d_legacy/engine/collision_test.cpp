// collision and overlap as a game program calls them, on processes that the tests place: the pair and point forms
// by id, type and all, the walk's cursor from call to call, set pixels exactly where the frame draws them, the
// alpha threshold, the mouse, the scroll planes and the errors.
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine_support.h"
#include "qzv/scroll_services.h"

namespace qzv::test::graphics2d {
namespace {

constexpr std::int32_t all = -1;
constexpr std::int32_t the_mouse = 0;
constexpr std::int32_t solid = 1000;   // 10 x 10, every pixel set
constexpr std::int32_t hollow = 1001;  // 10 x 10, only the middle 2 x 2 set
constexpr std::int32_t speck = 1002;   // 1 x 1
constexpr std::int32_t shape = 1003;   // 12 x 8 without symmetry
constexpr std::uint32_t opaque = 0xFF336699;

bool in_shape(std::int32_t x, std::int32_t y) { return (x + 2 * y) % 5 != 0 && !(x > 8 && y < 3); }

class CollisionTest : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        ASSERT_EQ(host->call<int>("mode_set", 320, 200, 32, mode_donotfade), 1);
        make_graphics();
    }

    void make_graphics() {
        graphic(solid, 10, 10, opaque);
        Bitmap* h = graphic(hollow, 10, 10, 0);
        for (std::int32_t y = 4; y < 6; ++y) {
            for (std::int32_t x = 4; x < 6; ++x) write_pixel(*h, x, y, opaque);
        }
        graphic(speck, 1, 1, opaque);
        Bitmap* s = graphic(shape, 12, 8, 0);
        for (std::int32_t y = 0; y < 8; ++y) {
            for (std::int32_t x = 0; x < 12; ++x) {
                if (in_shape(x, y)) write_pixel(*s, x, y, opaque - static_cast<std::uint32_t>(x + 16 * y));
            }
        }
    }

    ProcessId process(std::int32_t type, std::int32_t graph, std::int32_t x, std::int32_t y) {
        const ProcessId p = host->spawn(type);
        local(p, "render.asset.source.graph") = graph;
        local(p, "render.transform.position.x") = x;
        local(p, "render.transform.position.y") = y;
        return p;
    }
    std::int32_t& local(ProcessId p, const char* name) { return host->local<std::int32_t>(p, name); }
    HostLocals& words(ProcessId p) { return *reinterpret_cast<HostLocals*>(static_cast<std::uintptr_t>(p)); }

    template <class... A>
    int collision(A... a) {
        return host->call<int>("collision", a...);
    }
    template <class... A>
    int overlap(A... a) {
        return host->call<int>("overlap", a...);
    }
    std::uint32_t screen_at(std::int32_t x, std::int32_t y) { return read_pixel(*services().screen, x, y); }
};

// The subject is a solid square at (50, 50), its box 45 .. 54 both ways.
TEST_F(CollisionTest, ThePairFormsCompareSetPixelsAndOutlines) {
    const ProcessId a = process(1, solid, 50, 50);
    const ProcessId touching = process(2, solid, 58, 50);  // columns 53 .. 54 shared
    const ProcessId ring = process(2, hollow, 58, 50);     // box shared, set pixels at 57 .. 58 only
    const ProcessId edge = process(2, solid, 59, 59);      // one shared corner pixel, (54, 54)
    const ProcessId far = process(2, solid, 200, 50);
    struct Case {
        ProcessId what;
        std::int32_t collision, overlap;
    };
    const Case cases[] = {
        {touching, touching, touching}, {ring, 0, ring}, {edge, edge, edge}, {far, 0, 0}, {a, 0, 0},
    };
    host->set_current_process(a);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(collision(c.what), c.collision);
        EXPECT_EQ(overlap(c.what), c.overlap);
        EXPECT_EQ(collision(a, c.what), c.collision);
        EXPECT_EQ(overlap(a, c.what), c.overlap);
    }
    // Transparency draws as the plain graphic; without a key colour 0 is still empty.
    local(ring, "render.transform.set.flags") = 8;
    EXPECT_EQ(collision(ring), 0);
    local(touching, "render.transform.set.flags") = 5;
    local(a, "render.transform.set.flags") = 6;
    EXPECT_EQ(collision(touching), touching);
    host->set_current_process(0);
    EXPECT_EQ(collision(touching), 0);  // no running process asks
    EXPECT_TRUE(script_errors().empty());
}

// A walk passes most processes over by their boxes alone: each anchor, mirror and resolution must place the box
// where the rect front-end draws the graphic, so that a box sharing one column or row with the subject's is a hit
// and one a pixel further out a miss, on each side. A graphic of another size stands first in each walk, so that
// the walk must work out the probe's box afresh.
TEST_F(CollisionTest, APlainGraphicsBoxIsWhereItsPixelsAreDrawn) {
    constexpr std::int32_t bar = 1004;  // 12 x 8, every pixel set
    graphic(bar, 12, 8, opaque);
    struct Graphic {
        std::int32_t code, decoy, width, height;
    };
    const Graphic graphics[] = {{solid, bar, 10, 10}, {bar, solid, 12, 8}};
    const ProcessId a = process(1, solid, 50, 50);  // 45 .. 54 both ways
    host->set_current_process(a);
    for (const Graphic& g : graphics) {
        // The top-left corner of the box on each side of the subject's, one pixel in and one pixel out.
        struct Place {
            std::int32_t x0, y0;
            bool hit;
        };
        const Place places[] = {
            {54, 45, true},
            {55, 45, false},  // right
            {46 - g.width, 45, true},
            {45 - g.width, 45, false},  // left
            {45, 54, true},
            {45, 55, false},  // below
            {45, 46 - g.height, true},
            {45, 45 - g.height, false},  // above
        };
        for (const std::int32_t anchor : {-1, 0, 8}) {
            const IntPair p = anchor == -1  ? IntPair{g.width / 2, g.height / 2}
                              : anchor == 0 ? IntPair{0, 0}
                                            : IntPair{g.width - 1, g.height - 1};
            for (const std::int32_t flags : {0, 1, 2, 3}) {
                const std::int32_t ax = (flags & 1) != 0 ? g.width - p.x : p.x;
                const std::int32_t ay = (flags & 2) != 0 ? g.height - p.y : p.y;
                for (const std::int32_t resolution : {0, 3}) {
                    const std::int32_t scale = resolution > 0 ? resolution : 1;
                    for (const Place& at : places) {
                        SCOPED_TRACE(::testing::Message() << g.code << ", " << anchor << ", " << flags << ", "
                                                          << resolution << ", " << at.x0 << ", " << at.y0);
                        const ProcessId decoy = process(2, g.decoy, 250, 150);
                        const ProcessId b = process(2, g.code, (at.x0 + ax) * scale, (at.y0 + ay) * scale);
                        local(b, "render.transform.set.anchor") = anchor;
                        local(b, "render.transform.set.flags") = flags;
                        local(b, "render.transform.set.resolution") = resolution;
                        EXPECT_EQ(collision(2), at.hit ? b : 0);
                        host->kill(decoy);
                        host->kill(b);
                        host->frame();
                    }
                }
            }
        }
    }
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(CollisionTest, AWalkGivesEachHitOnceAndKeepsItsPlaceFromCallToCall) {
    const ProcessId a = process(1, solid, 50, 50);
    const ProcessId b1 = process(2, solid, 52, 50);
    const ProcessId ring = process(2, hollow, 58, 50);
    const ProcessId other_type = process(3, solid, 50, 52);
    const ProcessId b2 = process(2, solid, 50, 48);
    const ProcessId far = process(2, solid, 200, 50);
    host->set_current_process(a);
    for (const char* name : {"collision", "overlap"}) {
        SCOPED_TRACE(name);
        const auto call = [&](std::int32_t what) { return host->call<int>(name, what); };
        const std::int32_t ring_overlaps = std::string(name) == "overlap" ? ring : 0;
        host->frame();  // clears the cursors
        std::vector<std::int32_t> type_walk(5);
        for (std::int32_t& result : type_walk) result = call(2);
        if (ring_overlaps != 0) {
            EXPECT_THAT(type_walk, ::testing::ElementsAre(b1, ring, b2, 0, 0));
        } else {
            EXPECT_THAT(type_walk, ::testing::ElementsAre(b1, b2, 0, 0, 0));
        }
        EXPECT_EQ(words(a).scan_cursor, far);  // the last one visited
        EXPECT_EQ(words(a).scan_type, 2);
        EXPECT_EQ(call(3), other_type);  // another type starts again
        EXPECT_EQ(call(all), b2);        // and the whole walk goes on after it
        EXPECT_EQ(call(all), 0);
        EXPECT_EQ(call(all), 0);
        host->frame();
        EXPECT_EQ(call(all), b1);
        EXPECT_EQ(call(ring), ring_overlaps);  // one process moves the cursor too
        EXPECT_EQ(words(a).scan_cursor, ring);
        EXPECT_EQ(call(all), other_type);
    }
    EXPECT_TRUE(script_errors().empty());
}

// The frame draws each case; a point test must find exactly its pixels. A pair test draws only where the boxes
// meet: against a one-pixel probe it must agree too where the rect front-end draws, while the span front-ends
// step their source walk in single precision from the first row and column drawn, so a cut picture may sample an
// edge pixel differently. Against the frame's picture, inverted and made a graphic that holds the whole case, a
// pair test must find nothing.
TEST_F(CollisionTest, SetPixelsAreWhereTheFrameDrawsThemMirroredScaledTurnedAndSheared) {
    struct Case {
        const char* name;
        std::int32_t flags, scale_x, scale_y, angle, shear_x, shear_y;
        bool spans;
    };
    const Case cases[] = {
        {"plain", 0, 100, 100, 0, 0, 0, false},
        {"mirrored", 1, 100, 100, 0, 0, 0, false},
        {"flipped", 2, 100, 100, 0, 0, 0, false},
        {"transparent", 7, 100, 100, 0, 0, 0, false},
        {"quarter", 1, 100, 100, 90000, 0, 0, false},
        {"full turns", 0, 100, 100, 720000, 0, 0, false},
        {"scaled", 0, 150, 70, 0, 0, 0, true},
        {"turned", 0, 100, 100, 30000, 0, 0, true},
        {"turned scaled", 0, 130, 80, -60000, 0, 0, true},
        {"sheared", 0, 100, 100, 0, 40, 0, true},
        {"everything", 2, 120, 90, 200000, 10, 30, true},
    };
    constexpr std::int32_t from = 84, side = 33;
    const ProcessId probe = process(1, speck, 0, 0);
    local(probe, "render.visibility.visible") = 0;  // tested all the same, but not drawn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessId p = process(2, shape, 100, 100);
        local(p, "render.transform.set.flags") = c.flags;
        local(p, "render.transform.scale.x") = c.scale_x;
        local(p, "render.transform.scale.y") = c.scale_y;
        local(p, "render.transform.rotation.z") = c.angle;
        local(p, "render.transform.shear.x") = c.shear_x;
        local(p, "render.transform.shear.y") = c.shear_y;
        host->frame();
        Bitmap* inverse = graphic(1050, side, side, opaque);
        std::int32_t set = 0, wrong_points = 0, wrong_pairs = 0;
        for (std::int32_t y = from; y < from + side; ++y) {
            for (std::int32_t x = from; x < from + side; ++x) {
                const std::int32_t expected = screen_at(x, y) != 0 ? p : 0;
                if (expected != 0) write_pixel(*inverse, x - from, y - from, 0);
                set += expected != 0;
                wrong_points += collision(x, y, p) != expected;
                if (c.spans) continue;
                local(probe, "render.transform.position.x") = x;
                local(probe, "render.transform.position.y") = y;
                wrong_pairs += collision(probe, p) != expected;
            }
        }
        EXPECT_GT(set, 40);
        EXPECT_EQ(wrong_points, 0);
        EXPECT_EQ(wrong_pairs, 0);
        const ProcessId negative = process(1, 1050, from, from);
        local(negative, "render.transform.set.anchor") = 0;
        local(negative, "render.visibility.visible") = 0;
        EXPECT_EQ(collision(negative, p), 0);
        write_pixel(*inverse, 16, 16, opaque);  // the middle, which every case covers
        EXPECT_EQ(collision(negative, p), p);
        host->kill(p);
        host->kill(negative);
        host->call<int>("map_unload", 1050);
    }
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(CollisionTest, ThirtyTwoBitAlphaPassesTheThresholdInEachBuffer) {
    Bitmap* b = graphic(1010, 4, 1, 0);
    b->has_alpha = 1;
    const std::uint32_t pixels[] = {0x80FFFFFF, 0x81FFFFFF, 0xFFFFFFFF, 0x01FFFFFF};
    for (std::int32_t x = 0; x < 4; ++x) write_pixel(*b, x, 0, pixels[x]);
    const ProcessId p = process(2, 1010, 10, 10);
    local(p, "render.transform.set.anchor") = 0;  // top left
    const ProcessId probe = process(1, speck, 0, 10);
    const auto hits = [&] {
        std::vector<int> out;
        for (std::int32_t x = 10; x < 14; ++x) {
            const bool point = collision(x, 10, p) == p;
            local(probe, "render.transform.position.x") = x;
            EXPECT_EQ(collision(probe, p) == p, point) << x;
            out.push_back(point ? 1 : 0);
        }
        return out;
    };
    for (const std::int32_t flags : {0, 1}) {  // read from the graphic, and drawn mirrored
        SCOPED_TRACE(flags);
        local(p, "render.transform.set.flags") = flags;
        local(p, "render.transform.position.x") = flags == 1 ? 14 : 10;  // a mirror turns the anchor over
        const auto at = [&](std::vector<int> v) {
            if (flags == 1) std::reverse(v.begin(), v.end());
            return v;
        };
        EXPECT_EQ(host->call<int>("collision_get_alphathreshold"), 128);
        EXPECT_EQ(hits(), at({0, 1, 1, 0}));
        EXPECT_EQ(host->call<int>("collision_set_alphathreshold", 254), 1);
        EXPECT_EQ(hits(), at({0, 0, 1, 0}));
        EXPECT_EQ(host->call<int>("collision_set_alphathreshold", 0), 1);
        EXPECT_EQ(hits(), at({1, 1, 1, 1}));
        for (const std::int32_t refused : {255, -1, INT_MIN}) {
            EXPECT_EQ(host->call<int>("collision_set_alphathreshold", refused), INT_MIN);
        }
        EXPECT_EQ(host->call<int>("collision_get_alphathreshold"), 0);
        EXPECT_EQ(host->call<int>("collision_set_alphathreshold", 128), 1);
        // Without an alpha channel a pixel is set wherever it is not 0, whatever its top byte.
        b->has_alpha = 0;
        write_pixel(*b, 0, 0, 0x00000001);
        EXPECT_EQ(hits(), at({1, 1, 1, 1}));
        write_pixel(*b, 0, 0, pixels[0]);
        b->has_alpha = 1;
    }
    // A mode change keeps the threshold.
    EXPECT_EQ(host->call<int>("collision_set_alphathreshold", 7), 1);
    ASSERT_EQ(host->call<int>("mode_set", 320, 200, 16, mode_donotfade), 1);
    EXPECT_EQ(host->call<int>("collision_get_alphathreshold"), 7);
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(CollisionTest, EachScreenDepthHasItsTesters) {
    for (const std::int32_t depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        ASSERT_EQ(host->call<int>("mode_set", 320, 200, depth, mode_donotfade), 1);
        for (const std::int32_t code : {solid, hollow, speck, shape}) host->call<int>("map_unload", code);
        make_graphics();
        const ProcessId a = process(1, solid, 50, 50);
        const ProcessId b = process(2, solid, 58, 50);
        const ProcessId ring = process(2, hollow, 58, 50);
        local(b, "render.transform.set.flags") = 1;  // drawn
        EXPECT_EQ(collision(a, b), b);
        EXPECT_EQ(collision(a, ring), 0);
        EXPECT_EQ(collision(57, 50, ring), ring);
        EXPECT_EQ(collision(56, 50, ring), 0);
        for (const ProcessId p : {a, b, ring}) host->kill(p);
    }
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(CollisionTest, APointIsTestedInEachProcesssOwnPlace) {
    const ProcessId a = process(1, solid, 50, 50);
    const ProcessId ring = process(2, hollow, 50, 50);
    const ProcessId fine = process(3, solid, 1005, 2009);  // tested at (100, 200)
    local(fine, "render.transform.set.resolution") = 10;
    local(fine, "render.transform.set.anchor") = 0;
    const ProcessId sized = process(3, solid, 200, 100);  // 200 percent whatever its scale says
    local(sized, "size") = 200;
    local(sized, "render.transform.scale.x") = 50;
    local(sized, "render.transform.set.anchor") = 0;
    struct Case {
        std::int32_t x, y, what, collision, overlap;
    };
    const Case cases[] = {
        {45, 45, all, a, a},         {54, 54, all, a, 0},  // overlap leaves out the last row and column
        {55, 50, all, 0, 0},         {50, 50, 2, ring, ring},     {45, 45, 2, 0, ring},    {45, 45, ring, 0, ring},
        {50, 50, a, a, a},           {100, 200, 3, fine, fine},   {99, 200, fine, 0, 0},   {109, 209, fine, fine, 0},
        {219, 119, sized, sized, 0}, {218, 118, 3, sized, sized}, {220, 100, sized, 0, 0},
    };
    host->set_current_process(a);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << " of " << c.what);
        EXPECT_EQ(collision(c.x, c.y, c.what), c.collision);
        EXPECT_EQ(overlap(c.x, c.y, c.what), c.overlap);
    }
    EXPECT_EQ(words(a).scan_cursor, 0);
    EXPECT_EQ(collision(1000, 1000, the_mouse), 0);  // no mouse declared
    EXPECT_EQ(overlap(1000, 1000, the_mouse), 0);
    EXPECT_EQ(collision(the_mouse), 0);
    EXPECT_EQ(overlap(a, the_mouse), 0);
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(CollisionTest, OnlyLiveProcessesOfTheScreenAndTheScrollsAreCandidates) {
    const ProcessId a = process(1, solid, 50, 50);
    struct Case {
        const char* local;
        std::int32_t value;
        bool tested;
    };
    const Case cases[] = {
        {"render.visibility.visible", 0, true},  {"render.visibility.region", 5, true},
        {"render.visibility.ctype", -3, true},   {"render.visibility.ctype", 2, false},
        {"render.asset.source.file", 3, false},  {"render.asset.source.graph", 1200, false},
        {"render.asset.source.graph", 0, false},
    };
    host->set_current_process(a);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.local << " " << c.value);
        const ProcessId p = process(2, solid, 52, 52);
        local(p, c.local) = c.value;
        EXPECT_EQ(collision(2), c.tested ? p : 0);
        EXPECT_EQ(overlap(52, 52, p), c.tested ? p : 0);
        host->kill(p);
        host->frame();
    }
    const ProcessId sleeping = process(2, solid, 52, 52);
    words(sleeping).status = 3;
    EXPECT_EQ(collision(sleeping), 0);
    words(a).status = 3;  // an asking process is tested whatever its status
    words(sleeping).status = 4;
    EXPECT_EQ(collision(sleeping), sleeping);
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(CollisionTest, AnAngleTablePicksTheGraphAndLeavesItsMirrorInTheProcess) {
    for (std::int32_t i = 0; i < 4; ++i) graphic(1020 + i, 2 + 2 * i, 1, opaque);  // 2, 4, 6 and 8 wide
    const std::uint32_t table = host->allocate(5 * sizeof(std::int32_t));
    auto* t = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(table));
    const std::int32_t entries[] = {4, 1020, 1021, 1022, -1023};
    std::memcpy(t, entries, sizeof entries);
    const ProcessId p = process(2, solid, 100, 100);
    local(p, "render.asset.xgraph") = static_cast<std::int32_t>(table);
    local(p, "render.transform.set.anchor") = 0;
    struct Case {
        std::int32_t angle, width, flags_after;
    };
    const Case cases[] = {{0, 2, 0}, {45000, 4, 0}, {270000, 8, 1}, {359999, 2, 0}, {-90000, 8, 1}, {INT_MIN, 8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        local(p, "angle") = c.angle;
        local(p, "render.transform.set.flags") = 0x101;
        std::int32_t width = 0;
        for (std::int32_t x = 80; x < 120; ++x) width += collision(x, 100, p) == p;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(local(p, "render.transform.set.flags"), c.flags_after);
        EXPECT_EQ(local(p, "angle"), c.angle);  // the angle and graph are not written back
        EXPECT_EQ(local(p, "render.asset.source.graph"), solid);
    }
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(CollisionTest, ABadAngleTableEndsTheCallAndAnEntryOfIntMinIsOutOfRange) {
    const ProcessId a = process(1, solid, 50, 50);
    const ProcessId bad = process(2, solid, 200, 50);
    const ProcessId b = process(2, solid, 52, 50);
    const std::uint32_t table = host->allocate(2 * sizeof(std::int32_t));
    auto* t = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(table));
    host->set_current_process(a);
    for (const std::int32_t count : {0, 257}) {
        SCOPED_TRACE(count);
        t[0] = count;
        t[1] = solid;
        local(bad, "render.asset.xgraph") = static_cast<std::int32_t>(table);
        host->frame();
        EXPECT_EQ(collision(2), 0);  // reached before b
        EXPECT_EQ(overlap(all), 0);
        EXPECT_EQ(overlap(52, 50, 2), 0);
        EXPECT_EQ(words(a).scan_cursor, 0);
        EXPECT_EQ(words(a).scan_type, 2);
        local(bad, "render.asset.xgraph") = 0;
        local(a, "render.asset.xgraph") = static_cast<std::int32_t>(table);
        EXPECT_EQ(collision(b), 0);
        EXPECT_EQ(words(a).scan_cursor, 0);
        local(a, "render.asset.xgraph") = 0;
    }
    EXPECT_TRUE(script_errors().empty());

    // An entry of INT_MIN names no graph: a candidate is passed over, the asking process reports it.
    t[0] = 1;
    t[1] = INT_MIN;
    local(bad, "render.asset.xgraph") = static_cast<std::int32_t>(table);
    local(bad, "render.transform.position.x") = 52;
    host->frame();
    EXPECT_EQ(collision(2), b);
    local(a, "render.asset.xgraph") = static_cast<std::int32_t>(table);
    EXPECT_EQ(collision(b), 0);
    EXPECT_THAT(script_errors(), ::testing::ElementsAre(Reported{110, "COLLISION", 0, INT_MIN}));
}

TEST_F(CollisionTest, TheAskingProcessMustShowAGraphic) {
    const ProcessId b = process(2, solid, 52, 50);
    struct Case {
        std::int32_t ctype, file, graph;
        Reported collision, overlap;
    };
    const Case cases[] = {
        {2, 0, solid, {139, "COLLISION", 1, 0}, {139, "OVERLAP", 0, 0}},
        {0, 4, solid, {109, "COLLISION", 0, 4}, {109, "OVERLAP", 0, 4}},
        {0, -1, solid, {109, "COLLISION", 0, -1}, {109, "OVERLAP", 0, -1}},
        {0, 0, 0, {110, "COLLISION", 0, 0}, {110, "OVERLAP", 0, 0}},
        {0, 0, 5000, {110, "COLLISION", 0, 5000}, {110, "OVERLAP", 0, 5000}},
        {0, 1, 1000, {110, "COLLISION", 0, 1000}, {110, "OVERLAP", 0, 1000}},
        {0, 1, 5, {111, "COLLISION", 0, 1}, {111, "OVERLAP", 0, 1}},
        {0, 0, 1200, {121, "COLLISION", 0, 1200}, {121, "OVERLAP", 0, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ctype << ", " << c.file << ", " << c.graph);
        const ProcessId a = process(1, c.graph, 50, 50);
        local(a, "render.visibility.ctype") = c.ctype;
        local(a, "render.asset.source.file") = c.file;
        host->set_current_process(a);
        for (const std::int32_t what : {b, all, 2, the_mouse}) {
            Reported expected_c = c.collision, expected_o = c.overlap;
            if (c.collision.code == 139) expected_c.value = expected_o.value = what;
            EXPECT_EQ(collision(what), 0);
            EXPECT_EQ(overlap(a, what), 0);
            EXPECT_THAT(script_errors(), ::testing::ElementsAre(expected_c, expected_o));
        }
        host->kill(a);
        EXPECT_EQ(collision(a, b), 0);  // a dead asking process reports nothing
        EXPECT_TRUE(script_errors().empty());
    }
}

// A 10 x 10 graphic made 7000 times wider has a box wider than any bitmap: a point outside it misses before
// anything is drawn, and one inside is read from a scratch of that one pixel.
TEST_F(CollisionTest, APointOutsideAGraphicsBoxIsAMissBeforeAnythingIsDrawn) {
    const ProcessId wide = process(2, solid, 0, 100);
    local(wide, "render.transform.scale.x") = 700000;
    EXPECT_EQ(collision(0, 200, wide), 0);
    EXPECT_EQ(collision(400000, 100, all), 0);
    EXPECT_EQ(overlap(0, 200, wide), 0);
    EXPECT_EQ(collision(0, 100, wide), wide);
    EXPECT_EQ(overlap(0, 100, wide), wide);
    // A pair draws only where the boxes meet.
    const ProcessId a = process(1, solid, 50, 100);
    EXPECT_EQ(collision(a, wide), wide);
    EXPECT_TRUE(script_errors().empty());
}

// The most pixels that any bitmap of the engine holds, or held last: a scratch bitmap keeps the size of its last
// test once it has given its pixels back.
std::int64_t largest_bitmap(const Bitmap& any) {
    const Bitmap* b = &any;
    while (b->previous != nullptr) b = b->previous;
    std::int64_t largest = 0;
    for (; b != nullptr; b = b->next) largest = std::max(largest, std::int64_t{b->width} * b->height);
    return largest;
}

// Graphics scaled up by hundreds of times have boxes of millions of pixels, up to the widest and tallest that a
// bitmap can be. A point is read from a scratch of the one pixel under it, and a pair is compared band by band
// up to the first set pixel that both share, so no scratch ever takes more than 4 Mi pixels.
TEST_F(CollisionTest, HugeGraphicsAreTestedInScratchBitmapsOfBoundedSize) {
    constexpr std::int32_t five_hundred_times = 50000, largest_side = 655350;  // 5000 and 65535 pixels a side
    constexpr std::int64_t most_scratch_pixels = 4 << 20;
    // The box of the hollow graphic is -2500 .. 2499 both ways, and its middle 2 x 2 covers -500 .. 499.
    const ProcessId ring = process(2, hollow, 0, 0);
    local(ring, "render.transform.scale.x") = local(ring, "render.transform.scale.y") = five_hundred_times;
    const ProcessId square = process(3, solid, 0, 0);  // 0 .. 65534 both ways
    local(square, "render.transform.set.anchor") = 0;
    local(square, "render.transform.scale.x") = local(square, "render.transform.scale.y") = largest_side;
    struct Point {
        std::int32_t x, y;
        ProcessId candidate, hit;
    };
    const Point points[] = {
        {0, 0, ring, ring},     {-450, 480, ring, ring},   {-600, 0, ring, 0},         {0, 600, ring, 0},
        {-2400, 2400, ring, 0}, {2600, 0, ring, 0},        {30000, 0, square, square}, {65534, 65534, square, square},
        {-1, 0, square, 0},     {65535, 65534, square, 0},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        EXPECT_EQ(collision(p.x, p.y, p.candidate), p.hit);
    }
    // A second ring, moved as far both ways, meets the first one's middle over 300 .. 499; moved farther right, it
    // meets the first one's box but not its middle, and is walked through to the last band.
    const ProcessId meets = process(1, hollow, 800, 800), misses = process(1, hollow, 1200, 0);
    for (const ProcessId p : {meets, misses}) {
        local(p, "render.transform.scale.x") = local(p, "render.transform.scale.y") = five_hundred_times;
    }
    EXPECT_EQ(collision(meets, ring), ring);
    EXPECT_EQ(collision(misses, ring), 0);
    EXPECT_EQ(collision(ring, square), square);
    EXPECT_LE(largest_bitmap(*services().screen), most_scratch_pixels);
    EXPECT_TRUE(script_errors().empty());
}

// An anchor override pending on the asking graphic holds for every band of a large meeting: with it the graphic
// covers 0 .. 4999 and its middle 2000 .. 2999 both ways, which the candidate's middle meets over 2800 .. 2999.
TEST_F(CollisionTest, AnOverrideHoldsForEveryBandOfALargeMeeting) {
    constexpr std::int32_t own = 1010, five_hundred_times = 50000;
    Bitmap* b = graphic(own, 10, 10, 0);
    for (std::int32_t y = 4; y < 6; ++y) {
        for (std::int32_t x = 4; x < 6; ++x) write_pixel(*b, x, y, opaque);
    }
    b->anchor_override = 1;
    b->anchor_x = b->anchor_y = 0;
    const ProcessId a = process(1, own, 0, 0);
    const ProcessId c = process(2, hollow, 3300, 3300);
    for (const ProcessId p : {a, c}) {
        local(p, "render.transform.scale.x") = local(p, "render.transform.scale.y") = five_hundred_times;
    }
    EXPECT_EQ(collision(a, c), c);
    EXPECT_EQ(b->anchor_override, 0);
    EXPECT_TRUE(script_errors().empty());
}

// Graphics made at another depth outlive the change; nothing draws them onto a scratch bitmap, and they have no
// set pixel to read either.
TEST_F(CollisionTest, AGraphicOfAnotherDepthHasNoSetPixel) {
    Bitmap* shallow = services().bitmap_new(bitmap_type, 4, 4, 8, 1);
    ASSERT_NE(shallow, nullptr);
    services().bitmap_clear(shallow, 0xFF, 0);
    ASSERT_EQ(services().primary_map_store(0, 1030, shallow), 1);
    const ProcessId p = process(2, 1030, 20, 20);
    local(p, "render.transform.set.anchor") = 0;
    const ProcessId a = process(1, solid, 20, 20);
    for (const std::int32_t flags : {0, 2}) {
        local(p, "render.transform.set.flags") = flags;
        local(p, "render.transform.position.y") = flags == 2 ? 24 : 20;  // a flip turns the anchor over
        EXPECT_EQ(collision(20, 20, p), 0);
        EXPECT_EQ(collision(a, p), 0);
        EXPECT_EQ(overlap(21, 21, p), p);  // its outline is there all the same
    }
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(CollisionTest, OutlinesThatCrossWithNoCornerInsideOverlap) {
    graphic(1040, 60, 2, opaque);
    const ProcessId a = process(1, 1040, 100, 100);
    const ProcessId b = process(2, 1040, 100, 100);
    local(a, "render.transform.rotation.z") = 45000;
    local(b, "render.transform.rotation.z") = -45000;
    EXPECT_EQ(overlap(a, b), b);
    EXPECT_EQ(collision(a, b), b);
    local(b, "render.transform.position.x") = 150;  // the same cross, pulled apart
    EXPECT_EQ(overlap(a, b), 0);
    EXPECT_EQ(collision(a, b), 0);
    EXPECT_TRUE(script_errors().empty());
}

// A stand-in scroll module: scroll 3 alone is active, and shows its plane 1000 pixels to the right.
struct FakeScrolls {
    static inline std::vector<std::int32_t> asked;  // the scroll index of every call
    static bool shows(std::int32_t scroll, std::int32_t cnumber) {
        return scroll == 3 && (cnumber == 0 || (cnumber & (1 << scroll)) != 0);
    }
    static std::int32_t offset_get(std::int32_t scroll, std::int32_t cnumber, std::int32_t* out) {
        asked.push_back(scroll);
        if (!shows(scroll, cnumber) || out == nullptr) return 0;
        out[0] = 1000;
        out[1] = 0;
        return 1;
    }
    static std::int32_t is_selected(std::int32_t scroll, std::int32_t cnumber) {
        asked.push_back(scroll);
        return shows(scroll, cnumber) ? 1 : 0;
    }
    static std::int32_t is_excluded(std::int32_t scroll, std::int32_t cnumber) {
        asked.push_back(scroll);
        return scroll <= 9 && cnumber != 0 && (cnumber & (1 << scroll)) == 0 ? 1 : 0;
    }
    static ScrollServices table() {
        ScrollServices t{};
        t.offset_get = offset_get;
        t.is_selected = is_selected;
        t.is_excluded = is_excluded;
        return t;
    }
};

TEST_F(CollisionTest, ScrollProcessesMeetWhereTheirScrollShowsThem) {
    ScrollServices scrolls = FakeScrolls::table();
    struct Case {
        const char* name;
        std::int32_t subject_ctype, subject_cnumber, subject_x;
        std::int32_t candidate_ctype, candidate_cnumber, candidate_x;
        bool hit, scroll_table_asked_for_candidate;
    };
    const Case cases[] = {
        {"screen meets scroll 3", 0, 0, 50, 1, 8, -950, true, true},
        {"screen misses an unshown plane", 0, 0, 50, 1, 4, 50, false, true},
        {"scroll 3 meets the screen", 1, 8, -950, 0, 0, 50, true, false},
        {"scroll 3 meets its own plane", 1, 0, -950, 1, 0, -950, true, true},
        {"scroll 3 excludes another", 1, 8, -950, 1, 4, -950, false, true},
        {"no scroll shows the subject", 1, 4, 50, 1, 4, 50, true, false},
        {"a subject of no known kind", -1, 0, 50, 1, 4, 50, true, false},
    };
    for (const bool with_table : {true, false}) {
        services().scroll_services = with_table ? &scrolls : nullptr;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (with_table ? "" : ", no scroll module"));
            const ProcessId a = process(1, solid, c.subject_x, 50);
            local(a, "render.visibility.ctype") = c.subject_ctype;
            local(a, "render.visibility.cnumber") = c.subject_cnumber;
            const ProcessId b = process(2, solid, c.candidate_x, 50);
            local(b, "render.visibility.ctype") = c.candidate_ctype;
            local(b, "render.visibility.cnumber") = c.candidate_cnumber;
            // Without the module a scroll subject is shown by none, and a screen subject meets no scroll process.
            bool hit = c.hit;
            if (!with_table) {
                hit = c.subject_ctype == 0 && c.candidate_ctype == 1 ? false : c.subject_x == c.candidate_x;
            }
            FakeScrolls::asked.clear();
            EXPECT_EQ(collision(a, b), hit ? b : 0);
            EXPECT_EQ(overlap(a, b), hit ? b : 0);
            const bool subject_asked = with_table && c.subject_ctype == 1;
            const std::size_t by_subject = subject_asked ? 2 * (c.subject_cnumber == 4 ? 10 : 4) : 0;
            if (with_table && !c.scroll_table_asked_for_candidate) {
                EXPECT_EQ(FakeScrolls::asked.size(), by_subject);
            }
            EXPECT_THAT(FakeScrolls::asked, ::testing::Each(::testing::Lt(10)));
            host->kill(a);
            host->kill(b);
        }
    }
    services().scroll_services = &scrolls;

    // The offset is added in 64 bits: a subject pushed past INT_MAX neither wraps round nor stops at the edge of
    // the int range; it touches nothing.
    const ProcessId a = process(1, solid, INT_MAX - 500, 50);
    local(a, "render.visibility.ctype") = 1;
    const ProcessId wrapped = process(2, solid, INT_MIN + 499, 50);
    const ProcessId edge = process(2, solid, INT_MAX, 50);
    EXPECT_EQ(collision(a, wrapped), 0);
    EXPECT_EQ(collision(a, edge), 0);
    services().scroll_services = nullptr;
    EXPECT_TRUE(script_errors().empty());
}

// A pending anchor override of the asking process's graphic is used up by the first test that draws it; the
// candidates after it meet the box of its plain anchor.
TEST_F(CollisionTest, AnOverrideOfTheAskingGraphicLastsForOneDrawnTest) {
    constexpr std::int32_t own = 1010;
    Bitmap* b = graphic(own, 10, 10, opaque);
    b->anchor_override = 1;
    b->anchor_x = b->anchor_y = 0;
    const ProcessId a = process(1, own, 50, 50);       // 50 .. 59 while the override is pending, then 45 .. 54
    process(2, hollow, 62, 55);                        // its box meets the first, its set pixels do not
    const ProcessId late = process(2, solid, 45, 45);  // 40 .. 49: meets only the plain box
    EXPECT_EQ(collision(a, 2), late);
    EXPECT_EQ(b->anchor_override, 0);
}

// With the input module's mouse global declared.
class MouseTest : public CollisionTest {
protected:
    void SetUp() override {
        host = host_with({module_name, "QZV_test_mouse"});
        host->start();
        ASSERT_EQ(host->call<int>("mode_set", 320, 200, 32, mode_donotfade), 1);
        make_graphics();
        mouse("render.asset.source.graph") = speck;
    }
    std::int32_t& mouse(const char* field) { return host->global<std::int32_t>(std::string("mouse.") + field); }
    void mouse_at(std::int32_t x, std::int32_t y) {
        mouse("render.transform.position.x") = x;
        mouse("render.transform.position.y") = y;
    }
};

TEST_F(MouseTest, TheMouseFallsOnTheAskingProcesssSetPixels) {
    const ProcessId ring = process(1, hollow, 50, 50);
    host->set_current_process(ring);
    struct Case {
        std::int32_t x, y, collision, overlap;
    };
    const Case cases[] = {{49, 49, ring, ring}, {50, 50, ring, ring}, {45, 45, 0, ring},
                          {54, 54, 0, 0},       {44, 50, 0, 0},       {51, 49, 0, ring}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        mouse_at(c.x, c.y);
        EXPECT_EQ(collision(the_mouse), c.collision);
        EXPECT_EQ(overlap(ring, the_mouse), c.overlap);
        EXPECT_EQ(overlap(c.x, c.y, the_mouse), 1);  // the point form compares positions alone
        EXPECT_EQ(overlap(c.x + 1, c.y, the_mouse), 0);
        EXPECT_EQ(collision(c.x, c.y + 1, the_mouse), 0);
    }
    mouse_at(50, 50);
    mouse("render.asset.source.graph") = 0;
    EXPECT_EQ(collision(the_mouse), 0);
    mouse("render.asset.source.graph") = speck;
    for (const std::int32_t file : {-1, 4}) {
        mouse("render.asset.source.file") = file;
        EXPECT_EQ(collision(the_mouse), 0);
        EXPECT_EQ(overlap(the_mouse), 0);
    }
    EXPECT_EQ(words(ring).scan_cursor, 0);
    EXPECT_TRUE(script_errors().empty());
}

// The mouse test draws with the angle as the process gives it, and the turned front-end takes it modulo a turn.
TEST_F(MouseTest, AnAngleBeyondAFullTurnTurnsTheGraphicAsItsRemainderDoes) {
    const ProcessId p = process(1, shape, 100, 100);
    host->set_current_process(p);
    local(p, "render.transform.rotation.z") = 90000;
    host->frame();
    std::int32_t wrong = 0, set = 0;
    for (std::int32_t y = 90; y <= 110; ++y) {
        for (std::int32_t x = 90; x <= 110; ++x) {
            mouse_at(x, y);
            const std::int32_t expected = screen_at(x, y) != 0 ? p : 0;
            set += expected != 0;
            local(p, "render.transform.rotation.z") = 450000;
            wrong += collision(the_mouse) != expected;
            local(p, "render.transform.rotation.z") = -270000;
            wrong += collision(the_mouse) != expected;
        }
    }
    EXPECT_GT(set, 40);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(script_errors().empty());
}

}  // namespace
}  // namespace qzv::test::graphics2d
