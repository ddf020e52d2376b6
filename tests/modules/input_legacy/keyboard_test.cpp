// The keyboard through the host: key at every call, the key messages of the service table, acquiring.
#include <gmock/gmock.h>

#include <vector>

#include "input_host.h"
#include "qzv/host_system.h"

namespace qzv::test {
namespace {

using ::testing::ElementsAre;

// Drives the keyboard half of the input module through a started host and checks what a program
// and the service table get back. State goes in by two routes: the device's key bytes, which each
// call of key reads directly, and key messages, which set the globals ascii, scan_code and
// shift_status. Messages are either handed straight to the service slot or queued as device events
// that the next frame delivers. Tests that need a flag or a failure in place at start-up build
// their own InputHost and start it later, because start already attaches the keyboard.
constexpr std::uint32_t key_down_message = 0x100;
constexpr std::uint32_t key_up_message = 0x101;
constexpr std::uint32_t char_message = 0x102;
constexpr std::uint32_t system_key_down_message = 0x104;
// Bit 31 of lparam. In the message table it turns a character message into one that clears ascii
// instead of setting it.
constexpr std::uint32_t going_up = 1u << 31;

// Each test gets a freshly started host, so the keyboard is already acquired when the test body
// begins.
class KeyboardModule : public ::testing::Test, protected InputHost {
protected:
    KeyboardModule() { host->start(); }

    std::int32_t key(std::int32_t code) { return host->call("key", code); }
    // Replaces the whole key state instead of adding to it, so hold({}) lets every key go. It
    // writes the device's bytes and queues no event, so key sees the change but the message
    // globals do not.
    void hold(std::initializer_list<int> keys) {
        devices().keys.fill(0);
        for (int k : keys) devices().keys[k] = input::held;
    }
};

// One call of key against one device state. A code may cover several device keys: 29 answers to 29
// or 157, while 192 answers to 29 alone and 157 to 157 alone. The answer 0 also covers codes in
// range that name no key, such as 84.
struct KeyCase {
    std::int32_t code;
    std::vector<int> down;  // device keys held
    std::int32_t answer;
};

// Each code against the device keys that it names, and against a near miss.
const KeyCase key_cases[] = {
    {1, {1}, 1},
    {1, {}, 0},
    {30, {30}, 1},
    {30, {31}, 0},
    {28, {28}, 1},
    {28, {156}, 1},
    {156, {156}, 0},  // Enter either; 156 names no key
    {29, {29}, 1},
    {29, {157}, 1},
    {157, {157}, 1},
    {157, {29}, 0},
    {192, {29}, 1},
    {192, {157}, 0},
    {56, {184}, 1},
    {56, {56}, 1},
    {193, {56}, 1},
    {193, {184}, 0},
    {184, {184}, 1},
    {184, {56}, 0},
    {53, {181}, 1},
    {53, {53}, 1},
    {55, {55}, 1},  // print screen reads the keypad's asterisk
    {71, {199}, 1},
    {71, {71}, 1},
    {72, {200}, 1},
    {73, {201}, 1},
    {75, {203}, 1},
    {77, {205}, 1},
    {79, {207}, 1},
    {80, {208}, 1},
    {81, {209}, 1},
    {82, {210}, 1},
    {83, {211}, 1},
    {83, {83}, 1},
    {74, {74}, 1},
    {76, {76}, 1},
    {78, {78}, 1},
    {86, {86}, 1},
    {87, {87}, 1},
    {88, {88}, 1},
    {197, {197}, 1},
    {219, {219}, 1},
    {219, {220}, 0},
    {220, {220}, 1},
    {218, {219}, 1},
    {218, {220}, 1},
    {190, {42}, 1},
    {190, {54}, 1},
    {42, {54}, 0},
    {54, {54}, 1},
    {84, {84}, 0},
    {85, {85}, 0},
    {100, {100}, 0},
    {89, {89}, 0},
    {255, {255}, 0},
    {84, {0}, 0},  // an empty entry never reads the block's first
                   // byte
    {199, {199}, 0},
    {200, {200}, 0},  // the extended keys are reached through their twins only
};

TEST_F(KeyboardModule, KeyReadsTheKeysThatEachCodeNames) {
    for (const KeyCase& c : key_cases) {
        std::vector<int> down = c.down;
        // Cleared for each case, or a key held for an earlier row would answer for a later one.
        devices().keys.fill(0);
        for (int k : down) devices().keys[k] = input::held;
        EXPECT_EQ(key(c.code), c.answer) << "code " << c.code << " with key " << (down.empty() ? -1 : down[0]);
    }
    // Only bit 7 counts.
    devices().keys.fill(0x7F);
    // Every byte is nonzero here, so a plain test against zero would wrongly answer 1.
    EXPECT_EQ(key(30), 0);
}

// Code 190 takes either 42 or 54, so holding 42 alone must answer 1 through this name too.
TEST_F(KeyboardModule, KeydownIsKey) {
    hold({42});
    EXPECT_EQ(host->call("keydown(I)", 190), 1);
    EXPECT_EQ(host->call("keydown(I)", 29), 0);
}

// The accepted range is 1 to 255: 0 and 256 are the nearest codes outside it. A bad code answers
// INT_MIN, which differs from the plain 0 of a key that is up, and the report names KEY even when
// the call came through keydown.
TEST_F(KeyboardModule, CodesOutsideTheKeysAreErrors) {
    for (const char* function : {"key(I)", "keydown(I)"}) {
        for (const std::int32_t code : {0, 256, -1, 1000, 1001, INT_MIN}) {
            host->clear_reports();
            EXPECT_EQ(host->call(function, code), INT_MIN) << code;
            // Stops the test unless there is exactly one report, since the next line indexes the
            // list.
            ASSERT_EQ(host->reports().size(), 1u);
            const host::Report& r = host->reports()[0];
            EXPECT_EQ(r.kind, host::Report::Kind::runtime_error);
            EXPECT_EQ(r.code, 101);
            EXPECT_EQ(r.name, "KEY");
            EXPECT_EQ(r.position, 1);
            EXPECT_FALSE(r.value_is_string);
            EXPECT_EQ(r.value, code);
        }
    }
}

TEST_F(KeyboardModule, ReadsTheDeviceAtEveryCallAndAFailedReadIsAllUp) {
    hold({30});
    EXPECT_EQ(key(30), 1);
    hold({});
    EXPECT_EQ(key(30), 0);  // no frame in between
    hold({30});
    // The failure stays armed until it is switched off with false. Key 30 remains held in the
    // device throughout, so the 0 comes from the failed read alone, and the next good read answers
    // 1 without acquiring again.
    devices().fail(input::Operation::keyboard_read);
    EXPECT_EQ(key(30), 0);
    devices().fail(input::Operation::keyboard_read, false);
    EXPECT_EQ(key(30), 1);
}

// Both slots answer 1 only when they changed something: taking a held keyboard, releasing a
// released one and a refused acquire all answer 0. Only the low byte of an answer is compared,
// here and in the other tests, so the upper bits are left open.
TEST_F(KeyboardModule, AcquireAndUnacquireAnswerWhetherTheyActed) {
    hold({30});
    EXPECT_TRUE(devices().keyboard_acquired);            // taken at init
    EXPECT_EQ(services().keyboard_acquire() & 0xFF, 0);  // taken already
    EXPECT_EQ(services().keyboard_unacquire() & 0xFF, 1);
    EXPECT_EQ(key(30), 0);  // a released keyboard reads as all up
    EXPECT_EQ(services().keyboard_unacquire() & 0xFF, 0);
    devices().fail(input::Operation::keyboard_acquire);
    EXPECT_EQ(services().keyboard_acquire() & 0xFF, 0);
    devices().fail(input::Operation::keyboard_acquire, false);
    EXPECT_EQ(services().keyboard_acquire() & 0xFF, 1);
    EXPECT_EQ(key(30), 1);
}

TEST_F(KeyboardModule, ReattachTakesTheKeyboardAgain) {
    // Released first, so that the acquired state checked below can only come from reattach.
    EXPECT_EQ(services().keyboard_unacquire() & 0xFF, 1);
    EXPECT_EQ(services().reattach() & 0xFF, 1);
    EXPECT_TRUE(devices().keyboard_acquired);
    EXPECT_EQ(services().reattach() & 0xFF, 1);  // true whatever it found
    EXPECT_TRUE(devices().keyboard_acquired);
    EXPECT_TRUE(engine_errors().empty());
}

// Full screen keeps the system keys for the program; a window leaves them to the desktop. The flag is taken anew
// at each attachment.
TEST(KeyboardSystemKeys, GoToTheProgramInFullScreenOnly) {
    InputHost in;
    // A reference into the host's own flag, so each write below is what the module finds at its
    // next attachment. The first write has to come before start, which makes the first attachment.
    std::uint8_t& fullscreen = *in.host->api().host_system->fullscreen;
    fullscreen = 1;
    in.host->start();
    EXPECT_TRUE(in.devices().system_keys_kept);
    fullscreen = 0;
    in.services().reattach();
    EXPECT_FALSE(in.devices().system_keys_kept);
    fullscreen = 1;
    in.services().reattach();
    EXPECT_TRUE(in.devices().system_keys_kept);
    EXPECT_TRUE(in.devices().keyboard_acquired);
    EXPECT_TRUE(in.engine_errors().empty());
}

TEST(KeyboardSystemKeys, ARefusalIsReportedAndTheKeyboardWorksOn) {
    InputHost in;
    // Armed before start so that both attachments meet the refusal. Their texts differ, which
    // shows in order that start-up and reattach each reported once.
    in.devices().fail(input::Operation::keyboard_system_keys);
    in.devices().keys[30] = input::held;
    in.host->start();
    in.services().reattach();
    EXPECT_THAT(in.engine_errors(),
                ElementsAre("Error to set Keyboard Cooperative level", "Error to reset Keyboard Cooperative level"));
    EXPECT_TRUE(in.devices().keyboard_acquired);
    EXPECT_EQ(in.host->call("key", 30), 1);
}

// An expected 5, 6 or 7 in the matching column means that the message must leave that global
// alone.
struct MessageCase {
    const char* what;
    input::Modifiers now;
    std::uint32_t wparam, lparam, message;
    std::int32_t ascii, scan_code, shift_status;  // before: 5, 6, 7
};

// The scan code is bits 16 to 23 of lparam: 0x001E0001 gives 0x1E, which is 30, and 0x01480001
// gives 0x48 with bit 24 ignored. The shift_status bits are right shift 1, left shift 2, control
// 4, alt 8, scroll lock 16, num lock 32, caps lock 64 and insert 128. Left shift with caps lock
// thus gives 66, and a key up keeps just the 64.
const MessageCase message_cases[] = {
    {"a character", {.left_shift = true}, 'a', 0x001E0001, char_message, 'a', 6, 7},
    {"a character going up", {}, 'a', 0x001E0001 | going_up, char_message, 0, 6, 7},
    {"a key down with shift and caps lock",
     {.left_shift = true, .caps_lock = true},
     'A',
     0x001E0001,
     key_down_message,
     5,
     30,
     2 | 64},
    {"every held key and lock",
     {true, true, true, true, true, true, true, true},
     'A',
     0x001E0001,
     key_down_message,
     5,
     30,
     255},
    {"right shift and num lock",
     {.right_shift = true, .num_lock = true},
     0x10,
     0x00360001,
     key_down_message,
     5,
     0x36,
     1 | 32},
    {"an extended key: only bits 16 .. 23", {}, 0x26, 0x01480001, key_down_message, 5, 0x48, 0},
    {"a key down while alt is held",
     {.alt = true, .scroll_lock = true},
     'X',
     0x202D0001,
     system_key_down_message,
     5,
     0x2D,
     8 | 16},
    {"control and insert", {.control = true, .insert = true}, 0x11, 0x001D0001, key_down_message, 5, 29, 4 | 128},
    {"a key up drops the held keys",
     {.left_shift = true, .control = true, .caps_lock = true},
     'A',
     0xC01E0001,
     key_up_message,
     0,
     0,
     64},
};

TEST_F(KeyboardModule, KeyMessagesSetTheGlobalsAtOnce) {
    for (const MessageCase& c : message_cases) {
        global("ascii") = 5;
        global("scan_code") = 6;
        global("shift_status") = 7;
        devices().held_modifiers = c.now;
        services().keyboard_message(c.wparam, c.lparam, c.message);
        EXPECT_EQ(global("ascii"), c.ascii) << c.what;
        EXPECT_EQ(global("scan_code"), c.scan_code) << c.what;
        EXPECT_EQ(global("shift_status"), c.shift_status) << c.what;
    }
}

// A key down leaves ascii alone and a character leaves scan_code alone, so one frame that delivers
// both ends with 30 and 'A' together.
TEST_F(KeyboardModule, TheHostsKeysReachTheGlobalsAndFramesLeaveThem) {
    devices().held_modifiers = {.left_shift = true};
    devices().push_event({.kind = input::Event::Kind::key_down, .key = 30});
    devices().push_event({.kind = input::Event::Kind::character, .character = 'A'});
    host->frame();
    EXPECT_EQ(global("scan_code"), 30);
    EXPECT_EQ(global("ascii"), 'A');
    EXPECT_EQ(global("shift_status"), 2);
    host->frame();
    host->frame();
    EXPECT_EQ(global("scan_code"), 30);
    EXPECT_EQ(global("ascii"), 'A');
    // Left shift is still held at the key up, yet the expected status is 32: num lock stays and
    // the held key is dropped.
    devices().held_modifiers = {.left_shift = true, .num_lock = true};
    devices().push_event({.kind = input::Event::Kind::key_up, .key = 30});
    host->frame();
    EXPECT_EQ(global("scan_code"), 0);
    EXPECT_EQ(global("ascii"), 0);
    EXPECT_EQ(global("shift_status"), 32);
}

TEST_F(KeyboardModule, ShortcutSwitchesAnswerWhatTheHostAnswers) {
    EXPECT_EQ(host->call("key_disable_shortcut", host->constant("_alt_x")), 1);
    // This turns the shortcut on again, which is why it is switched off once more before the key
    // event below.
    EXPECT_EQ(host->call("key_enable_shortcut", host->constant("_alt_x")), 1);
    EXPECT_EQ(host->call("key_disable_shortcut", host->constant("_command_q")), 1);
    EXPECT_EQ(host->call("key_enable_shortcut", 5), 0);
    EXPECT_EQ(host->call("key_disable_shortcut", -1), 0);
    // With alt+X off the key reaches the module instead of ending the program.
    EXPECT_EQ(host->call("key_disable_shortcut", 1000), 1);
    devices().held_modifiers = {.alt = true};
    devices().push_event({.kind = input::Event::Kind::key_down, .key = 45});
    host->frame();
    EXPECT_EQ(global("scan_code"), 45);
    EXPECT_EQ(global("shift_status"), 8);
}

// The graphics module re-attaches the keyboard through the table after it sets a mode.
TEST_F(KeyboardModule, AModeSetTakesTheKeyboardAgain) {
    // Without this release the check at the end would pass on the keyboard taken at start-up.
    EXPECT_EQ(services().keyboard_unacquire() & 0xFF, 1);
    ASSERT_EQ(host->call("mode_set", 320, 200, 32), 1);
    EXPECT_TRUE(devices().keyboard_acquired);
}

}  // namespace
}  // namespace qzv::test
