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
        const std::filesystem::path dir = std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "drawing";
        std::filesystem::create_directories(dir);
        const std::filesystem::path ppm = dir / (name + ".ppm");
        {
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << b.width << " " << b.height << "\n255\n";
            for (std::int32_t y = 0; y < b.height; ++y) {
                for (std::int32_t x = 0; x < b.width; ++x) {
                    const std::uint32_t p = read_pixel(b, x, y);
                    const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
                    out.write(rgb, 3);
                }
            }
        }
        if (std::filesystem::exists("/usr/bin/convert")) {
            const std::string command =
                "/usr/bin/convert " + ppm.string() + " " + (dir / (name + ".png")).string() + " 2>/dev/null";
            if (std::system(command.c_str()) == 0) std::filesystem::remove(ppm);
        }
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

}  // namespace
}  // namespace qzv::test::graphics2d
