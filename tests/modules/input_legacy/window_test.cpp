// The input module in a real window: an X server of its own, the machine's display and input devices behind the
// host, keys typed and buttons clicked by xdotool, and what the game program then reads. Skipped where Xvfb or
// xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "qzv/render.h"
#include "tests/support/test_host.h"
#include "tests/support/virtual_screen.h"

namespace qzv::test {
namespace {

// The longest wait for an expected state; a state that arrives sooner ends the wait at once.
constexpr auto patience = std::chrono::seconds(5);
constexpr auto between_frames = std::chrono::milliseconds(20);
constexpr auto settling = std::chrono::milliseconds(100);
constexpr std::int32_t mode_donotfade = 64;

// Gives the command's standard output without its trailing newlines, so that it can be compared or
// put into another command. The exit status is not looked at: a command that fails to start and
// one that prints nothing both give an empty string.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
        // Waits for the command to end, so xdotool has finished before the test goes on.
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The script's `mouse`: its render entity, then ten ints.
struct MouseFields {
    RenderEntity render;
    // mouse() views the script's global as this struct, so the order and width of these fields
    // must follow the declaration that the module registers.
    std::int32_t cursor, speed, left, middle, right, wheelup, wheeldown, wheelroll, angle, size;
};

class InputWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp and the test body does not run. TearDown still does, and finds
        // the host and the server empty.
        const auto xvfb = on_path("Xvfb");
        if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
        if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
        server_.emplace(*xvfb, 640, 480);
        ASSERT_FALSE(server_->name().empty()) << "Xvfb did not start";
        // Has to be set before the host is made, because SDL finds the X server through this
        // variable.
        setenv("DISPLAY", server_->name().c_str(), 1);
        host::Options options = test_options();
        options.display = display::Backend::sdl;
        options.input = input::Backend::sdl;
        options.title = "input module test";
        host = std::make_unique<host::Host>(options);
        // The input module lists this module as its dependency, so it is loaded first.
        host->load("QZV_mod_voruzari2Vizi");
        host->load("QZV_mod_inputlgy");
        host->start();
        ASSERT_EQ(host->call<std::int32_t>("mode_set", 320, 240, 32, mode_donotfade), 1);
        host->frame();  // the graphics module shows the window from the second frame on
        host->frame();
        // The pattern must match options.title above. With --sync the search waits for the window
        // to appear, and head keeps a single id for the later commands.
        window_ = run("xdotool search --sync --onlyvisible --name '^input module test$' | head -n 1");
        ASSERT_FALSE(window_.empty()) << "the window is not on the screen";
        run("xdotool windowfocus --sync " + window_);
        // The window ignores a click that comes with the focus: let the focus arrive first.
        const auto settled = std::chrono::steady_clock::now() + settling;
        // Frames keep running during the wait, so that the host can take in the focus event; a
        // plain sleep would leave it queued.
        while (std::chrono::steady_clock::now() < settled) {
            host->frame();
            std::this_thread::sleep_for(between_frames);
        }
    }
    void TearDown() override {
        // The host's window lives on this server, so the host has to go before the server does.
        host.reset();
        server_.reset();
        // Keeps later code in this process from looking for a server that is gone.
        unsetenv("DISPLAY");
    }

    // Runs frames until `seen` holds.
    template <typename Seen>
    bool frames_until(Seen seen) {
        const auto until = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < until) {
            // The condition is tested after every single frame, so a state that lasts for one
            // frame is still caught. On success no further frame runs, and the caller's next
            // checks see that same frame.
            host->frame();
            if (seen()) return true;
            std::this_thread::sleep_for(between_frames);
        }
        return false;
    }
    std::int32_t key(std::int32_t code) { return host->call<std::int32_t>("key", code); }
    // A reference into the host's globals, so tests can write a value as well as read it.
    std::int32_t& global(const char* name) { return host->global<std::int32_t>(name); }
    MouseFields& mouse() { return host->global<MouseFields>("mouse"); }
    const std::string& window() const { return window_; }

    std::unique_ptr<host::Host> host;

private:
    // Optional, so that the server starts only after both programs are found and can be ended
    // explicitly in TearDown.
    std::optional<VirtualScreen> server_;
    std::string window_;
};

// The same codes serve as arguments of key() and as the values expected in scan_code.
constexpr std::int32_t key_a = 30;
constexpr std::int32_t key_q = 16;
constexpr std::int32_t key_up = 72;
constexpr std::int32_t key_control = 29;
constexpr std::int32_t shift_status_control = 4;

TEST_F(InputWindow, TypedKeysReachKeyAsciiScanCodeAndShiftStatus) {
    run("xdotool keydown a");
    // xdotool's return does not mean that the event has reached the host, so the test polls
    // instead of checking after one frame.
    ASSERT_TRUE(frames_until([&] { return key(key_a) == 1; })) << "key(_a) while A is down";
    EXPECT_EQ(global("ascii"), 'a');
    EXPECT_EQ(global("scan_code"), key_a);
    run("xdotool keyup a");
    ASSERT_TRUE(frames_until([&] { return key(key_a) == 0; }));
    EXPECT_EQ(global("ascii"), 0) << "a key going up clears the character";
    EXPECT_EQ(global("scan_code"), 0);

    // The arrow goes down last, so scan_code is expected to show the arrow while Control is still
    // held.
    run("xdotool keydown Control_L keydown Up");
    ASSERT_TRUE(frames_until([&] { return key(key_up) == 1 && key(key_control) == 1; }));
    // Only the Control bit is compared, so other bits in the status do not matter.
    EXPECT_EQ(global("shift_status") & shift_status_control, shift_status_control);
    EXPECT_EQ(global("scan_code"), key_up) << "the arrow's scan code, without the extended bit";
    run("xdotool keyup Up keyup Control_L");
    ASSERT_TRUE(frames_until([&] { return key(key_up) == 0 && key(key_control) == 0; }));

    run("xdotool keydown q");
    ASSERT_TRUE(frames_until([&] { return global("ascii") == 'q'; }));
    EXPECT_EQ(global("scan_code"), key_q);
    run("xdotool keyup q");
}

TEST_F(InputWindow, ThePointerReachesMouseAndTheScriptMovesThePointer) {
    run("xdotool mousemove --window " + window() + " 40 30");
    ASSERT_TRUE(frames_until([&] {
        return mouse().render.transform.position.x == 40 && mouse().render.transform.position.y == 30;
    })) << "at "
        << mouse().render.transform.position.x << ", " << mouse().render.transform.position.y;
    // X button 1 is the left one, and buttons 4 and 5 stand for turns of the wheel; click 4 below
    // is therefore one step up.
    run("xdotool mousedown 1");
    ASSERT_TRUE(frames_until([&] { return mouse().left == 1; }));
    EXPECT_EQ(mouse().right, 0);
    run("xdotool mouseup 1");
    ASSERT_TRUE(frames_until([&] { return mouse().left == 0; }));
    run("xdotool click 4");
    ASSERT_TRUE(frames_until([&] { return mouse().wheelup == 1; }));
    // wheelup is a signal for one frame, while wheelroll holds the step as a signed count.
    EXPECT_EQ(mouse().wheelroll, 1);
    ASSERT_TRUE(frames_until([&] { return mouse().wheelup == 0; })) << "a turn shows for one frame";

    // The script writes a position: the system pointer goes there.
    mouse().render.transform.position.x = 200;
    // Both coordinates are written between two frames, so the next frame sees the complete new
    // position.
    mouse().render.transform.position.y = 100;
    host->frame();
    // xdotool reports places on the whole screen, so the window's point is converted before it is
    // compared.
    const input::Point on_desktop = host->input().pointer().to_desktop({200, 100});
    // Has the form of the first two lines that getmouselocation prints; run() has removed the last
    // newline, so none is added here.
    const std::string expected = "X=" + std::to_string(on_desktop.x) + "\nY=" + std::to_string(on_desktop.y);
    EXPECT_TRUE(frames_until([&] { return run("xdotool getmouselocation --shell | head -n 2") == expected; }))
        << run("xdotool getmouselocation --shell");
    // The frames run while polling must not have changed the position that the script wrote.
    EXPECT_EQ(mouse().render.transform.position.x, 200);
}

}  // namespace
}  // namespace qzv::test
