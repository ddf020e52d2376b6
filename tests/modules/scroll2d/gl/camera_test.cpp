// The camera step over the OpenGL ES graphics module, whose camera stands at a float position: the position
// divided by its resolution as a float, the regions' tests and the steps worked in floats and each step taken
// toward zero, the background's step the truncation of the foreground's times 100.0 over the ratio, and positions
// that are no number or no finite one.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "gl_scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

struct Region {
    std::int32_t x, y, width, height;
};

struct CameraCase {
    const char* name;
    float x, y;
    std::int32_t resolution, ratio;
    std::optional<Region> inner, outer;
    std::int32_t speed;
    std::vector<std::int32_t> expected;  // x0, y0, x1, y1 after one frame
};

// Both planes start at (0, 0) and repeat both ways in a window of 320 x 200, whose centre is (160, 100).
const CameraCase camera_cases[] = {
    {"at the window's centre", 160, 100, 0, 200, {}, {}, 0, {0, 0, 0, 0}},
    {"resolution 10 at x = 1234 counts as 123.4", 1234, 1000, 10, 200, {}, {}, 0, {-36, 0, -18, 0}},
    {"steps toward zero", 170.9f, 89.5f, 0, 200, {}, {}, 0, {10, -10, 5, -5}},
    {"ratio 300: a step of 5 moves the background by 1", 165, 100, 0, 300, {}, {}, 0, {5, 0, 1, 0}},
    {"ratio 50: the background twice as far", 165, 103, 0, 50, {}, {}, 0, {5, 3, 10, 6}},
    {"a negative ratio", 167, 100, 0, -7, {}, {}, 0, {7, 0, -100, 0}},
    {"ratio 0 keeps the background still", 190, 40, 0, 0, {}, {}, 0, {30, -60, 0, 0}},
    {"past the inner region by 31.5", 250.5f, 120, 0, 200, Region{100, 50, 120, 100}, {}, 0, {31, 0, 15, 0}},
    {"inside the outer region at speed 4", 180, 91.5f, 0, 200, {}, Region{0, 0, 320, 200}, 4, {4, -4, 2, -2}},
    {"outside the outer region at once", 400, 100, 0, 200, {}, Region{0, 0, 320, 200}, 4, {81, 0, 40, 0}},
    {"no number, no step; an infinite one to the edge of the ints",
     nan,
     infinity,
     0,
     200,
     {},
     {},
     0,
     {0, std::numeric_limits<std::int32_t>::max(), 0, 1073741824}},
};

TEST(GlScrollCamera, FollowsAFloatPosition) {
    for (const CameraCase& c : camera_cases) {
        SCOPED_TRACE(c.name);
        GlScrollHost h;
        const Paint paint = [](std::int32_t x, std::int32_t y) { return 0x100u + static_cast<std::uint32_t>(x + y); };
        const std::int32_t front = h.graphic(first_loose_code, 64, 64, paint);
        const std::int32_t back = h.graphic(first_loose_code + 1, 32, 32, paint);
        for (const auto& [number, r] : {std::pair{1, c.inner}, std::pair{2, c.outer}}) {
            if (r) {
                ASSERT_TRUE(h.gl.define_region(number, r->x, r->y, r->width, r->height)) << number;
            }
        }
        ASSERT_EQ(h.host().call("scroll_start", 0, 0, front, back, -1, 0), 0);
        const ProcessId camera = h.host().spawn(1);
        GlRenderEntity::Transform& t = h.locals(camera).render.transform;
        t.position.x = c.x;
        t.position.y = c.y;
        t.set.resolution = c.resolution;
        Element& e = h.element(0);
        e.camera = camera;
        e.ratio = c.ratio;
        e.region1 = c.inner ? 1 : -1;
        e.region2 = c.outer ? 2 : -1;
        e.speed = c.speed;
        h.host().frame();
        EXPECT_EQ((std::vector{e.x0, e.y0, e.x1, e.y1}), c.expected);
    }
}

}  // namespace
}  // namespace qzv::test::scroll2d
