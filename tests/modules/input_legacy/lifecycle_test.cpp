// Start-up through the host: the globals, the service table, and what a device that cannot be had leaves.
#include <gmock/gmock.h>

#include <array>

#include "input_host.h"
#include "qzv/render.h"

namespace qzv::test {
namespace {

using ::testing::ElementsAre;

// Checks what start-up leaves behind: initial values and byte layout of the globals, a filled
// service table, and a module that keeps answering when its devices or its keyboard cannot be had.
// Failures, key states and held modifiers that start-up must meet are set on the memory devices
// before start. The distance helper subtracts byte addresses, so its results are in bytes and
// positive when the field lies after the one it is measured from.
std::ptrdiff_t offset(host::Host& h, const char* field, const char* of) {
    return reinterpret_cast<std::uint8_t*>(&h.global<std::int32_t>(field)) -
           reinterpret_cast<std::uint8_t*>(&h.global<std::int32_t>(of));
}

TEST(InputStart, BindsTheGlobalsAndDrawsThePointerAtItsDepth) {
    InputHost in;
    // Set before start, which reads them once: num lock 32 and caps lock 64 remain, while left
    // shift and control are dropped.
    in.devices().held_modifiers = {.left_shift = true, .control = true, .num_lock = true, .caps_lock = true};
    in.host->start();
    host::Host& h = *in.host;
    EXPECT_EQ(h.global<RenderEntity>("mouse.render").transform.position.z, -512);
    EXPECT_EQ(in.global("mouse.size"), 100);
    EXPECT_EQ(in.global("mouse_status"), 1);
    EXPECT_EQ(in.global("joy_filter"), 10);
    EXPECT_EQ(in.global("joy_status"), 1);
    EXPECT_EQ(in.global("shift_status"), 32 | 64);  // the locks only
    EXPECT_EQ(offset(h, "mouse.cursor", "mouse"), 148);
    EXPECT_EQ(offset(h, "mouse.size", "mouse"), 184);
    EXPECT_EQ(offset(h, "joy.button32", "joy"), 35 * 4);
    // Eight runs of 36 integers. The offset of 35 * 4 bytes checked above puts joy.button32 in the
    // last place of the first run.
    const auto& joy = h.global<std::array<std::int32_t, std::size_t{8} * 36>>("joy");
    for (std::int32_t v : joy) EXPECT_EQ(v, 0);
    EXPECT_TRUE(in.devices().keyboard_acquired);
    EXPECT_TRUE(in.engine_errors().empty());
}

TEST(InputStart, PublishesEverySlot) {
    InputHost in;
    in.host->start();
    const InputServices& s = in.services();
    EXPECT_NE(s.reattach, nullptr);
    EXPECT_NE(s.keyboard_acquire, nullptr);
    EXPECT_NE(s.keyboard_message, nullptr);
    EXPECT_NE(s.keyboard_unacquire, nullptr);
    EXPECT_NE(s.mouse_buttons_set, nullptr);
    EXPECT_NE(s.mouse_wheel_set, nullptr);
    EXPECT_NE(s.mouse_position_set, nullptr);
    EXPECT_NE(s.cursor_focus, nullptr);
    EXPECT_NE(s.joysticks_acquire, nullptr);
    EXPECT_NE(s.joysticks_unacquire, nullptr);
    // The host's focus changes reach the keyboard, and the pointer's messages the mouse.
    in.devices().keys[30] = input::held;
    // Key 30 stays held in the device, so the 0 read after the frame shows that the release took
    // effect.
    EXPECT_EQ(in.services().keyboard_unacquire() & 0xFF, 1);
    in.devices().push_event({.kind = input::Event::Kind::motion, .position = {3, 4}});
    in.devices().push_event({.kind = input::Event::Kind::wheel, .notches = 1});
    in.host->frame();
    EXPECT_EQ(in.host->call("key", 30), 0);
    EXPECT_EQ(in.global("mouse.wheelup"), 1);
    EXPECT_EQ(in.host->global<RenderEntity>("mouse.render").transform.position.x, 3);
}

// The devices of nothing: the two reports, every key up, and the service table still there.
TEST(InputStart, WithoutDevicesReportsAndRunsOn) {
    host::Options options = test_options();
    options.input = input::Backend::none;
    InputHost in(options);
    in.host->start();
    EXPECT_THAT(in.engine_errors(),
                ElementsAre("DINPUT8.DLL load error, reinstall DirectX!", "Error to init the Input System"));
    // Drops the two start-up reports, so that the count at the end covers just the calls below.
    in.host->clear_reports();
    EXPECT_EQ(in.host->call("key", 1), 0);
    EXPECT_EQ(in.host->call("key", 190), 0);
    EXPECT_EQ(in.host->call("key", 0), INT_MIN);
    EXPECT_EQ(in.services().keyboard_acquire() & 0xFF, 0);
    EXPECT_EQ(in.services().keyboard_unacquire() & 0xFF, 0);
    EXPECT_EQ(in.services().reattach() & 0xFF, 1);
    // A character message needs no device: it sets ascii directly.
    in.services().keyboard_message('q', 0x00100001, 0x102);
    EXPECT_EQ(in.global("ascii"), 'q');
    in.host->frame();
    EXPECT_EQ(in.host->reports().size(), 1u);  // the error of key(0) alone
}

TEST(InputStart, AKeyboardThatCannotBeHadIsReportedAndReadsAllUp) {
    InputHost in;
    in.devices().fail(input::Operation::keyboard_release);
    in.devices().keys[30] = input::held;
    in.host->start();
    // The whole list must match, so a missing keyboard alone does not bring the general error of
    // the input system.
    EXPECT_THAT(in.engine_errors(), ElementsAre("Error to create Keyboard Device object"));
    EXPECT_FALSE(in.devices().keyboard_acquired);
    EXPECT_EQ(in.host->call("key", 30), 0);
    EXPECT_EQ(in.services().keyboard_acquire() & 0xFF, 0);
    // Reattach answers 1 though it took nothing, so its answer cannot be used to tell whether the
    // keyboard is held.
    EXPECT_EQ(in.services().reattach() & 0xFF, 1);
    EXPECT_FALSE(in.devices().keyboard_acquired);
    EXPECT_EQ(in.host->call("key", 30), 0);
}

}  // namespace
}  // namespace qzv::test
