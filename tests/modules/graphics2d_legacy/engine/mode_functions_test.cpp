// The mode script functions as a game program calls them: the overloads of mode_set, the refusals that change
// nothing, mode_change, the filter, the renderer, set_fps and the getters.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "video_support.h"

namespace qzv::test::graphics2d {
namespace {

using display::Operation;
using qzv::host::Argument;

class ModeFunctions : public Video {
protected:
    std::int32_t call_args(const char* name, const std::vector<std::int32_t>& values) {
        std::vector<Argument> arguments(values.begin(), values.end());
        return host->call_with(name, arguments).int_value;
    }
    const display::Settings& shown() { return display().settings(); }
};

TEST_F(ModeFunctions, StartsAt320x200x8InAWindowOfThatSize) {
    EXPECT_EQ(call("mode_get_width"), 320);
    EXPECT_EQ(call("mode_get_height"), 200);
    EXPECT_EQ(call("mode_get_bpp"), 8);
    EXPECT_EQ(call("mode_get_type"), 1);
    EXPECT_EQ(call("mode_get_bufferbehaviour"), mode_buffercopy);
    EXPECT_EQ(call("mode_get_realwidth"), 0);
    EXPECT_EQ(call("mode_is_emulated"), 0);
    EXPECT_EQ(shown(), (display::Settings{320, 200, false, false, 0}));
}

// Each step starts from the mode that the one before left.
TEST_F(ModeFunctions, TheArgumentCountPicksTheParameters) {
    struct Step {
        std::vector<std::int32_t> arguments;
        std::int32_t width, height, depth, rate, scale;
    };
    const std::vector<Step> steps = {
        {{320, 240, 32}, 320, 240, 32, 0, 0},
        {{640480}, 640, 480, 8, 0, 0},  // a mode code always sets 8 bits
        {{320, 240, 32}, 320, 240, 32, 0, 0},
        {{640, 480}, 640, 480, 32, 0, 0},  // the depth is kept
        {{1280, 1024}, 1280, 1024, 32, 0, 0},
        {{12801024}, 1280, 1024, 8, 0, 0},
        {{320, 200, 32, mode_donotfade, 60}, 320, 200, 32, 60, 0},
        {{320, 200, 32, 0, 1, 0}, 320, 200, 32, 60, 1},      // six: the fifth is the scale
        {{320, 200, 32, 0, 75, 2, 0}, 320, 200, 32, 75, 2},  // seven: the fifth is the rate
        {{400, 300}, 400, 300, 32, 75, 2},                   // scale and rate kept
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::PrintToString(s.arguments));
        EXPECT_EQ(call_args("mode_set", s.arguments), 1);
        EXPECT_EQ(call("mode_get_width"), s.width);
        EXPECT_EQ(call("mode_get_height"), s.height);
        EXPECT_EQ(call("mode_get_bpp"), s.depth);
        EXPECT_EQ(call("mode_get_rate"), s.rate);
        EXPECT_EQ(call("mode_get_filter", 0), s.scale);
        const std::int32_t factor = s.scale != 0 ? 2 : 1;
        EXPECT_EQ(shown().width, factor * s.width);
        EXPECT_EQ(shown().height, factor * s.height);
        EXPECT_EQ(mode().mode_change, 0);
        EXPECT_EQ(mode().previous_depth, s.depth);
    }
    EXPECT_EQ(call_args("set_mode", {320200}), 1);
    EXPECT_EQ(mode().width, 320);
    EXPECT_EQ(mode().depth, 8);
}

TEST_F(ModeFunctions, ARefusedModeChangesNothing) {
    ASSERT_EQ(call("mode_set", 320, 240, 32), 1);
    const VideoModeState before = mode();
    Bitmap* const screen = services().screen;
    const std::int32_t configures = display().calls(Operation::configure);
    const std::vector<std::vector<std::int32_t>> refused = {
        {31, 200},
        {200, 31},
        {31200},                   // 31 x 200
        {65536, 32},               // a side past 65535
        {46341, 46341, 8},         // more than INT32_MAX bytes
        {32768, 32768, 8},         // the picture fits, but not its 32-bit copy on the display
        {40000, 100, 8, 0, 1, 0},  // the doubled picture is wider than 65535
        {320, 200, 24},
        {320, 200, 8, 0, -1},
        {320, 200, 8, 0, 3, 0},
        {320, 200, 8, 0, -1, 0},
    };
    for (const auto& arguments : refused) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(call_args("mode_set", arguments), int_min);
        EXPECT_EQ(mode().width, before.width);
        EXPECT_EQ(mode().height, before.height);
        EXPECT_EQ(mode().depth, before.depth);
        EXPECT_EQ(mode().filter_width, before.filter_width);
        EXPECT_EQ(mode().rate, before.rate);
        EXPECT_EQ(services().filter_scale_value, 0);
    }
    EXPECT_EQ(services().screen, screen);
    EXPECT_EQ(display().calls(Operation::configure), configures);
    EXPECT_TRUE(host->reports().empty());
}

TEST_F(ModeFunctions, ModeChangeResetsTheDeviceOnlyWhenSomethingOfItChanged) {
    ASSERT_EQ(call("mode_set", 640, 480, 32, mode_donotfade), 1);
    Bitmap* const screen = services().screen;
    const RegionBox region = services().regions[0];
    const std::int32_t configures = display().calls(Operation::configure);
    EXPECT_EQ(call("mode_change", mode_window), 0);
    EXPECT_EQ(call("mode_change", 0, 70), 0);  // a window has no rate
    EXPECT_EQ(call("mode_get_rate"), 70);
    EXPECT_EQ(call("mode_change", mode_buffercopy), 0);
    EXPECT_EQ(display().calls(Operation::configure), configures);

    // Of a pair, the member that changes something counts.
    EXPECT_EQ(call("mode_change", mode_window | mode_fullscreen, 0), 1);
    EXPECT_EQ(shown(), (display::Settings{640, 480, true, false, 0}));
    EXPECT_EQ(call("mode_get_type"), 2);
    EXPECT_EQ(host->system().fullscreen[0], 1);
    EXPECT_EQ(call("mode_get_realwidth"), 640);
    EXPECT_EQ(services().screen, screen);
    EXPECT_EQ(services().regions[0].x1, region.x1);
    EXPECT_EQ(services().regions[0].y1, region.y1);

    // The buffer behaviour alone remakes nothing on the display.
    EXPECT_EQ(call("mode_change", mode_buffercopy | mode_bufferflip), 1);
    EXPECT_EQ(call("mode_get_bufferbehaviour"), mode_bufferflip);
    EXPECT_EQ(display().calls(Operation::configure), configures + 1);

    EXPECT_EQ(call("mode_change", mode_window | mode_fullscreen), 1);
    EXPECT_FALSE(shown().fullscreen);
    EXPECT_EQ(host->system().fullscreen[0], 0);
    EXPECT_EQ(call("mode_change", -1), int_min);
    EXPECT_EQ(call("mode_change", 0, -1), int_min);
}

// In full screen a new rate makes the mode again, though the display, which the rate never reaches, stays.
TEST_F(ModeFunctions, ANewRateInFullScreenMakesTheModeAgain) {
    ASSERT_EQ(call("mode_set", 640, 480, 32, mode_fullscreen | mode_donotfade), 1);
    paint_screen();
    host->global<std::int32_t>("dump_type") = 0;
    host->frame();
    host->frame();
    static_cast<std::uint32_t*>(services().screen->pixels)[3] = 0x0a0b0c;
    const std::int32_t configures = display().calls(Operation::configure);
    const std::int32_t fills = display().calls(Operation::fill);
    EXPECT_EQ(call("mode_change", 0, 75), 1);
    EXPECT_EQ(call("mode_get_rate"), 75);
    EXPECT_EQ(display().calls(Operation::configure), configures);
    EXPECT_EQ(display().calls(Operation::fill), fills + 1);
    EXPECT_EQ(shown().rate, 0);
    host->frame();
    EXPECT_EQ(display().last_presented().at(3, 0) & 0xffffffu, 0x0a0b0cu) << "converted whole";
    EXPECT_EQ(call("mode_change", 0, 75), 0);
}

// Without the fade around mode changes, a fade that runs is ended at once, at its target: a bright colour of
// the 8-bit screen shows black.
TEST_F(ModeFunctions, AModeSetWithoutFadingEndsARunningFade) {
    ASSERT_EQ(call("mode_set", 320, 200, 8, mode_donotfade), 1);
    ASSERT_EQ(services().palette_set_entry(1, 63, 63, 63), 1);
    ASSERT_EQ(call("fade", 0, 0, 0, 1), 1);
    host->frame();
    ASSERT_EQ(host->global<std::int32_t>("fading"), 1);
    ASSERT_EQ(call("mode_set", 320, 240), 1);
    EXPECT_EQ(host->global<std::int32_t>("fading"), 0);
    Bitmap& s = *services().screen;
    for (std::int32_t y = 0; y < s.height; ++y) {
        std::fill_n(static_cast<std::uint8_t*>(s.pixels) + std::ptrdiff_t{y} * s.pitch, s.width, std::uint8_t{1});
    }
    host->global<std::int32_t>("restore_type") = -1;
    host->frame();
    EXPECT_EQ(display().last_presented().at(0, 0) & 0xffffffu, 0u);
}

TEST_F(ModeFunctions, TheFilterDoublesTheDisplayOnlyBetweenNoScaleAndScaled) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    Bitmap* const screen = services().screen;
    EXPECT_EQ(call("mode_set_filter", 1), 1);
    EXPECT_EQ(shown().width, 640);
    EXPECT_EQ(mode().filter_doubled, 1);
    EXPECT_EQ(services().screen, screen);
    EXPECT_EQ(screen->width, 320);
    const std::int32_t configures = display().calls(Operation::configure);
    EXPECT_EQ(call("mode_set_filter", 2), 1);  // scale2x: the same display
    EXPECT_EQ(display().calls(Operation::configure), configures);
    EXPECT_EQ(call("mode_get_filter", 0), 2);
    paint_screen();
    host->frame();
    EXPECT_EQ(display().last_presented().width, 640);
    EXPECT_EQ(call("mode_set_filter", 0), 1);
    EXPECT_EQ(shown().width, 320);
    EXPECT_EQ(mode().filter_doubled, 0);
    for (const auto& arguments : std::vector<std::vector<std::int32_t>>{{3}, {-1}, {0, -1}, {0, 0, 16}, {0, 0, -1}}) {
        EXPECT_EQ(call_args("mode_set_filter", arguments), int_min);
    }
}

// filter_extra_rows is kept and reported, and the picture is that of the scale in force.
TEST_F(ModeFunctions, ExtraRowsAreKeptButPickNoOtherConverter) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    EXPECT_EQ(call("mode_set_filter", 1, 0, 15), 1);
    EXPECT_EQ(call("mode_get_filter", 3), 15);
    paint_screen();
    host->frame();
    EXPECT_EQ(picture_mismatch(0, 0, 2), "");
    EXPECT_EQ(call("mode_get_filter", 4), int_min);
}

TEST_F(ModeFunctions, ScanlinesOffKeepTheirPercentForTheNextModeSet) {
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade, 0, 0, scanline_100 | 1), 1);
    EXPECT_EQ(call("mode_get_filter", 1), 1);
    EXPECT_EQ(call("mode_get_filter", 2), scanline_100);
    EXPECT_EQ(services().scanline_column, 4);
    EXPECT_EQ(call("mode_set_filter", 0), 1);  // scanline 0: off, the percent kept
    EXPECT_EQ(call("mode_get_filter", 1), 0);
    EXPECT_EQ(call("mode_get_filter", 2), scanline_100);
    EXPECT_EQ(services().scanline_column, 0);
    EXPECT_EQ(call("mode_set", 320, 200), 1);
    EXPECT_EQ(services().scanline_column, 4);
    EXPECT_EQ(call("mode_set_filter", 0, 32 | 64), 1);  // the first percentage named wins
    EXPECT_EQ(call("mode_get_filter", 2), 32);
    EXPECT_EQ(services().scanline_column, 2);
}

TEST_F(ModeFunctions, TheRendererTakesOnlyItsOwnValues) {
    EXPECT_EQ(call("mode_set_renderer", 1, 1), 1);
    EXPECT_EQ(call("mode_get_renderer", 0), 1);
    EXPECT_EQ(call("mode_get_renderer", 1), 0);  // the software driver has no SIMD
    EXPECT_EQ(call("mode_set_renderer", 2, 0), int_min);
    EXPECT_EQ(call("mode_set_renderer", 3), int_min);
    EXPECT_EQ(call("mode_set_renderer", 2, 1), 1);
    EXPECT_EQ(call("mode_get_renderer", 0), 2);
    EXPECT_EQ(call("mode_get_renderer", 1), 1);
    EXPECT_EQ(call("mode_set_renderer", -1), 1);
    EXPECT_EQ(call("mode_get_renderer", 0), 2);  // every x86-64 processor has MMX, so the test chooses its driver
    EXPECT_EQ(call("mode_get_renderer", 1), 1);
    EXPECT_EQ(call("mode_get_renderer", 2), int_min);
}

// Another module hears of every mode change after start-up, while the mode-change byte is set, with the new
// screen already in the service table; a new renderer is a mode change too.
TEST(ModeHooks, ClientsHearOfModeChangesAfterStartUpWithTheNewScreen) {
    auto host = host_with({module_name, "QZV_test_mode_listener"});
    host->start();
    auto heard = [&](const char* name) { return host->global<std::int32_t>(name); };
    ASSERT_EQ(host->call<std::int32_t>("mode_set", 320, 240), 1);
    EXPECT_EQ(heard("mode_hooks"), 0) << "start-up lasts until the first frame, and its mode sets raise no hook";
    host->frame();
    ASSERT_EQ(host->call<std::int32_t>("mode_set", 640, 480, 16), 1);
    EXPECT_EQ(heard("mode_hooks"), 1);
    EXPECT_EQ(heard("mode_hook_change"), 1);
    EXPECT_EQ(heard("mode_hook_width"), 640);
    EXPECT_EQ(heard("mode_hook_depth"), 16);
    ASSERT_EQ(host->call<std::int32_t>("mode_set_renderer", 1), 1);
    EXPECT_EQ(heard("mode_hooks"), 2);
    EXPECT_EQ(heard("mode_hook_change"), 0);
    ASSERT_EQ(host->call<std::int32_t>("mode_change", mode_fullscreen), 1);
    EXPECT_EQ(heard("mode_hooks"), 3);
    EXPECT_EQ(heard("mode_hook_change"), 0);
    EXPECT_EQ(host->call<std::int32_t>("mode_change", mode_fullscreen), 0);
    EXPECT_EQ(heard("mode_hooks"), 3);
}

std::vector<std::pair<std::int32_t, std::int32_t>> fps_asked;
void record_fps(std::int32_t fps, std::int32_t jump) { fps_asked.emplace_back(fps, jump); }

TEST_F(ModeFunctions, SetFpsClampsWhatItPasses) {
    fps_asked.clear();
    host->system().host_set_fps = record_fps;
    for (const auto& [fps, jump] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{5000, 500}, {-3, -1}, {0, 7}, {60, 2}}) {
        EXPECT_EQ(call("set_fps", fps, jump), 1);
    }
    EXPECT_THAT(fps_asked,
                ::testing::ElementsAre(std::pair{1000, 100}, std::pair{1, 0}, std::pair{0, 7}, std::pair{60, 2}));
}

TEST_F(ModeFunctions, ModeExistsAsksTheListOfTheDepth) {
    EXPECT_EQ(call("mode_exists", 640, 480, 32), 1);
    EXPECT_EQ(call("mode_exists", 640, 480, 16, 75), 1);
    EXPECT_EQ(call("mode_exists", 640, 480, 8, 70), 0);
    EXPECT_EQ(call("mode_exists", 640, 480, 24), 0);
    EXPECT_EQ(call("mode_exists", 641, 480, 8), 0);
}

// A wait for the refresh asked for at an unchanged size reaches the display with the next present.
TEST_F(ModeFunctions, VsyncAtTheSameSizeTakesEffectWithTheNextFrame) {
    ASSERT_EQ(call("mode_set", 320, 200, 8, mode_waitvsync), 1);
    EXPECT_EQ(call("mode_get_vsync"), 1);
    EXPECT_EQ(host->global<std::int32_t>("vsync"), 1);
    EXPECT_FALSE(shown().vsync);
    host->frame();
    EXPECT_TRUE(shown().vsync);
    EXPECT_EQ(display().calls(Operation::set_vsync), 1);
    host->frame();
    EXPECT_EQ(display().calls(Operation::set_vsync), 1);
    ASSERT_EQ(call("mode_set", 640, 480, 8, mode_donotwaitvsync), 1);  // a new size: vsync goes with it
    EXPECT_FALSE(shown().vsync);
    host->frame();
    EXPECT_EQ(display().calls(Operation::set_vsync), 1);
}

}  // namespace
}  // namespace qzv::test::graphics2d
