// The camera step through frames: the planes follow a camera process through the two camera regions, or the
// script's positions, and the background follows the foreground by the ratio.
#include <gmock/gmock.h>

#include <climits>
#include <vector>

#include "scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

class Camera : public ::testing::Test, protected ScrollHost {
protected:
    Camera() {
        const auto paint = [](std::int32_t x, std::int32_t y) { return static_cast<std::uint32_t>(x * 3 + y) | 1u; };
        front = graphic(1000, 800, paint);
        back = graphic(1000, 800, paint);
        EXPECT_EQ(host->call("scroll_start", 0, 0, front, back, -1, 0), 0);
        camera = host->spawn(1);
        element(0).camera = camera;
    }
    GraphicsLocals& locals() { return *reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(camera)); }
    void place_camera(std::int32_t x, std::int32_t y) { locals().render.transform.position = {x, y, 0}; }
    std::vector<std::int32_t> positions() {
        const Element& e = element(0);
        return {e.x0, e.y0, e.x1, e.y1};
    }

    std::int32_t front = 0, back = 0;
    ProcessId camera = 0;
};

TEST_F(Camera, CentredWithoutAnInnerRegion) {
    place_camera(160, 100);
    host->frame();
    EXPECT_EQ(positions(), (std::vector{0, 0, 0, 0}));
    place_camera(400, 130);  // a speed limit counts only inside an outer region
    element(0).speed = 4;
    host->frame();
    EXPECT_EQ(positions(), (std::vector{240, 30, 120, 15}));
    locals().render.transform.set.resolution = 10;
    place_camera(12340, 1000);  // 1234 and 100 pixels
    host->frame();
    EXPECT_EQ(positions(), (std::vector{1074 - 394, 0, 120 + (1074 - 394 - 240) / 2, 0}));
}

TEST_F(Camera, InsideTheInnerRegionTheCameraMovesFreely) {
    region(1, 100, 50, 120, 100);  // {100, 219, 50, 149}
    region(2, 50, 20, 220, 160);   // {50, 269, 20, 179}
    element(0).region1 = 1;
    place_camera(200, 120);
    host->frame();
    EXPECT_EQ(positions(), (std::vector{0, 0, 0, 0}));
    place_camera(250, 160);
    host->frame();
    EXPECT_EQ(positions(), (std::vector{31, 11, 15, 5}));
    element(0).region2 = 2;
    element(0).speed = 4;
    place_camera(281, 171);  // window (250, 160): inside the outer region, so four pixels a frame
    host->frame();
    EXPECT_EQ((std::vector{element(0).x0, element(0).y0}), (std::vector{35, 15}));
    place_camera(335, 215);  // window (300, 200): past the outer region, brought back to its edge at once
    host->frame();
    EXPECT_EQ((std::vector{element(0).x0, element(0).y0}), (std::vector{35 + 31, 15 + 21}));
}

TEST_F(Camera, TheBackgroundFollowsByTheRatio) {
    struct Case {
        std::int32_t ratio, step, background;
    };
    const Case cases[] = {{0, 10, 0}, {50, 10, 20}, {300, 5, 1}, {-100, 7, -7}, {200, -9, -4}};
    for (const Case& c : cases) {
        element(0).camera = 0;
        element(0).x0 = 500;
        element(0).x1 = 500;
        host->frame();
        element(0).camera = camera;
        element(0).ratio = c.ratio;
        place_camera(500 + 160 + c.step, 100);
        host->frame();
        EXPECT_EQ(element(0).x0, 500 + c.step) << c.ratio;
        EXPECT_EQ(element(0).x1, 500 + c.background) << c.ratio;
    }
}

TEST_F(Camera, AlphaIsHeldAtEachStep) {
    element(0).alpha = 300;
    host->frame();
    EXPECT_EQ(element(0).alpha, 255);
    element(0).alpha = -4;
    EXPECT_EQ(host->call("scroll_move", 0), 1);
    EXPECT_EQ(element(0).alpha, 0);
}

// Without a camera, a jump of the foreground writes both positions: the background's wanted one is read first.
TEST_F(Camera, WithoutACameraBothPlanesGoWhereTheScriptPutsThem) {
    element(0).camera = 0;
    const std::vector<std::int32_t> wanted = {300, 250, 77, 12};
    element(0).x0 = wanted[0];
    element(0).y0 = wanted[1];
    element(0).x1 = wanted[2];
    element(0).y1 = wanted[3];
    host->frame();
    EXPECT_EQ(positions(), wanted);
    std::int32_t front_position[2] = {}, back_position[2] = {};
    ASSERT_EQ(scrolls().positions_get(0, 0, front_position, back_position), 1);
    EXPECT_EQ((std::vector{front_position[0], front_position[1], back_position[0], back_position[1]}), wanted);
}

// Ten scrolls at the same depth are drawn in the order they were queued, 9 first: scroll 0 lies on top.
TEST_F(Camera, TenScrollsAtOneDepthQueueFromTheLast) {
    for (std::int32_t i = 0; i < 10; ++i) {
        const std::int32_t solid =
            graphic(16, 16, [i](std::int32_t, std::int32_t) { return 0x100u + static_cast<std::uint32_t>(i); });
        ASSERT_EQ(host->call("scroll_start", i, 0, solid, 0, -1, 0), i);
    }
    host->frame();
    EXPECT_EQ(read_pixel(screen(), 100, 100), 0x100u);
    element(0).visible = 0;
    host->frame();
    EXPECT_EQ(read_pixel(screen(), 100, 100), 0x101u);
}

}  // namespace
}  // namespace qzv::test::scroll2d
