// The input devices in memory, and the devices of nothing opened: what a reader of the interface may rely on.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/memory_input.h"

namespace qzv::input {
namespace {

// Exercises the input interface against devices whose state the tests write directly into a
// `MemoryInput`, with no hardware or window. A test sets keys, sticks or the desktop on the
// object, then reads them back through the keyboard, pointer and joystick interfaces. A failure
// switched on with `fail` lasts until it is switched off, so the order of those calls matters
// within a test. Failed keyboard and joystick reads are expected to overwrite the caller's buffer
// with the state at rest, which is why buffers are often dirtied first.
MemoryJoystick pad(const char* name) {
    MemoryJoystick j;
    j.info = {.name = name, .model = "Model", .axes = 6, .buttons = 12, .hats = 1};
    return j;
}

TEST(MemoryInput, KeyboardReadsOnlyWhileTakenAndFailsOnDemand) {
    MemoryInput d;
    d.keys[30] = held;
    KeyBlock keys;
    // Filled with a value no read should leave behind, so a read that fails without clearing the
    // block is noticed.
    keys.fill(0xff);
    EXPECT_FALSE(d.keyboard().read(keys)) << "not yet taken";
    EXPECT_EQ(keys, KeyBlock{});

    EXPECT_EQ(d.keyboard().acquire(), Status::ok);
    EXPECT_EQ(d.keyboard().acquire(), Status::unchanged);
    ASSERT_TRUE(d.keyboard().read(keys));
    EXPECT_EQ(keys[30], held);

    d.fail(Operation::keyboard_read);
    keys.fill(0xff);
    EXPECT_FALSE(d.keyboard().read(keys));
    EXPECT_EQ(keys, KeyBlock{}) << "a failed read gives every key up";
    d.fail(Operation::keyboard_read, false);
    EXPECT_TRUE(d.keyboard().read(keys));

    d.fail(Operation::keyboard_release);
    EXPECT_EQ(d.keyboard().release(), Status::failed);
    d.fail(Operation::keyboard_release, false);
    // Returns ok and not unchanged, which shows that the failed release above left the keyboard
    // taken.
    EXPECT_EQ(d.keyboard().release(), Status::ok);
    EXPECT_EQ(d.keyboard().release(), Status::unchanged);
    EXPECT_FALSE(d.keyboard().read(keys));
}

TEST(MemoryInput, PointerConvertsAndWarpsWithinTheDesktop) {
    MemoryInput d;
    d.window_origin = {100, 50};
    d.desktop_size = {800, 600};
    EXPECT_EQ(d.pointer().to_desktop({10, 20}), (Point{110, 70}));
    EXPECT_EQ(d.pointer().to_window({10, 20}), (Point{-90, -30}));
    // Conversion adds or subtracts the window's origin and stops at the limits of int: INT_MAX +
    // 100 stays INT_MAX, while INT_MIN + 50 fits and is exact.
    EXPECT_EQ(d.pointer().to_desktop({INT_MAX, INT_MIN}), (Point{INT_MAX, INT_MIN + 50}));
    EXPECT_EQ(d.pointer().to_window({INT_MIN, INT_MAX}), (Point{INT_MIN, INT_MAX - 50}));

    struct Case {
        Point asked, landed;
    };
    // A warp lands on the nearest desktop pixel, from 0 to size - 1 on both axes: in 800 by 600,
    // (-5, 900) lands at (0, 599).
    for (const Case c : {Case{{300, 200}, {300, 200}}, Case{{-5, 900}, {0, 599}}, Case{{INT_MAX, INT_MIN}, {799, 0}}}) {
        EXPECT_EQ(d.pointer().warp(c.asked), Status::ok);
        EXPECT_EQ(d.pointer().desktop_position(), c.landed) << c.asked.x << "," << c.asked.y;
    }
    // The last warp landed at (799, 0); less the origin (100, 50) that is (699, -50), a point
    // above the window.
    EXPECT_EQ(d.pointer().window_position(), (Point{699, -50}));

    d.fail(Operation::pointer_position);
    EXPECT_EQ(d.pointer().desktop_position(), std::nullopt);
    d.fail(Operation::pointer_warp);
    EXPECT_EQ(d.pointer().warp({1, 1}), Status::failed);

    EXPECT_EQ(d.pointer().show_cursor(false), Status::ok);
    EXPECT_FALSE(d.pointer().cursor_shown());
    EXPECT_EQ(d.pointer().show_cursor(false), Status::unchanged);
    d.mouse_present = false;
    // The injected failure is lifted first, so that the absent mouse alone accounts for the status
    // that follows. Neither this warp nor the failed one is recorded in `warps`.
    d.fail(Operation::pointer_warp, false);
    EXPECT_EQ(d.pointer().warp({1, 1}), Status::no_device);
    // The warps done, as they were asked.
    EXPECT_EQ(d.warps, (std::vector<Point>{{300, 200}, {-5, 900}, {INT_MAX, INT_MIN}}));
}

TEST(MemoryInput, JoysticksBeyondEightOrOutOfRangeHaveNothing) {
    MemoryInput d;
    // Nine sticks are stored but numbers 0 to 7 are served, so 8 is refused below although the
    // vector has an entry for it.
    for (int i = 0; i < 9; ++i) d.sticks.push_back(pad("Pad"));
    EXPECT_EQ(d.joysticks().count(), 8);
    JoystickState s;
    for (const std::int32_t n : {-1, 8, INT_MIN, INT_MAX}) {
        EXPECT_EQ(d.joysticks().info(n), std::nullopt) << n;
        EXPECT_EQ(d.joysticks().acquire(n), Status::no_device) << n;
        EXPECT_EQ(d.joysticks().set_range(n, -10, 10), Status::no_device) << n;
        // Dirtied again for each number, so that every refused read has something to clear.
        s.axes[0] = 5;
        EXPECT_FALSE(d.joysticks().read(n, s)) << n;
        EXPECT_EQ(s, JoystickState{}) << n;
    }
    ASSERT_TRUE(d.joysticks().info(7));
    EXPECT_EQ(d.joysticks().info(7)->model, "Model");
}

TEST(MemoryInput, JoystickReadsAtRestUnlessTakenPluggedAndReadable) {
    MemoryInput d;
    d.sticks.push_back(pad("Pad"));
    // A reference into the vector: adding a stick after this could leave it dangling.
    MemoryJoystick& j = d.sticks[0];
    j.state.axes = {-32768, 32767, 0, 100, -100, 1};
    j.state.hats[0] = 9000;
    j.state.buttons[3] = held;
    JoystickState s;
    EXPECT_FALSE(d.joysticks().read(0, s)) << "not taken";
    EXPECT_EQ(s, JoystickState{});
    // At rest is not all zeros: a centred hat has a value of its own, since 0 means up.
    EXPECT_EQ(s.hats[0], hat_centred);

    EXPECT_EQ(d.joysticks().acquire(0), Status::ok);
    EXPECT_EQ(d.joysticks().acquire(0), Status::unchanged);
    ASSERT_TRUE(d.joysticks().read(0, s));
    EXPECT_EQ(s, j.state) << "the default range passes readings through";

    j.plugged = false;
    EXPECT_FALSE(d.joysticks().read(0, s));
    EXPECT_EQ(s, JoystickState{});
    // Plugged in again so that the next failure comes from the injected fault and not from the
    // absent stick.
    j.plugged = true;
    d.fail(Operation::joystick_read);
    EXPECT_FALSE(d.joysticks().read(0, s));
    EXPECT_EQ(s, JoystickState{});
}

TEST(MemoryInput, RangeScalesEveryAxis) {
    MemoryInput d;
    d.sticks.push_back(pad("Pad"));
    ASSERT_EQ(d.joysticks().acquire(0), Status::ok);
    struct Case {
        std::int32_t min, max, raw, expected;
    };
    // The ends of the raw range must reach min and max exactly, even for INT_MIN..INT_MAX, whose
    // span does not fit in 32 bits. In between the result is rounded: for -101..100, raw 16384
    // gives 49152 * 201 / 65535 = 150.75, so 151 - 101 = 50.
    const Case cases[] = {
        {-1001, 1000, -32768, -1001},
        {-1001, 1000, 32767, 1000},
        {-1001, 1000, 0, 0},
        {-101, 100, 16384, 50},
        {-10001, 10000, -16384, -5001},
        {INT_MIN, INT_MAX, -32768, INT_MIN},
        {INT_MIN, INT_MAX, 32767, INT_MAX},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(d.joysticks().set_range(0, c.min, c.max), Status::ok);
        d.sticks[0].state.axes = {c.raw, c.raw, c.raw, c.raw, c.raw, c.raw};
        JoystickState s;
        ASSERT_TRUE(d.joysticks().read(0, s));
        for (const std::int32_t axis : s.axes) EXPECT_EQ(axis, c.expected) << c.min << ".." << c.max << " " << c.raw;
    }
    // The minimum must be below the maximum, so equal and reversed bounds are both refused.
    EXPECT_EQ(d.joysticks().set_range(0, 5, 5), Status::failed);
    EXPECT_EQ(d.joysticks().set_range(0, 6, 5), Status::failed);
    // The range -5..5 is valid, which leaves the injected failure as the reason for refusal.
    d.fail(Operation::joystick_range);
    EXPECT_EQ(d.joysticks().set_range(0, -5, 5), Status::failed);
}

// A joystick's own failures leave the others working; the failures of all hold for every joystick.
TEST(MemoryInput, OneJoysticksFailuresAreItsOwn) {
    MemoryInput d;
    d.sticks = {pad("Pad"), pad("Other")};
    MemoryJoystick& other = d.sticks[1];
    // These failures belong to stick 1 alone, whereas `d.fail` applies to all sticks. The same
    // calls on stick 0 below therefore succeed.
    other.failing = {Operation::joystick_info, Operation::joystick_range, Operation::joystick_acquire,
                     Operation::joystick_release};
    Joysticks& j = d.joysticks();
    EXPECT_EQ(j.info(1), std::nullopt);
    EXPECT_EQ(j.set_range(1, -5, 5), Status::failed);
    EXPECT_EQ(j.acquire(1), Status::failed);
    EXPECT_EQ(j.release(1), Status::failed);
    ASSERT_TRUE(j.info(0));
    EXPECT_EQ(j.set_range(0, -5, 5), Status::ok);
    EXPECT_EQ(j.acquire(0), Status::ok);
    EXPECT_EQ(j.release(0), Status::ok);

    // Assignment replaces the whole set, so stick 1 can be acquired again and fails at reading
    // alone.
    other.failing = {Operation::joystick_read};
    ASSERT_EQ(j.acquire(0), Status::ok);
    ASSERT_EQ(j.acquire(1), Status::ok);
    JoystickState s;
    EXPECT_TRUE(j.read(0, s));
    EXPECT_FALSE(j.read(1, s));
    d.fail(Operation::joystick_read);
    EXPECT_FALSE(j.read(0, s));
}

// Events leave in the order they were pushed, and an empty queue gives nullopt, not a blank event.
TEST(MemoryInput, EventsComeOutInOrder) {
    MemoryInput d;
    d.push_event({.kind = Event::Kind::key_down, .key = 30});
    d.push_event({.kind = Event::Kind::character, .character = 'a'});
    EXPECT_EQ(d.next_event()->key, 30);
    EXPECT_EQ(d.next_event()->character, 'a');
    EXPECT_EQ(d.next_event(), std::nullopt);
}

// With no back end the devices are still objects that can be called without null checks: reads
// fail and clear their buffers, acquiring reports no device, and the event queue is empty.
TEST(NoDevices, EverythingIsThereAndHasNothing) {
    auto d = open({.backend = Backend::none});
    KeyBlock keys;
    keys.fill(1);
    EXPECT_FALSE(d->keyboard().read(keys));
    EXPECT_EQ(keys, KeyBlock{});
    EXPECT_EQ(d->keyboard().acquire(), Status::no_device);
    EXPECT_EQ(d->keyboard().modifiers(), Modifiers{});
    EXPECT_FALSE(d->pointer().present());
    EXPECT_EQ(d->pointer().desktop_position(), std::nullopt);
    EXPECT_EQ(d->joysticks().count(), 0);
    JoystickState s;
    s.axes[1] = 3;
    EXPECT_FALSE(d->joysticks().read(0, s));
    EXPECT_EQ(s, JoystickState{});
    EXPECT_EQ(d->next_event(), std::nullopt);
    EXPECT_NE(dynamic_cast<MemoryInput*>(open({.backend = Backend::memory}).get()), nullptr);
    EXPECT_NE(open({.backend = Backend::automatic}), nullptr) << "no window: nothing opened, but never null";
}

}  // namespace
}  // namespace qzv::input
