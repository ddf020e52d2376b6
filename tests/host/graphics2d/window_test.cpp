// The module in a real window: an X server of its own, whose window the host's SDL display makes, a picture drawn
// into the screen with OpenGL ES, and a screenshot that must show it pixel for pixel, in the middle of the desktop,
// once a frame has presented it. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/gl_host.h"
#include "tests/support/test_host.h"
#include "tests/support/virtual_screen.h"

namespace qzv::test {
namespace {

namespace fs = std::filesystem;

constexpr int server_width = 640, server_height = 480;
constexpr std::int32_t screen_width = 320, screen_height = 200;
constexpr std::int32_t picture_code = 1;
constexpr std::int32_t full_opacity = 255;
constexpr int attempts = 50;  // the server may take a moment to show what was presented
constexpr auto between_attempts = std::chrono::milliseconds(100);

// Bands that change along both axes, so that a shifted, flipped or channel-swapped copy cannot pass.
Rgb bands() {
    Rgb image{screen_width, screen_height, {}};
    for (std::int32_t y = 0; y < screen_height; ++y) {
        for (std::int32_t x = 0; x < screen_width; ++x) {
            const auto r = static_cast<std::uint32_t>(x * 255 / (screen_width - 1));
            const auto g = static_cast<std::uint32_t>(y * 255 / (screen_height - 1));
            const std::uint32_t b = (x / 8 + y / 8) % 2 == 0 ? 0x30 : 0xd0;
            image.pixels.push_back(r << 16 | g << 8 | b);
        }
    }
    return image;
}

TEST(GlWindow, AFrameDrawnWithGlIsShownInTheHostsWindow) {
    const auto xvfb = on_path("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(on_path("import")) << "the screenshot needs ImageMagick's import";
    VirtualScreen server(*xvfb, server_width, server_height);
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.name().c_str(), 1);
    GlHost gl({}, display::Backend::sdl);
    ASSERT_NE(gl.services().gl_interface, nullptr) << (gl.reports().empty() ? "" : gl.reports().front());
    ASSERT_TRUE(gl.set_mode(screen_width, screen_height));

    // Drawn once: the screen keeps it, and every frame presents it again.
    const Rgb drawn = bands();
    GlBitmap* picture = gl.add(0, picture_code, screen_width, screen_height, drawn.pixels);
    ASSERT_NE(picture, nullptr);
    const GlRect whole{0, 0, screen_width, screen_height};
    ASSERT_EQ(gl.support().gl_quad_prepare(gl.screen(), picture, 0, 0, full_opacity, 1, &whole), 1);
    gl.draw_quad(*picture, {0, 0, screen_width, screen_height}, {0, 0, 1, 1});

    const fs::path out = fs::path(QZV_TEST_OUTPUT_DIR) / "graphics2d_gl";
    fs::create_directories(out);
    const fs::path shot = out / "window-screenshot.ppm";
    write_ppm(out / "window-drawn.ppm", drawn);
    std::optional<std::pair<int, int>> where;
    for (int i = 0; i < attempts && !where; ++i) {
        gl.host().frame();
        std::this_thread::sleep_for(between_attempts);
        if (const std::optional<Rgb> screen = screenshot(server, shot)) where = find(*screen, drawn);
    }
    write_pngs({out / "window-drawn.ppm", shot});
    EXPECT_EQ(where, std::optional(std::pair{(server_width - screen_width) / 2, (server_height - screen_height) / 2}))
        << "the screenshot does not show the frame in the middle of the screen; see " << out;
    EXPECT_TRUE(gl.reports().empty()) << gl.reports().front();
    gl.end();
    unsetenv("DISPLAY");
}

}  // namespace
}  // namespace qzv::test
