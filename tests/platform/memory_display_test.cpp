/*
 * Checks a display whose picture lives in memory, so that drawing, presenting and failures can be
 * tested without a screen. Pixels are written through a lock or by fill into a buffer, and present
 * copies that buffer to the picture that last_presented returns; most tests compare the two sides
 * of this step. A size must be configured first, and a lock must end before the next lock, fill or
 * present. Failures are set up in advance with fail or lose_device, and a lost display has to
 * recover before it presents again.
 */
#include "platform/display/memory_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qzv::display {
namespace {

// The fields are width, height, full screen, vsync and rate. A rate of 0 asks for no particular
// one: full screen at 640 x 480 is accepted with 0 but refused with the unlisted 85.
constexpr Settings window_640{640, 480, false, false, 0};

// A display configured as a 640 x 480 window.
struct MemoryDisplayTest : ::testing::Test {
    MemoryDisplay display;
    void SetUp() override { ASSERT_TRUE(display.configure(window_640)); }

    // Writes a picture that differs at every pixel, stepping by the pitch.
    void draw_pattern(std::uint32_t seed) {
        // Each value is the seed xor (y << 12 | x). Since x stays below 4096, the two parts do not
        // overlap and no two pixels are equal: (3, 2) gives 0x2003 before the seed is applied. The
        // lock ends on return, so a caller can present straight away.
        auto locked = display.lock();
        ASSERT_TRUE(locked);
        const Picture& p = locked.picture();
        for (std::int32_t y = 0; y < p.height; ++y) {
            for (std::int32_t x = 0; x < p.width; ++x) p.row(y)[x] = seed ^ static_cast<std::uint32_t>(y << 12 | x);
        }
    }
};

TEST(MemoryDisplayModes, EveryMachineModeAtEightSixteenAndThirtyTwoBitsWithItsRate) {
    const MemoryDisplay display({.machine_modes = {{640, 480, 32, 60}, {640, 480, 32, 75}, {800, 600, 32, 56}}});
    // The three machine modes come back once for each depth, nine in all, ordered by depth first
    // and then as the machine lists them. Their own depth of 32 does not limit the result.
    const std::vector<Mode> expected = {
        {640, 480, 8, 60},  {640, 480, 8, 75},  {800, 600, 8, 56},  {640, 480, 16, 60}, {640, 480, 16, 75},
        {800, 600, 16, 56}, {640, 480, 32, 60}, {640, 480, 32, 75}, {800, 600, 32, 56},
    };
    EXPECT_EQ(display.modes(), expected);
    EXPECT_EQ(desktop_depth, 32);
    EXPECT_TRUE(MemoryDisplay({.machine_modes = {}}).modes().empty());
    // With no list given the display has one of its own: 30 entries, which at three depths each
    // makes ten machine modes.
    EXPECT_EQ(MemoryDisplay().modes().size(), 30u);
}

TEST_F(MemoryDisplayTest, ConfigureTakesWindowsAndListedFullScreenModesAndRefusesTheRest) {
    struct Case {
        Settings settings;
        Failure failure;
    };
    // Full screen needs a listed size and, when a rate is named, a listed rate; a window needs
    // neither. Sizes below 1 or too large are an invalid call instead of an unsupported mode, and
    // 65536 x 1 shows that a side is limited even when the buffer would be small.
    const Case cases[] = {
        {{320, 200, false, false, 0}, Failure::none},
        {{1, 1, false, true, 0}, Failure::none},
        {{333, 7, false, false, 0}, Failure::none},  // a window takes any size
        {{640, 480, true, false, 0}, Failure::none},
        {{640, 480, true, true, 75}, Failure::none},
        {{640, 480, true, false, 85}, Failure::unsupported_mode},
        {{641, 480, true, false, 0}, Failure::unsupported_mode},
        {{0, 480, false, false, 0}, Failure::invalid_call},
        {{640, -1, false, false, 0}, Failure::invalid_call},
        {{65536, 1, false, false, 0}, Failure::invalid_call},
        {{65535, 65535, false, false, 0}, Failure::invalid_call},  // 16 GiB of buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.settings.width << "x" << c.settings.height << " full "
                                        << c.settings.fullscreen << " rate " << c.settings.rate);
        // Every case starts from the same settings, so that a refused one has a known state to
        // fall back to.
        ASSERT_TRUE(display.configure(window_640));
        const Status s = display.configure(c.settings);
        EXPECT_EQ(s.failure, c.failure);
        // A refused configure leaves both the settings and the buffer as they were, which the size
        // of the locked picture confirms.
        const Settings& in_force = c.failure == Failure::none ? c.settings : window_640;
        EXPECT_EQ(display.settings(), in_force);
        auto locked = display.lock();
        ASSERT_TRUE(locked);
        EXPECT_EQ(locked.picture().width, in_force.width);
        EXPECT_EQ(locked.picture().height, in_force.height);
    }
}

TEST_F(MemoryDisplayTest, TheLockedPictureHasAPitchWiderThanItsRowsAndPartsSeeTheSameMemory) {
    auto whole = display.lock();
    ASSERT_TRUE(whole);
    // A copy, because the lock is moved away below. Its pixels may be used just while the lock
    // lasts; after that the test reads nothing but the pitch.
    const Picture p = whole.picture();
    // The pitch counts bytes: 640 pixels and 8 of padding at 4 bytes each make 2592. Code that
    // steps from row to row by the width would drift by 8 pixels a row.
    EXPECT_EQ(p.pitch, (640 + 8) * 4);
    p.row(1)[-1] = 0xdead;  // the padding at the end of row 0
    p.row(10)[20] = 0x123456;
    {
        // One lock at a time: the second is refused, and its status tells why. While the first is
        // held, present and fill are refused as well.
        Locked again = display.lock();
        EXPECT_EQ(again.status().failure, Failure::invalid_call);
    }
    EXPECT_EQ(display.present().failure, Failure::invalid_call);
    EXPECT_EQ(display.fill(0).failure, Failure::invalid_call);
    { Locked gone = std::move(whole); }  // the lock ends with the last object that holds it

    // The part starts at x = 20, y = 10, so its first pixel is the one written above through
    // row(10)[20]. It keeps the pitch of the whole picture, without which its second row would
    // start at the wrong place.
    auto part = display.lock({20, 10, 100, 50});
    ASSERT_TRUE(part);
    EXPECT_EQ(part.picture().pixels[0], 0x123456u);
    EXPECT_EQ(part.picture().width, 100);
    EXPECT_EQ(part.picture().height, 50);
    EXPECT_EQ(part.picture().pitch, p.pitch);
}

TEST_F(MemoryDisplayTest, LocksOfAreasNotWhollyInsideThePictureAreRefused) {
    // One pixel too far is enough for a refusal: 631 + 10 = 641 and 471 + 10 = 481. In the last
    // cases position plus size exceeds a 32-bit integer, so a sum that wrapped round to a negative
    // number would wrongly let them pass.
    const Area outside[] = {{-1, 0, 10, 10}, {0, -1, 10, 10},       {631, 0, 10, 10},      {0, 471, 10, 10},
                            {0, 0, 0, 10},   {0, 0, 10, 0},         {0, 0, 641, 1},        {0, 0, 1, 481},
                            {1, 1, -5, 5},   {2147483647, 0, 1, 1}, {1, 0, 2147483647, 1}, {0, 1, 1, 2147483647}};
    for (const Area& a : outside) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " " << a.width << "x" << a.height);
        EXPECT_EQ(display.lock(a).status().failure, Failure::invalid_call);
    }
    // 630 + 10 = 640 and 470 + 10 = 480 just touch the edges and are allowed. Each lock is a
    // temporary that ends with its statement, so the next one is not refused.
    EXPECT_TRUE(display.lock({630, 470, 10, 10}));
    EXPECT_TRUE(display.lock({0, 0, 640, 480}));
}

TEST_F(MemoryDisplayTest, PresentShowsTheBufferWhichKeepsItsPixelsFromFrameToFrame) {
    ASSERT_TRUE(display.fill(0x00ff8040));
    ASSERT_TRUE(display.present());
    EXPECT_EQ(display.last_presented().width, 640);
    EXPECT_EQ(display.last_presented().height, 480);
    // The presented picture is packed: 640 x 480 values without the padding of the locked buffer.
    EXPECT_EQ(display.last_presented().pixels, std::vector<std::uint32_t>(std::size_t{640} * 480, 0x00ff8040));

    draw_pattern(0x00abcdef);
    ASSERT_TRUE(display.present());
    // A copy, since later presents change what last_presented returns.
    const Image first = display.last_presented();
    EXPECT_EQ(first.at(0, 0), 0x00abcdefu);
    // 479 << 12 | 639 is 0x1DF27F, and with the seed the corner holds 0xB63F90.
    EXPECT_EQ(first.at(639, 479), 0x00abcdefu ^ (479u << 12 | 639u));

    ASSERT_TRUE(display.present());  // nothing drawn: the same picture again
    EXPECT_EQ(display.last_presented().pixels, first.pixels);
    ASSERT_TRUE(display.lock({5, 6, 1, 1}));
    // The temporary lock lives to the end of the statement, so the write happens under it and the
    // present below finds the buffer free.
    display.lock({5, 6, 1, 1}).picture().pixels[0] = 7;
    ASSERT_TRUE(display.present());
    EXPECT_EQ(display.last_presented().at(5, 6), 7u);
    EXPECT_EQ(display.last_presented().at(6, 6), first.at(6, 6));
    EXPECT_EQ(display.presented(), 4);
}

// A writer that overwrites its area finds there whatever the display had; outside the area, and for every other
// writer, the buffer holds the picture last presented, however the presents went.
TEST_F(MemoryDisplayTest, AnOverwritingLockKeepsEverythingOutsideItsArea) {
    auto paint = [&](const Area& area, Contents contents, std::uint32_t value) {
        auto locked = display.lock(area, contents);
        ASSERT_TRUE(locked);
        const Picture& p = locked.picture();
        for (std::int32_t y = 0; y < p.height; ++y) std::fill_n(p.row(y), p.width, value);
    };
    // The same formula as draw_pattern with the same seed, so it tells what a pixel outside the
    // painted area must still hold.
    const auto pattern = [](std::int32_t x, std::int32_t y) {
        return 0x00abcdefu ^ static_cast<std::uint32_t>(y << 12 | x);
    };
    draw_pattern(0x00abcdef);
    ASSERT_TRUE(display.present());
    // The area covers 10 to 29 on both axes, so (29, 29) is painted while (9, 10) and (30, 29) lie
    // just outside.
    paint({10, 10, 20, 20}, Contents::overwrite, 5);
    ASSERT_TRUE(display.present());
    const Image& part = display.last_presented();
    EXPECT_EQ(part.at(10, 10), 5u);
    EXPECT_EQ(part.at(29, 29), 5u);
    EXPECT_EQ(part.at(9, 10), pattern(9, 10));
    EXPECT_EQ(part.at(30, 29), pattern(30, 29));
    EXPECT_EQ(part.at(639, 479), pattern(639, 479));

    paint({0, 0, 640, 480}, Contents::overwrite, 9);
    ASSERT_TRUE(display.present());
    // A display that swapped between two buffers could bring back the older picture here; the
    // second present must show the nines again.
    ASSERT_TRUE(display.present());  // nothing drawn in between
    EXPECT_EQ(display.last_presented().pixels, std::vector<std::uint32_t>(std::size_t{640} * 480, 9));
    paint({100, 0, 1, 1}, Contents::keep, 3);
    ASSERT_TRUE(display.present());
    EXPECT_EQ(display.last_presented().at(100, 0), 3u);
    EXPECT_EQ(display.last_presented().at(101, 0), 9u);
    EXPECT_EQ(display.last_presented().at(0, 479), 9u);

    // A present that fails shows nothing new: the picture before it stays the one shown.
    paint({0, 0, 640, 480}, Contents::overwrite, 4);
    // The buffer already holds 4 everywhere, but the last picture shown still has the 3. The
    // buffer outlives the loss, so the first present after the recovery shows the 4.
    display.lose_device();
    EXPECT_FALSE(display.present());
    EXPECT_EQ(display.last_presented().at(100, 0), 3u);
    ASSERT_TRUE(display.recover());
    ASSERT_TRUE(display.present());
    EXPECT_EQ(display.last_presented().at(100, 0), 4u);
}

TEST_F(MemoryDisplayTest, OnlyANewSizeMakesANewZeroedBuffer) {
    draw_pattern(0x11);
    // Full screen, vsync and rate all change, but the size does not, so the drawing stays: 0x11 ^
    // 0x2003 = 0x2012 at (3, 2).
    ASSERT_TRUE(display.configure({640, 480, true, true, 60}));  // same size, full screen
    ASSERT_TRUE(display.present());
    EXPECT_EQ(display.last_presented().at(3, 2), 0x11u ^ (2u << 12 | 3u));

    ASSERT_TRUE(display.configure({800, 600, false, false, 0}));
    ASSERT_TRUE(display.present());
    EXPECT_EQ(display.last_presented().pixels, std::vector<std::uint32_t>(std::size_t{800} * 600, 0));
}

TEST_F(MemoryDisplayTest, AFailureAskedForComesOnceAndChangesNothing) {
    struct Case {
        Operation operation;
        Failure failure;
    };
    const Case cases[] = {
        {Operation::configure, Failure::out_of_memory}, {Operation::configure, Failure::unavailable},
        {Operation::set_vsync, Failure::invalid_call},  {Operation::fill, Failure::unavailable},
        {Operation::lock, Failure::unavailable},        {Operation::present, Failure::invalid_call},
    };
    // Differs from window_640 in every field, so a failed configure that took over part of it
    // would show in the settings.
    const Settings other{800, 600, true, true, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(c.operation));
        // A new display for each case, so that nothing armed or drawn in one reaches the next.
        MemoryDisplay d;
        ASSERT_TRUE(d.configure(window_640));
        ASSERT_TRUE(d.fill(0x0a0b0c));
        ASSERT_TRUE(d.present());
        auto run = [&] {
            switch (c.operation) {
                case Operation::configure:
                    return d.configure(other);
                case Operation::set_vsync:
                    return d.set_vsync(true);
                case Operation::fill:
                    return d.fill(0x999999);
                case Operation::lock: {
                    auto locked = d.lock();
                    // Writes just when the lock was granted; the refused lock must leave the fill
                    // colour in the first pixel.
                    if (locked) locked.picture().pixels[0] = 0x999999;
                    return locked.status();
                }
                case Operation::present:
                    return d.present();
                case Operation::recover:
                    return d.recover();
            }
            // Every listed operation returns inside the switch, so this is reached just for a
            // value outside them.
            return Status{};
        };
        d.fail(c.operation, c.failure);
        // This first call uses up the failure. The present below therefore succeeds even in the
        // case that armed present itself, and it shows the old colour everywhere if the failed
        // call changed nothing.
        EXPECT_EQ(run().failure, c.failure);
        EXPECT_EQ(d.settings(), window_640);
        EXPECT_FALSE(d.lost());
        ASSERT_TRUE(d.present()) << "the failure must not leave the display lost";
        EXPECT_EQ(d.last_presented().pixels, std::vector<std::uint32_t>(std::size_t{640} * 480, 0x0a0b0c));
        EXPECT_TRUE(run()) << "the second call works";
    }
}

TEST_F(MemoryDisplayTest, AFailureCanComeSeveralTimesInARow) {
    // The last argument is the number of calls that fail. The count of presents below is 1 and not
    // 3, because failed ones are left out.
    display.fail(Operation::present, Failure::unavailable, 2);
    EXPECT_EQ(display.present().failure, Failure::unavailable);
    EXPECT_EQ(display.present().failure, Failure::unavailable);
    EXPECT_TRUE(display.present());
    EXPECT_EQ(display.presented(), 1);
}

TEST_F(MemoryDisplayTest, ALostDisplayShowsNothingUntilItRecovers) {
    ASSERT_TRUE(display.fill(0x204060));
    ASSERT_TRUE(display.present());
    // The 2 is the number of recoveries that fail before one succeeds: the first two calls below
    // report device_lost and the third brings the display back.
    display.lose_device(2);
    ASSERT_TRUE(display.fill(0x0));  // the buffer stays ours while the display is gone
    EXPECT_EQ(display.present().failure, Failure::device_lost);
    EXPECT_EQ(display.last_presented().at(0, 0), 0x204060u);

    EXPECT_EQ(display.recover().failure, Failure::device_lost);
    EXPECT_EQ(display.recover().failure, Failure::device_lost);
    EXPECT_TRUE(display.lost());
    EXPECT_TRUE(display.recover());
    EXPECT_FALSE(display.lost());
    ASSERT_TRUE(display.present());
    EXPECT_EQ(display.last_presented().at(0, 0), 0u);
    EXPECT_TRUE(display.recover()) << "nothing to do when the display is there";
    // Three calls while the display was lost and one when it was not: failed and needless
    // recoveries are counted too.
    EXPECT_EQ(display.calls(Operation::recover), 4);
}

TEST_F(MemoryDisplayTest, AFailedRecoveryLeavesTheDisplayLost) {
    display.lose_device();
    // The recovery fails for a reason other than the loss itself, and the display must still count
    // as lost, so that the caller knows to try again.
    display.fail(Operation::recover, Failure::out_of_memory);
    EXPECT_EQ(display.recover().failure, Failure::out_of_memory);
    EXPECT_TRUE(display.lost());
    EXPECT_TRUE(display.recover());
    EXPECT_TRUE(display.present());
}

TEST_F(MemoryDisplayTest, ALossAskedForAsAFailureLosesTheDisplayAsARealOneWould) {
    // Unlike the other failures, device_lost changes the state: one failure is asked for, yet the
    // second present fails too, until recover is called.
    display.fail(Operation::present, Failure::device_lost);
    EXPECT_EQ(display.present().failure, Failure::device_lost);
    EXPECT_TRUE(display.lost());
    EXPECT_EQ(display.present().failure, Failure::device_lost);

    ASSERT_TRUE(display.recover());
    display.fail(Operation::set_vsync, Failure::device_lost);
    EXPECT_EQ(display.set_vsync(true).failure, Failure::device_lost);
    // The call that hit the loss did not take effect, so vsync keeps its old value.
    EXPECT_FALSE(display.settings().vsync);
    EXPECT_TRUE(display.lost());
}

TEST_F(MemoryDisplayTest, AConfigureWhileLostIsTakenAndKeptForTheRecovery) {
    display.lose_device();
    // The one case here where a failed configure still counts: the new settings are in force at
    // once, and the buffer has the new size after the recovery without a second configure.
    EXPECT_EQ(display.configure({320, 200, false, false, 0}).failure, Failure::device_lost);
    EXPECT_EQ(display.settings().width, 320);
    ASSERT_TRUE(display.recover());
    ASSERT_TRUE(display.present());
    EXPECT_EQ(display.last_presented().width, 320);
    EXPECT_EQ(display.last_presented().height, 200);
}

TEST(MemoryDisplayBeforeConfigure, HasNothingToLockFillOrPresent) {
    MemoryDisplay display;
    EXPECT_EQ(display.settings(), Settings{});
    EXPECT_EQ(display.lock().status().failure, Failure::invalid_call);
    EXPECT_EQ(display.fill(0).failure, Failure::invalid_call);
    EXPECT_EQ(display.present().failure, Failure::invalid_call);
}

TEST(MemoryDisplayWindow, EventsComeInOrderAndMinimisingIsSeen) {
    MemoryDisplay display;
    EXPECT_EQ(display.next_event(), std::nullopt);
    display.push_event(Event::exposed);
    display.set_minimised(true);
    EXPECT_TRUE(display.minimised());
    display.set_minimised(true);  // no change, no event
    display.set_minimised(false);
    display.push_event(Event::close);
    // Setting the minimised state queues events in the same line as push_event. The repeated
    // set_minimised(true) adds none, so four events come out, in the order of the calls.
    std::vector<Event> seen;
    while (auto e = display.next_event()) seen.push_back(*e);
    EXPECT_EQ(seen, (std::vector<Event>{Event::exposed, Event::minimised, Event::restored, Event::close}));
    EXPECT_FALSE(display.minimised());

    display.show(true);
    EXPECT_TRUE(display.shown());
    testing::internal::CaptureStderr();
    // The text comes first and the title second, but the title is printed first.
    display.message_box("the disk is full", "game: Critical Error");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "game: Critical Error: the disk is full\n");
}

TEST_F(MemoryDisplayTest, AWindowIsPutWhereAskedAndFullScreenPlacesItItself) {
    // Being configured gives the window no position; there is none until the first move. Negative
    // coordinates are kept as they are.
    EXPECT_EQ(display.window_position(), std::nullopt);
    display.move_window(-40, 100);
    EXPECT_EQ(display.window_position(), std::make_pair(-40, 100));
    ASSERT_TRUE(display.configure({640, 480, true, false, 0}));
    // A move during full screen is ignored and not saved for later, so the place from before
    // stays.
    display.move_window(7, 8);
    EXPECT_EQ(display.window_position(), std::make_pair(-40, 100));
}

}  // namespace
}  // namespace qzv::display
