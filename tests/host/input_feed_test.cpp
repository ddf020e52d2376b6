// The host's event loop feeding a stand-in input service table, and the shortcut and system pointer operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/memory_display.h"
#include "platform/input/memory_input.h"
#include "qzv/host_system.h"
#include "qzv/input_services.h"
#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

using input::Event;
using Kind = input::Event::Kind;

// Every call of the stand-in table, as text.
std::vector<std::string> calls;

// The list is shared by the whole file because the table's lambdas capture nothing and so have no
// other place to write to.
void note(std::string call) { calls.push_back(std::move(call)); }
std::string hex(std::uint32_t v) {
    // Eight hex digits and the terminator are the most a 32-bit value needs, so 16 bytes are
    // enough.
    char b[16];
    std::snprintf(b, sizeof b, "%x", v);
    return b;
}

InputServices stand_in() {
    InputServices t{};
    // The comma notes the call first and then gives 1 as the result, so the host sees a service
    // that succeeded.
    t.reattach = [] { return note("reattach"), 1; };
    t.keyboard_acquire = [] { return note("keyboard_acquire"), 1; };
    // The text puts the message number first, although it is the last parameter: "message 100 41
    // 1e0001" is m = 100, w = 41 and l = 1e0001, all in hex.
    t.keyboard_message = [](std::uint32_t w, std::uint32_t l, std::uint32_t m) {
        note("message " + hex(m) + " " + hex(w) + " " + hex(l));
    };
    t.keyboard_unacquire = [] { return note("keyboard_unacquire"), 1; };
    t.mouse_buttons_set = [](std::uint32_t f) { note("buttons " + hex(f)); };
    t.mouse_wheel_set = [](std::int32_t d) { note("wheel " + std::to_string(d)); };
    t.mouse_position_set = [](std::int32_t x, std::int32_t y) {
        note("position " + std::to_string(x) + "," + std::to_string(y));
    };
    t.cursor_focus = [](std::int32_t f) { note("cursor_focus " + std::to_string(f)); };
    t.joysticks_acquire = [] { return note("joysticks_acquire"), 1; };
    t.joysticks_unacquire = [] { return note("joysticks_unacquire"), 1; };
    return t;
}

struct InputFeed : ::testing::Test {
    std::unique_ptr<host::Host> host = host_with({"QZV_test_probe"});
    input::MemoryInput* devices = nullptr;
    display::MemoryDisplay* screen = nullptr;
    InputServices table = stand_in();

    void SetUp() override {
        // The list outlives each fixture, so what an earlier test left must be cleared.
        calls.clear();
        devices = dynamic_cast<input::MemoryInput*>(&host->input());
        // The casts give null if the host runs on other devices, and the checks below then stop
        // the test before a null pointer is used.
        screen = dynamic_cast<display::MemoryDisplay*>(&host->display());
        ASSERT_NE(devices, nullptr);
        ASSERT_NE(screen, nullptr);
        host->api().input_services = &table;
        ASSERT_EQ(&input::devices(), devices) << "the host installs its devices for the modules";
    }
    // Queues the events, runs one frame and hands over the calls it caused. The exchange leaves
    // the list empty, so each expectation covers its own frame alone.
    std::vector<std::string> after_frame(std::initializer_list<Event> events) {
        for (const Event& e : events) devices->push_event(e);
        host->frame();
        return std::exchange(calls, {});
    }
};

using Calls = std::vector<std::string>;

// The last number of a message is built from the key: 30 is 1e, moved up 16 bits, plus 1, giving
// 1e0001. A repeat adds 40000000 and a release c0000000. Keys from 128 up lose that bit and add
// 1000000 instead: 157 is 9d, so 1d remains and the result is 11d0001.
TEST_F(InputFeed, KeysAndCharactersBecomeKeyMessages) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        Calls expected;
    };
    const Case cases[] = {
        {"A typed",
         {{.kind = Kind::key_down, .key = 30},
          {.kind = Kind::character, .character = 'a'},
          {.kind = Kind::key_up, .key = 30}},
         {"message 100 41 1e0001", "message 102 61 1e0001", "message 101 41 c01e0001"}},
        {"a held key repeats with its previous state set",
         {{.kind = Kind::key_down, .key = 30, .repeat = true}},
         {"message 100 41 401e0001"}},
        {"extended keys carry the extended flag and their code without it",
         {{.kind = Kind::key_down, .key = 157}, {.kind = Kind::key_up, .key = 200}},
         {"message 100 11 11d0001", "message 101 26 c1480001"}},
        {"enter, backspace, tab and escape also give their characters",
         {{.kind = Kind::key_down, .key = 28}, {.kind = Kind::key_down, .key = 14}, {.kind = Kind::key_down, .key = 1}},
         {"message 100 d 1c0001", "message 102 d 1c0001", "message 100 8 e0001", "message 102 8 e0001",
          "message 100 1b 10001", "message 102 1b 10001"}},
        {"a character beyond one byte is not passed on",
         {{.kind = Kind::character, .character = 0xE9}, {.kind = Kind::character, .character = 0x20AC}},
         {"message 102 e9 10001"}},
    };
    // The cases share one host, so key state runs on between them. A character carries the number
    // of the key pressed last: the lone e9 has 10001, which matches the escape key at the end of
    // the case before.
    for (const Case& c : cases) {
        for (const Event& e : c.events) devices->push_event(e);
        host->frame();
        EXPECT_EQ(std::exchange(calls, {}), c.expected) << c.what;
    }
    // Alt is set on the device rather than sent as a key event. It moves both message numbers up
    // by 4, 100 to 104 and 101 to 105, while the key's own number is built as before.
    devices->held_modifiers.alt = true;
    EXPECT_EQ(after_frame({{.kind = Kind::key_down, .key = 33}, {.kind = Kind::key_up, .key = 33}}),
              (Calls{"message 104 46 210001", "message 105 46 c0210001"}))
        << "with alt held the keys are system keys";
}

TEST_F(InputFeed, MouseButtonsWheelAndMotion) {
    // Two motions in one frame give two calls, not one merged position, and a negative coordinate
    // goes through unchanged.
    EXPECT_EQ(after_frame({{.kind = Kind::motion, .position = {40, 30}}, {.kind = Kind::motion, .position = {-5, 7}}}),
              (Calls{"position 40,30", "position -5,7"}));
    // Each button event sets the position before the buttons. The mask gathers what is held: left
    // 1, then middle makes 11, then right makes 13, and releasing left leaves 12.
    EXPECT_EQ(after_frame({{.kind = Kind::button_down, .button = input::Button::left, .position = {1, 2}},
                           {.kind = Kind::button_down, .button = input::Button::middle, .position = {1, 2}},
                           {.kind = Kind::button_down, .button = input::Button::right, .position = {3, 4}},
                           {.kind = Kind::button_up, .button = input::Button::left, .position = {3, 4}}}),
              (Calls{"position 1,2", "buttons 1", "position 1,2", "buttons 11", "position 3,4", "buttons 13",
                     "position 3,4", "buttons 12"}));
    devices->held_modifiers.right_shift = true;
    devices->held_modifiers.control = true;
    // Releasing right takes 12 down to 10, the middle button held since the step before, and the
    // two modifiers together add c.
    EXPECT_EQ(after_frame({{.kind = Kind::button_up, .button = input::Button::right, .position = {3, 4}}}),
              (Calls{"position 3,4", "buttons 1c"}))
        << "shift and control ride along as flags";
    // One notch counts 120. INT32_MAX notches would overflow, so the expected value is the largest
    // multiple of 120 that fits: 2147483647 / 120 = 17895697, times 120 = 2147483640.
    EXPECT_EQ(after_frame({{.kind = Kind::wheel, .notches = 1},
                           {.kind = Kind::wheel, .notches = -2},
                           {.kind = Kind::wheel, .notches = INT32_MAX}}),
              (Calls{"wheel 120", "wheel -240", "wheel " + std::to_string(INT32_MAX / 120 * 120)}));
}

TEST_F(InputFeed, FocusTakesAndGivesBackTheDevices) {
    // Focus comes from the display's queue, not from the input devices. Both changes wait for the
    // same frame and must be handled in order, the keyboard before the joysticks each time, so
    // that the devices end up acquired.
    screen->push_event(display::Event::focus_lost);
    screen->push_event(display::Event::focus_gained);
    host->frame();
    EXPECT_EQ(calls, (Calls{"keyboard_unacquire", "joysticks_unacquire", "keyboard_acquire", "joysticks_acquire"}));
}

TEST_F(InputFeed, NothingIsCalledWithoutTheInputModule) {
    // Without a table the frame has nothing to call through. It must still get past the focus
    // change, the key, the motion and the wheel.
    host->api().input_services = nullptr;
    screen->push_event(display::Event::focus_gained);
    EXPECT_EQ(
        after_frame({{.kind = Kind::key_down, .key = 30}, {.kind = Kind::motion}, {.kind = Kind::wheel, .notches = 1}}),
        Calls{});
}

TEST_F(InputFeed, AltXEndsTheProgramUnlessItsShortcutIsOff) {
    HostSystem& h = host->system();
    // Shortcut 1000 is known and gives 1, while an unknown number such as 7 gives 0 for both
    // operations.
    EXPECT_EQ(h.shortcut_disable(1000), 1);
    EXPECT_EQ(h.shortcut_disable(7), 0);
    EXPECT_EQ(h.shortcut_enable(7), 0);
    devices->held_modifiers.alt = true;
    // With the shortcut off, Alt and key 45 reach the program as an ordinary system key: 45 is 2d,
    // hence 2d0001.
    EXPECT_EQ(after_frame({{.kind = Kind::key_down, .key = 45}}), (Calls{"message 104 58 2d0001"}));
    EXPECT_EQ(h.shortcut_enable(1000), 1);
    devices->push_event({.kind = Kind::key_down, .key = 45});
    // The frame runs in a child process, which must end with code 0, so the test program itself
    // goes on.
    EXPECT_EXIT(host->frame(), ::testing::ExitedWithCode(0), "");
}

TEST_F(InputFeed, SystemCursorOperationsUseThePointer) {
    HostSystem& h = host->system();
    EXPECT_EQ(h.system_cursor_shown(), 1);
    EXPECT_EQ(h.system_cursor_visible(), 1);
    h.system_cursor_hide();
    EXPECT_FALSE(devices->shown);
    EXPECT_EQ(h.system_cursor_shown(), 0);
    EXPECT_EQ(h.system_cursor_visible(), 0);
    // The two queries agree up to here; a failing show is what parts them. One follows the request
    // and the other the result.
    devices->fail(input::Operation::pointer_show);
    h.system_cursor_show();
    EXPECT_EQ(h.system_cursor_shown(), 1) << "what the program asked for";
    EXPECT_EQ(h.system_cursor_visible(), 0) << "what the screen shows";
}

}  // namespace
}  // namespace qzv::test
