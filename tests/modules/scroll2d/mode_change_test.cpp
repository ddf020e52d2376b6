// The scrolls across the graphics module's changes: a change of mode stops every scroll and resets its element, a
// change of renderer leaves them running, and a scroll keeps the graphic that it targets across both, while one
// that targets the screen follows the new screen.
#include <gmock/gmock.h>

#include <vector>

#include "scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::uint32_t plane_colour = 0x123456u;

class ModeChange : public ::testing::Test, protected ScrollHost {
protected:
    ModeChange() {
        plane = graphic(800, 600, [](std::int32_t, std::int32_t) { return plane_colour; });
        target = graphic(100, 80, [](std::int32_t, std::int32_t) { return 0u; });
        host->frame();  // the graphics module's start ends with its first frame; its changes reach the hooks after
        EXPECT_EQ(host->call("scroll_set_target", 1, 0, target, -1), 1);
    }
    std::int32_t plane = 0, target = 0;
};

TEST_F(ModeChange, ANewModeStopsEveryScrollAndANewRendererNone) {
    struct Case {
        const char* what;
        std::vector<host::Argument> arguments;
        bool stops;
        std::int32_t width, height;  // of the screen after it
    };
    const Case cases[] = {
        {"mode_set", {640, 480, 32, mode_donotfade}, true, 640, 480},
        {"mode_set_renderer", {2}, false, 640, 480},
        {"mode_set_renderer", {1}, false, 640, 480},
        {"mode_set", {320, 200, 32, mode_donotfade}, true, 320, 200},
    };
    for (const Case& c : cases) {
        for (std::int32_t scroll = 0; scroll < 2; ++scroll) {
            ASSERT_EQ(host->call("scroll_start", scroll, 0, plane, 0, -1, 0), scroll);
            element(scroll).z = 7;
        }
        ASSERT_EQ(host->call_with(c.what, c.arguments).int_value, 1) << c.what;
        for (std::int32_t scroll = 0; scroll < 2; ++scroll) {
            EXPECT_EQ(scrolls().is_selected(scroll, 0), c.stops ? 0 : 1) << c.what << " " << scroll;
            EXPECT_EQ(element(scroll).z, c.stops ? defaults.z : 7) << c.what << " " << scroll;
            if (c.stops) {
                ASSERT_EQ(host->call("scroll_start", scroll, 0, plane, 0, -1, 0), scroll);
            }
        }
        clear_screen();
        graphics().bitmap_clear(&bitmap(0, target), 0, 0);
        host->frame();
        ASSERT_EQ((std::vector{screen().width, screen().height}), (std::vector{c.width, c.height})) << c.what;
        EXPECT_EQ(read_pixel(screen(), c.width - 1, c.height - 1), plane_colour) << c.what;
        EXPECT_EQ(read_pixel(bitmap(0, target), 99, 79), plane_colour) << c.what;
    }
}

}  // namespace
}  // namespace qzv::test::scroll2d
