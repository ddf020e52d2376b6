// The mode set and restore: the surfaces resized or remade, region 0 and the update rectangles of a new screen,
// sound paused and input re-attached around a device change, the mode-change byte while the other modules
// hear of the change, and a mode whose surfaces cannot be had.
#include <sys/resource.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "qzv/input_services.h"
#include "qzv/sound_services.h"
#include "video_support.h"

namespace qzv::test::graphics2d {
namespace {

// What the stand-in sound and input modules were asked, in order.
std::vector<std::string> heard;
GraphicsServices* table = nullptr;

std::int32_t pause_all(std::int32_t pause) {
    heard.push_back("pause " + std::to_string(pause));
    return 0;
}
std::int32_t reattach() {
    const VideoModeState& m = *table->video_mode;
    heard.push_back("reattach, mode change " + std::to_string(m.mode_change) + ", restore " +
                    std::to_string(table->restore_mode()));
    return 1;
}
void cursor_focus(std::int32_t flag) { heard.push_back("focus " + std::to_string(flag)); }

SoundServices sound{pause_all};
InputServices input{reattach, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cursor_focus, nullptr, nullptr};

class ModeSet : public Video {
protected:
    void SetUp() override {
        Video::SetUp();
        table = &services();
        heard.clear();
    }
    void TearDown() override {
        host->api().sound_services = nullptr;
        host->api().input_services = nullptr;
    }
};

TEST_F(ModeSet, ANewSizeKeepsTheSurfacesAndANewDepthRemakesThem) {
    Bitmap* const screen = services().screen;
    Bitmap* const ground = services().ground;
    ASSERT_EQ(call("mode_set", 640, 480), 1);
    EXPECT_EQ(services().screen, screen);
    EXPECT_EQ(services().ground, ground);
    EXPECT_EQ(screen->width, 640);
    EXPECT_EQ(ground->height, 480);
    EXPECT_EQ(ground->control_points[0].x, 320);
    EXPECT_EQ(services().regions[0].x1, 639);
    EXPECT_EQ(services().regions[0].y1, 479);
    ASSERT_EQ(call("mode_set", 320, 200, 16), 1);
    EXPECT_EQ(services().screen->depth, 16);
    EXPECT_EQ(services().ground->depth, 16);
    EXPECT_EQ(services().regions[0].x1, 319);
}

// Whatever the partial restore would keep, a new screen is cleared whole by its first frame.
TEST_F(ModeSet, ANewScreenForgetsTheUpdateRectanglesAndRestoresWhole) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    host->global<std::int32_t>("restore_type") = 0;
    host->frame();
    host->frame();
    auto* pixels = static_cast<std::uint32_t*>(services().screen->pixels);
    pixels[100] = 0x445566;
    host->frame();
    EXPECT_EQ(pixels[100], 0x445566u) << "a partial restore leaves what no rectangle names";
    ASSERT_EQ(call("mode_set", 320, 200, 32), 1);
    pixels = static_cast<std::uint32_t*>(services().screen->pixels);
    pixels[100] = 0x445566;
    host->frame();
    EXPECT_EQ(pixels[100], 0u);
}

TEST_F(ModeSet, SoundPausesAndInputIsReattachedAroundADeviceChange) {
    host->api().sound_services = &sound;
    host->api().input_services = &input;
    ASSERT_EQ(call("mode_set", 320, 200, 8, mode_centermouse), 1);
    ASSERT_EQ(call("mode_change", mode_fullscreen), 1);
    ASSERT_EQ(call("mode_change", mode_window), 1);
    // A mode set in a window needs no pause; every device change does. The restore asked for meanwhile is left
    // to the mode change under way, and a device change alone puts the cursor where the mouse is.
    EXPECT_THAT(heard, ::testing::ElementsAre("reattach, mode change 1, restore 1", "focus 1",             //
                                              "pause 1", "reattach, mode change 0, restore 1", "focus 0",  //
                                              "pause 0",                                                   //
                                              "pause 1", "reattach, mode change 0, restore 1", "focus 0",  //
                                              "pause 0"));
    EXPECT_EQ(mode().mode_change, 0);
}

TEST_F(ModeSet, RestoreConvertsTheWholePictureAgain) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    paint_screen();
    host->global<std::int32_t>("dump_type") = 0;
    host->frame();
    host->frame();
    static_cast<std::uint32_t*>(services().screen->pixels)[7] = 0x010203;
    EXPECT_EQ(services().restore_mode(), 1);
    host->frame();
    EXPECT_EQ(display().last_presented().at(7, 0) & 0xffffffu, 0x010203u);
}

bool reported(const qzv::host::Host& host, const std::string& text) {
    for (const auto& r : host.reports()) {
        if (r.text == text) return true;
    }
    return false;
}

// In a child process whose memory is capped, the surfaces of a large mode cannot be had: the mode in force
// stays, with its surfaces, their pictures, its depth and the 8-bit palette, and the result is 0. The child's
// exit status says what it found.
std::int32_t large_mode_fails(qzv::host::Host& host, GraphicsServices& s, display::MemoryDisplay& shown) {
    if (s.palette_set_entry(1, 63, 10, 20) != 1) return 20;
    std::uint8_t* palette = nullptr;
    if (s.palette_get(&palette) != 1) return 21;
    const std::vector<std::uint8_t> game_palette(palette, palette + 768);
    static_cast<std::uint8_t*>(s.ground->pixels)[5] = 7;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    const rlim_t now = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const rlimit cap{now + (256u << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &cap) != 0) return 10;
    Bitmap* const screen = s.screen;
    if (host.call<std::int32_t>("mode_set", 16000, 16000, 32) != 0) return 11;
    if (s.screen != screen || screen->width != 320 || screen->depth != 8) return 12;
    if (host.call<std::int32_t>("mode_get_width") != 320 || host.call<std::int32_t>("mode_get_bpp") != 8) return 13;
    if (s.video_mode->previous_depth != 8 || s.regions[0].x1 != 319) return 14;
    if (shown.settings().width != 320) return 15;
    if (s.palette_get(&palette) != 1 || !std::equal(game_palette.begin(), game_palette.end(), palette)) return 18;
    if (host.call<std::int32_t>("mode_set", 20000, 20000, 8) != 0 || screen->width != 320) return 16;
    if (!reported(host, "Error to Resize Ground 2D Surface")) return 17;
    // Room for the ground's new pixels (144 MB), not for the screen's as well: the ground keeps its picture.
    Bitmap* const ground = s.ground;
    void* const ground_pixels = ground->pixels;
    if (host.call<std::int32_t>("mode_set", 12000, 12000, 8) != 0) return 22;
    if (!reported(host, "Error to Resize Screen 2D Surface")) return 23;
    if (s.ground != ground || ground->width != 320 || ground->pixels != ground_pixels) return 24;
    if (static_cast<std::uint8_t*>(ground->pixels)[5] != 7) return 25;
    host.frame();
    return 0;
}

TEST_F(ModeSet, AModeWhoseSurfacesCannotBeHadLeavesTheFormerOne) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(std::_Exit(large_mode_fails(*host, services(), display())), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qzv::test::graphics2d
