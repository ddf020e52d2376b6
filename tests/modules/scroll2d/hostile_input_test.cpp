// What no hostile input may make a scroll do: touch memory outside its bitmaps, lose the script's values or draw
// what it cannot: graphics of another depth, missing glyphs and records, script numbers at the ends of the int
// range, and a long run of hostile calls. Under the asan preset any stray access fails the test; the long run also
// watches guards around its graphics and the pixels outside the windows, so that a stray write fails it in any build.
#include <gmock/gmock.h>

#include <climits>
#include <memory>
#include <random>
#include <vector>

#include "reference.h"

namespace qzv::test::scroll2d {
namespace {

class HostileInput : public OnePlane {};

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

// A graphic of library 0 over pixels of the test's own: a view whose rows lie in a block with guard rows above
// and below them and guard columns after each row, all holding a pattern that nothing may write.
class GuardedGraphic {
public:
    static constexpr std::int32_t guard_rows = 4, guard_columns = 8;
    static constexpr std::uint32_t guard = 0xA5C3E1F7u;

    template <class Paint>
    GuardedGraphic(GraphicsServices& g, std::int32_t slot, std::int32_t width, std::int32_t height, Paint paint)
        : code(slot),
          width_(width),
          height_(height),
          pitch_(width + guard_columns),
          words_(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height + 2 * guard_rows), guard) {
        Bitmap* view = g.bitmap_new_view(width, height, 32);
        EXPECT_NE(view, nullptr);
        if (view == nullptr) return;
        view->pixels = &at(0, 0);
        view->pitch = pitch_ * static_cast<std::int32_t>(sizeof(std::uint32_t));
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) at(x, y) = paint();
        }
        EXPECT_EQ(g.primary_map_store(0, code, view), 1);
    }

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::uint32_t& at(std::int32_t x, std::int32_t y) {
        return words_[static_cast<std::size_t>(guard_rows + y) * static_cast<std::size_t>(pitch_) +
                      static_cast<std::size_t>(x)];
    }
    const std::vector<std::uint32_t>& words() const { return words_; }
    // The guard words that hold something else.
    std::int32_t guards_written() const {
        std::int32_t written = 0;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            const auto row = static_cast<std::int32_t>(i / static_cast<std::size_t>(pitch_)) - guard_rows;
            const auto column = static_cast<std::int32_t>(i % static_cast<std::size_t>(pitch_));
            const bool inside = row >= 0 && row < height_ && column < width_;
            written += !inside && words_[i] != guard ? 1 : 0;
        }
        return written;
    }

    const std::int32_t code;

private:
    std::int32_t width_, height_, pitch_;
    std::vector<std::uint32_t> words_;
};

// Regions, positions, ratios, targets and graphics at random, with graphics unloaded and made again between
// frames. In every frame the scrolls write into a graphic only inside the windows of those that target it, and
// never into the guards around any graphic or into a graphic once it has been unloaded.
TEST_F(HostileInput, HostileCallsTouchNothingOutsideTheBitmaps) {
    constexpr std::int32_t scrolls_used = 3;
    std::mt19937 random(29);
    const auto pick = [&](std::initializer_list<std::int32_t> values) {
        return *(values.begin() + random() % values.size());
    };
    const auto side = [&](std::uint32_t most) { return 1 + static_cast<std::int32_t>(random() % most); };
    const auto noise = [&] { return random() % 3 == 0 ? 0u : random(); };
    const std::int32_t extreme = INT_MAX;
    std::vector<std::unique_ptr<GuardedGraphic>> made;  // every graphic made, the unloaded ones kept
    struct Unloaded {
        const GuardedGraphic* graphic;
        std::vector<std::uint32_t> words;  // as they were when it went
    };
    std::vector<Unloaded> unloaded;
    std::vector<GuardedGraphic*> current;
    for (std::int32_t i = 0; i < 4; ++i) {
        made.push_back(std::make_unique<GuardedGraphic>(graphics(), graphics().primary_free_code_find(0), side(400),
                                                        side(300), noise));
        current.push_back(made.back().get());
    }
    std::int32_t targets[scroll_count] = {};  // the graph that each scroll draws into, 0 for the screen
    const auto written_outside_windows = [&](GuardedGraphic& g, const std::vector<std::uint32_t>& before) {
        std::vector<RegionBox> windows;
        for (std::int32_t i = 0; i < scrolls_used; ++i) {
            RegionBox box{};
            if (targets[i] == g.code && scrolls().region_clip(i, 0, 0, &box) == 1) windows.push_back(box);
        }
        std::int32_t written = 0;
        std::size_t index = 0;
        for (std::int32_t y = 0; y < g.height(); ++y) {
            for (std::int32_t x = 0; x < g.width(); ++x) {
                if (g.at(x, y) == before[index++]) continue;
                bool inside = false;
                for (const RegionBox& w : windows)
                    inside = inside || (x >= w.x0 && x <= w.x1 && y >= w.y0 && y <= w.y1);
                written += inside ? 0 : 1;
            }
        }
        return written;
    };
    const ProcessId camera = host->spawn(1);
    auto& at = reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(camera))->render.transform.position;
    for (std::int32_t step = 0; step < 600; ++step) {
        const std::int32_t n = static_cast<std::int32_t>(random() % scrolls_used);
        GuardedGraphic*& chosen = current[random() % current.size()];
        const std::int32_t code = chosen->code;
        const std::int32_t value = pick({0, 1, -1, 7, -300, 5000, extreme, -extreme - 1});
        switch (random() % 10) {
            case 0:
                host->call("region_define", pick({1, 2, 3}), pick({-5, 0, 10, 300, extreme}),
                           pick({-5, 0, 150, extreme}), pick({-1, 0, 1, 50, 400, extreme}),
                           pick({-1, 0, 1, 80, 300, extreme}));
                break;
            case 1:
                host->call("scroll_start", n, 0, code, current[random() % current.size()]->code, pick({-1, 1, 2, 3}),
                           static_cast<std::int32_t>(random() % 16), static_cast<std::int32_t>(random() % 4));
                break;
            case 2: {
                const std::int32_t who = pick({n, -1}), graph = pick({0, code});
                if (host->call("scroll_set_target", who, 0, graph, pick({-1, 1, 2})) > 0) {
                    for (std::int32_t i = who == -1 ? 0 : who; i <= (who == -1 ? scroll_count - 1 : who); ++i)
                        targets[i] = graph;
                }
                break;
            }
            case 3:
                ASSERT_EQ(host->call("map_unload", code), 1);
                unloaded.push_back({chosen, chosen->words()});
                made.push_back(std::make_unique<GuardedGraphic>(graphics(), code, side(300), side(300), noise));
                chosen = made.back().get();
                break;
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
        std::vector<std::vector<std::uint32_t>> before;
        for (GuardedGraphic* g : current) {
            before.emplace_back();
            for (std::int32_t y = 0; y < g->height(); ++y) {
                for (std::int32_t x = 0; x < g->width(); ++x) before.back().push_back(g->at(x, y));
            }
        }
        host->frame();
        for (std::size_t i = 0; i < current.size(); ++i)
            ASSERT_EQ(written_outside_windows(*current[i], before[i]), 0) << "step " << step;
    }
    host->call("scroll_stop", -1);
    for (const auto& g : made) EXPECT_EQ(g->guards_written(), 0) << g->code;
    for (const Unloaded& u : unloaded) EXPECT_EQ(u.graphic->words(), u.words) << u.graphic->code;
    for (GuardedGraphic* g : current) EXPECT_EQ(host->call("map_unload", g->code), 1);
}

}  // namespace
}  // namespace qzv::test::scroll2d
