// The mouse through the host: the window's reports taken over into `mouse` in each mode of the graphics module,
// the script's positions followed by the system pointer, the wheel and the buttons, the keys' motion, the status
// and the centring after a mode set.
#include <gmock/gmock.h>

#include <climits>
#include <vector>

#include "mouse_host.h"

namespace qzv::test {
namespace {

using ::testing::ElementsAreArray;

constexpr Point window_origin{300, 200};  // where the window's inside stands on the desktop

constexpr Mode window{};
constexpr Mode doubled{.scale = 1};
constexpr Mode full_screen{.flags = mode_fullscreen};
constexpr Mode emulated{400, 300, mode_fullscreen};
constexpr Mode emulated_2x{300, 200, mode_fullscreen, 1};
constexpr Mode virtual_640{.virtual_width = 640, .virtual_height = 480};
constexpr Mode virtual_aspect{.virtual_width = 640, .virtual_height = 480, .aspect = 1};
constexpr Mode ratio_width_0{32, 16000, mode_window, 0, 640, 480, 1};

struct MappingCase {
    const char* name;
    Mode mode;
    Point centre_warp;  // the desktop point to which the mode set's centring moves the system pointer
    Point centre;       // and where `mouse` is at the next frame
    Point report, reported;
    Point written, written_warp;  // a position that the script writes, and the desktop point of the warp
};

// The 2x filter halves a report and doubles a written position; an emulated mode (full screen only) takes the
// picture's offset off and puts it back; a virtual resolution stretches by its ratio size. The window's origin
// counts in a window only. 400 x 300 is had as 640 x 400 with the picture at (120, 50); 300 x 200 under the
// filter as 640 x 400 at (20, 0). 32 x 16000 keeping its aspect in 640 x 480 has a ratio width of 0: x passes
// unmapped.
const MappingCase mapping_cases[] = {
    {"window", window, {460, 300}, {160, 100}, {70, 30}, {70, 30}, {50, 40}, {350, 240}},
    {"2x", doubled, {620, 400}, {160, 100}, {200, 100}, {100, 50}, {50, 40}, {400, 280}},
    {"full screen", full_screen, {160, 100}, {160, 100}, {70, 30}, {70, 30}, {50, 40}, {50, 40}},
    {"emulated", emulated, {320, 200}, {200, 150}, {220, 150}, {100, 100}, {50, 40}, {170, 90}},
    // Not inverses: the offset is doubled on the way out and not halved on the way in.
    {"emulated 2x", emulated_2x, {320, 200}, {150, 100}, {240, 100}, {110, 50}, {50, 40}, {140, 80}},
    {"virtual", virtual_640, {620, 440}, {160, 100}, {320, 240}, {160, 100}, {50, 40}, {400, 296}},
    {"virtual with its aspect", virtual_aspect, {620, 440}, {160, 100}, {320, 140}, {160, 50}, {50, 40}, {400, 320}},
    {"virtual of ratio width 0", ratio_width_0, {620, 440}, {320, 8000}, {100, 240}, {100, 8000}, {5, 40}, {620, 201}},
};

void expect_mapping(MouseHost& h, const MappingCase& c) {
    h.devices().window_origin = window_origin;
    ASSERT_TRUE(h.set_mode(c.mode, mode_centermouse));
    EXPECT_EQ(h.last_warp(), c.centre_warp);
    h.host->frame();
    EXPECT_EQ(h.position(), c.centre);
    h.report(c.report);
    h.host->frame();
    EXPECT_EQ(h.position(), c.reported);
    h.write_position(c.written);
    h.host->frame();
    EXPECT_EQ(h.last_warp(), c.written_warp);
    EXPECT_EQ(h.position(), c.written);
}

TEST(MouseMappings, ReportsAndWrittenPositionsInEachMode) {
    for (const MappingCase& c : mapping_cases) {
        SCOPED_TRACE(c.name);
        MouseHost h;
        expect_mapping(h, c);
    }
}

// A game sets its mode before its first frame, while the graphics module, starting up, raises no mode hook: the
// mouse follows that mode all the same, the centring of the mode set included.
TEST(MouseMappings, AModeSetBeforeTheFirstFrame) {
    for (const MappingCase& c : mapping_cases) {
        SCOPED_TRACE(c.name);
        MouseHost h{BeforeTheFirstFrame{}};
        expect_mapping(h, c);
    }
}

struct WildCase {
    const char* name;
    Mode mode;
    Point reported;  // of a report of (INT_MIN, INT_MAX)
    Point warp;      // of a written (INT_MAX, INT_MIN)
};

// Worked in 64 bits and held to the int range.
const WildCase wild_cases[] = {
    {"window", window, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN + 200}},
    {"2x", doubled, {-1073741824, 1073741823}, {INT_MAX, INT_MIN + 200}},
    {"full screen", full_screen, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}},
    {"emulated", emulated, {INT_MIN, INT_MAX - 50}, {INT_MAX, INT_MIN + 50}},
    {"emulated 2x", emulated_2x, {-1073741824, 1073741823}, {INT_MAX, INT_MIN}},
    {"virtual", virtual_640, {-1073741824, 894784852}, {INT_MAX, INT_MIN + 200}},
    {"virtual with its aspect", virtual_aspect, {-1073741824, 1073741803}, {INT_MAX, INT_MIN + 240}},
    {"virtual of ratio width 0", ratio_width_0, {INT_MIN, INT_MAX}, {620, -64424309}},
};

TEST(MouseMappings, PositionsAtTheEndsOfTheIntRange) {
    for (const WildCase& c : wild_cases) {
        SCOPED_TRACE(c.name);
        MouseHost h;
        h.devices().window_origin = window_origin;
        ASSERT_TRUE(h.set_mode(c.mode));
        h.report({INT_MIN, INT_MAX});
        h.host->frame();
        EXPECT_EQ(h.position(), c.reported);
        h.write_position({INT_MAX, INT_MIN});
        h.host->frame();
        EXPECT_EQ(h.last_warp(), c.warp);
        EXPECT_EQ(h.position(), (Point{INT_MAX, INT_MIN}));
    }
}

TEST(MouseMappings, AReportWhereTheMouseIsIsNotMapped) {
    MouseHost h;
    ASSERT_TRUE(h.set_mode(doubled));
    h.host->frame();
    ASSERT_EQ(h.position(), (Point{160, 100}));
    h.report({160, 100});
    h.host->frame();
    EXPECT_EQ(h.position(), (Point{160, 100}));
    h.report({161, 100});
    h.host->frame();
    EXPECT_EQ(h.position(), (Point{80, 50}));
}

TEST(MouseMappings, TheLastReportOfAFrameWinsAndAPositionKeptIsNotWarped) {
    MouseHost h;
    h.report({10, 20});
    h.report({30, 40});
    h.host->frame();
    EXPECT_EQ(h.position(), (Point{30, 40}));
    h.host->frame();
    EXPECT_TRUE(h.devices().warps.empty());
}

// Without devices the poll does not run: the reports reach `mouse` as the window gave them.
TEST(MouseMappings, WithoutDevicesReportsPassUnconverted) {
    host::Options options = test_options();
    options.input = input::Backend::none;
    MouseHost h(options);
    ASSERT_TRUE(h.set_mode(doubled));
    h.services().mouse_position_set(200, 100);
    h.host->frame();
    EXPECT_EQ(h.position(), (Point{200, 100}));
    EXPECT_EQ(h.host->call("inputlib_get_mouseavailable"), 0);
}

struct FocusCase {
    std::int32_t flag;
    Point warp;
};

TEST(MouseFocus, TheLowByteChoosesTheCentreOrWhereTheMouseIs) {
    MouseHost h;
    h.devices().window_origin = window_origin;
    ASSERT_TRUE(h.set_mode(doubled));
    h.report({200, 100});
    h.host->frame();
    ASSERT_EQ(h.position(), (Point{100, 50}));
    for (const FocusCase c : {FocusCase{0, {500, 300}}, FocusCase{0x100, {500, 300}}, FocusCase{0x101, {620, 400}}}) {
        h.services().cursor_focus(c.flag);
        EXPECT_EQ(h.last_warp(), c.warp) << c.flag;
    }
    // The centre is taken over like a report at the next frame.
    h.host->frame();
    EXPECT_EQ(h.position(), (Point{160, 100}));
}

TEST(MouseFocus, HidesTheSystemPointerUnlessTheProgramShowsIt) {
    MouseHost h;
    EXPECT_EQ(h.host->call("systemmouse_hide"), 1);
    EXPECT_EQ(h.host->call("systemmouse_is_visible"), 0);
    h.devices().shown = true;  // shown again behind the program's back
    h.services().cursor_focus(1);
    EXPECT_FALSE(h.devices().shown);
    EXPECT_EQ(h.host->call("systemmouse_show"), 1);
    EXPECT_EQ(h.host->call("systemmouse_is_visible"), 1);
    h.services().cursor_focus(1);
    EXPECT_TRUE(h.devices().shown);
}

struct WheelCase {
    std::vector<std::int32_t> deltas;  // turns within one frame
    std::int32_t up, down, roll;
};

// Within a frame the last turn counts alone.
const WheelCase wheel_cases[] = {
    {{120}, 1, 0, 1},
    {{-240}, 0, 1, -2},
    {{60}, 1, 0, 0},
    {{120, -360}, 0, 1, -3},
    {{240, 120}, 1, 0, 1},
    {{INT_MIN}, 0, 1, -17895697},
    {{INT_MAX}, 1, 0, 17895697},
};

TEST(MouseWheel, ATurnShowsForOneFrame) {
    MouseHost h;
    for (const WheelCase& c : wheel_cases) {
        for (std::int32_t d : c.deltas) h.services().mouse_wheel_set(d);
        h.host->frame();
        EXPECT_EQ((std::vector{h.field("wheelup"), h.field("wheeldown"), h.field("wheelroll")}),
                  (std::vector{c.up, c.down, c.roll}))
            << c.deltas[0];
        h.host->frame();
        EXPECT_EQ((std::vector{h.field("wheelup"), h.field("wheeldown"), h.field("wheelroll")}),
                  (std::vector{0, 0, 0}));
    }
}

struct ButtonCase {
    std::uint32_t flags;
    std::int32_t left, middle, right;
};

TEST(MouseButtons, TheButtonFlagsOfTheWindowsMessages) {
    MouseHost h;
    for (const ButtonCase c : {ButtonCase{0x01, 1, 0, 0}, ButtonCase{0x02, 0, 0, 1}, ButtonCase{0x10, 0, 1, 0},
                               ButtonCase{0x13, 1, 1, 1}, ButtonCase{0x0C, 0, 0, 0}, ButtonCase{~0u, 1, 1, 1}}) {
        h.services().mouse_buttons_set(c.flags);
        h.host->frame();
        EXPECT_EQ((std::vector{h.field("left"), h.field("middle"), h.field("right")}),
                  (std::vector{c.left, c.middle, c.right}))
            << c.flags;
    }
    // A click as the host's window reports it: the position, then the buttons.
    h.devices().push_event(
        {.kind = input::Event::Kind::button_down, .button = input::Button::right, .position = {5, 6}});
    h.host->frame();
    EXPECT_EQ((std::vector{h.field("left"), h.field("middle"), h.field("right")}), (std::vector{0, 0, 1}));
    EXPECT_EQ(h.position(), (Point{5, 6}));
}

TEST(MouseStatus, HeldToOffOrOn) {
    MouseHost h;
    for (const auto& [written, read] : {std::pair{5, 1}, {-1, 0}, {INT_MIN, 0}, {INT_MAX, 1}, {0, 0}, {1, 1}}) {
        h.global("mouse_status") = written;
        h.host->frame();
        EXPECT_EQ(h.global("mouse_status"), read) << written;
    }
}

// Off, the fields that the module writes read 0 while the reports wait; on again, the position 0 that off left
// is a position written, to which the system pointer goes.
TEST(MouseStatus, OffClearsTheFieldsAndKeepsThePointerState) {
    MouseHost h;
    h.devices().window_origin = window_origin;
    h.field("cursor") = 1;
    h.global("mouse_status") = 0;
    h.report({30, 40});
    h.services().mouse_buttons_set(0x13);
    h.services().mouse_wheel_set(120);
    h.host->frame();
    EXPECT_EQ(h.position(), (Point{0, 0}));
    for (const char* f : {"cursor", "left", "middle", "right", "wheelup", "wheeldown", "wheelroll"}) {
        EXPECT_EQ(h.field(f), 0) << f;
    }
    EXPECT_TRUE(h.devices().warps.empty());
    h.global("mouse_status") = 1;
    h.host->frame();
    EXPECT_EQ(h.last_warp(), window_origin);
    EXPECT_EQ(h.position(), (Point{0, 0}));
    EXPECT_EQ((std::vector{h.field("left"), h.field("middle"), h.field("right"), h.field("wheelup")}),
              (std::vector{1, 1, 1, 1}));
}

TEST(MouseStatus, VisibleIsHeldToOffOrOn) {
    MouseHost h;
    for (const std::int32_t status : {1, 0}) {
        h.global("mouse_status") = status;
        for (const auto& [written, read] : {std::pair{7, 1}, {-3, 0}, {INT_MIN, 0}, {1, 1}, {0, 0}}) {
            h.render().visibility.visible = written;
            h.host->frame();
            EXPECT_EQ(h.render().visibility.visible, read) << written << " status " << status;
        }
    }
}

constexpr int key_enter = 28;
constexpr int keypad_enter = 156;
constexpr int key_up = 200;
constexpr int key_left = 203;
constexpr int key_right = 205;
constexpr int key_down = 208;

struct KeyCase {
    const char* name;
    Mode mode;
    std::int32_t speed;
    std::vector<int> keys;
    Point start;
    std::vector<Point> frames;  // where `mouse` is after each frame with the keys held
};

// A key adds its step to the velocity each frame, up to ten steps; the pointer moves from where the system pointer
// is and stays inside the screen, or inside the full-screen mode in an emulated mode. Above 15 the step turns and
// the bounds cross: the left arrow swings the pointer right and back, and the bound pushes the other axis on.
const KeyCase key_cases[] = {
    {"right from rest",
     {},
     0,
     {key_right},
     {100, 50},
     {{101, 50},
      {103, 50},
      {106, 50},
      {110, 50},
      {115, 50},
      {121, 50},
      {128, 50},
      {136, 50},
      {145, 50},
      {155, 50},
      {165, 50},
      {175, 50}}},
    {"left", {}, 0, {key_left}, {100, 50}, {{99, 50}, {97, 50}, {94, 50}}},
    {"up", {}, 0, {key_up}, {100, 50}, {{100, 49}, {100, 47}, {100, 44}}},
    {"down and right", {}, 0, {key_down, key_right}, {100, 50}, {{101, 51}, {103, 53}, {106, 56}}},
    {"left and right together", {}, 0, {key_left, key_right}, {100, 50}, {{100, 50}, {100, 50}}},
    {"speed 15 is still", {}, 15, {key_right}, {100, 50}, {{100, 50}, {100, 50}}},
    {"speed 30", {}, 30, {key_left}, {100, 50}, {{110, 60}, {100, 70}, {110, 80}, {100, 90}}},
    {"the right edge", {}, 0, {key_right}, {315, 50}, {{316, 50}, {318, 50}, {319, 50}, {319, 50}}},
    {"the left edge", {}, 0, {key_left}, {1, 50}, {{0, 50}, {0, 50}}},
    {"2x", doubled, 0, {key_right}, {100, 50}, {{101, 50}, {103, 50}, {106, 50}}},
    {"emulated, inside the full-screen mode",
     emulated,
     0,
     {key_right},
     {630, 50},
     {{631, 50}, {633, 50}, {636, 50}, {639, 50}, {639, 50}}},
    // Wild speeds and positions: the velocity and the position are held before they become ints.
    {"speed INT_MAX", {}, INT_MAX, {key_left}, {100, 50}, {{319, 199}, {0, 0}}},
    {"speed INT_MIN", {}, INT_MIN, {key_right}, {100, 50}, {{319, 50}, {319, 50}}},
    {"speed INT_MIN to the left", {}, INT_MIN, {key_left}, {100, 50}, {{0, 50}, {0, 50}}},
    {"still at INT_MAX", {}, 15, {key_right, key_down}, {INT_MAX, INT_MAX}, {{319, 199}}},
};

void expect_keys(MouseHost& h, const KeyCase& c) {
    ASSERT_TRUE(h.set_mode(c.mode));
    h.write_position(c.start);
    h.host->frame();
    h.field("cursor") = 1;
    h.field("speed") = c.speed;
    h.hold({});
    for (int k : c.keys) h.devices().keys[static_cast<std::size_t>(k)] = input::held;
    std::vector<Point> seen;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        h.host->frame();
        seen.push_back(h.position());
    }
    EXPECT_THAT(seen, ElementsAreArray(c.frames));
}

TEST(MouseKeys, TheArrowsMoveThePointer) {
    for (const KeyCase& c : key_cases) {
        SCOPED_TRACE(c.name);
        MouseHost h;
        expect_keys(h, c);
    }
}

// The keys reach the edges of a mode that was set before the first frame, not those of the mode before it.
TEST(MouseKeys, TheEdgesOfAModeSetBeforeTheFirstFrame) {
    const KeyCase cases[] = {
        {"640 x 480",
         {640, 480},
         0,
         {key_right, key_down},
         {630, 470},
         {{631, 471}, {633, 473}, {636, 476}, {639, 479}}},
        {"emulated", emulated, 0, {key_right}, {630, 50}, {{631, 50}, {633, 50}, {636, 50}, {639, 50}, {639, 50}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseHost h{BeforeTheFirstFrame{}};
        expect_keys(h, c);
    }
}

// A released key moves the pointer no further; the velocity, damped meanwhile, goes on at the next press.
TEST(MouseKeys, AReleasedKeyStopsThePointer) {
    MouseHost h;
    h.write_position({100, 50});
    h.host->frame();
    h.field("cursor") = 1;
    std::vector<std::int32_t> xs;
    for (const bool held : {true, true, true, false, true, false, false, true}) {
        h.hold({});
        if (held) h.hold({key_right});
        h.host->frame();
        xs.push_back(h.position().x);
    }
    EXPECT_EQ(xs, (std::vector<std::int32_t>{101, 103, 106, 106, 108, 108, 108, 109}));
}

TEST(MouseKeys, EnterHoldsTheLeftButtonUntilTheNextButtonReport) {
    MouseHost h;
    h.field("cursor") = 1;
    h.hold({keypad_enter});
    h.host->frame();
    EXPECT_EQ(h.field("left"), 0);
    h.hold({key_enter});
    h.host->frame();
    EXPECT_EQ(h.field("left"), 1);
    h.hold({});
    h.host->frame();
    EXPECT_EQ(h.field("left"), 1);
    h.services().mouse_buttons_set(0);
    h.host->frame();
    EXPECT_EQ(h.field("left"), 0);
}

// Without the cursor field, without a mouse, or with a keyboard that cannot be read, the keys move nothing.
TEST(MouseKeys, OnlyWithTheCursorFieldAMouseAndTheKeyboard) {
    struct Case {
        const char* name;
        std::int32_t cursor;
        bool present;
        bool keyboard_fails;
    };
    for (const Case c : {Case{"no cursor field", 0, true, false}, Case{"no mouse", 1, false, false},
                         Case{"keyboard failing", 1, true, true}}) {
        SCOPED_TRACE(c.name);
        MouseHost h(test_options(), [&](input::MemoryInput& d) { d.mouse_present = c.present; });
        EXPECT_EQ(h.host->call("inputlib_get_mouseavailable"), c.present ? 1 : 0);
        if (c.keyboard_fails) h.devices().fail(input::Operation::keyboard_read);
        h.write_position({100, 50});
        h.host->frame();
        h.field("cursor") = c.cursor;
        h.hold({key_right, key_enter});
        h.host->frame();
        h.host->frame();
        EXPECT_EQ(h.position(), (Point{100, 50}));
        EXPECT_EQ(h.field("left"), 0);
    }
}

}  // namespace
}  // namespace qzv::test
