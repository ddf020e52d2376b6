// The joysticks through the host: what the joy_ functions answer, the frame's copy into joy, the filter's range,
// the status, the set-up's reports, and numbers from a hostile program.
#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "input_host.h"
#include "platform/display/memory_display.h"

namespace qzv::test {
namespace {

using ::testing::ElementsAre;
using Joy = std::array<std::int32_t, std::size_t{8} * 36>;
using input::Operation;

// Calls the joystick functions through a host whose sticks are plain memory records, and compares
// the answers, the reports, the joy global and the state left on the devices. A test fills the
// sticks, starts the module, changes a device or a global, and runs host->frame() where the
// frame's own work is being checked. The stick made here has six axes, of which 2 and 4 are marked
// absent, 12 buttons and two hats, and many expected numbers below follow from that. Tests of one
// running module share the fixture; those that need a new host for each table row build their own
// InputHost.
input::MemoryJoystick pad(const std::string& name) {
    input::MemoryJoystick j;
    j.info = {.name = name,
              .model = name + " model",
              .axes = 6,
              .buttons = 12,
              .hats = 2,
              .force_feedback = true,
              .axis_present = {true, true, false, true, false, true}};
    return j;
}

// Protected inheritance is enough for the tests, because TEST_F derives each test body's class
// from this fixture.
class JoystickModule : public ::testing::Test, protected InputHost {
protected:
    // The module sees the joysticks attached when it starts.
    void start(std::vector<input::MemoryJoystick> sticks) {
        devices().sticks = std::move(sticks);
        host->start();
    }
    // Refers to the live device, so a change made through it is what the module's next read finds.
    // Take it after start(), which replaces the vector's contents.
    input::MemoryJoystick& stick(std::size_t i) { return devices().sticks[i]; }
    Joy& joy() { return host->global<Joy>("joy"); }
    std::int32_t call(const char* signature, std::vector<std::int32_t> args) {
        // The signature picks between forms of one name: joy_get_button(I) takes a button, while
        // joy_get_button(I,I) takes the joystick first.
        std::vector<host::Argument> list(args.begin(), args.end());
        return host->call_with(signature, list).int_value;
    }
    // The optional keeps "no text" apart from an empty text: a joystick without a record gives
    // nullopt, one whose description failed gives "".
    std::optional<std::string> text(const char* function, std::int32_t joystick) {
        return host->call<std::optional<std::string>>(function, joystick);
    }
    // The frame after the event lets the module react to the focus change before the test goes on
    // to its checks.
    void focus(display::Event event) {
        dynamic_cast<display::MemoryDisplay&>(host->display()).push_event(event);
        host->frame();
    }
};

TEST_F(JoystickModule, WithoutControllersNothingAnswersAndTheStatusGoesOff) {
    start({});
    EXPECT_EQ(host->call("inputlib_get_joysconnected"), 0);
    host->frame();
    EXPECT_EQ(global("joy_status"), 0);
    // A missing joystick answers -1 for counts and hats but 0 for buttons and axes. The hat's -1
    // matters, since 0 is the answer for a hat that is present and centred.
    EXPECT_EQ(host->call("joy_get_numbuttons", 0), -1);
    EXPECT_EQ(host->call("joy_get_button", 0), 0);
    EXPECT_EQ(host->call("joy_get_position", 0), 0);
    EXPECT_EQ(host->call("joy_get_hat", 0, 0), -1);
    EXPECT_EQ(host->call("joy_axis_exists", 0, 0), 0);
    EXPECT_EQ(text("joy_get_name", 0), std::nullopt);
    // Only the low byte of the service's result is compared, so the test demands nothing of the
    // other bits.
    EXPECT_EQ(services().joysticks_acquire() & 0xFF, 0);
    EXPECT_EQ(services().joysticks_unacquire() & 0xFF, 0);
    EXPECT_TRUE(host->reports().empty());
}

// One call that must be refused. The rows fix the accepted ranges as joystick 0 to 7, button 0 to
// 31, axis 0 to 7 and hat 0 to 3, and the code tells which kind of number was wrong. In {9, 4}
// both numbers are out of range, yet the one report is the joystick's.
struct ErrorCase {
    const char* signature;
    std::vector<std::int32_t> args;
    std::int32_t code;
    const char* name;
    // Counts the arguments from 1 in the form that was called: button 32 is at position 2 in
    // joy_get_button(I,I), but at position 1 in joy_get_button(I).
    std::int32_t position;
    std::int32_t value;
};

// The joystick is tested before the button, axis or hat; the older names report as the new ones.
const ErrorCase error_cases[] = {
    {"joy_get_button(I,I)", {8, 0}, 190, "JOY_GET_BUTTON", 1, 8},
    {"joy_get_button(I,I)", {-1, 0}, 190, "JOY_GET_BUTTON", 1, -1},
    {"joy_get_button(I,I)", {INT_MIN, 99}, 190, "JOY_GET_BUTTON", 1, INT_MIN},
    {"joy_get_button(I,I)", {INT_MAX, 0}, 190, "JOY_GET_BUTTON", 1, INT_MAX},
    {"joy_get_button(I,I)", {0, 32}, 134, "JOY_GET_BUTTON", 2, 32},
    {"joy_get_button(I,I)", {0, INT_MIN}, 134, "JOY_GET_BUTTON", 2, INT_MIN},
    {"joy_get_button(I)", {32}, 134, "JOY_GET_BUTTON", 1, 32},
    {"joy_get_button(I)", {-1}, 134, "JOY_GET_BUTTON", 1, -1},
    {"get_joy_button(I)", {INT_MAX}, 134, "JOY_GET_BUTTON", 1, INT_MAX},
    {"joy_get_position(I,I)", {0, 8}, 135, "JOY_GET_POSITION", 2, 8},
    {"joy_get_position(I,I)", {0, -1}, 135, "JOY_GET_POSITION", 2, -1},
    {"joy_get_position(I,I)", {8, 0}, 190, "JOY_GET_POSITION", 1, 8},
    {"joy_get_position(I,I)", {INT_MIN, 8}, 190, "JOY_GET_POSITION", 1, INT_MIN},
    {"joy_get_position(I)", {8}, 135, "JOY_GET_POSITION", 1, 8},
    {"get_joy_position(I)", {INT_MIN}, 135, "JOY_GET_POSITION", 1, INT_MIN},
    {"joy_get_hat(I,I)", {0, 4}, 191, "JOY_GET_HAT", 2, 4},
    {"joy_get_hat(I,I)", {0, -1}, 191, "JOY_GET_HAT", 2, -1},
    {"joy_get_hat(I,I)", {0, INT_MAX}, 191, "JOY_GET_HAT", 2, INT_MAX},
    {"joy_get_hat(I,I)", {9, 4}, 190, "JOY_GET_HAT", 1, 9},
    {"joy_get_hat(I,I)", {-1, 0}, 190, "JOY_GET_HAT", 1, -1},
    {"joy_get_hat(I,I)", {INT_MAX, INT_MIN}, 190, "JOY_GET_HAT", 1, INT_MAX},
};

TEST_F(JoystickModule, NumbersOutOfRangeAreErrorsAtTheirPlace) {
    // Joystick 0 has to exist, so that the rows with a bad second number are tested against a real
    // device.
    start({pad("Pad")});
    for (const ErrorCase& c : error_cases) {
        // Each row must leave exactly one report of its own, so those of the previous row are
        // dropped first.
        host->clear_reports();
        EXPECT_EQ(call(c.signature, c.args), INT_MIN) << c.signature << " " << c.args[0];
        // ASSERT rather than EXPECT, because the next line indexes the first report.
        ASSERT_EQ(host->reports().size(), 1u) << c.signature << " " << c.args[0];
        const host::Report& r = host->reports()[0];
        EXPECT_EQ(r.code, c.code) << c.signature << " " << c.args[0];
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.position, c.position) << c.signature << " " << c.args[0];
        EXPECT_EQ(r.value, c.value) << c.signature << " " << c.args[0];
    }
}

// One call that must stay silent. The count functions tell two cases apart: a joystick number
// outside 0 to 7 answers INT_MIN, while a number in range with no joystick behind it answers -1.
// joy_axis_exists answers 0 for both, and for an axis that the device lacks.
struct QuietCase {
    const char* signature;
    std::vector<std::int32_t> args;
    std::int32_t answer;
};

// With one joystick attached: numbers that are no error answer without a report.
const QuietCase quiet_cases[] = {
    {"joy_get_position(I,I)", {0, 6}, 0},
    {"joy_get_position(I,I)", {0, 7}, 0},
    {"joy_get_numaxes(I)", {8}, INT_MIN},
    {"joy_get_numbuttons(I)", {-1}, INT_MIN},
    {"joy_get_numhats(I)", {INT_MAX}, INT_MIN},
    {"joy_get_forcefeedback(I)", {INT_MIN}, INT_MIN},
    {"joy_get_numaxes(I)", {1}, -1},
    {"joy_get_numbuttons(I)", {7}, -1},
    {"joy_get_numhats(I)", {1}, -1},
    {"joy_get_forcefeedback(I)", {1}, -1},
    {"joy_axis_exists(I,I)", {8, 0}, 0},
    {"joy_axis_exists(I,I)", {INT_MIN, 0}, 0},
    {"joy_axis_exists(I,I)", {0, 6}, 0},
    {"joy_axis_exists(I,I)", {0, -1}, 0},
    {"joy_axis_exists(I,I)", {0, INT_MAX}, 0},
    {"joy_axis_exists(I,I)", {1, 0}, 0},
    {"joy_get_button(I,I)", {1, 0}, 0},
    {"joy_get_position(I,I)", {7, 1}, 0},
    {"joy_get_hat(I,I)", {1, 0}, -1},
    {"joy_get_hat(I,I)", {0, 2}, -1},  // beyond the device's two hats
};

TEST_F(JoystickModule, OtherNumbersAnswerQuietly) {
    start({pad("Pad")});
    // No axis is at 0, so a 0 answered for axis 6 or 7 cannot have come from a neighbouring axis.
    stick(0).state.axes = {-32768, 32767, 5, 5, 5, 5};
    for (const QuietCase& c : quiet_cases) {
        EXPECT_EQ(call(c.signature, c.args), c.answer) << c.signature << " " << c.args[0];
    }
    EXPECT_TRUE(host->reports().empty());
}

TEST_F(JoystickModule, AnswersFromTheDeviceAtEveryCall) {
    input::MemoryJoystick big = pad("Big");
    big.info.axes = 0x106;  // the counts are taken as bytes
    // 300 is 256 + 44, so its low byte makes the count 44; in the same way 0x106 leaves 6 axes.
    big.info.buttons = 300;
    big.info.force_feedback = false;
    // big is copied into the list here, so later changes to the devices have to go through
    // stick().
    start({pad("Pad"), big});
    input::JoystickState& s = stick(0).state;
    s.axes = {-32768, 32767, 0, 100, -100, 1};
    // Buttons 0 and 11 are the first and last of the twelve; 12 is held as well, to show that the
    // count cuts it off.
    s.buttons[0] = s.buttons[11] = s.buttons[12] = input::held;
    // Every bit below bit 7 is set, so a plain test for non-zero would take button 1 as held.
    s.buttons[1] = 0x7F;
    // The third and fourth hats hold a valid angle although the device has only two, so their -1
    // below must come from the count and not from the state.
    s.hats = {9000, input::hat_centred, 4500, 4500};
    stick(1).state.buttons[31] = input::held;

    EXPECT_EQ(host->call("inputlib_get_joysconnected"), 2);
    EXPECT_EQ(text("joy_get_name", 0), "Pad");
    EXPECT_EQ(text("joy_get_model", 0), "Pad model");
    const std::array<std::int32_t, 4> counts = {host->call("joy_get_numaxes", 0), host->call("joy_get_numbuttons", 0),
                                                host->call("joy_get_numhats", 0),
                                                host->call("joy_get_forcefeedback", 0)};
    EXPECT_EQ(counts, (std::array<std::int32_t, 4>{6, 12, 2, 1}));
    EXPECT_EQ(host->call("joy_get_numaxes", 1), 6);
    EXPECT_EQ(host->call("joy_get_numbuttons", 1), 44);
    EXPECT_EQ(host->call("joy_get_forcefeedback", 1), 0);
    std::vector<std::int32_t> present;
    std::vector<std::int32_t> positions;
    // Runs past the six axes to the highest number that is no error. Axis 4 is marked absent but
    // still answers its position of -100: presence does not hide the value.
    for (std::int32_t axis = 0; axis < 8; ++axis) {
        present.push_back(host->call("joy_axis_exists", 0, axis));
        positions.push_back(host->call("joy_get_position", 0, axis));
    }
    EXPECT_THAT(present, ElementsAre(1, 1, 0, 1, 0, 1, 0, 0));
    EXPECT_THAT(positions, ElementsAre(-32768, 32767, 0, 100, -100, 1, 0, 0));
    // With one argument the number is the axis and the joystick is 0, so this reads axis 1 of the
    // first pad.
    EXPECT_EQ(host->call("joy_get_position", 1), 32767);
    EXPECT_EQ(host->call("get_joy_position", 0), -32768);

    std::vector<std::int32_t> buttons;
    for (std::int32_t b : {0, 1, 11, 12}) buttons.push_back(host->call("joy_get_button", 0, b));
    EXPECT_THAT(buttons, ElementsAre(1, 0, 1, 0));  // bit 7 only; none beyond the device's count
    EXPECT_EQ(host->call("joy_get_button", 11), 1);
    EXPECT_EQ(host->call("get_joy_button", 0), 1);
    EXPECT_EQ(host->call("joy_get_button", 1, 31), 1);

    std::array<std::int32_t, 4> hats{};
    for (std::int32_t h = 0; h < 4; ++h) hats[h] = host->call("joy_get_hat", 0, h);
    EXPECT_THAT(hats, ElementsAre(2, 0, -1, -1));  // the device has two

    // No frame in between.
    s = {};
    // s refers to the device's own state, so emptying it must change the very next answers: axis 1
    // from 32767 to 0 and button 0 from 1 to 0.
    EXPECT_EQ(host->call("joy_get_position", 0, 1), 0);
    EXPECT_EQ(host->call("joy_get_button", 0, 0), 0);
    EXPECT_TRUE(host->reports().empty());
}

TEST_F(JoystickModule, HatAnglesBecomeTheHatConstants) {
    start({pad("Pad")});
    // The four main angles give the bits 1, 2, 4 and 8, and each diagonal gives the sum of its
    // neighbours: 4500 lies between 0 and 9000 and gives 1 + 2 = 3, while 31500 gives 8 + 1 = 9.
    // Both centred values give 0. An angle that is none of the eight comes back unchanged, so
    // 36000 is not wrapped round to 0.
    const std::pair<std::uint32_t, std::int32_t> hats[] = {
        {4500, 3},   {31500, 9}, {input::hat_centred, 0}, {0xFFFF, 0},    {0, 1}, {9000, 2}, {13500, 6}, {18000, 4},
        {22500, 12}, {27000, 8}, {12345, 12345},          {36000, 36000},
    };
    for (const auto& [angle, hat] : hats) {
        stick(0).state.hats[1] = angle;
        EXPECT_EQ(host->call("joy_get_hat", 0, 1), hat) << angle;
    }
}

TEST_F(JoystickModule, NineControllersGiveEight) {
    std::vector<input::MemoryJoystick> sticks(9);
    for (std::size_t i = 0; i < sticks.size(); ++i) sticks[i] = pad("Pad " + std::to_string(i));
    start(sticks);
    EXPECT_EQ(host->call("inputlib_get_joysconnected"), 8);
    EXPECT_EQ(text("joy_get_name", 7), "Pad 7");
    // The ninth device is left alone altogether: it is not even acquired.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(stick(i).acquired, i < 8) << i;
    stick(7).state.buttons[0] = input::held;
    host->frame();
    // Element 7 starts at 7 * 36 = 252, and its first button is the fifth field, after the four
    // directions.
    EXPECT_EQ(joy()[7 * 36 + 4], 1);
}

// One step of a sequence run on a single host, so the order of the rows matters: filter 10 keeps
// the full range in the first row but gives -1001 to 1000 once other values have been set.
struct FilterCase {
    // The frame writes the clamped filter back to the global: 150 reads as 100 and -5 as 0.
    std::int32_t set, reads;
    // max is 10000 divided by the filter, rounded down, and min is one below its negative: filter
    // 3 gives 3333 and -3334. Filter 0 gives the same range as 1.
    std::int32_t min, max;  // the range that the devices then have
};

// The range is the devices' own until the filter first leaves 10.
const FilterCase filter_cases[] = {
    {10, 10, -32768, 32767},     {150, 100, -101, 100},     {-5, 0, -10001, 10000}, {0, 0, -10001, 10000},
    {3, 3, -3334, 3333},         {10, 10, -1001, 1000},     {1, 1, -10001, 10000},  {100, 100, -101, 100},
    {INT_MIN, 0, -10001, 10000}, {INT_MAX, 100, -101, 100},
};

TEST_F(JoystickModule, TheFilterSetsEveryJoysticksRange) {
    std::vector<input::MemoryJoystick> sticks = {pad("Pad"), pad("Other")};
    // A range that the module would not choose, so the checks after start() can pass only if the
    // module has set it.
    for (auto& s : sticks) s.range_min = -1, s.range_max = 1;
    start(sticks);
    EXPECT_EQ(stick(0).range_min, -32768) << "set when the joystick is made";
    EXPECT_EQ(stick(1).range_max, 32767);
    stick(1).state.axes = {-32768, 32767, 0, 0, 0, 0};
    for (const FilterCase& c : filter_cases) {
        global("joy_filter") = c.set;
        host->frame();
        EXPECT_EQ(global("joy_filter"), c.reads) << c.set;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(stick(i).range_min, c.min) << c.set;
            EXPECT_EQ(stick(i).range_max, c.max) << c.set;
        }
        // An axis at its raw limit must answer with the end of the current range, so with filter
        // 100 the same device state reads -101 and 100.
        EXPECT_EQ(host->call("joy_get_position", 1, 0), c.min) << c.set;
        EXPECT_EQ(host->call("joy_get_position", 1, 1), c.max) << c.set;
    }
    // The devices are given the range at the first poll after the change.
    global("joy_status") = 0;
    global("joy_filter") = 50;
    host->frame();
    // With the status at 0 the frame does not poll, so the range of the last row, filter 100, is
    // still in place.
    EXPECT_EQ(stick(0).range_max, 100);
    global("joy_status") = 1;
    host->frame();
    // The pending filter of 50 arrives with the first poll: 10000 / 50 = 200.
    EXPECT_EQ(stick(0).range_max, 200);
}

TEST_F(JoystickModule, EachFrameCopiesTheDirectionsAndButtonsIntoJoy) {
    start({pad("Pad"), pad("Other")});
    stick(0).state.axes = {-32768, 32767, 0, 0, 0, 0};
    stick(0).state.buttons[0] = stick(0).state.buttons[11] = input::held;
    stick(0).state.buttons[12] = input::held;  // beyond the device's count
    stick(1).state.axes = {100, -100, 0, 0, 0, 0};
    Joy& j = joy();
    // 7 is a value that the module never writes here, so it marks the fields that a frame leaves
    // untouched.
    j.fill(7);
    host->frame();
    Joy expected{};
    expected.fill(7);
    // Builds the expected contents of one joystick's 36 fields. Fields not listed are 0, so the
    // check also demands that the frame writes the whole element; elements 2 to 7 have no joystick
    // and must keep their 7.
    auto element = [&](std::size_t n, std::array<std::int32_t, 36> e) {
        std::copy(e.begin(), e.end(), &expected[n * 36]);
    };
    // Fields 0 and 1 are axis 0 below and above zero, fields 2 and 3 the same for axis 1, and
    // button b is field 4 + b. Button 11 therefore lands in field 15, and button 12, which is held
    // but not counted, leaves field 16 at 0.
    element(0, {1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    // Values of 100 and -100 are enough for a direction: any size that is not 0 counts here, not
    // only a full deflection.
    element(1, {0, 1, 1, 0});
    EXPECT_EQ(j, expected);

    // joy is found from the current base of the globals at every frame.
    HostApi& api = host->api();
    std::uint8_t* const base = api.global_memory_base;
    const std::ptrdiff_t offset = reinterpret_cast<std::uint8_t*>(&j) - base;
    auto* moved = reinterpret_cast<std::uint8_t*>(std::uintptr_t{host->allocate(sizeof(Joy))});
    // The base is shifted so that base + offset, where the module looks for joy, falls exactly on
    // the new block.
    api.global_memory_base = moved - offset;
    j.fill(7);
    host->frame();
    // Put back before the checks, so that later lookups of globals find the real block again. j is
    // a plain reference and is not affected by the base.
    api.global_memory_base = base;
    // The old place keeps its marker, which shows that the frame wrote through the new base and
    // not through a remembered address.
    EXPECT_EQ(j[0], 7);
    Joy copied{};
    std::memcpy(copied.data(), moved, sizeof copied);
    EXPECT_EQ(copied[0], 1);
    EXPECT_EQ(copied[36 + 1], 1);
}

TEST_F(JoystickModule, TheStatusClearsJoyOrStopsTheReads) {
    start({pad("Pad")});
    Joy& j = joy();
    stick(0).state.buttons[0] = input::held;
    stick(0).state.hats[0] = 9000;
    struct Step {
        std::int32_t set, reads;
        std::int32_t joy_button1;  // joy[0].button1 after the frame; 7 where the frame left it
    };
    // 5 is clamped to 2 and read. The first 0 is a change, so joy is cleared once; the second 0
    // changes nothing and leaves the 7. -3 is clamped to 0, again no change, and 1 starts the
    // reads again.
    const Step steps[] = {{5, 2, 1}, {0, 0, 0}, {0, 0, 7}, {-3, 0, 7}, {1, 1, 1}};
    for (const Step& s : steps) {
        j.fill(7);
        global("joy_status") = s.set;
        host->frame();
        EXPECT_EQ(global("joy_status"), s.reads) << s.set;
        EXPECT_EQ(j[4], s.joy_button1) << s.set;
    }
    global("joy_status") = 0;
    host->frame();
    // The button is still held and the hat still turned on the device, yet with the status at 0
    // the calls answer as if no joystick were there, with -1 for the hat.
    EXPECT_EQ(host->call("joy_get_button", 0, 0), 0);
    EXPECT_EQ(host->call("joy_get_hat", 0, 0), -1);
    stick(0).state.axes[0] = 500;
    EXPECT_EQ(host->call("joy_get_position", 0, 0), 0);
    EXPECT_EQ(host->call("joy_get_numbuttons", 0), 12) << "the counts answer whatever the status";
}

TEST_F(JoystickModule, ForcedWithoutControllersClearsJoyEveryFrame) {
    start({});
    // The rows run in order, since clearing depends on the status before. Status 2 clears joy at
    // every frame. Status 1 falls back to 0, which is a change after 2 and clears, but no change
    // after 0, so the fifth row keeps its 7.
    Joy& j = joy();
    // Status 1 goes off without joysticks: a change from 2 that clears joy once.
    const std::pair<std::int32_t, std::int32_t> steps[] = {{2, 0}, {2, 0}, {1, 0}, {0, 7}, {1, 7}, {2, 0}};
    for (const auto& [status, button1] : steps) {
        j.fill(7);
        global("joy_status") = status;
        host->frame();
        EXPECT_EQ(j[4], button1) << status;
        // The last of the 288 fields shows that the clearing covers all eight elements and not
        // just the first.
        EXPECT_EQ(j.back(), button1) << status;
    }
}

// Every way that a read can give nothing leaves the joystick at rest: hats centred, axes 0, buttons up.
TEST(JoystickAtRest, WhenAReadGivesNothing) {
    struct Way {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*apply)(InputHost&);
    };
    const Way ways[] = {
        {"every read fails", [](InputHost& in) { in.devices().fail(Operation::joystick_read); }},
        {"this joystick's read fails",
         [](InputHost& in) { in.devices().sticks[0].failing.insert(Operation::joystick_read); }},
        {"unplugged", [](InputHost& in) { in.devices().sticks[0].plugged = false; }},
        {"released by the service table", [](InputHost& in) { (void)in.services().joysticks_unacquire(); }},
        {"released when the window loses the focus",
         [](InputHost& in) {
             // Only queues the event; the loop's host->frame() is what lets it take effect.
             dynamic_cast<display::MemoryDisplay&>(in.host->display()).push_event(display::Event::focus_lost);
         }},
    };
    for (const Way& way : ways) {
        // A new host for each way, because a failing, unplugged or released device would carry
        // over into the next row.
        InputHost in;
        input::MemoryJoystick p = pad("Pad");
        // Everything starts away from rest, hat 1 included: its raw angle 0 would answer 1, so the
        // 0 expected below means centred and not unread.
        p.state = {.axes = {-32768, 5, 5, 5, 5, 5}, .hats = {9000, 0, 0, 0}, .buttons = {input::held}};
        in.devices().sticks = {p};
        in.host->start();
        // Applied after the start, so that the joystick already has its record and was taken
        // before its reads stop giving anything.
        way.apply(in);
        in.host->frame();
        host::Host& h = *in.host;
        // 0 is a centred hat. The record still exists, so the answer is not the -1 of a missing
        // joystick.
        EXPECT_EQ(h.call("joy_get_hat", 0, 0), 0) << way.what;
        EXPECT_EQ(h.call("joy_get_hat", 0, 1), 0) << way.what;
        EXPECT_EQ(h.call("joy_get_position", 0, 0), 0) << way.what;
        EXPECT_EQ(h.call("joy_get_button", 0, 0), 0) << way.what;
        const auto& element = h.global<std::array<std::int32_t, 36>>("joy");
        EXPECT_EQ(element, (std::array<std::int32_t, 36>{})) << way.what;
    }
}

TEST_F(JoystickModule, TheFocusTakesTheJoysticksAgain) {
    start({pad("Pad")});
    stick(0).state.buttons[0] = input::held;
    focus(display::Event::focus_lost);
    EXPECT_FALSE(stick(0).acquired);
    focus(display::Event::focus_gained);
    EXPECT_TRUE(stick(0).acquired);
    EXPECT_EQ(host->call("joy_get_button", 0), 1);
}

// The answer is the last joystick's that has a record: true when it was taken or given back now.
TEST_F(JoystickModule, AcquireAndUnacquireAnswerForTheLastJoystick) {
    start({pad("Pad"), pad("Other"), pad("Last")});
    EXPECT_TRUE(stick(0).acquired && stick(1).acquired && stick(2).acquired) << "taken at start";
    // All three are held already, so nothing is taken by this call and the answer is 0.
    EXPECT_EQ(services().joysticks_acquire() & 0xFF, 0);
    EXPECT_EQ(services().joysticks_unacquire() & 0xFF, 1);
    EXPECT_FALSE(stick(0).acquired || stick(1).acquired || stick(2).acquired);
    EXPECT_EQ(services().joysticks_unacquire() & 0xFF, 0);
    stick(2).failing.insert(Operation::joystick_acquire);
    // The first two are taken, but the last refuses, and it alone decides the answer.
    EXPECT_EQ(services().joysticks_acquire() & 0xFF, 0);
    EXPECT_TRUE(stick(0).acquired && stick(1).acquired);
    EXPECT_EQ(services().joysticks_unacquire() & 0xFF, 0) << "the last was not taken";
    EXPECT_FALSE(stick(0).acquired || stick(1).acquired);
    stick(2).failing.clear();
    // The reverse case: the first refuses and the last is taken, so the answer is 1 although not
    // every joystick is held.
    stick(0).failing.insert(Operation::joystick_acquire);
    EXPECT_EQ(services().joysticks_acquire() & 0xFF, 1);
}

// A number above 7 and a joystick without a record give no text; a long name is cut to what a string result
// carries.
TEST_F(JoystickModule, NamesAreTextsOrNone) {
    // 300 characters are over the limit of 256 and get cut, while the model of exactly 256 must
    // come through whole.
    input::MemoryJoystick long_named = pad(std::string(300, 'n'));
    long_named.info.model = std::string(256, 'm');
    start({pad("Pad"), long_named});
    EXPECT_EQ(text("joy_get_name", 1), std::string(256, 'n'));
    EXPECT_EQ(text("joy_get_model", 1), std::string(256, 'm'));
    // 2 and 7 are valid numbers without a joystick, the others lie outside 0 to 7; both kinds give
    // no text and no report.
    for (const std::int32_t joystick : {INT_MIN, -1, 2, 7, 8, INT_MAX}) {
        EXPECT_EQ(text("joy_get_name", joystick), std::nullopt) << joystick;
        EXPECT_EQ(text("joy_get_model", joystick), std::nullopt) << joystick;
    }
    EXPECT_TRUE(host->reports().empty());
}

// A description that fails leaves the record empty, not the previous joystick's.
TEST_F(JoystickModule, AJoystickWithoutItsDescriptionHasEmptyTextsAndCounts) {
    std::vector<input::MemoryJoystick> sticks = {pad("First"), pad("Second")};
    // Must be set before start(), which is when the module asks for the descriptions.
    sticks[1].failing.insert(Operation::joystick_info);
    start(sticks);
    EXPECT_THAT(engine_errors(), ElementsAre("Error to get Joystick device info"));
    EXPECT_EQ(text("joy_get_name", 1), "");
    EXPECT_EQ(text("joy_get_model", 1), "");
    for (const char* count : {"joy_get_numaxes", "joy_get_numbuttons", "joy_get_numhats", "joy_get_forcefeedback"}) {
        // 0 and not -1: the joystick has a record, only an empty one.
        EXPECT_EQ(host->call(count, 1), 0) << count;
    }
    EXPECT_EQ(host->call("joy_axis_exists", 1, 0), 0);
    // The missing description does not stop the set-up, and the joystick is still taken.
    EXPECT_TRUE(stick(1).acquired);
    EXPECT_EQ(text("joy_get_name", 0), "First");
}

struct SetUpCase {
    const char* what;
    Operation failing;  // on the first of two joysticks
    const char* report;
    // Tells whether the record survived: -1 means that the joystick has none, 12 that its
    // description was kept in spite of the failure.
    std::int32_t buttons;  // what joy_get_numbuttons(0) then answers
};

const SetUpCase set_up_cases[] = {
    {"a joystick that cannot be had", Operation::joystick_release, "Error to create Joystick Device object", -1},
    {"a range refused", Operation::joystick_range, "Error to get Joystick objects", 12},
};

TEST(JoystickSetUp, ReportsAndGoesOn) {
    for (const SetUpCase& c : set_up_cases) {
        InputHost in;
        in.devices().sticks = {pad("First"), pad("Second")};
        in.devices().sticks[0].failing.insert(c.failing);
        in.host->start();
        // Exactly one report, so the second joystick is set up without a complaint of its own.
        EXPECT_THAT(in.engine_errors(), ElementsAre(c.report)) << c.what;
        EXPECT_EQ(in.host->call("joy_get_numbuttons", 0), c.buttons) << c.what;
        // The number of connected joysticks stays 2 even when the first has no record, so it is no
        // count of usable ones.
        EXPECT_EQ(in.host->call("inputlib_get_joysconnected"), 2) << c.what;
        // The second joystick keeps number 1 and does not move up into the place of the one that
        // failed.
        EXPECT_EQ(in.host->call<std::optional<std::string>>("joy_get_name", 1), "Second") << c.what;
        EXPECT_TRUE(in.devices().sticks[1].acquired) << c.what;
    }
}

}  // namespace
}  // namespace qzv::test
