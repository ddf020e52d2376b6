// The presenter over the memory display: full screen at a mode of its own or centred in a larger one, a 2x
// filter in full screen, a lost display and its recovery, a display that refuses a size or whose buffer cannot
// be locked, the window's place and events, and a host without a display.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "video_support.h"

namespace qzv::test::graphics2d {
namespace {

using display::Failure;
using display::Operation;

class Presenter : public Video {};

TEST_F(Presenter, AFullScreenModeThatIsListedIsTakenAsItIs) {
    ASSERT_EQ(call("mode_set", 640, 480, 32, mode_fullscreen | mode_donotfade), 1);
    EXPECT_EQ(display().settings(), (display::Settings{640, 480, true, false, 0}));
    EXPECT_EQ(call("mode_is_emulated"), 0);
    EXPECT_EQ(call("mode_get_realwidth"), 640);
    EXPECT_EQ(call("mode_get_realheight"), 480);
    EXPECT_EQ(mode().picture_x_offset, 0);
    paint_screen();
    host->frame();
    EXPECT_EQ(picture_mismatch(0, 0), "");
}

// 400 x 300 is not listed: the smallest mode that holds it is 640 x 400, and the picture stands in its middle.
TEST_F(Presenter, AnEmulatedFullScreenModeCentresThePicture) {
    ASSERT_EQ(call("mode_set", 400, 300, 32, mode_fullscreen | mode_donotfade), 1);
    EXPECT_EQ(display().settings(), (display::Settings{640, 400, true, false, 0}));
    EXPECT_EQ(call("mode_is_emulated"), 1);
    EXPECT_EQ(call("mode_get_realwidth"), 640);
    EXPECT_EQ(call("mode_get_realheight"), 400);
    EXPECT_EQ(services().picture_x_offset_get(), 120);
    EXPECT_EQ(services().picture_y_offset_get(), 50);
    EXPECT_EQ(call("mode_get_width"), 400);
    paint_screen();
    host->frame();
    EXPECT_EQ(picture_mismatch(120, 50), "");
    write_shown("fullscreen-emulated-400x300");
}

// The doubled picture of 660 x 420 needs 800 x 600, although 640 x 400 would hold the screen itself.
TEST_F(Presenter, AFilteredFullScreenModeIsSearchedByTheFilteredSize) {
    ASSERT_EQ(call("mode_set", 330, 210, 32, mode_fullscreen | mode_donotfade, 0, 1, 0), 1);
    EXPECT_EQ(display().settings().width, 800);
    EXPECT_EQ(display().settings().height, 600);
    EXPECT_EQ(mode().picture_x_offset, 70);
    EXPECT_EQ(mode().picture_y_offset, 90);
    paint_screen();
    host->frame();
    EXPECT_EQ(picture_mismatch(70, 90, 2), "");
    write_shown("fullscreen-emulated-normal2x");
}

// The 100 % scanlines clear only the picture, row by row, in a buffer that is larger than it.
TEST_F(Presenter, ScanlinesInAnEmulatedModeDarkenOnlyThePicture) {
    ASSERT_EQ(call("mode_set", 400, 300, 32, mode_fullscreen | mode_donotfade, 0, 0, scanline_100), 1);
    paint_screen();
    host->frame();
    const display::Image& shown = display().last_presented();
    ASSERT_EQ(shown.width, 640);
    std::int32_t wrong = 0;
    for (std::int32_t y = 0; y < 400; ++y) {
        for (std::int32_t x = 0; x < 640; ++x) {
            const bool inside = x >= 120 && x < 520 && y >= 50 && y < 350;
            const std::uint32_t want = inside && (y - 50) % 2 == 0 ? pattern(x - 120, y - 50) : 0;
            wrong += (shown.at(x, y) & 0xffffffu) != want ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    write_shown("fullscreen-emulated-scanlines");
}

// While the display is lost nothing is shown; once it is back the whole picture is converted again, although
// the dump is partial and no rectangle names the change.
TEST_F(Presenter, ALostDisplayIsRecoveredAndTheNextPictureIsWhole) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    paint_screen();
    host->global<std::int32_t>("dump_type") = 0;
    host->frame();
    host->frame();
    EXPECT_EQ(picture_mismatch(0, 0), "");
    auto* pixels = static_cast<std::uint32_t*>(services().screen->pixels);
    pixels[10 * 320 + 10] = 0x123456;
    host->frame();
    EXPECT_NE(display().last_presented().at(10, 10) & 0xffffffu, 0x123456u) << "the partial path is in use";

    display().lose_device(1);
    const std::int32_t presented = display().presented();
    host->frame();  // still lost
    EXPECT_EQ(display().presented(), presented);
    host->frame();
    EXPECT_EQ(display().presented(), presented + 1);
    EXPECT_EQ(display().last_presented().at(10, 10) & 0xffffffu, 0x123456u);
    EXPECT_FALSE(display().lost());
}

TEST_F(Presenter, AFailedVsyncChangeSkipsTheFrameAndTheNextOneIsWhole) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    paint_screen();
    host->global<std::int32_t>("dump_type") = 0;
    host->frame();
    host->frame();
    static_cast<std::uint32_t*>(services().screen->pixels)[5] = 0xabcdef;
    display().fail(Operation::set_vsync, Failure::device_lost);
    host->global<std::int32_t>("vsync") = 1;
    const std::int32_t presented = display().presented();
    host->frame();
    EXPECT_EQ(display().presented(), presented);
    EXPECT_FALSE(display().settings().vsync);
    host->frame();
    EXPECT_EQ(display().presented(), presented + 1);
    EXPECT_EQ(display().last_presented().at(5, 0) & 0xffffffu, 0xabcdefu);
    EXPECT_TRUE(display().settings().vsync) << "the recovery makes the display with the wait asked for";
    EXPECT_EQ(call("mode_get_vsync"), 1);
}

TEST_F(Presenter, TheWaitForTheRefreshOutlivesALostDisplay) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    host->global<std::int32_t>("vsync") = 1;
    host->frame();
    ASSERT_TRUE(display().settings().vsync);
    ASSERT_EQ(display().calls(Operation::set_vsync), 1);
    display().lose_device();
    host->frame();
    EXPECT_FALSE(display().lost());
    EXPECT_TRUE(display().settings().vsync);
    // Lost while it was made at a new size, the display is given the new size with the wait.
    display().fail(Operation::configure, Failure::device_lost);
    ASSERT_EQ(call("mode_set", 640, 480), 1);
    host->frame();
    EXPECT_EQ(display().settings(), (display::Settings{640, 480, false, true, 0}));
}

// Once a device is made, a display that has no memory for a new size, or cannot take it, leaves the former mode
// in force: the engine reports it as its own fault, the result is 0, and frames show the former mode.
TEST_F(Presenter, ADisplayThatRefusesASizeLeavesTheFormerMode) {
    struct Case {
        const char* what;
        Failure injected;  // none: the size itself is refused
        std::vector<qzv::host::Argument> arguments;
        const char* report;
    };
    const std::vector<Case> cases = {
        {"mode_set", Failure::out_of_memory, {640, 480}, "GRAPHICS2D: Reset (WINDOWED): Out of memory"},
        {"mode_set", Failure::invalid_call, {640, 480, 16}, "GRAPHICS2D: Reset (WINDOWED): Invalid call"},
        {"mode_change", Failure::out_of_memory, {mode_fullscreen}, "GRAPHICS2D: Reset (FULLSCREEN): Out of memory"},
        {"mode_set_filter", Failure::out_of_memory, {1}, "GRAPHICS2D: Reset (WINDOWED): Out of memory"},
        // Rows padded past 65535 pixels: more than INT32_MAX bytes for the display, though not for the screen.
        {"mode_set", Failure::none, {65535, 8192, 8}, "GRAPHICS2D: Reset (WINDOWED): Invalid call"},
        {"virtualresolution_set", Failure::none, {65535, 8192, 0, 1}, "GRAPHICS2D: Reset (WINDOWED): Invalid call"},
    };
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    Bitmap* const screen = services().screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.report);
        host->clear_reports();
        if (c.injected != Failure::none) display().fail(Operation::configure, c.injected);
        EXPECT_EQ(host->call_with(c.what, c.arguments).int_value, 0);
        EXPECT_EQ(call("mode_get_width"), 320);
        EXPECT_EQ(call("mode_get_bpp"), 32);
        EXPECT_EQ(call("mode_get_type"), 1);
        EXPECT_EQ(call("mode_get_filter", 0), 0);
        EXPECT_EQ(call("virtualresolution_is_emulated"), 0);
        EXPECT_EQ(host->system().fullscreen[0], 0);
        EXPECT_EQ(services().screen, screen);
        EXPECT_EQ(screen->width, 320);
        EXPECT_EQ(display().settings(), (display::Settings{320, 200, false, false, 0}));
        EXPECT_THAT(host->reports(), ::testing::Contains(::testing::Field(&qzv::host::Report::text, c.report)));
        paint_screen();
        host->frame();
        EXPECT_EQ(picture_mismatch(0, 0), "");
    }
}

// A refused mode that asked to fade brings the screen back in, though the fade setting goes back to the former
// one; a virtual resolution leaves a running fade alone when it does not fade itself.
TEST_F(Presenter, FadesAroundARefusedModeAndAVirtualResolution) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    display().fail(Operation::configure, Failure::out_of_memory);
    EXPECT_EQ(call("mode_set", 640, 480, 32, host->constant("mode_fade")), 0);
    EXPECT_EQ(services().fade_on_mode_change, 0);
    EXPECT_EQ(host->global<std::int32_t>("fading"), 1);  // fading back in
    settle();
    ASSERT_EQ(call("fade", 50, 50, 50, 1), 1);
    host->frame();
    EXPECT_EQ(call("virtualresolution_set", 640, 400, 0, 1), 1);
    EXPECT_EQ(host->global<std::int32_t>("fading"), 1);
    EXPECT_EQ(call("virtualresolution_set", 0, 0, 0, 0), 1);
    EXPECT_EQ(host->global<std::int32_t>("fading"), 1);
    EXPECT_EQ(call("mode_set", 320, 200), 1);  // a mode set ends it
    EXPECT_EQ(host->global<std::int32_t>("fading"), 0);
}

// The present path never reports: a display that cannot be made again while it recovers skips the frame and
// stays lost until a later frame gets it back.
TEST_F(Presenter, ARecoveryThatFailsSkipsTheFrameAndTriesAgain) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    display().fail(Operation::configure, Failure::device_lost);
    ASSERT_EQ(call("mode_set", 640, 480), 1);
    host->clear_reports();
    display().fail(Operation::configure, Failure::unavailable);
    const std::int32_t presented = display().presented();
    host->frame();
    EXPECT_EQ(display().presented(), presented);
    EXPECT_TRUE(host->reports().empty());
    host->frame();
    EXPECT_EQ(display().presented(), presented + 1);
    EXPECT_EQ(display().last_presented().width, 640);
}

// A centred window stands in the middle of the desktop (1920 x 1080 for the memory display); one that is not
// centred stays where it is.
TEST_F(Presenter, ACentredWindowIsPutInTheMiddleOfTheDesktop) {
    EXPECT_EQ(display().window_position(), std::make_pair(800, 440));
    ASSERT_EQ(call("mode_set", 320, 200, 8, 0, 1, 0), 1);  // the doubled picture is centred
    EXPECT_EQ(display().window_position(), std::make_pair(640, 340));
    EXPECT_EQ(mode().window_x, 640);
    ASSERT_EQ(call("mode_set", 640, 480, 8, mode_donotcenterwindow), 1);
    EXPECT_EQ(display().window_position(), std::make_pair(640, 340));
    ASSERT_EQ(call("mode_set", 2000, 1200, 8, mode_centerwindow, 0, 0), 1);
    EXPECT_EQ(display().window_position(), std::make_pair(-40, -60));
}

// A window that keeps its size stays where the user moved it, through a restore and a mode set of the same size.
TEST_F(Presenter, AWindowThatKeepsItsSizeStaysWhereItWasMoved) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    display().move_window(5, 5);
    EXPECT_EQ(services().restore_mode(), 1);
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    EXPECT_EQ(display().window_position(), std::make_pair(5, 5));
}

// A wait for the refresh that the display refuses never stops the frames: the frame is shown with the former
// wait, and the next one asks again.
TEST_F(Presenter, ARefusedVsyncIsDroppedAndFramesGoOn) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    display().fail(Operation::set_vsync, Failure::unavailable);
    host->global<std::int32_t>("vsync") = 1;
    const std::int32_t presented = display().presented();
    host->frame();
    host->frame();
    EXPECT_EQ(display().presented(), presented + 2);
    EXPECT_TRUE(display().settings().vsync);  // taken at the second frame
    // Lost while changing it, and then refused again and again when it comes back: one frame is skipped.
    host->global<std::int32_t>("vsync") = 0;
    host->frame();
    display().fail(Operation::set_vsync, Failure::device_lost);
    host->global<std::int32_t>("vsync") = 1;
    host->frame();
    display().fail(Operation::configure, Failure::unavailable, 1000);
    const std::int32_t before = display().presented();
    for (int i = 0; i < 5; ++i) host->frame();
    EXPECT_GE(display().presented(), before + 3);
}

// RestoreMode makes the palette video table again from the program's palette: a fade stopped halfway no longer
// shows, and the picture is converted whole.
TEST_F(Presenter, RestoreBuildsTheEightBitVideoTableAgain) {
    ASSERT_EQ(call("mode_set", 320, 200, 8, mode_donotfade), 1);
    ASSERT_EQ(services().palette_set_entry(1, 63, 0, 0), 1);
    Bitmap& s = *services().screen;
    for (std::int32_t y = 0; y < s.height; ++y) {
        std::fill_n(static_cast<std::uint8_t*>(s.pixels) + std::ptrdiff_t{y} * s.pitch, s.width, std::uint8_t{1});
    }
    host->global<std::int32_t>("restore_type") = -1;
    host->global<std::int32_t>("dump_type") = 0;
    ASSERT_EQ(call("fade", 50, 50, 50, 64), 1);
    host->frame();
    host->frame();
    ASSERT_EQ(host->global<std::int32_t>("fading"), 0);
    ASSERT_EQ(display().last_presented().at(0, 0) & 0xffffffu, 0x7e0000u);
    EXPECT_EQ(services().restore_mode(), 1);
    host->frame();
    EXPECT_EQ(display().last_presented().at(0, 0) & 0xffffffu, 0xfc0000u);
    EXPECT_EQ(display().last_presented().at(319, 199) & 0xffffffu, 0xfc0000u);
}

// A new palette changes every pixel of an 8-bit screen, though no rectangle names one: that frame is whole.
TEST_F(Presenter, ThePaletteChangedAtEightBitsConvertsTheWholePicture) {
    ASSERT_EQ(call("mode_set", 320, 200, 8, mode_donotfade), 1);
    Bitmap& s = *services().screen;
    for (std::int32_t y = 0; y < s.height; ++y) {
        std::fill_n(static_cast<std::uint8_t*>(s.pixels) + std::ptrdiff_t{y} * s.pitch, s.width, std::uint8_t{1});
    }
    host->global<std::int32_t>("restore_type") = -1;
    host->global<std::int32_t>("dump_type") = 0;
    host->frame();
    host->frame();
    ASSERT_EQ(services().palette_set_entry(1, 63, 0, 0), 1);
    host->frame();
    const display::Image& shown = display().last_presented();
    EXPECT_EQ(shown.at(0, 0) & 0xffffffu, 0xfc0000u);
    EXPECT_EQ(shown.at(319, 199) & 0xffffffu, 0xfc0000u);
    ASSERT_EQ(services().palette_set_entry(1, 0, 0, 63), 1);
    host->frame();
    EXPECT_EQ(display().last_presented().at(160, 100) & 0xffffffu, 0x0000fcu);
}

// A buffer that cannot be locked twice in a row gets a surface of the engine's own, copied in at the offsets.
TEST_F(Presenter, ADisplayThatCannotBeLockedGetsASurfaceOfTheEnginesOwn) {
    display().fail(Operation::lock, Failure::invalid_call, 2);
    ASSERT_EQ(call("mode_set", 400, 300, 32, mode_fullscreen | mode_donotfade), 1);
    paint_screen();
    host->frame();
    EXPECT_EQ(picture_mismatch(120, 50), "");
    host->frame();
    EXPECT_EQ(picture_mismatch(120, 50), "");
    display().fail(Operation::lock, Failure::invalid_call, 1);  // the copy cannot be made: nothing is shown
    const std::int32_t presented = display().presented();
    host->frame();
    EXPECT_EQ(display().presented(), presented);
}

TEST_F(Presenter, TheSameWindowedModeTwiceLeavesTheDisplayAlone) {
    const std::int32_t configures = display().calls(Operation::configure);
    EXPECT_EQ(call("mode_set", 320, 200, 8), 1);
    EXPECT_EQ(display().calls(Operation::configure), configures);
    EXPECT_EQ(call("mode_set", 320, 200, 32), 1);  // the depth is part of what the display was made for
    EXPECT_EQ(display().calls(Operation::configure), configures + 1);
    EXPECT_EQ(call("mode_set", 320, 200, 32, mode_bufferflip), 1);
    EXPECT_EQ(display().calls(Operation::configure), configures + 1);
}

// Without a handler of the test's own, the host asks the graphics module to present an exposed window again and
// to restore the mode of a restored one.
TEST_F(Presenter, TheWindowsEventsReachTheServiceTable) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    host->frame();
    std::int32_t presented = display().presented();
    display().push_event(display::Event::exposed);
    host->frame();
    EXPECT_EQ(display().presented(), presented + 2);
    presented = display().presented();
    const std::int32_t fills = display().calls(Operation::fill);
    display().set_minimised(true);
    display().set_minimised(false);
    host->frame();
    EXPECT_EQ(display().calls(Operation::fill), fills + 1);
    EXPECT_EQ(display().presented(), presented + 1);
}

// A host whose window table gives no display: the surfaces and region 0 are made all the same, every mode set
// gives 0, and frames present nothing.
void* no_display() { return nullptr; }

TEST(PresenterWithoutDisplay, SurfacesAreMadeAndPresentingIsSkipped) {
    auto host = host_with({module_name});
    host->system().window->window_handle = no_display;
    host->start();
    auto& s = *static_cast<GraphicsServices*>(host->api().graphics_services);
    ASSERT_NE(s.screen, nullptr);
    EXPECT_EQ(s.screen->width, 320);
    EXPECT_EQ(host->call<std::int32_t>("mode_set", 640, 480, 32), 0);
    EXPECT_EQ(s.screen->width, 640);
    EXPECT_EQ(s.ground->depth, 32);
    EXPECT_EQ(s.regions[0].x1, 639);
    EXPECT_EQ(s.regions[0].y1, 479);
    s.present();
    host->frame();
    host->frame();
    auto& memory = dynamic_cast<display::MemoryDisplay&>(host->display());
    EXPECT_EQ(memory.calls(Operation::configure), 0);
    EXPECT_EQ(memory.presented(), 0);
    EXPECT_EQ(s.restore_mode(), 0);
    // Switching a virtual resolution off gives 1 whatever the mode set gave; switching it on gives that.
    EXPECT_EQ(host->call<std::int32_t>("virtualresolution_set", 800, 600, 0, 1), 0);
    EXPECT_EQ(host->call<std::int32_t>("virtualresolution_set", 0, 0, 0, 0), 1);
    EXPECT_EQ(s.video_mode->mode_is_virtual, 0);
}

}  // namespace
}  // namespace qzv::test::graphics2d
