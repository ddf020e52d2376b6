// The pixel and shape script functions as a game program calls them: the pixels that they draw on a graphic and
// on the ground at each screen depth, what they refuse and report, the pixels read back, and a graphic's pixels
// written by a game through the address that map_get_buffer gives.
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine_support.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/script_ptr.h"
#include "tests/support/picture_output.h"

namespace qzv::test::graphics2d {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int32_t graph = 1000;  // a loose graphic of library 0
constexpr std::int32_t missing = graph + 1;
constexpr std::uint32_t fill = 7;  // what the graphics of the refusals hold
constexpr std::int32_t width = 8, height = 6;
constexpr std::int32_t screen_width = 64, screen_height = 48;

class DrawingFunctionsTest : public Engine {
protected:
    void at_depth(std::int32_t depth) {
        ASSERT_EQ(host->call("mode_set", screen_width, screen_height, depth, mode_donotfade), 1);
        services().bitmap_clear(services().ground, 0, 0);
        services().ground_clear();
        host->clear_reports();
    }

    // A graphic of library 0 at `code` of any depth, filled with `value`, in place of any graphic there.
    Bitmap* graphic_at(std::int32_t code, std::int32_t depth, std::uint32_t value = 0, std::int32_t w = width,
                       std::int32_t h = height) {
        GraphicsServices& s = services();
        if (s.map_slot_get(0, code)->bitmap != nullptr) host->call("map_unload", code);
        Bitmap* b = s.bitmap_new(bitmap_type, w, h, depth, 1);
        if (b == nullptr || s.primary_map_store(0, code, b) == 0) return nullptr;
        s.bitmap_clear(b, value, 0);
        return b;
    }

    Bitmap& ground() { return *services().ground; }

    // The top-left width x height pixels: '#' where the pixel holds `value`, '.' where it holds 0, '?' elsewhere.
    static std::vector<std::string> picture(const Bitmap& b, std::uint32_t value) {
        std::vector<std::string> rows;
        for (std::int32_t y = 0; y < height; ++y) {
            std::string row;
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t p = read_pixel(b, x, y);
                row += p == value ? '#' : p == 0 ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    static std::int32_t count_of(const Bitmap& b, std::uint32_t value) {
        std::int32_t n = 0;
        for (std::int32_t y = 0; y < b.height; ++y) {
            for (std::int32_t x = 0; x < b.width; ++x) n += read_pixel(b, x, y) == value ? 1 : 0;
        }
        return n;
    }

    // A 32-bit graphic as a PNG beside the build's other test pictures, for a person to look at.
    static void write_picture(const Bitmap& b, const std::string& name) {
        test::write_picture(std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "drawing", name, b.width, b.height,
                            [&](std::int32_t x, std::int32_t y) { return read_pixel(b, x, y); });
    }

    // A zeroed block of script memory for `count` ints, and its entries.
    std::uint32_t ints(std::size_t count) { return host->allocate(count * sizeof(std::int32_t)); }
    static std::int32_t* at(std::uint32_t address) { return script_ptr<std::int32_t>::from_address(address).get(); }
    static host::Pointer ip(std::uint32_t address) { return {"IP", address}; }
};

// One shape: its name after map_put_ / ground_put_, the arguments between the target and the colour, the flag
// (none for -1), and the pixels that it gives.
struct ShapeCase {
    const char* shape;
    std::vector<std::int32_t> arguments;
    std::int32_t flag;
    std::vector<std::string> pixels;
};

const std::vector<ShapeCase>& shape_cases() {
    static const std::vector<ShapeCase> cases = {
        {"pixel", {2, 3}, -1, {"........", "........", "........", "..#.....", "........", "........"}},
        {"line", {1, 1, 5, 1}, -1, {"........", ".#####..", "........", "........", "........", "........"}},
        {"line", {2, 4, 2, 0}, -1, {"..#.....", "..#.....", "..#.....", "..#.....", "..#.....", "........"}},
        {"line", {0, 0, 3, 3}, -1, {"#.......", ".#......", "..#.....", "...#....", "........", "........"}},
        {"line", {0, 0, 4, 2}, -1, {"#.......", ".##.....", "...##...", "........", "........", "........"}},
        {"line", {6, 2, 6, 2}, -1, {"........", "........", "......#.", "........", "........", "........"}},
        {"rect", {1, 1, 4, 3}, 0, {"........", ".####...", ".#..#...", ".####...", "........", "........"}},
        {"rect", {4, 3, 1, 1}, 1, {"........", ".####...", ".####...", ".####...", "........", "........"}},
        {"srect", {1, 1, 3, 2}, 1, {"........", ".###....", ".###....", "........", "........", "........"}},
        {"srect", {0, 0, 4, 4}, 0, {"####....", "#..#....", "#..#....", "####....", "........", "........"}},
        {"csrect", {3, 2, 3, 3}, 1, {"........", "..###...", "..###...", "..###...", "........", "........"}},
        {"ellipse", {0, 0, 6, 4}, 0, {".#####..", "#.....#.", "#.....#.", "#.....#.", ".#####..", "........"}},
        {"ellipse", {0, 0, 6, 4}, 1, {".#####..", "#######.", "#######.", "#######.", ".#####..", "........"}},
        {"csellipse", {3, 2, 3, 2}, 0, {"..###...", ".#...#..", "#.....#.", ".#...#..", "..###...", "........"}},
        {"csellipse", {3, 2, 3, 2}, 1, {"...#....", ".#####..", "#######.", ".#####..", "...#....", "........"}},
        {"circle", {3, 3, 2}, 0, {"........", "..###...", ".#...#..", ".#...#..", ".#...#..", "..###..."}},
        {"circle", {3, 3, 2}, 1, {"........", "..###...", ".#####..", ".#####..", ".#####..", "..###..."}},
    };
    return cases;
}

std::string describe(const ShapeCase& c) {
    std::string text = c.shape;
    for (std::int32_t a : c.arguments) text.append(1, ' ').append(std::to_string(a));
    return text.append(" flag ").append(std::to_string(c.flag));
}

// Each shape on a graphic and on the ground, at each depth, in a colour of that depth: its pixels and nothing
// else, and the result 1.
TEST_F(DrawingFunctionsTest, EachShapeDrawsItsPixelsOnAGraphicAndOnTheGround) {
    struct Depth {
        std::int32_t depth;
        std::uint32_t colour;
    };
    for (const Depth d : {Depth{8, 200}, Depth{16, 0xF81F}, Depth{32, 0x80FF0000u}}) {
        at_depth(d.depth);
        for (const ShapeCase& c : shape_cases()) {
            Bitmap* b = graphic_at(graph, d.depth);
            ASSERT_NE(b, nullptr);
            services().bitmap_clear(&ground(), 0, 0);
            std::vector<host::Argument> on_map{0, graph}, on_ground;
            for (std::int32_t a : c.arguments) {
                on_map.emplace_back(a);
                on_ground.emplace_back(a);
            }
            on_map.emplace_back(d.colour);
            on_ground.emplace_back(d.colour);
            if (c.flag >= 0) {
                on_map.emplace_back(c.flag);
                on_ground.emplace_back(c.flag);
            }
            const std::string map_name = std::string("map_put_") + c.shape;
            const std::string ground_name = std::string("ground_put_") + c.shape;
            EXPECT_EQ(host->call_with(map_name, on_map).int_value, 1) << d.depth << " " << describe(c);
            EXPECT_EQ(host->call_with(ground_name, on_ground).int_value, 1) << d.depth << " " << describe(c);
            EXPECT_EQ(picture(*b, d.colour), c.pixels) << d.depth << " " << describe(c);
            EXPECT_EQ(picture(ground(), d.colour), c.pixels) << d.depth << " " << describe(c);
            std::int32_t n = 0;
            for (const std::string& row : c.pixels)
                n += static_cast<std::int32_t>(std::count(row.begin(), row.end(), '#'));
            EXPECT_EQ(count_of(ground(), d.colour), n) << d.depth << " " << describe(c);
            EXPECT_THAT(script_errors(), IsEmpty());
        }
    }
}

// What one refused call gives and reports, at a screen depth. Nothing may change: the graphic keeps its fill and
// the ground stays clear.
struct Refusal {
    std::int32_t depth;
    std::function<std::int32_t(host::Host&)> call;
    std::int32_t result;
    std::vector<Reported> reports;
};

TEST_F(DrawingFunctionsTest, RefusedCallsReportAndChangeNothing) {
    const std::uint32_t channels = ints(4);
    const host::Pointer r = ip(channels), g = ip(channels + 4), b = ip(channels + 8), a = ip(channels + 12);
    const std::vector<Refusal> cases = {
        // A colour beyond an 8-bit screen is reported at its own position, before any other test but the graph's.
        {8,
         [](host::Host& h) { return h.call("map_put_pixel", 0, graph, 1, 1, 256u); },
         INT_MIN,
         {{154, "MAP_PUT_PIXEL", 5, 256}}},
        {8,
         [](host::Host& h) { return h.call("ground_put_pixel", 1, 1, 0xFFFFFFFFu); },
         INT_MIN,
         {{154, "GROUND_PUT_PIXEL", 3, -1}}},
        {8, [](host::Host& h) { return h.call("put_pixel", 1, 1, 300); }, INT_MIN, {{154, "GROUND_PUT_PIXEL", 3, 300}}},
        {8,
         [](host::Host& h) { return h.call("map_put_line", 0, graph, 0, 0, 3, 3, 256u); },
         INT_MIN,
         {{154, "MAP_PUT_LINE", 7, 256}}},
        {8,
         [](host::Host& h) { return h.call("ground_put_line", 0, 0, 3, 3, 256); },
         INT_MIN,
         {{154, "GROUND_PUT_LINE", 5, 256}}},
        {8,
         [](host::Host& h) { return h.call("map_put_circle", 0, graph, 3, 3, 0, 256u, 5); },
         INT_MIN,
         {{154, "MAP_PUT_CIRCLE", 6, 256}}},
        {8,
         [](host::Host& h) { return h.call("ground_put_circle", 3, 3, 2, 999u, 0); },
         INT_MIN,
         {{154, "GROUND_PUT_CIRCLE", 4, 999}}},
        {8,
         [](host::Host& h) { return h.call("ground_put_csrect", 3, 3, 0, 2, 256u, 0); },
         INT_MIN,
         {{154, "GROUND_PUT_CSRECT", 5, 256}}},
        {8, [](host::Host& h) { return h.call("map_clear", 1, 5, 300); }, INT_MIN, {{154, "MAP_CLEAR", 3, 300}}},
        {8, [](host::Host& h) { return h.call("map_clear", -1, graph, 300); }, INT_MIN, {{109, "MAP_CLEAR", 1, -1}}},
        {8,
         [](host::Host& h) { return h.call("map_set_color", 0, graph, 256u, 1u); },
         INT_MIN,
         {{154, "MAP_SET_COLOR", 3, 256}}},
        {8,
         [](host::Host& h) { return h.call("map_set_colour", 0, graph, 1u, 256u); },
         INT_MIN,
         {{154, "MAP_SET_COLOR", 4, 256}}},
        {8, [=](host::Host& h) { return h.call("map_get_rgb", 0, missing, 1, 1, r, g, b); }, 0, {}},
        {8,
         [](host::Host& h) { return h.call("convert_palette", 0, missing, 0); },
         INT_MIN,
         {{121, "MAP_CONVERT_PALETTE", 2, missing}}},
        // A 16-bit screen refuses a colour beyond 65535 without a word.
        {16, [](host::Host& h) { return h.call("map_put_line", 0, graph, 0, 0, 3, 3, 65536u); }, INT_MIN, {}},
        {16, [](host::Host& h) { return h.call("ground_put_csrect", 3, 3, 2, 2, 65536u, 1); }, INT_MIN, {}},
        {16, [](host::Host& h) { return h.call("map_clear", 0, graph, 65536); }, INT_MIN, {}},
        {16, [](host::Host& h) { return h.call("map_set_color", 0, graph, fill, 65536u); }, INT_MIN, {}},
        {16, [](host::Host& h) { return h.call("map_convert_palette", 0, missing, 0); }, 0, {}},
        // Flags other than 0 and 1, and sizes below 1.
        {32, [](host::Host& h) { return h.call("map_put_pixel", 0, graph, 1, 1, 1u, 2); }, INT_MIN, {}},
        {32, [](host::Host& h) { return h.call("ground_put_pixel", 1, 1, 1u, -1); }, INT_MIN, {}},
        {32, [](host::Host& h) { return h.call("map_put_rect", 0, graph, 0, 0, 3, 3, 1u, 2); }, INT_MIN, {}},
        {32, [](host::Host& h) { return h.call("ground_put_ellipse", 0, 0, 3, 3, 1u, -1); }, INT_MIN, {}},
        {32, [](host::Host& h) { return h.call("map_put_srect", 0, graph, 0, 0, 3, 0, 1u, 1); }, INT_MIN, {}},
        {32, [](host::Host& h) { return h.call("ground_put_srect", 0, 0, 0, 3, 1u, 1); }, INT_MIN, {}},
        {32, [](host::Host& h) { return h.call("map_put_csrect", 0, graph, 3, 3, 0, 3, 1u, 1); }, INT_MIN, {}},
        {32, [](host::Host& h) { return h.call("ground_put_csrect", 3, 3, 0, 3, 1u, 1); }, 0, {}},
        {32, [](host::Host& h) { return h.call("ground_put_csrect", 3, 3, 3, 3, 1u, 2); }, 0, {}},
        {32, [](host::Host& h) { return h.call("map_put_csellipse", 0, graph, 3, 3, 0, 2, 1u, 1); }, INT_MIN, {}},
        {32, [](host::Host& h) { return h.call("ground_put_circle", 3, 3, -5, 1u, 1); }, INT_MIN, {}},
        {32, [](host::Host& h) { return h.call("map_clear", 0, graph, 1, 2); }, INT_MIN, {}},
        // The graph argument check, with the value that each function gives after it.
        {32,
         [](host::Host& h) { return h.call("map_put_pixel", -1, graph, 1, 1, 1u); },
         INT_MIN,
         {{109, "MAP_PUT_PIXEL", 1, -1}}},
        {32,
         [](host::Host& h) { return h.call("map_put_circle", 0, 0, 1, 1, 1, 1u, 0); },
         INT_MIN,
         {{110, "MAP_PUT_CIRCLE", 2, 0}}},
        {32,
         [](host::Host& h) { return h.call("map_put_rect", 1, 5, 0, 0, 1, 1, 1u, 0); },
         INT_MIN,
         {{111, "MAP_PUT_RECT", 1, 1}}},
        {32,
         [](host::Host& h) { return h.call("map_get_pixel", 0, missing, 1, 1); },
         INT_MIN,
         {{121, "MAP_GET_PIXEL", 2, missing}}},
        {32,
         [](host::Host& h) { return h.call("map_get_buffer", 0, missing); },
         0,
         {{121, "MAP_GET_BUFFER", 2, missing}}},
        {32,
         [=](host::Host& h) { return h.call("map_get_rgb", 0, missing, 1, 1, r, g, b); },
         0,
         {{121, "MAP_GET_RGB", 2, missing}}},
        {32,
         [=](host::Host& h) { return h.call("map_get_rgba", 0, missing, 1, 1, r, g, b, a); },
         0,
         {{121, "MAP_GET_RGBA", 2, missing}}},
        {32,
         [](host::Host& h) { return h.call("map_set_colour", 0, missing, 1u, 2u); },
         INT_MIN,
         {{121, "MAP_SET_COLOR", 2, missing}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Refusal& c = cases[i];
        at_depth(c.depth);
        const Bitmap* graphic = graphic_at(graph, c.depth, fill);
        ASSERT_NE(graphic, nullptr);
        for (std::int32_t k = 0; k < 4; ++k) at(channels)[k] = -2;
        EXPECT_EQ(c.call(*host), c.result) << "case " << i;
        EXPECT_EQ(script_errors(), c.reports) << "case " << i;
        EXPECT_EQ(count_of(*graphic, fill), width * height) << "case " << i;
        EXPECT_EQ(count_of(ground(), 0), screen_width * screen_height) << "case " << i;
        EXPECT_THAT(std::vector<std::int32_t>(at(channels), at(channels) + 4), ElementsAre(-2, -2, -2, -2))
            << "case " << i;
    }
}

// A 32-bit colour is stored whole, alpha byte included, unless the pixel keeps its own alpha; it reads back whole
// from a graphic with an alpha channel, without its alpha from one without, and without it from the ground.
TEST_F(DrawingFunctionsTest, ThirtyTwoBitPixelsKeepOrDropTheirAlpha) {
    at_depth(32);
    Bitmap* b = graphic_at(graph, 32, 0x40123456u);
    EXPECT_EQ(host->call("map_put_pixel", 0, graph, 1, 1, 0x80FF0000u), 1);
    EXPECT_EQ(host->call("map_put_pixel", 0, graph, 2, 1, 0x80FF0000u, 1), 1);
    EXPECT_EQ(host->call("map_put_pixel", 0, graph, 3, 1, 0x80FF0000u, 0), 1);
    EXPECT_EQ(read_pixel(*b, 1, 1), 0x80FF0000u);
    EXPECT_EQ(read_pixel(*b, 2, 1), 0x40FF0000u);
    EXPECT_EQ(read_pixel(*b, 3, 1), 0x80FF0000u);

    struct Read {
        std::int32_t x, y;
        std::uint8_t has_alpha;
        std::uint32_t value;
    };
    for (const Read r : {Read{1, 1, 1, 0x80FF0000u}, Read{1, 1, 0, 0x00FF0000u}, Read{2, 1, 0, 0x00FF0000u},
                         Read{0, 0, 1, 0x40123456u}, Read{-1, 0, 1, 0}, Read{width, 0, 1, 0}, Read{0, height, 1, 0},
                         Read{INT_MIN, INT_MAX, 1, 0}}) {
        b->has_alpha = r.has_alpha;
        EXPECT_EQ(host->call<std::uint32_t>("map_get_pixel", 0, graph, r.x, r.y), r.value)
            << r.x << "," << r.y << " alpha channel " << int{r.has_alpha};
    }

    write_pixel(ground(), 5, 6, 0x80FF0000u);
    EXPECT_EQ(host->call("ground_put_pixel", 6, 6, 0x80000001u, 1), 1);
    EXPECT_EQ(read_pixel(ground(), 6, 6), 0x00000001u);
    EXPECT_EQ(host->call("put_pixel", 7, 6, static_cast<std::int32_t>(0x80FF0000u)), 1);
    EXPECT_EQ(read_pixel(ground(), 7, 6), 0x80FF0000u);
    EXPECT_EQ(host->call<std::uint32_t>("ground_get_pixel", 5, 6), 0x00FF0000u);
    EXPECT_EQ(host->call<std::uint32_t>("get_pixel", 5, 6), 0x00FF0000u);
    EXPECT_EQ(host->call("get_pixel", screen_width, 0), 0);
    EXPECT_THAT(script_errors(), IsEmpty());
}

// The channels of a pixel by depth: a 32-bit graphic without alpha channel gives alpha 0, a 16-bit pixel leaves
// the alpha variable alone, and an 8-bit screen writes nothing.
TEST_F(DrawingFunctionsTest, ChannelsComeFromThePixelsDepth) {
    const std::uint32_t out = ints(4);
    const host::Pointer r = ip(out), g = ip(out + 4), b = ip(out + 8), a = ip(out + 12), none{"IP", 0};
    struct Case {
        std::int32_t depth;
        std::uint32_t pixel;
        std::uint8_t has_alpha;
        std::vector<std::int32_t> rgba;  // after the call, from -2 each
        std::int32_t result;
    };
    for (const Case& c : {Case{32, 0x80FF4010u, 0, {255, 64, 16, 0}, 1},
                          Case{32, 0x80FF4010u, 1, {255, 64, 16, 128}, 1}, Case{16, 0xF81Fu, 0, {248, 0, 248, -2}, 1},
                          Case{16, 0x5678u, 0, {80, 204, 192, -2}, 1}, Case{8, 200u, 0, {-2, -2, -2, -2}, 0}}) {
        at_depth(c.depth);
        Bitmap* bitmap = graphic_at(graph, c.depth, c.pixel);
        bitmap->has_alpha = c.has_alpha;
        for (std::int32_t k = 0; k < 4; ++k) at(out)[k] = -2;
        EXPECT_EQ(host->call("map_get_rgba", 0, graph, 1, 1, r, g, b, a), c.result) << c.depth;
        EXPECT_EQ(std::vector<std::int32_t>(at(out), at(out) + 4), c.rgba) << c.depth << " " << c.pixel;
        for (std::int32_t k = 0; k < 4; ++k) at(out)[k] = -2;
        EXPECT_EQ(host->call("map_get_rgb", 0, graph, 1, 1, none, g, none), c.result) << c.depth;
        EXPECT_EQ(at(out)[1], c.rgba[1]) << c.depth;
    }
    EXPECT_THAT(script_errors(), IsEmpty());
}

// Clearing keeps the alpha bytes when asked; replacing changes the pixels of one value; remapping takes the low
// byte of each index's entry.
TEST_F(DrawingFunctionsTest, ClearReplaceAndRemapChangeEveryPixel) {
    at_depth(32);
    Bitmap* b = graphic_at(graph, 32, 0x40123456u);
    EXPECT_EQ(host->call("map_clear", 0, graph, 0x00FF00FF, 1), 1);
    EXPECT_EQ(count_of(*b, 0x40FF00FFu), width * height);
    EXPECT_EQ(host->call("map_clear", 0, graph, static_cast<std::int32_t>(0x80000001u)), 1);
    EXPECT_EQ(count_of(*b, 0x80000001u), width * height);
    write_pixel(*b, 2, 2, 5);
    EXPECT_EQ(host->call("map_set_color", 0, graph, 0x80000001u, 9u), 1);
    EXPECT_EQ(count_of(*b, 9), width * height - 1);
    EXPECT_EQ(read_pixel(*b, 2, 2), 5u);

    at_depth(8);
    b = graphic_at(graph, 8, 7);
    write_pixel(*b, 0, 0, 3);
    const std::uint32_t table = ints(256);
    for (std::int32_t i = 0; i < 256; ++i) at(table)[i] = 255 - i;
    at(table)[7] = 0x1234;
    EXPECT_EQ(host->call("map_convert_palette", 0, graph, static_cast<std::int32_t>(table)), 1);
    EXPECT_EQ(count_of(*b, 0x34), width * height - 1);
    EXPECT_EQ(read_pixel(*b, 0, 0), 252u);
    EXPECT_EQ(host->call("convert_palette", 0, graph, static_cast<std::int32_t>(table)), 1);
    EXPECT_EQ(read_pixel(*b, 1, 0), 255u - 0x34);
    EXPECT_THAT(script_errors(), IsEmpty());
}

// A graphic kept from a shallower screen: an old value beyond its pixels replaces nothing, under both drivers.
TEST_F(DrawingFunctionsTest, AReplacedValueBeyondAShallowerGraphicMatchesNothing) {
    for (const std::int32_t driver : {1, 2}) {
        for (const auto& [depth, kept] : {std::pair{16, 0x10001u}, std::pair{8, 0x101u}}) {
            SCOPED_TRACE(testing::Message() << "driver " << driver << ", depth " << depth);
            at_depth(32);
            ASSERT_EQ(host->call("mode_set_renderer", driver), 1);
            Bitmap* b = graphic_at(graph, depth, 1);
            EXPECT_EQ(host->call("map_set_color", 0, graph, kept, 5u), 1);
            EXPECT_EQ(count_of(*b, 1), width * height);
        }
    }
}

// Graphics outlive a change of screen depth. Each is drawn and read at its own depth, inside its own buffer, the
// colour cut to its pixel width; the colour is checked against the screen.
TEST_F(DrawingFunctionsTest, AGraphicOfAnotherDepthIsDrawnAndReadAtItsOwn) {
    const std::uint32_t out = ints(3);
    const host::Pointer r = ip(out), g = ip(out + 4), b = ip(out + 8);
    at_depth(32);
    struct Case {
        std::int32_t depth;
        std::uint32_t stored;  // 0x12345678 cut to the depth
        std::vector<std::int32_t> rgb;
        std::int32_t rgb_result;
    };
    for (const Case& c : {Case{8, 0x78, {-2, -2, -2}, 0}, Case{16, 0x5678, {80, 204, 192}, 1}}) {
        Bitmap* bitmap = graphic_at(graph, c.depth, 0, 4, 3);
        EXPECT_EQ(host->call("map_put_rect", 0, graph, -100, -100, 100, 100, 0x12345678u, 1), 1);
        EXPECT_EQ(host->call("map_put_line", 0, graph, -5, -7, 9, 11, 0x12345678u), 1);
        EXPECT_EQ(host->call("map_put_circle", 0, graph, 1, 1, 50, 0x12345678u, 1), 1);
        EXPECT_EQ(count_of(*bitmap, c.stored), 12) << c.depth;
        EXPECT_EQ(host->call<std::uint32_t>("map_get_pixel", 0, graph, 3, 2), c.stored) << c.depth;
        for (std::int32_t k = 0; k < 3; ++k) at(out)[k] = -2;
        EXPECT_EQ(host->call("map_get_rgb", 0, graph, 3, 2, r, g, b), c.rgb_result) << c.depth;
        EXPECT_EQ(std::vector<std::int32_t>(at(out), at(out) + 3), c.rgb) << c.depth;
    }

    at_depth(8);
    Bitmap* deep = graphic_at(graph, 32, 0x40000000u);
    EXPECT_EQ(host->call("map_put_pixel", 0, graph, 1, 1, 256u), INT_MIN);
    EXPECT_THAT(script_errors(), ElementsAre(Reported{154, "MAP_PUT_PIXEL", 5, 256}));
    EXPECT_EQ(host->call("map_put_pixel", 0, graph, 1, 1, 200u, 1), 1);
    EXPECT_EQ(read_pixel(*deep, 1, 1), 0x400000C8u);
    EXPECT_EQ(host->call<std::uint32_t>("map_get_pixel", 0, graph, 1, 1), 0x400000C8u)
        << "only a 32-bit screen drops the alpha byte";
    EXPECT_THAT(script_errors(), IsEmpty());
}

// The remap table is a script address: one that script memory does not own, wholly or for an index that occurs,
// and a graphic deeper than 8 bits, change nothing and give 0. A short table serves a graphic whose indices it
// covers.
TEST_F(DrawingFunctionsTest, ARemapReadsOnlyTheEntriesOfIndicesThatOccur) {
    at_depth(8);
    const std::uint32_t short_table = ints(8);
    for (std::int32_t i = 0; i < 8; ++i) at(short_table)[i] = 100 + i;
    struct Case {
        std::int32_t depth;
        std::uint32_t table;
        std::uint32_t highest;  // the graphic holds 0 and this index
        std::int32_t result;
    };
    for (const Case& c : {Case{8, 0, 1, 0}, Case{8, 16, 1, 0}, Case{8, 0xFFFFFFF0u, 1, 0}, Case{8, short_table, 200, 0},
                          Case{8, short_table + 4, 7, 0}, Case{32, short_table, 7, 0}, Case{8, short_table, 7, 1}}) {
        Bitmap* b = graphic_at(graph, c.depth, 0);
        write_pixel(*b, 5, 5, c.highest);
        EXPECT_EQ(host->call("map_convert_palette", 0, graph, static_cast<std::int32_t>(c.table)), c.result)
            << c.depth << " " << c.table << " " << c.highest;
        const std::uint32_t zero = c.result == 1 ? 100 : 0, top = c.result == 1 ? 100 + c.highest : c.highest;
        EXPECT_EQ(count_of(*b, zero), width * height - 1) << c.table;
        EXPECT_EQ(read_pixel(*b, 5, 5), top) << c.table;
    }
    EXPECT_THAT(script_errors(), IsEmpty());
}

// A game writes a graphic's pixels through the address of map_get_buffer and reads them back with map_get_pixel,
// at each depth; the pixels stay where the first call moved them, and go back to script memory when the graphic
// is unloaded, resized or cleared away.
TEST_F(DrawingFunctionsTest, AGameReadsAndWritesPixelsThroughTheBufferAddress) {
    struct Case {
        std::int32_t depth;
        std::uint32_t value;
    };
    for (const Case c : {Case{8, 0xAB}, Case{16, 0xBEEF}, Case{32, 0x80C0FFEEu}}) {
        at_depth(c.depth);
        Bitmap* b = graphic_at(graph, c.depth, 1);
        const std::size_t before = script_memory::bytes_in_use();
        const auto address = host->call<std::uint32_t>("map_get_buffer", 0, graph);
        ASSERT_NE(address, 0u) << c.depth;
        EXPECT_TRUE(script_memory::owns(script_ptr<void>::from_address(address).get(),
                                        static_cast<std::size_t>(b->byte_count)));
        EXPECT_EQ(host->call<std::uint32_t>("map_get_buffer", 0, graph), address);
        EXPECT_GE(script_memory::bytes_in_use(), before + static_cast<std::size_t>(b->byte_count));

        // Pixel (3, 2) as a game finds it: rows of width pixels, back to back.
        auto* bytes = script_ptr<std::uint8_t>::from_address(address).get();
        const std::size_t bytes_per_pixel = static_cast<std::size_t>(c.depth / 8);
        const std::size_t last = static_cast<std::size_t>(b->byte_count) - bytes_per_pixel;
        std::memcpy(bytes + (2 * width + 3) * bytes_per_pixel, &c.value, bytes_per_pixel);
        std::memcpy(bytes + last, &c.value, bytes_per_pixel);
        b->has_alpha = 1;
        EXPECT_EQ(host->call<std::uint32_t>("map_get_pixel", 0, graph, 3, 2), c.value) << c.depth;
        EXPECT_EQ(host->call<std::uint32_t>("map_get_pixel", 0, graph, width - 1, height - 1), c.value);
        EXPECT_EQ(host->call<std::uint32_t>("map_get_pixel", 0, graph, 0, 0), 1u);
        EXPECT_EQ(host->call("map_put_pixel", 0, graph, 0, 0, c.value), 1);
        EXPECT_EQ(std::memcmp(bytes, &c.value, bytes_per_pixel), 0) << c.depth;
        EXPECT_EQ(host->call("map_clear", 0, graph, 2), 1);
        EXPECT_EQ(bytes[last], 2) << c.depth;

        EXPECT_EQ(host->call("map_unload", graph), 1);
        EXPECT_EQ(script_memory::bytes_in_use(), before) << c.depth;
    }

    // A resize gives the graphic new pixels on the heap, and frees the moved ones; a graphic without pixels has
    // no address.
    Bitmap* b = graphic_at(graph, 32, 1);
    const std::size_t before = script_memory::bytes_in_use();
    ASSERT_NE(host->call("map_get_buffer", 0, graph), 0);
    ASSERT_EQ(services().bitmap_resize(b, 20, 10, 0, 1), 1);
    EXPECT_EQ(script_memory::bytes_in_use(), before);
    EXPECT_EQ(host->call("map_put_pixel", 0, graph, 19, 9, 5u), 1);
    const auto moved = host->call<std::uint32_t>("map_get_buffer", 0, graph);
    ASSERT_NE(moved, 0u);
    EXPECT_EQ(script_ptr<std::uint32_t>::from_address(moved).get()[20 * 10 - 1], 5u);
    services().bitmap_free_pixels(b);
    EXPECT_EQ(script_memory::bytes_in_use(), before);
    EXPECT_EQ(host->call("map_get_buffer", 0, graph), 0);
    EXPECT_THAT(script_errors(), IsEmpty());
}

// The shapes on a larger graphic, for a person to look at.
TEST_F(DrawingFunctionsTest, APictureOfEveryShape) {
    at_depth(32);
    const Bitmap* b = graphic_at(graph, 32, 0xFF202020u, 96, 64);
    const auto on = [&](const char* name, const std::vector<std::int32_t>& a, std::uint32_t colour,
                        std::int32_t filled) {
        std::vector<host::Argument> args{0, graph};
        for (std::int32_t v : a) args.emplace_back(v);
        args.emplace_back(colour);
        if (filled >= 0) args.emplace_back(filled);
        EXPECT_EQ(host->call_with(name, args).int_value, 1) << name;
    };
    on("map_put_rect", {2, 2, 29, 29}, 0xFFFF0000u, 0);
    on("map_put_srect", {6, 6, 20, 20}, 0xFF800000u, 1);
    on("map_put_csrect", {16, 16, 7, 7}, 0xFFFFFF00u, 1);
    on("map_put_ellipse", {34, 2, 61, 29}, 0xFF00FF00u, 0);
    on("map_put_ellipse", {38, 8, 57, 23}, 0xFF008000u, 1);
    on("map_put_csellipse", {79, 16, 13, 8}, 0xFF0000FFu, 0);
    on("map_put_csellipse", {79, 16, 6, 12}, 0xFF000080u, 1);
    on("map_put_circle", {16, 47, 14}, 0xFF00FFFFu, 0);
    on("map_put_circle", {16, 47, 8}, 0xFF008080u, 1);
    on("map_put_line", {34, 34, 92, 61}, 0xFFFFFFFFu, -1);
    on("map_put_line", {34, 61, 92, 34}, 0xFFFF00FFu, -1);
    on("map_put_line", {-50, 48, 500, 48}, 0xFFFF8000u, -1);
    on("map_put_pixel", {63, 40}, 0xFFFFFFFFu, -1);
    write_picture(*b, "shapes");
    EXPECT_EQ(read_pixel(*b, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(read_pixel(*b, 16, 16), 0xFFFFFF00u);
    EXPECT_EQ(read_pixel(*b, 16, 47), 0xFF008080u);
    EXPECT_EQ(read_pixel(*b, 0, 48), 0xFFFF8000u);
    EXPECT_EQ(read_pixel(*b, 95, 48), 0xFFFF8000u);
}

}  // namespace
}  // namespace qzv::test::graphics2d
