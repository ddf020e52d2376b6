// A long random walk of two planes, by the script's positions and by a camera through random regions and
// ratios: after every frame the window holds exactly what the graphics show at the positions written back, and a
// plane that does not repeat never shows past its graphic's edges.
#include <gmock/gmock.h>

#include <random>

#include "reference.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::int32_t steps = 1500;

class Walk : public ::testing::Test, protected ScrollHost {
protected:
    Walk() {
        std::mt19937 random(3);
        const auto noise = [&](std::int32_t, std::int32_t) { return random() % 4 == 0 ? 0u : random() | 1u; };
        front = graphic(173, 91, noise);
        back = graphic(300, 260, noise);
        target = graphic(200, 150, [](std::int32_t, std::int32_t) { return 0u; });
        region(1, 20, 10, 150, 100);
        EXPECT_EQ(host->call("scroll_start", 0, 0, front, back, 1, 1), 0);  // the foreground repeats across
        EXPECT_EQ(host->call("scroll_set_target", 0, 0, target, 1), 1);
        camera = host->spawn(1);
    }

    // Every window pixel against the graphics at the element's positions; the first few that differ are reported.
    std::int32_t window_differences() {
        const Element& e = element(0);
        const Bitmap& t = bitmap(0, target);
        const Case k{32, 2, 0, 255, false, false, false};
        std::int32_t wrong = 0;
        for (std::int32_t r = 0; r < 100; ++r) {
            for (std::int32_t c = 0; c < 150; ++c) {
                const std::uint32_t want = expected(k, plane_pixel(bitmap(0, front), e.x0, e.y0, c, r),
                                                    plane_pixel(bitmap(0, back), e.x1, e.y1, c, r), 0);
                if (read_pixel(t, 20 + c, 10 + r) != want) ++wrong;
            }
        }
        return wrong;
    }

    std::int32_t front = 0, back = 0, target = 0;
    ProcessId camera = 0;
};

TEST_F(Walk, TheWindowIsAlwaysWhatTheGraphicsShow) {
    std::mt19937 random(17);
    const auto uniform = [&](std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(random);
    };
    auto& at = reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(camera))->render.transform.position;
    for (std::int32_t step = 0; step < steps; ++step) {
        Element& e = element(0);
        const std::int32_t reach = uniform(0, 9) < 7 ? 6 : uniform(0, 1) == 0 ? 90 : 5000;
        if (uniform(0, 3) == 0) {
            e.camera = camera;
            at.x += uniform(-reach, reach);
            at.y += uniform(-reach, reach);
            e.region1 = uniform(-1, 3);
            e.region2 = uniform(-1, 3);
            e.speed = uniform(-1, 5);
            e.ratio = uniform(-300, 300);
            region(uniform(2, 3), uniform(-50, 250), uniform(-50, 200), uniform(-10, 200), uniform(-10, 150));
        } else {
            e.camera = 0;
            e.x0 += uniform(-reach, reach);
            e.y0 += uniform(-reach, reach);
            e.x1 += uniform(-reach, reach);
            e.y1 += uniform(-reach, reach);
        }
        host->frame();
        ASSERT_EQ(window_differences(), 0) << "step " << step;
        ASSERT_GE(element(0).x1, 0);
        ASSERT_LE(element(0).x1, 300 - 150);
        ASSERT_GE(element(0).y1, 0);
        ASSERT_LE(element(0).y1, 260 - 100);
    }
}

}  // namespace
}  // namespace qzv::test::scroll2d
