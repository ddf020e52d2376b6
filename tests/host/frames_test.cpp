#include <gtest/gtest.h>

#include "qzv/host_system.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

TEST(Frames, PacedFramesWaitForTheirTimeAndSkipToCatchUp) {
    FakeClock clock;
    host::Options options = test_options();
    options.paced = true;
    host::Host host(options);
    host.load("QZV_test_probe");
    HostSystem& system = host.system();
    system.host_set_fps(50, 2);  // 20 ms a frame, at most two skipped in a row

    host.frame();
    host.frame();
    EXPECT_EQ(clock.slept_ns, 20'000'000);
    EXPECT_EQ(*system.frame_skipped, 0);

    clock.advance_ms(75);  // a slow frame: three periods late
    std::vector<int> skipped;
    for (int i = 0; i < 4; ++i) {
        host.frame();
        skipped.push_back(*system.frame_skipped);
    }
    EXPECT_EQ(skipped, (std::vector<int>{1, 1, 0, 0}));

    for (int i = 0; i < 110; ++i) host.frame();  // a whole second window at the steady rate
    EXPECT_EQ(*system.frame_rate, 50);
}

TEST(Frames, UnpacedFramesNeverWait) {
    FakeClock clock;
    auto host = host_with({"QZV_test_probe"});
    host->system().host_set_fps(10, 0);
    for (int i = 0; i < 5; ++i) host->frame();
    EXPECT_EQ(clock.slept_ns, 0);
    EXPECT_EQ(*host->system().frame_skipped, 0);
}

}  // namespace
}  // namespace qzv::test
