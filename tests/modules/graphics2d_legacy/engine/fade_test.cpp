// Fades as a game program and the engine start them: the levels frame by frame, the speeds, the clamps, the
// "already there" answers, the blocking fade to black, and each depth's way of showing the levels.
#include <gmock/gmock.h>

#include <climits>
#include <vector>

#include "palette_support.h"

namespace qzv::test::graphics2d {
namespace {

constexpr std::int32_t grey100 = 25;  // a 6-bit component that the palette keeps as 100, so it shows the level itself

constexpr std::uint32_t grey(std::uint32_t level) { return level * 0x010101u; }

// An 8-bit screen of palette entry 1 at 100/100/100: the picture shows the fade's levels as its colour.
class Fades : public Palettes {
protected:
    void SetUp() override {
        Palettes::SetUp();
        services().palette_set_entry(1, grey100, grey100, grey100);
        paint_screen8(1);
        host->frame();
        ASSERT_EQ(shown(), grey(100));
    }

    std::int32_t fading() { return host->global<std::int32_t>("fading"); }
    // Frames until the fade ends; -1 when it has not ended within 100.
    std::int32_t frames_to_end() {
        for (std::int32_t n = 1; n <= 100; ++n) {
            host->frame();
            if (fading() == 0) return n;
        }
        return -1;
    }
};

TEST_F(Fades, TheLevelsMoveByIntegerSteps) {
    EXPECT_EQ(call("fade", 50, 50, 50, 8), 1);
    EXPECT_EQ(fading(), 1);
    for (const std::uint32_t level : {93, 87, 81, 75, 68, 62, 56}) {
        host->frame();
        EXPECT_EQ(shown(), grey(level));
        EXPECT_EQ(fading(), 1);
    }
    host->frame();
    EXPECT_EQ(shown(), grey(50));
    EXPECT_EQ(fading(), 0);
}

TEST_F(Fades, TheSpeedGivesTheNumberOfFrames) {
    struct Case {
        std::int32_t speed;
        std::int32_t frames;
    };
    const Case cases[] = {{3, 22}, {8, 8}, {1, 64}, {0, 64}, {-5, 64}, {64, 1}, {65, 1}, {INT_MAX, 1}};
    std::int32_t target = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        target = 150 - target;  // 50, 100, 50, ...: each fade goes somewhere new
        ASSERT_EQ(call("fade", target, target, target, c.speed), 1);
        EXPECT_EQ(frames_to_end(), c.frames);
        EXPECT_EQ(shown(), grey(static_cast<std::uint32_t>(target)));
    }
}

TEST_F(Fades, LevelsAreClampedToZeroAndTwoHundred) {
    EXPECT_EQ(call("fade", 300, -5, 100, 0), 1);
    EXPECT_EQ(frames_to_end(), 64);
    EXPECT_EQ(shown(), 0xfc0064u);  // 100 at 200 % is the palette's top, 252
}

TEST_F(Fades, EightBitLevelsRewriteThePalette) {
    EXPECT_EQ(call("fade", 150, 150, 150, 64), 1);
    host->frame();
    EXPECT_EQ(shown(), grey(176));
    EXPECT_EQ(entry(1), (std::array<std::uint8_t, 3>{100, 100, 100}));  // the program's palette stays
    EXPECT_EQ(call("fade", 0, 0, 0, 64), 1);
    host->frame();
    EXPECT_EQ(shown(), 0u);
}

TEST_F(Fades, TheSameFadeTwiceIsRefusedUnlessTheEngineFadedSince) {
    EXPECT_EQ(call("fade", 50, 50, 50, 8), 1);
    EXPECT_EQ(call("fade", 50, 50, 50, 8), 0);
    services().fade_in_start();
    EXPECT_EQ(call("fade", 100, 100, 100, 8), 1);  // the target is the engine's, but a script asks now
    EXPECT_EQ(call("fade", 100, 100, 100, 8), 0);
}

TEST_F(Fades, FadeOnAtFullLevelsDoesNothing) {
    EXPECT_EQ(call("fade_on"), 0);
    EXPECT_EQ(call("screen_fade_in"), 0);
    EXPECT_EQ(fading(), 0);
    ASSERT_EQ(call("fade", 0, 0, 0, 64), 1);
    host->frame();
    EXPECT_EQ(call("screen_fade_in"), 1);
    EXPECT_EQ(frames_to_end(), 8);
    EXPECT_EQ(shown(), grey(100));
}

TEST_F(Fades, FadeOffBlacksTheScreenInsideTheCallAndPresentsOnce) {
    const std::int32_t presented = display().presented();
    EXPECT_EQ(call("fade_off"), 1);
    EXPECT_EQ(fading(), 0);
    EXPECT_EQ(display().presented(), presented + 1);
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(call("screen_fade_out"), 0);  // already black
    EXPECT_EQ(display().presented(), presented + 1);
}

TEST_F(Fades, FadeOffFinishesAScriptsFadeToBlack) {
    ASSERT_EQ(call("fade", 0, 0, 0, 1), 1);
    for (int i = 0; i < 5; ++i) host->frame();
    ASSERT_EQ(shown(), grey(92));
    const std::int32_t presented = display().presented();
    EXPECT_EQ(call("fade_off"), 0);
    EXPECT_EQ(fading(), 0);
    EXPECT_EQ(display().presented(), presented + 1);
    EXPECT_EQ(shown(), 0u);
    host->frame();
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(call("fade_off"), 0);
    EXPECT_EQ(display().presented(), presented + 2);  // the frame's, not the call's
}

TEST_F(Fades, TheEngineFadesOutAtOnceAndInOverEightFrames) {
    const std::int32_t presented = display().presented();
    services().fade_off_now();
    EXPECT_EQ(fading(), 0);
    EXPECT_EQ(display().presented(), presented);  // nothing is shown in between
    host->frame();
    EXPECT_EQ(shown(), 0u);
    services().fade_in_start();
    EXPECT_EQ(fading(), 1);
    EXPECT_EQ(frames_to_end(), 8);
    EXPECT_EQ(shown(), grey(100));
}

// A script's fade(0, 0, 0) leaves fade_off to black the screen; the engine's own fade to black does not.
TEST_F(Fades, FadeOffAfterTheEnginesFadeToBlackFadesAgain) {
    services().fade_off_now();
    EXPECT_EQ(call("fade_off"), 1);
}

// A palette changed at 8 bits while the levels are not 100 % is shown at those levels.
TEST_F(Fades, APaletteChangeIsShownAtTheLevels) {
    ASSERT_EQ(call("fade", 50, 50, 50, 64), 1);
    host->frame();
    services().palette_set_entry(1, 50, 50, 50);  // 200
    host->frame();
    EXPECT_EQ(shown(), grey(100));
}

// At 16 and 32 bits the finished screen itself is rewritten, byte 3 cleared; with no restore, frame after frame.
class DeepFades : public Fades {
protected:
    void fill_screen(std::uint32_t value) {
        services().bitmap_clear(services().screen, value, 0);
        host->global<std::int32_t>("restore_type") = -1;
    }
    std::uint32_t pixel(std::int32_t x, std::int32_t y) {
        const Bitmap& s = *services().screen;
        const auto* row = static_cast<const std::uint8_t*>(s.pixels) + std::ptrdiff_t{y} * s.pitch;
        return s.depth == 16 ? reinterpret_cast<const std::uint16_t*>(row)[x]
                             : reinterpret_cast<const std::uint32_t*>(row)[x];
    }
};

TEST_F(DeepFades, ThirtyTwoBitScreensAreRescaledEveryFrame) {
    ASSERT_EQ(call("mode_set", 320, 200, 32), 1);
    settle();
    fill_screen(0xffc8c8c8);
    ASSERT_EQ(call("fade", 50, 50, 50, 64), 1);
    host->frame();
    EXPECT_EQ(pixel(0, 0), 0x00646464u);
    EXPECT_EQ(pixel(319, 199), 0x00646464u);
    host->frame();
    EXPECT_EQ(pixel(0, 0), 0x00323232u);  // the screen was not restored, so the level applies again
    ASSERT_EQ(call("fade", 200, 200, 200, 64), 1);
    host->frame();
    EXPECT_EQ(pixel(160, 100), 0x00ffffffu);
}

TEST_F(DeepFades, SixteenBitScreensKeepTheTopBitsOfEachChannel) {
    ASSERT_EQ(call("mode_set", 320, 200, 16), 1);
    settle();
    fill_screen(0xffff);
    ASSERT_EQ(call("fade", 50, 50, 50, 64), 1);
    host->frame();
    EXPECT_EQ(pixel(0, 0), 15u << 11 | 31u << 5 | 15u);
}

TEST_F(DeepFades, FadeOffLeavesADeepScreenBlack) {
    ASSERT_EQ(call("mode_set", 320, 200, 32), 1);
    settle();
    fill_screen(0xff102030);
    EXPECT_EQ(call("fade_off"), 1);
    EXPECT_EQ(pixel(0, 0), 0u);
    EXPECT_EQ(display().last_presented().at(0, 0) & 0xffffffu, 0u);
}

// A palette change at 8 bits that a frame has not yet shown asks for nothing on the deeper screen that follows:
// that screen is faded once a frame, by the frame alone.
TEST_F(DeepFades, APaletteChangeLeftFromEightBitsDoesNotFadeADeeperScreen) {
    ASSERT_EQ(call("fade", 50, 50, 50, 64), 1);
    host->frame();
    services().palette_set_entry(2, 1, 2, 3);
    ASSERT_EQ(call("mode_set", 320, 200, 32, mode_donotfade), 1);
    fill_screen(0xffc8c8c8);
    host->frame();
    EXPECT_EQ(pixel(0, 0), 0x00646464u);
}

// During a mode set the video mode state already holds the new mode while the old screen is faded out: the fade
// goes by the screen it finds.
TEST_F(DeepFades, TheFadeGoesByTheScreensOwnDepthAndSize) {
    VideoModeState& m = mode();
    const VideoModeState before = m;
    m.depth = 32;
    m.width = 1280;
    m.height = 1024;
    services().fade_off_now();
    m = before;
    EXPECT_EQ(pixel(0, 0) & 0xffu, 1u);  // an 8-bit screen fades its palette, not its pixels
    host->frame();
    EXPECT_EQ(shown(), 0u);

    ASSERT_EQ(call("mode_set", 320, 200, 32), 1);
    settle();
    fill_screen(0xffc8c8c8);
    m.depth = 8;
    services().fade_off_now();
    m.depth = 32;
    EXPECT_EQ(pixel(0, 0), 0u);  // a 32-bit screen is rewritten, whatever DEPTH says
}

TEST_F(DeepFades, AModeSetFadesTheOldScreenOutAndTheNewOneIn) {
    ASSERT_EQ(call("mode_set", 1280, 1024, 32), 1);
    EXPECT_EQ(fading(), 1);
    settle();
    ASSERT_EQ(call("mode_set", 320, 200, 16), 1);
    EXPECT_EQ(frames_to_end(), 8);
}

}  // namespace
}  // namespace qzv::test::graphics2d
