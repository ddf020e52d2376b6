// What no hostile input may make a scroll do: touch memory outside its bitmaps, lose the script's values or draw
// what it cannot: graphics of another depth, missing glyphs and records, script numbers at the ends of the int
// range, and a long run of hostile calls. Under the asan preset any stray access fails the test.
#include <gmock/gmock.h>

#include <climits>
#include <random>
#include <vector>

#include "reference.h"

namespace qzv::test::scroll2d {
namespace {

class HostileInput : public ::testing::Test, protected ScrollHost {
protected:
    HostileInput() {
        plane = graphic(256, 256, [](std::int32_t x, std::int32_t y) { return 0x10000u + x + 256u * y; });
    }
    std::int32_t plane = 0;
};

// A graphic of another depth than the screen's is no graphic to a scroll.
TEST_F(HostileInput, AGraphicOfAnotherDepthCountsAsNone) {
    const auto shallow = [&](std::int32_t code) {
        Bitmap* b = graphics().bitmap_new(bitmap_type, 400, 300, 16, 1);
        graphics().primary_map_store(0, code, b);
        return code;
    };
    const std::int32_t sixteen = shallow(1100);
    EXPECT_EQ(host->call("scroll_start", 0, 0, sixteen, 0, -1, 0), INT_MIN);
    EXPECT_EQ(host->call("scroll_start", 0, 0, plane, sixteen, -1, 0), 0);
    EXPECT_EQ(element(0).graph2, 0);
    EXPECT_EQ(host->call("scroll_set_target", 0, 0, sixteen, -1), 0);
    ASSERT_EQ(host->call("map_unload", plane), 1);
    shallow(plane);
    host->frame();
    EXPECT_EQ(host->call("scroll_move", 0), 0);
    EXPECT_EQ(script_errors(), (std::vector<Reported>{{112, "SCROLL_START", 3, sixteen}}));
}

// A process whose glyph or record cannot be had is not drawn, and is marked as handled all the same.
TEST_F(HostileInput, NoGlyphAndNoRecordStillMarkTheProcess) {
    static RenderRecord* (*next_entry)(std::int32_t) = nullptr;
    next_entry = graphics().render_list_next_entry;
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    const ProcessId glyph = host->spawn(1);
    auto& g = *reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(glyph));
    g.render.visibility.ctype = 1;
    g.render.asset.source = {0, 0, 'A'};
    host->frame();
    EXPECT_EQ(g.host.plane_mark, 1);
    const ProcessId sprite = host->spawn(1);
    auto& s = *reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(sprite));
    s.render.visibility.ctype = 1;
    s.render.asset.source.graph = plane;
    graphics().render_list_next_entry = [](std::int32_t list) { return list == 0 ? next_entry(list) : nullptr; };
    host->frame();
    graphics().render_list_next_entry = next_entry;
    EXPECT_EQ(s.host.plane_mark, 1);
}

// Sums and products of script numbers are worked in 64 bits and held to the int range.
TEST_F(HostileInput, ScriptNumbersAtTheEndsOfTheRange) {
    const std::int32_t small = graphic(16, 16, [](std::int32_t x, std::int32_t) { return 1u + x; });
    ASSERT_EQ(host->call("scroll_start", 0, 0, small, small, -1, 0), 0);  // both repeat both ways
    Element& e = element(0);
    e.x0 = INT_MAX;
    e.y0 = INT_MIN;
    e.x1 = INT_MIN;
    e.y1 = INT_MAX;
    host->frame();
    EXPECT_EQ((std::vector{e.x0, e.y0, e.x1, e.y1}), (std::vector{INT_MAX, INT_MIN, INT_MIN, INT_MAX}));
    const ProcessId camera = host->spawn(1);
    auto& at = reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(camera))->render.transform.position;
    e.camera = camera;
    e.ratio = -1;
    e.x0 = e.y0 = e.x1 = e.y1 = 0;
    e.camera = 0;
    host->frame();
    e.camera = camera;
    at.x = INT_MAX;
    at.y = INT_MIN;
    host->frame();
    EXPECT_EQ((std::vector{e.x0, e.y0, e.x1, e.y1}), (std::vector{INT_MAX - 160, INT_MIN, INT_MIN, INT_MAX}));
    at.x = INT_MIN;
    host->frame();
    EXPECT_EQ(e.x0, INT_MIN);
    RegionBox box{};
    ASSERT_EQ(scrolls().rect_to_screen(0, 0, INT_MAX, INT_MIN, INT_MAX, INT_MAX, &box), 1);
    EXPECT_EQ((std::vector{box.x0, box.x1}), (std::vector{INT_MAX, INT_MAX}));
    const ProcessId far = host->spawn(1);
    auto& f = *reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(far));
    f.render.visibility.ctype = 1;
    f.render.asset.source.graph = small;
    f.render.transform.position = {INT_MAX, INT_MIN, 0};
    f.render.transform.set.resolution = -1;
    host->frame();
    EXPECT_TRUE(script_errors().empty());
}

// Regions, positions, ratios, targets and graphics at random, with graphics unloaded and made again between
// frames: every frame draws inside its bitmaps.
TEST_F(HostileInput, HostileCallsTouchNothingOutsideTheBitmaps) {
    std::mt19937 random(29);
    const auto pick = [&](std::initializer_list<std::int32_t> values) {
        return *(values.begin() + random() % values.size());
    };
    const std::int32_t extreme = INT_MAX;
    std::vector<std::int32_t> codes = {plane};
    for (std::int32_t i = 0; i < 3; ++i) {
        codes.push_back(graphic(1 + static_cast<std::int32_t>(random() % 400),
                                1 + static_cast<std::int32_t>(random() % 300),
                                [&](std::int32_t, std::int32_t) { return random() % 3 == 0 ? 0u : random(); }));
    }
    const ProcessId camera = host->spawn(1);
    auto& at = reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(camera))->render.transform.position;
    for (std::int32_t step = 0; step < 600; ++step) {
        const std::int32_t n = static_cast<std::int32_t>(random() % 3);
        const std::int32_t code = codes[random() % codes.size()];
        const std::int32_t value = pick({0, 1, -1, 7, -300, 5000, extreme, -extreme - 1});
        switch (random() % 10) {
            case 0:
                host->call("region_define", pick({1, 2, 3}), pick({-5, 0, 10, 300, extreme}),
                           pick({-5, 0, 150, extreme}), pick({-1, 0, 1, 50, 400, extreme}),
                           pick({-1, 0, 1, 80, 300, extreme}));
                break;
            case 1:
                host->call("scroll_start", n, 0, code, codes[random() % codes.size()], pick({-1, 1, 2, 3}),
                           static_cast<std::int32_t>(random() % 16), static_cast<std::int32_t>(random() % 4));
                break;
            case 2:
                host->call("scroll_set_target", pick({n, -1}), 0, pick({0, code}), pick({-1, 1, 2}));
                break;
            case 3: {
                ASSERT_EQ(host->call("map_unload", code), 1);
                const std::int32_t again = graphic(1 + static_cast<std::int32_t>(random() % 300),
                                                   1 + static_cast<std::int32_t>(random() % 300),
                                                   [&](std::int32_t, std::int32_t) { return random(); });
                ASSERT_EQ(again, code);
                break;
            }
            case 4:
                host->call(pick({0, 1}) == 0 ? "scroll_move" : "scroll_refresh", pick({n, -1}));
                break;
            default: {
                Element& e = element(n);
                (&e.camera)[random() % 15] = value;
                if (random() % 2 == 0) e.camera = camera;
                at = {pick({0, 100, value}), pick({0, -50, value}), 0};
                break;
            }
        }
        host->frame();
    }
    host->call("scroll_stop", -1);
}

}  // namespace
}  // namespace qzv::test::scroll2d
