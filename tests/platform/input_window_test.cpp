// The SDL input devices in a real window: an X server of its own, keys typed and buttons clicked by xdotool, and
// what the keyboard block, the modifiers, the events and the pointer then show. Skipped where Xvfb or xdotool is
// not installed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/display.h"
#include "platform/input/input.h"
#include "tests/support/virtual_screen.h"

namespace qzv::input {
namespace {

using test::on_path;
using test::VirtualScreen;

// A wait returns as soon as its condition holds, so the full five seconds are spent just on a
// failure. At one look every 20 ms, that is about 250 looks at most.
constexpr auto patience = std::chrono::seconds(5);
constexpr auto between_looks = std::chrono::milliseconds(20);

// Runs a command through the shell and returns what it wrote to standard output. The exit status
// is dropped, so a command that fails without output gives the same empty string as a pipe that
// did not open.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
        // pclose waits for the command to end, so the xdotool call is over when run returns,
        // though its events may still be on their way to the window.
        pclose(p);
    }
    return out;
}

// Each layer stands on the one before: the server carries the display, and the devices read the
// display's window. Members are destroyed in reverse order of declaration, so the server, declared
// first, goes last.
class InputWindow : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, but googletest still calls
    // TearDown, which then resets whatever pointers were set.
    void SetUp() override {
        const auto xvfb = on_path("Xvfb");
        if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
        if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
        server_.emplace(*xvfb, 640, 480);
        ASSERT_FALSE(server_->name().empty()) << "Xvfb did not start";
        // SDL reads DISPLAY when it connects, so this comes before the display is opened. The 1
        // replaces a value already there, which would otherwise put the window on the user's own
        // screen.
        setenv("DISPLAY", server_->name().c_str(), 1);
        auto opened = display::open({.backend = display::Backend::sdl, .title = "input test"});
        ASSERT_NE(opened.display, nullptr) << opened.status.detail;
        display_ = std::move(opened.display);
        ASSERT_TRUE(display_->configure({.width = 320, .height = 240}).ok());
        display_->show(true);
        // Away from the corner, window and desktop coordinates differ, so a conversion that mixed
        // them up would show in the pointer test. The 320 x 240 window still fits inside the 640 x
        // 480 screen here.
        display_->move_window(100, 50);
        (void)display_->present();
        devices_ = open({.backend = Backend::sdl, .window = display_->native_window()});
        // --sync waits until the window exists, and the anchored pattern keeps out windows whose
        // title merely contains these words. The line break after the id is stripped below,
        // because the id is pasted into the middle of later commands.
        window_id_ = run("xdotool search --sync --onlyvisible --name '^input test$' | head -n 1");
        while (!window_id_.empty() && window_id_.back() == '\n') window_id_.pop_back();
        ASSERT_FALSE(window_id_.empty()) << "the window is not on the screen";
        // Typed keys go to the window that has the focus, so without this step the key tests would
        // wait in vain.
        run("xdotool windowfocus --sync " + window_id_);
        drain();
        ASSERT_EQ(devices_->keyboard().acquire(), Status::ok);
    }
    // The devices were opened on the display's native window, so they go before it.
    void TearDown() override {
        devices_.reset();
        display_.reset();
    }

    // Takes every waiting event, the display's first as the host does.
    void drain() {
        // The display's events are dropped, while input events pile up in events_ until a test
        // clears it.
        while (display_->next_event()) {
        }
        while (auto e = devices_->next_event()) events_.push_back(*e);
    }
    // Looks until `seen` holds, taking events as they come.
    template <typename Seen>
    bool wait_for(Seen seen) {
        // The steady clock keeps a change of the system time from stretching or cutting the wait.
        // Each look drains first, so the condition judges the state after the newest events.
        const auto until = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < until) {
            drain();
            if (seen()) return true;
            std::this_thread::sleep_for(between_looks);
        }
        return false;
    }
    // Searches everything recorded since the last clear, so an event from an earlier step also
    // counts. Fields left out of `wanted` are compared at their defaults.
    bool saw(const Event& wanted) {
        for (const Event& e : events_) {
            if (e == wanted) return true;
        }
        return false;
    }
    // Lists the codes held down for a failure message, such as "30 200 " for A and the up arrow.
    std::string held_codes() {
        KeyBlock keys{};
        (void)devices_->keyboard().read(keys);
        std::string out;
        for (int c = 0; c < key_count; ++c) {
            if ((keys[c] & held) != 0) out += std::to_string(c) + " ";
        }
        return out;
    }
    // False for a key that is up and also for a read that is refused, so a false answer means "up"
    // just while the keyboard is acquired.
    bool key_held(std::uint8_t code) {
        KeyBlock keys{};
        return devices_->keyboard().read(keys) && (keys[code] & held) != 0;
    }

    std::optional<VirtualScreen> server_;
    std::unique_ptr<display::Display> display_;
    std::unique_ptr<InputDevices> devices_;
    std::string window_id_;
    std::vector<Event> events_;
};

TEST_F(InputWindow, TypedKeysShowInTheBlockTheModifiersAndTheEvents) {
    run("xdotool keydown a");
    ASSERT_TRUE(wait_for([&] { return key_held(30); })) << "A in the key block";
    run("xdotool keyup a");
    // The release is the last event of the stroke. Once it is recorded, the press and the
    // character before it are too, so the checks below need no wait of their own.
    ASSERT_TRUE(wait_for([&] { return saw({.kind = Event::Kind::key_up, .key = 30}); }));
    EXPECT_TRUE(saw({.kind = Event::Kind::key_down, .key = 30}));
    EXPECT_TRUE(saw({.kind = Event::Kind::character, .character = 'a'}));
    EXPECT_FALSE(key_held(30));

    // Extended keys land on their own codes, apart from the keypad's.
    run("xdotool keydown Control_L keydown Up");
    ASSERT_TRUE(wait_for([&] { return key_held(key_left_control) && key_held(200); }));
    EXPECT_FALSE(key_held(key_right_control)) << held_codes();
    EXPECT_FALSE(key_held(72)) << "the arrow is not the keypad's 8";
    EXPECT_TRUE(devices_->keyboard().modifiers().control);
    run("xdotool keyup Up keyup Control_L");
    ASSERT_TRUE(wait_for([&] { return !key_held(key_left_control) && !devices_->keyboard().modifiers().control; }));

    run("xdotool keydown Shift_L");
    ASSERT_TRUE(wait_for([&] { return devices_->keyboard().modifiers().left_shift; }));
    EXPECT_TRUE(key_held(key_left_shift));
    EXPECT_FALSE(devices_->keyboard().modifiers().right_shift);
    run("xdotool keyup Shift_L");

    // The test compares with the state found at the start instead of assuming that caps lock is
    // off.
    const bool caps = devices_->keyboard().modifiers().caps_lock;
    run("xdotool key Caps_Lock");
    EXPECT_TRUE(wait_for([&] { return devices_->keyboard().modifiers().caps_lock != caps; })) << "caps lock toggles";

    ASSERT_EQ(devices_->keyboard().release(), Status::ok);
    // Left without an initial value on purpose of the last check: a refused read must still hand
    // back a zeroed block.
    KeyBlock keys;
    run("xdotool keydown a");
    // Nothing can be waited for here, since the point is that no key shows; a fixed pause gives
    // the press time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(devices_->keyboard().read(keys)) << "a released keyboard is not read";
    EXPECT_EQ(keys, KeyBlock{});
    run("xdotool keyup a");
}

TEST_F(InputWindow, ModifiersStandAsTheyWereAtEachKeyEvent) {
    run("xdotool keydown Shift_L keydown a keyup a keyup Shift_L");
    // Let every event reach the window first, so that the state now is already "shift up" when A is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::optional<Modifiers> at_a;
    bool shift_up = false;
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!shift_up && std::chrono::steady_clock::now() < until) {
        while (display_->next_event()) {
        }
        // wait_for would not do here, because it takes all waiting events before it looks. The
        // modifiers have to be read right after A's key_down and before the next event is taken:
        // at that moment they must show shift held, although the key is already up.
        while (auto e = devices_->next_event()) {
            if (e->kind == Event::Kind::key_down && e->key == 30) at_a = devices_->keyboard().modifiers();
            if (e->kind == Event::Kind::key_up && e->key == key_left_shift) shift_up = true;
        }
        std::this_thread::sleep_for(between_looks);
    }
    ASSERT_TRUE(at_a) << "A reached the window";
    EXPECT_TRUE(at_a->left_shift) << "shift was held when A went down";
    EXPECT_FALSE(devices_->keyboard().modifiers().left_shift) << "with nothing left waiting, the state now";
}

TEST_F(InputWindow, EachPressOfInsertTurnsTheToggleOver) {
    const bool before = devices_->keyboard().modifiers().insert;
    run("xdotool key Insert");
    ASSERT_TRUE(wait_for([&] { return saw({.kind = Event::Kind::key_up, .key = key_insert}); }));
    EXPECT_NE(devices_->keyboard().modifiers().insert, before);
    // Without this the next wait would at once find the first press's key_up and compare the
    // toggle before the second press has arrived.
    events_.clear();
    run("xdotool key Insert");
    ASSERT_TRUE(wait_for([&] { return saw({.kind = Event::Kind::key_up, .key = key_insert}); }));
    EXPECT_EQ(devices_->keyboard().modifiers().insert, before);
}

// Text in any other than the shortest form, or beyond the last code point, gives no character.
TEST_F(InputWindow, TypedTextGivesCharactersInTheirShortestFormOnly) {
    events_.clear();
    // The first text decodes to 3 << 6 | 0x29 = 0xE9. The next three are two, three and four byte
    // spellings of 0x2F, which fits in one byte, and the fifth gives 0x110000, one past the last
    // code point. The final z shows that text is still taken after the refusals.
    for (const char* text : {"\xC3\xA9", "\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", "\xF4\x90\x80\x80", "z"}) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        // A result of 1 means the event was queued. It goes straight into SDL's queue without
        // passing the X server, so one drain is enough.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    drain();
    std::vector<std::uint32_t> characters;
    for (const Event& e : events_) {
        if (e.kind == Event::Kind::character) characters.push_back(e.character);
    }
    EXPECT_EQ(characters, (std::vector<std::uint32_t>{0xE9, 'z'}));
}

TEST_F(InputWindow, PointerMovesClicksAndWarps) {
    Pointer& p = devices_->pointer();
    ASSERT_TRUE(p.present());
    run("xdotool mousemove --window " + window_id_ + " 40 30");
    ASSERT_TRUE(wait_for([&] { return saw({.kind = Event::Kind::motion, .position = {40, 30}}); }));
    ASSERT_TRUE(p.window_position());
    EXPECT_EQ(*p.window_position(), (Point{40, 30}));
    EXPECT_EQ(p.to_window(*p.desktop_position()), (Point{40, 30}));
    EXPECT_EQ(p.to_desktop({40, 30}), *p.desktop_position());

    // X reports the wheel as buttons: 4 is a notch up and 5 a notch down. Button 5 is clicked
    // last, so waiting for its notch of -1 means that the other clicks are already recorded.
    run("xdotool click 1 click 3 click 4 click 5");
    ASSERT_TRUE(wait_for([&] { return saw({.kind = Event::Kind::wheel, .notches = -1}); }));
    EXPECT_TRUE(saw({.kind = Event::Kind::button_down, .button = Button::left, .position = {40, 30}}));
    EXPECT_TRUE(saw({.kind = Event::Kind::button_up, .button = Button::left, .position = {40, 30}}));
    EXPECT_TRUE(saw({.kind = Event::Kind::button_down, .button = Button::right, .position = {40, 30}}));
    EXPECT_TRUE(saw({.kind = Event::Kind::wheel, .notches = 1}));

    ASSERT_EQ(p.warp(p.to_desktop({200, 100})), Status::ok);
    EXPECT_TRUE(wait_for([&] { return p.window_position() == Point{200, 100}; }));
    // Asks the X server itself, so the warp is checked apart from the position the pointer object
    // reports. With the window at (100, 50), the point (200, 100) gives X=300 and Y=150.
    EXPECT_EQ(
        run("xdotool getmouselocation --shell | head -n 2"),
        "X=" + std::to_string(p.to_desktop({200, 100}).x) + "\nY=" + std::to_string(p.to_desktop({200, 100}).y) + "\n");
    // A target off the desktop is accepted and clamped on each axis: -50 becomes 0 and 100000
    // becomes 479, the last row of the 480 high screen.
    ASSERT_EQ(p.warp({-50, 100000}), Status::ok);
    EXPECT_TRUE(wait_for([&] { return p.desktop_position() == Point{0, 479}; })) << "held to the desktop";

    EXPECT_TRUE(p.cursor_shown());
    EXPECT_EQ(p.show_cursor(false), Status::ok);
    EXPECT_FALSE(p.cursor_shown());
    // Hiding a hidden cursor answers unchanged, not ok, so a caller can tell whether the call did
    // anything.
    EXPECT_EQ(p.show_cursor(false), Status::unchanged);
    EXPECT_EQ(p.show_cursor(true), Status::ok);
}

}  // namespace
}  // namespace qzv::input
