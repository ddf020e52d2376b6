// The SDL back end in a real window: an X server of its own, a known picture presented, and a screenshot that must
// show it pixel for pixel. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/memory_display.h"
#include "tests/support/virtual_screen.h"

namespace qzv::display {
namespace {

using test::find;
using test::on_path;
using test::Rgb;
using test::screenshot;
using test::VirtualScreen;
using test::write_pngs;
using test::write_ppm;

namespace fs = std::filesystem;

// Starts a private X server for each test, opens an SDL display on it, and compares what the
// server shows with what was drawn. A picture test configures and shows the display, then calls
// `present_and_find`, which locks part of the buffer, copies the pixels in, presents them and
// takes screenshots until the picture turns up or the attempts run out. The result is the place of
// the match on the screen, or nothing. The server has to be running and named in DISPLAY before
// the display is opened.
constexpr int screen_width = 800;
constexpr int screen_height = 600;
constexpr int attempts = 50;  // the server may take a moment to show what was presented
// With 50 attempts this allows about five seconds of waiting, besides the time the screenshots
// take.
constexpr auto between_attempts = std::chrono::milliseconds(100);

// Bands of colour that change along both axes, so that a shifted, scaled or channel-swapped copy cannot pass.
Rgb known_picture(int width, int height) {
    Rgb image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red rises from 0 to 255 across and green from 0 to 255 down, so both sides must be
            // at least 2 for the divisions. Blue is a checkerboard of 8-pixel cells, raised by
            // 0x20 on the diagonal, at most 0xf0. In a 320 by 240 picture, x = 100 and y = 50 give
            // red 79, green 53 and blue 0x30 (12 + 6 is even): 0x4f3530.
            const std::uint32_t r = (x * 255 / (width - 1)) & 0xff;
            const std::uint32_t g = (y * 255 / (height - 1)) & 0xff;
            const std::uint32_t b = ((x / 8 + y / 8) % 2 == 0 ? 0x30 : 0xd0) + (x == y ? 0x20 : 0);
            image.pixels.push_back(r << 16 | g << 8 | b);
        }
    }
    return image;
}

class DisplayWindow : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, but `TearDown` still
    // runs, perhaps with a null `display_`.
    void SetUp() override {
        const auto xvfb = on_path("Xvfb");
        if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(on_path("import")) << "the screenshot needs ImageMagick's import";
        server_.emplace(*xvfb, screen_width, screen_height);
        ASSERT_FALSE(server_->name().empty()) << "Xvfb did not start";
        // SDL finds the X server through DISPLAY, so it is set before `open`. Setting it here also
        // undoes the `unsetenv` of an earlier test.
        setenv("DISPLAY", server_->name().c_str(), 1);
        Opened opened = open({.backend = Backend::sdl, .title = "display test"});
        ASSERT_NE(opened.display, nullptr) << opened.status.detail;
        display_ = std::move(opened.display);
        fs::create_directories(out_);
    }
    void TearDown() override { display_.reset(); }

    // Draws `picture` through the display (at `at` in the buffer, the rest of the buffer being `expected`),
    // presents it, and waits until a screenshot shows `expected`.
    std::optional<std::pair<int, int>> present_and_find(const Rgb& picture, const std::string& name) {
        return present_and_find(picture, {0, 0, picture.width, picture.height}, picture, name);
    }
    std::optional<std::pair<int, int>> present_and_find(const Rgb& picture, const Area& at, const Rgb& expected,
                                                        const std::string& name) {
        {
            // The inner block ends the life of `locked` before anything is presented. A failed
            // lock is reported by EXPECT_TRUE and a return, since ASSERT_TRUE does not compile in
            // a function that returns a value.
            auto locked = display_->lock(at);
            EXPECT_TRUE(locked) << locked.status().detail;
            if (!locked) return std::nullopt;
            const Picture& p = locked.picture();
            // `picture` is indexed from the locked area's own corner, so it must be at least as
            // large as that area.
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x)
                    p.row(y)[x] = 0xff000000u | picture.at(x, y);  // the top byte is ignored
            }
        }
        const fs::path drawn = out_ / (name + "-drawn.ppm");
        const fs::path shot = out_ / (name + "-screenshot.ppm");
        write_ppm(drawn, expected);
        std::optional<std::pair<int, int>> where;
        std::optional<Rgb> screen;
        // Each attempt presents again and drains the event queue. An empty screenshot counts as a
        // miss and is tried again.
        for (int i = 0; i < attempts && !where; ++i) {
            EXPECT_TRUE(display_->present());
            while (display_->next_event()) {
            }
            std::this_thread::sleep_for(between_attempts);
            screen = screenshot(*server_, shot);
            if (screen) where = find(*screen, expected);
        }
        // Reached whether or not the picture was found, so a failing test has its images too.
        write_pngs({drawn, shot});
        return where;
    }

    // Members are destroyed in reverse order, so the server, declared first, outlives a display
    // that is still open.
    std::optional<VirtualScreen> server_;
    std::unique_ptr<Display> display_;
    fs::path out_ = fs::path(QZV_TEST_OUTPUT_DIR) / "display";
};

TEST_F(DisplayWindow, AWindowShowsThePresentedPicturePixelForPixel) {
    ASSERT_TRUE(display_->configure({320, 240, false, false, 0}));
    display_->show(true);
    const Rgb picture = known_picture(320, 240);
    const auto where = present_and_find(picture, "window");
    ASSERT_TRUE(where) << "the screenshot does not show the picture; see " << out_;
    EXPECT_FALSE(display_->minimised());
}

TEST_F(DisplayWindow, AWindowMovedShowsItsPictureThere) {
    ASSERT_TRUE(display_->configure({160, 120, false, false, 0}));
    display_->move_window(300, 200);
    display_->show(true);
    const auto where = present_and_find(known_picture(160, 120), "moved");
    ASSERT_TRUE(where) << "the screenshot does not show the picture; see " << out_;
    EXPECT_EQ(*where, std::make_pair(300, 200));
}

TEST_F(DisplayWindow, FullScreenAtTheScreensModeCoversTheScreen) {
    // Indexed by depth, hence 33 entries to make 32 a valid index.
    bool listed[33] = {};
    for (const Mode& m : display_->modes()) {
        if (m.width == screen_width && m.height == screen_height) listed[m.depth] = true;
    }
    ASSERT_TRUE(listed[8] && listed[16] && listed[32]) << "the screen's own mode is listed at every depth";
    EXPECT_EQ(display_->desktop_size(), std::make_pair(screen_width, screen_height));
    ASSERT_TRUE(display_->configure({screen_width, screen_height, true, false, 0}));
    display_->show(true);
    const auto where = present_and_find(known_picture(screen_width, screen_height), "fullscreen");
    ASSERT_TRUE(where) << "the screenshot does not show the picture; see " << out_;
    EXPECT_EQ(*where, std::make_pair(0, 0));
}

TEST_F(DisplayWindow, BackFromFullScreenAWindowShowsItsFillAndAPartLockedAlone) {
    ASSERT_TRUE(display_->configure({screen_width, screen_height, true, false, 0}));
    ASSERT_TRUE(display_->configure({200, 100, false, true, 0}));
    EXPECT_TRUE(display_->settings().vsync);
    ASSERT_TRUE(display_->set_vsync(false));
    display_->show(true);
    constexpr std::uint32_t ground = 0x336699;
    ASSERT_TRUE(display_->fill(0xff000000u | ground));
    const Rgb part = known_picture(100, 50);
    Rgb expected{200, 100, std::vector<std::uint32_t>(std::size_t{200} * 100, ground)};
    for (int y = 0; y < 50; ++y) {
        // The part's corner lands at index 25 * 200 + 50 = 5050 and its last pixel at 74 * 200 +
        // 149 = 14949, within the 20000 pixels.
        for (int x = 0; x < 100; ++x) expected.pixels[static_cast<std::size_t>(y + 25) * 200 + x + 50] = part.at(x, y);
    }
    const auto where = present_and_find(part, {50, 25, 100, 50}, expected, "part");
    ASSERT_TRUE(where) << "the screenshot does not show the picture; see " << out_;
}

TEST_F(DisplayWindow, TheMachinesDisplayIsTakenWhenThereIsOneAndMemoryOtherwise) {
    Opened with_screen = open({});
    ASSERT_NE(with_screen.display, nullptr);
    EXPECT_EQ(dynamic_cast<MemoryDisplay*>(with_screen.display.get()), nullptr);
    with_screen.display.reset();
    display_.reset();  // the video system closes with its last display

    // The X server is still running here: taking its name out of the environment is what makes it
    // unreachable. The automatic choice then falls back to memory, while SDL asked for by name
    // gives no display and a reason.
    unsetenv("DISPLAY");
    Opened without = open({});
    EXPECT_NE(dynamic_cast<MemoryDisplay*>(without.display.get()), nullptr);
    Opened asked = open({.backend = Backend::sdl});
    EXPECT_EQ(asked.display, nullptr);
    EXPECT_EQ(asked.status.failure, Failure::unavailable);
    EXPECT_FALSE(asked.status.detail.empty());
}

}  // namespace
}  // namespace qzv::display
