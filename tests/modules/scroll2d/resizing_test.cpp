// What a running scroll does when what it draws from or into changes under it: a region moved past the target's
// edge, a graphic replaced by one of another size, also while the plane cannot be set on it, and a target unloaded
// and made again.
#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <vector>

#include "reference.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::uint32_t plane_colour = 0x3050A0u;

class Resizing : public OnePlane {};

// The region moves over the target's edge at its old size: the window is cut to the target.
TEST_F(Resizing, AWindowPastTheTargetsEdgeIsCutToIt) {
    const std::int32_t target = graphic(120, 80, [](std::int32_t, std::int32_t) { return 0u; });
    const std::int32_t solid = graphic(300, 300, [](std::int32_t, std::int32_t) { return plane_colour; });
    region(1, 0, 0, 100, 50);
    ASSERT_EQ(host->call("scroll_set_target", 0, 0, target, 1), 1);
    ASSERT_EQ(host->call("scroll_start", 0, 0, solid, 0, 1, 0), 0);
    host->frame();
    region(1, 60, 60, 100, 50);
    graphics().bitmap_clear(&bitmap(0, target), 0, 0);
    host->frame();
    const Bitmap& t = bitmap(0, target);
    std::int32_t drawn = 0;
    for (std::int32_t y = 0; y < 80; ++y) {
        for (std::int32_t x = 0; x < 120; ++x) {
            const bool inside = x >= 60 && y >= 60;
            EXPECT_EQ(read_pixel(t, x, y), inside ? plane_colour : 0u) << x << ", " << y;
            drawn += inside ? 1 : 0;
        }
    }
    EXPECT_EQ(drawn, 60 * 20);
}

// A smaller graphic under the same code is read at its own size, and the plane is set again on it.
TEST_F(Resizing, ASmallerGraphicUnderTheSameCodeIsReadAtItsSize) {
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    element(0).x0 = 100;
    element(0).y0 = 30;
    host->frame();
    ASSERT_EQ(host->call("map_unload", plane), 1);
    ASSERT_EQ(graphic(64, 48, [](std::int32_t x, std::int32_t y) { return 0x200000u + x + 64u * y; }), plane);
    host->frame();
    const Element& e = element(0);
    std::int32_t wrong = 0;
    for (std::int32_t y = 0; y < 200; ++y) {
        for (std::int32_t x = 0; x < 320; ++x)
            wrong += read_pixel(screen(), x, y) != plane_pixel(bitmap(0, plane), e.x0, e.y0, x, y);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(host->call("scroll_move", 0), 1);
}

// A graphic replaced by a smaller one while the plane cannot be set again (its target gone, or its window empty)
// is set on it at the next move or drawing that can: its position clamped to the new graphic, its cache refilled.
// The cases of a move and of a drawing through the service table run no frame in between.
TEST_F(Resizing, APlaneThatCouldNotBeSetAgainIsSetAtItsNextUse) {
    const auto larger = [](std::int32_t x, std::int32_t y) { return 0x10000u + x + 256u * y; };
    const auto smaller = [](std::int32_t x, std::int32_t y) { return 0x200000u + x + 120u * y; };
    const auto empty = [](std::int32_t, std::int32_t) { return 0u; };
    const std::int32_t target = graphic(200, 150, empty);
    const auto remake = [&](std::int32_t code, std::int32_t w, std::int32_t h, auto paint) {
        ASSERT_EQ(host->call("map_unload", code), 1);
        ASSERT_EQ(graphic(w, h, paint), code);
    };
    const auto move = [&](std::int32_t done) { EXPECT_EQ(host->call("scroll_move", 0), done); };
    const auto draw = [&](std::int32_t done) {
        RenderRecord record{};
        EXPECT_EQ(scrolls().draw(&record), done);
    };
    const auto frame = [&](std::int32_t) { host->frame(); };
    const auto unload_target = [&] { ASSERT_EQ(host->call("map_unload", target), 1); };
    const auto make_target = [&] { ASSERT_EQ(graphic(200, 150, empty), target); };
    struct Case {
        const char* what;
        std::function<void()> lose, restore;
        std::function<void(std::int32_t)> use;  // with what a move or a drawing gives
    };
    const Case cases[] = {
        {"a move without the target", unload_target, make_target, move},
        {"a drawing without the target", unload_target, make_target, draw},
        {"a frame with an empty window", [&] { region(1, 10, 10, 0, 0); }, [&] { region(1, 10, 10, 100, 50); }, frame},
    };
    for (const Case& c : cases) {
        remake(plane, 256, 256, larger);
        region(1, 10, 10, 100, 50);
        ASSERT_EQ(host->call("scroll_set_target", 0, 0, target, 1), 1);
        ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
        element(0).x0 = 150;
        element(0).y0 = 150;
        ASSERT_EQ(host->call("scroll_move", 0), 1);
        remake(plane, 120, 110, smaller);
        c.lose();
        c.use(0);
        c.restore();
        c.use(1);
        EXPECT_EQ((std::vector{element(0).x0, element(0).y0}), (std::vector{120 - 100, 110 - 50})) << c.what;
        host->frame();
        std::int32_t wrong = 0;
        for (std::int32_t r = 0; r < 50; ++r) {
            for (std::int32_t col = 0; col < 100; ++col)
                wrong += read_pixel(bitmap(0, target), 10 + col, 10 + r) != smaller(20 + col, 60 + r);
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

// The target is found again at each use: once it is gone nothing is drawn, a move gives 0 and a start reports an
// empty window; a graphic made again under its code is drawn into.
TEST_F(Resizing, AnUnloadedTargetIsNeverDrawnInto) {
    const std::int32_t target = graphic(100, 100, [](std::int32_t, std::int32_t) { return 0u; });
    ASSERT_EQ(host->call("scroll_set_target", -1, 0, target, -1), 10);
    ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    host->frame();
    ASSERT_EQ(host->call("map_unload", target), 1);
    host->frame();
    EXPECT_EQ(host->call("scroll_move", 0), 0);
    EXPECT_EQ(host->call("scroll_start", 1, 0, plane, 0, -1, 0), INT_MIN);
    EXPECT_EQ(host->call("scroll_set_target", 2, 0, target, -1), 0);
    ASSERT_EQ(graphic(100, 100, [](std::int32_t, std::int32_t) { return 0u; }), target);
    EXPECT_EQ(host->call("scroll_move", 0), 1);
    host->frame();
    EXPECT_EQ(read_pixel(bitmap(0, target), 3, 4), read_pixel(bitmap(0, plane), 3, 4));
    EXPECT_EQ(script_errors(), (std::vector<Reported>{{146, "SCROLL_START", 5, -1}}));
}

}  // namespace
}  // namespace qzv::test::scroll2d
