/*
 * Drives the timers module through a host whose time comes from a fake clock, so expected values
 * are exact. A test moves the clock, runs a frame and reads the script globals `timer` and
 * `timer_status` in place; the clock, time and date functions are called directly, without a
 * frame. Timer values are hundredths of a second, while the clock is moved in milliseconds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "tests/support/fake_clock.h"
#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

using Timers = std::array<std::int32_t, 10>;

class TimersModule : public ::testing::Test {
protected:
    // Declared before `host`, so it is constructed first and destroyed last: the host loads and
    // unloads while the fake clock exists.
    FakeClock clock;
    std::unique_ptr<host::Host> host = host_with({"QZV_mod_timers"});

    TimersModule() { host->start(); }

    // Looked up again at each call, so it still works after a test has replaced `host`.
    Timers& timer() { return host->global<Timers>("timer"); }
    std::int32_t& status() { return host->global<std::int32_t>("timer_status"); }
    // One frame, `ms` milliseconds after the last.
    void frame_after(std::int64_t ms) {
        // The clock moves first because the frame adds the time that has passed by the moment it
        // runs.
        clock.advance_ms(ms);
        host->frame();
    }
};

TEST_F(TimersModule, RegistersItsConstantsAndGlobals) {
    const std::pair<const char*, int> constants[] = {
        {"timer_status_off", 0},
        {"timer_status_on", 1},
        {"clocks_sec", 1000},
        {"date_digit", 1},
        {"date_fulldigit", 2},
        {"date_monthname", 3},
        {"date_fullmonthname", 4},
        {"date_weekdaymonthname", 5},
        {"date_weekdayfullmonthname", 6},
        {"date_fullweekdaymonthname", 7},
    };
    for (const auto& [name, value] : constants) EXPECT_EQ(host->constant(name), value) << name;
    EXPECT_EQ(status(), 1);
    EXPECT_THAT(timer(), ::testing::Each(0));

    const host::ModuleInfo info = host->module("QZV_mod_timers");
    EXPECT_EQ(info.category, 0);
    EXPECT_EQ(info.family, 0);
    EXPECT_EQ(info.priority, 0x100);
    EXPECT_TRUE(info.dependencies.empty());
    EXPECT_THAT(info.functions, ::testing::ElementsAre(host::FunctionInfo{"clock()", "I", false},
                                                       host::FunctionInfo{"get_secs()", "I", false},
                                                       host::FunctionInfo{"get_millisecs()", "I", false},
                                                       host::FunctionInfo{"get_time()", "S", false},
                                                       host::FunctionInfo{"get_date(I)", "S", false}));
    EXPECT_THAT(info.hooks, ::testing::ElementsAre(HookKind::init, HookKind::frame));
}

TEST_F(TimersModule, AdvanceByTheHundredthsThatPassedWhileOn) {
    frame_after(1234);  // the first frame adds what passed since start
    EXPECT_THAT(timer(), ::testing::Each(123));
    timer()[3] = 0;
    frame_after(15);  // 12.34 s -> 12.49 s: no remainder is lost between frames
    EXPECT_EQ(timer()[0], 124);
    EXPECT_EQ(timer()[3], 1);
    frame_after(5);
    EXPECT_EQ(timer()[0], 125);
}

TEST_F(TimersModule, StandStillWhileOffAndResumeWithoutTheGap) {
    frame_after(100);
    status() = 0;
    frame_after(2000);
    frame_after(2000);
    EXPECT_EQ(timer()[0], 10);
    status() = 1;
    // Had the gap been counted, this frame would add 450: 4.5 s passed since the last frame that
    // counted.
    frame_after(500);  // the frame that switches them on adds nothing
    EXPECT_EQ(timer()[0], 10);
    frame_after(300);
    EXPECT_EQ(timer()[0], 40);
}

TEST_F(TimersModule, ClampTheStatus) {
    // Any value above 1 counts as on in the same frame, and a negative one as off.
    status() = 5;
    frame_after(100);
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(timer()[0], 10);
    status() = -3;
    frame_after(100);
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(timer()[0], 10);
}

TEST_F(TimersModule, FollowTheWallClockBackwardsAndWrap) {
    frame_after(1000);
    clock.wall.seconds -= 3;  // the system clock was set back
    host->frame();
    // 100 from the first second, less 300 for the three seconds set back.
    EXPECT_EQ(timer()[0], -200);
    timer()[1] = 2147483600;
    frame_after(1000);
    // 2147483600 + 100 passes the largest 32-bit integer and comes out 2^32 lower.
    EXPECT_EQ(timer()[1], -2147483596);
}

TEST_F(TimersModule, WrapTheCentisecondClockWithoutAJump) {
    // 42949672.95 s is where seconds * 100 passes 2^32.
    host.reset();
    // Set while no host exists, so the new one starts at 4294967290 hundredths. The frame 200 ms
    // later is at 4294967310, which is 14 in 32 bits; the difference modulo 2^32 is still 20.
    clock.wall = {42949672, 900};
    host = host_with({"QZV_mod_timers"});
    host->start();
    frame_after(200);
    EXPECT_EQ(timer()[0], 20);
}

TEST_F(TimersModule, ClocksCountFromLoadAndFromTheMachineStart) {
    clock.uptime = 0xfffffc17u;  // 49.7 days: negative as an int
    EXPECT_EQ(host->call<int>("get_millisecs"), -1001);
    // The seconds come from the unsigned count, 4294966295 / 1000; dividing the negative int would
    // give -1.
    EXPECT_EQ(host->call<int>("get_secs"), 4294966);
    // Nanoseconds: 2.5 s after the load, which `clock` reports as 2500 ms.
    clock.steady += 2'500'000'000;
    EXPECT_EQ(host->call<int>("clock"), 2500);
}

TEST_F(TimersModule, WriteTheDateAndTimeByTheirPictures) {
    const std::pair<int, const char*> dates[] = {
        {1, "07/03/09"},
        {2, "07/03/2009"},
        {3, "07 Mar 2009"},
        {4, "07 March 2009"},
        {5, "Sat 07 Mar 2009"},
        {6, "Sat 07 March 2009"},
        {7, "Saturday 07 March 2009"},
    };
    for (const auto& [format, text] : dates) EXPECT_EQ(host->call<std::string>("get_date", format), text);
    for (int format : {0, 8, -1, 2147483647}) {
        // An unknown format gives no string at all, unlike the empty one for a date that cannot be
        // written.
        EXPECT_EQ(host->call<std::optional<std::string>>("get_date", format), std::nullopt) << format;
    }
    EXPECT_EQ(host->call<std::string>("get_time"), "13:05:09");
    clock.local.hour = 0;
    EXPECT_EQ(host->call<std::string>("get_time"), "00:05:09");
}

TEST_F(TimersModule, GiveAnEmptyTextForATimeThatCannotBeWritten) {
    clock.local.month = 13;
    EXPECT_EQ(host->call<std::optional<std::string>>("get_date", 2), "");
    // The hour, minute and second are still valid here, yet the bad month alone empties the time
    // too.
    EXPECT_EQ(host->call<std::optional<std::string>>("get_time"), "");
    EXPECT_TRUE(host->reports().empty());
}

}  // namespace
}  // namespace qzv::test
