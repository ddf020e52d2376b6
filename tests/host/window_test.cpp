/*
 * Runs a host on the memory display and checks both directions: the window table's calls must
 * reach the display, and events pushed into the display must come out at the next frame. A frame
 * empties the queue, whether or not a listener is set, and a close event ends the program.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/memory_display.h"
#include "qzv/host_system.h"
#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

using display::Event;
using host::WindowEvent;

// A host on the memory display, noting what it reports about the window.
struct WindowTest : ::testing::Test {
    // Declared before the host, so that it is destroyed after it and the listener has a place to
    // write for as long as the host lives.
    std::vector<WindowEvent> seen;
    std::unique_ptr<host::Host> host;
    display::MemoryDisplay* screen = nullptr;

    void SetUp() override {
        host::Options options = test_options();
        // The listener is part of the options, so it must be set before the host is made from
        // them.
        options.on_window_event = [this](WindowEvent e) { seen.push_back(e); };
        host = std::make_unique<host::Host>(options);
        host->load("QZV_test_probe");
        screen = dynamic_cast<display::MemoryDisplay*>(&host->display());
        ASSERT_NE(screen, nullptr) << "tests run on the memory display";
    }
    HostWindowTable& window() { return *host->system().window; }
};

TEST_F(WindowTest, TheWindowTableIsBackedByTheDisplay) {
    EXPECT_EQ(window().window_handle(), screen);
    window().window_show(1);
    EXPECT_TRUE(screen->shown());
    window().window_show(0);
    EXPECT_FALSE(screen->shown());
    window().window_refresh();
    EXPECT_EQ(screen->refreshes(), 1);
    testing::internal::CaptureStderr();
    // The title goes in front of the text on standard error, and the answer is 1, also when both
    // are null.
    EXPECT_EQ(window().message_box("no device", "QZV: Critical Error"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "QZV: Critical Error: no device\n");
    EXPECT_EQ(window().message_box(nullptr, nullptr), 1);
}

TEST_F(WindowTest, EachFrameReportsTheExposedAndRestoredWindowOnce) {
    screen->push_event(Event::exposed);
    // Minimising reports nothing by itself; only the way back gives an event, so three steps lead
    // to two reports.
    screen->set_minimised(true);
    screen->set_minimised(false);
    host->frame();
    EXPECT_EQ(seen, (std::vector<WindowEvent>{WindowEvent::exposed, WindowEvent::restored}));
    // A second frame with nothing new must add nothing, which shows that the first took the events
    // off the queue.
    host->frame();
    EXPECT_EQ(seen.size(), 2u);
    screen->push_event(Event::exposed);
    host->frame();
    EXPECT_EQ(seen.size(), 3u);
}

TEST(WindowEvents, WithoutAListenerTheyAreTakenAndDropped) {
    auto host = host_with({"QZV_test_probe"});
    auto& screen = dynamic_cast<display::MemoryDisplay&>(host->display());
    screen.push_event(Event::exposed);
    screen.push_event(Event::restored);
    host->frame();
    // An empty queue shows that the frame took both events; left in place, they would pile up.
    EXPECT_EQ(screen.next_event(), std::nullopt);
}

TEST(WindowClose, ClosingTheWindowEndsTheProgramAtTheNextFrame) {
    // The block runs in a child process, host included. The exit codes tell the outcomes apart: 0
    // when the close ends the program, 3 when the second frame returns.
    EXPECT_EXIT(
        {
            auto host = host_with({"QZV_test_probe"});
            host->frame();
            dynamic_cast<display::MemoryDisplay&>(host->display()).push_event(Event::close);
            host->frame();
            std::_Exit(3);  // not reached when the close ends the program
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qzv::test
