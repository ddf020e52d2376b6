// The graphics module in a real window: an X server of its own, the SDL display behind the host's window table,
// a frame drawn into the screen bitmap, and a screenshot that must show it pixel for pixel. Skipped where Xvfb
// is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine_support.h"
#include "qzv/graphics_services.h"
#include "tests/support/test_host.h"
#include "tests/support/virtual_screen.h"

namespace qzv::test::graphics2d {
namespace {

namespace fs = std::filesystem;

constexpr int screen_width = 640;
constexpr int screen_height = 480;
constexpr int attempts = 50;  // the server may take a moment to show what was presented
constexpr auto between_attempts = std::chrono::milliseconds(100);

// Bands that change along both axes, drawn into the 32-bit screen bitmap as a game program's frame would be.
Rgb draw(Bitmap& screen) {
    Rgb drawn{screen.width, screen.height, {}};
    for (std::int32_t y = 0; y < screen.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(screen.pixels) +
                                                     std::ptrdiff_t{y} * screen.pitch);
        for (std::int32_t x = 0; x < screen.width; ++x) {
            const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / (screen.width - 1));
            const std::uint32_t g = static_cast<std::uint32_t>(y * 255 / (screen.height - 1));
            const std::uint32_t b = (x / 8 + y / 8) % 2 == 0 ? 0x30 : 0xd0;
            row[x] = r << 16 | g << 8 | b;
            drawn.pixels.push_back(row[x]);
        }
    }
    return drawn;
}

TEST(PresenterWindow, AFrameDrawnIntoTheScreenIsShownInTheWindow) {
    const auto xvfb = on_path("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(on_path("import")) << "the screenshot needs ImageMagick's import";
    VirtualScreen server(*xvfb, screen_width, screen_height);
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.name().c_str(), 1);
    qzv::host::Options options = test_options();
    options.display = display::Backend::sdl;
    auto host = std::make_unique<qzv::host::Host>(options);
    host->load(module_name);
    host->start();
    ASSERT_EQ(host->call<std::int32_t>("mode_set", 320, 240, 32, mode_donotfade), 1);
    auto& s = *static_cast<GraphicsServices*>(host->api().graphics_services);
    host->global<std::int32_t>("restore_type") = -1;  // the frames show the screen as drawn
    const Rgb drawn = draw(*s.screen);

    const fs::path out = fs::path(QZV_TEST_OUTPUT_DIR) / "video";
    fs::create_directories(out);
    const fs::path shot = out / "window-screenshot.ppm";
    write_ppm(out / "window-drawn.ppm", drawn);
    std::optional<std::pair<int, int>> where;
    for (int i = 0; i < attempts && !where; ++i) {
        host->frame();
        std::this_thread::sleep_for(between_attempts);
        if (const std::optional<Rgb> screen = screenshot(server, shot)) where = find(*screen, drawn);
    }
    write_pngs({out / "window-drawn.ppm", shot});
    EXPECT_TRUE(where) << "the screenshot does not show the frame; see " << out;
    host.reset();
    unsetenv("DISPLAY");
}

}  // namespace
}  // namespace qzv::test::graphics2d
