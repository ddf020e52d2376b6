// The view's mappings on views that the graphics module does not make (a virtual resolution under the 2x filter,
// an emulated mode in a window, sizes of 0, offsets and ratios at the ends of the int range), beside those that
// it makes.
#include <gtest/gtest.h>

#include <climits>

#include "view.h"

namespace qzv::input_legacy {
namespace {

using input::Point;

using A = ViewAxis;

const View plain{.x = A{.size = 320}, .y = A{.size = 200}};
const View doubled_plain{.x = A{.size = 320}, .y = A{.size = 200}, .doubled = true};
const View emulated_400{.x = A{.size = 400, .real = 640, .picture_offset = 120},
                        .y = A{.size = 300, .real = 400, .picture_offset = 50},
                        .emulated = true};
const View emulated_2x{.x = A{.size = 300, .real = 640, .picture_offset = 20},
                       .y = A{.size = 200, .real = 400},
                       .doubled = true,
                       .emulated = true};
const View virtual_2x{.x = A{.size = 320, .virtual_ratio = 640},
                      .y = A{.size = 200, .virtual_ratio = 480},
                      .doubled = true,
                      .virtual_mode = true};
const View ratio_width_0{.x = A{.size = 32, .virtual_ratio = 0, .virtual_offset = 320},
                         .y = A{.size = 16000, .virtual_ratio = 480},
                         .virtual_mode = true};
const View unsized_virtual{.x = A{.virtual_ratio = 640}, .y = A{.virtual_ratio = 480}, .virtual_mode = true};
const View far_offsets{.x = A{.size = 400, .real = 640, .picture_offset = INT_MAX},
                       .y = A{.size = 300, .real = 400, .picture_offset = INT_MIN},
                       .emulated = true};
const View negative_ratio{
    .x = A{.size = 1, .virtual_ratio = -1}, .y = A{.size = 1, .virtual_ratio = -1}, .virtual_mode = true};

constexpr Point ends{INT_MIN, INT_MAX};
constexpr Point halved_ends{-1073741824, 1073741823};
constexpr Point negated_ends{INT_MAX, -INT_MAX};

struct MappingCase {
    const char* name;
    View view;
    Point point;
    Point window;         // to_window
    Point screen;         // to_screen where the emulated mode applies
    Point screen_passed;  // to_screen where it is passed over
};

const MappingCase mapping_cases[] = {
    {"plain", plain, {70, 30}, {70, 30}, {70, 30}, {70, 30}},
    {"2x", doubled_plain, {50, 40}, {100, 80}, {25, 20}, {25, 20}},
    {"emulated", emulated_400, {50, 40}, {170, 90}, {-70, -10}, {50, 40}},
    {"emulated 2x", emulated_2x, {50, 40}, {140, 80}, {15, 20}, {25, 20}},
    // The way out doubles, the way in does not halve.
    {"virtual 2x", virtual_2x, {50, 40}, {200, 192}, {25, 16}, {25, 16}},
    {"virtual 2x, back", virtual_2x, {200, 192}, {800, 920}, {100, 80}, {100, 80}},
    {"a ratio width of 0", ratio_width_0, {5, 40}, {320, 1}, {5, 1333}, {5, 1333}},
    {"a screen of no size", unsized_virtual, {7, 9}, {7, 9}, {0, 0}, {0, 0}},
    {"the int range, plain", plain, ends, ends, ends, ends},
    {"the int range, 2x", doubled_plain, ends, ends, halved_ends, halved_ends},
    {"the int range, virtual 2x", virtual_2x, ends, ends, {-1073741824, 894784852}, {-1073741824, 894784852}},
    {"far offsets", far_offsets, {INT_MAX, INT_MIN}, {INT_MAX, INT_MIN}, {0, 0}, {INT_MAX, INT_MIN}},
    {"far offsets, the other way", far_offsets, ends, {-1, -1}, ends, ends},
    {"a ratio of -1", negative_ratio, ends, negated_ends, negated_ends, negated_ends},
};

TEST(View, MapsBetweenTheScreenAndTheWindow) {
    for (const MappingCase& c : mapping_cases) {
        EXPECT_EQ(c.view.to_window(c.point), c.window) << c.name;
        EXPECT_EQ(c.view.to_screen(c.point, true), c.screen) << c.name;
        EXPECT_EQ(c.view.to_screen(c.point, false), c.screen_passed) << c.name;
    }
}

struct PlaceCase {
    const char* name;
    View view;
    Point centre;
    Point clamped_low, clamped_high;  // of (-5, -5) and (INT_MAX, INT_MAX)
};

// The centre is the window point from which a take-over gives the middle of the screen.
const PlaceCase place_cases[] = {
    {"plain", plain, {160, 100}, {0, 0}, {319, 199}},
    {"2x", doubled_plain, {320, 200}, {0, 0}, {319, 199}},
    {"emulated", emulated_400, {320, 200}, {0, 0}, {639, 399}},
    {"emulated 2x", emulated_2x, {320, 200}, {0, 0}, {639, 399}},
    {"virtual 2x", virtual_2x, {320, 240}, {0, 0}, {319, 199}},
    {"a ratio width of 0", ratio_width_0, {320, 240}, {0, 0}, {31, 15999}},
    {"a screen of no size", unsized_virtual, {320, 240}, {0, 0}, {0, 0}},
    {"far offsets", far_offsets, {INT_MAX, INT_MIN + 150}, {0, 0}, {639, 399}},
};

TEST(View, CentreAndClamp) {
    for (const PlaceCase& c : place_cases) {
        EXPECT_EQ(c.view.centre(), c.centre) << c.name;
        EXPECT_EQ(c.view.clamp({-5, -5}), c.clamped_low) << c.name;
        EXPECT_EQ(c.view.clamp({INT_MAX, INT_MAX}), c.clamped_high) << c.name;
    }
    // A take-over of the centre gives the screen's middle.
    for (const View& v : {plain, doubled_plain, emulated_400, emulated_2x}) {
        EXPECT_EQ(v.to_screen(v.centre(), true), (Point{v.x.size / 2, v.y.size / 2}));
    }
}

}  // namespace
}  // namespace qzv::input_legacy
