// A scroll over the OpenGL ES graphics module shows the picture that the scroll over the legacy 2D engine shows for
// the same graphics, settings and moves: planes larger and smaller than the window, repeating and stopping at
// their edges, a window grown past a plane that does not repeat, planes and a camera far from the graphics'
// corners, each mode, plane alpha and alpha channel, over a backdrop that a second scroll draws first, with the
// graphics kept as single textures and as grids of tiles. Copies and the key are exact. A blended channel may lie
// up to three steps off: the software compositor floors d + (s - d) f / 256, up to two steps below the blend by
// f / 255, and the driver rounds s f / 255 and d (255 - f) / 255 apart before it adds them, a step either way.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gl_scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::int32_t screen_width = 320, screen_height = 200;
constexpr std::int32_t blend_steps = 3;  // how far a blended channel may lie from the software compositor's

struct Graphic {
    std::int32_t width, height;
    Paint paint;
    bool has_alpha = false;
};

std::uint32_t mixed(std::int32_t x, std::int32_t y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

enum Picture : std::int32_t { backdrop, hills, tiny, sky, glass, big, none = -1 };
const Graphic graphics_made[] = {
    {screen_width, screen_height,
     [](std::int32_t x, std::int32_t y) {
         return (static_cast<std::uint32_t>(x * 3 % 256) << 16) | (static_cast<std::uint32_t>(y * 5 % 256) << 8) |
                0x40u;
     }},
    {400, 150,
     [](std::int32_t x, std::int32_t y) {
         if (y < 60 + (x * 7 % 50) || (x / 9 + y / 9) % 5 == 0) return 0u;  // the sky above, holes of the key
         return 0x206020u + (static_cast<std::uint32_t>(y) << 17) + static_cast<std::uint32_t>(x % 64);
     }},
    {37, 23,
     [](std::int32_t x, std::int32_t y) {
         const std::uint32_t v = mixed(x, y);
         if (v % 4 == 0) return 0u;
         return v % 7 == 0 ? 0xFF000000u : v;  // black with an alpha byte is no key
     }},
    {96, 80,
     [](std::int32_t x, std::int32_t y) {
         return 0x3050A0u + (static_cast<std::uint32_t>((x / 8 + y / 8) % 2) * 0x302000u) +
                static_cast<std::uint32_t>(y);
     }},
    {64, 48,
     [](std::int32_t x, std::int32_t y) {
         const std::uint32_t a = x < 8 ? 0u : x >= 56 ? 255u : static_cast<std::uint32_t>((x * 4 + y * 2) % 256);
         return a << 24 | 0xE0C020u | static_cast<std::uint32_t>(y * 5);
     },
     true},
    {700, 500,
     [](std::int32_t x, std::int32_t y) {
         return 0x100000u + static_cast<std::uint32_t>(x % 256) * 256u + static_cast<std::uint32_t>(y % 256);
     }},
};

struct Box {
    std::int32_t x, y, width, height;
};

// The planes' positions of a frame, or the camera's at (x0, y0) in a setting with a camera, and the narrow
// region's new box where the frame changes it.
struct Frame {
    std::int32_t x0, y0, x1, y1;
    std::optional<Box> narrow = std::nullopt;
};

struct Setting {
    const char* name;
    Picture front, back;
    std::int32_t region, flags, mode, alpha;
    std::vector<Frame> frames;
    bool blends;
    bool camera = false;
};

constexpr std::int32_t window_region = 1;
constexpr Box window_box{24, 16, 272, 168};
constexpr std::int32_t narrow_region = 2;  // narrower and lower than the sky
constexpr Box narrow_box{40, 30, 60, 40};
constexpr std::int32_t far = 2147483001;  // a few hundred pixels short of the int range's edge
const Setting settings[] = {
    {"a plane wider and lower than the window", hills, none, -1, 0, 0, 255, {{50, 10, 0, 0}, {57, 3, 0, 0}}, false},
    {"a plane larger than the window, stopped at its far edges",
     big,
     none,
     window_region,
     0,
     0,
     255,
     {{600, 480, 0, 0}, {390, 410, 0, 0}, {395, 407, 0, 0}},
     false},
    {"a small plane repeated, keyed", tiny, none, -1, 0, 2, 255, {{-41, 17, 0, 0}, {-1000003, 55, 0, 0}}, false},
    {"planes repeated far from their corners", tiny, sky, -1, 0, 0, 255, {{far, -far, -far + 17, far - 5}}, false},
    // Each step of the camera's, and the background's by the ratio, is a whole number in floats.
    {"a camera far from the corners", tiny, sky, -1, 0, 0, 255, {{-99999840, 50000100, 0, 0}}, false, true},
    {"a plane that does not repeat, its window grown past it",
     sky,
     none,
     narrow_region,
     0,
     0,
     255,
     {{10, 12, 0, 0}, {10, 12, 0, 0, window_box}, {30, 7, 0, 0}},
     false},
    {"a keyed front over a repeated back",
     hills,
     sky,
     window_region,
     12,
     0,
     255,
     {{30, -20, -7, 5}, {36, -18, 1, 9}, {36, -18, 170, -60}},
     false},
    {"two keyed planes", hills, tiny, -1, 0, 2, 255, {{5, 0, 3, 4}, {1, 2, -9, 11}}, false},
    {"a layered front", hills, sky, window_region, 0, 1, 255, {{0, 0, 0, 0}, {20, 7, 14, 2}}, false},
    {"a layered keyed pair", hills, tiny, window_region, 0, 3, 255, {{12, 0, 0, 0}}, false},
    {"a plane under a plane alpha", big, none, -1, 0, 0, 100, {{10, 20, 0, 0}}, true},
    {"two planes under a plane alpha", hills, sky, -1, 12, 0, 128, {{3, 3, 40, 50}}, true},
    {"a keyed pair under a plane alpha", hills, tiny, window_region, 0, 2, 77, {{9, 1, 2, 2}}, true},
    {"an alpha channel over black", glass, none, -1, 0, 0, 255, {{-5, 9, 0, 0}}, true},
    {"an alpha channel under a plane alpha", glass, none, window_region, 0, 0, 140, {{0, 0, 0, 0}}, true},
    {"an alpha channel in front", glass, sky, -1, 0, 2, 255, {{7, 7, 0, 0}}, true},
    {"an alpha channel behind, keyed", hills, glass, -1, 0, 2, 255, {{0, 0, 11, 3}}, true},
    {"an alpha channel behind", hills, glass, -1, 0, 0, 255, {{0, 0, -3, 5}}, true},
    {"alpha channels layered", glass, glass, window_region, 0, 3, 200, {{4, 4, 30, 1}}, true},
};

using DefineRegion = std::function<void(std::int32_t region, const Box& box)>;

// The backdrop is scroll 1's plane, drawn first (its depth the higher); the setting is scroll 0's. A camera is a
// process with the render entity of the graphics module in use.
template <class Entity>
void play(host::Host& host, const std::vector<std::int32_t>& codes, const Setting& c, const DefineRegion& define) {
    define(window_region, window_box);
    define(narrow_region, narrow_box);
    Element* e = host.global<Element[10]>("scroll");
    ASSERT_EQ(host.call("scroll_start", 1, 0, codes[backdrop], 0, -1, 0), 1);
    e[1].z = 600;
    const std::int32_t back = c.back == none ? 0 : codes[static_cast<std::size_t>(c.back)];
    ASSERT_EQ(
        host.call("scroll_start", 0, 0, codes[static_cast<std::size_t>(c.front)], back, c.region, c.flags, c.mode), 0);
    e[0].alpha = c.alpha;
    const ProcessId camera = c.camera ? host.spawn(1) : 0;
    e[0].camera = camera;
    for (const Frame& f : c.frames) {
        if (f.narrow) define(narrow_region, *f.narrow);
        if (camera != 0) {
            auto& position = host.local<Entity>(camera, "render").transform.position;
            using Number = decltype(position.x);
            position.x = static_cast<Number>(f.x0);
            position.y = static_cast<Number>(f.y0);
        } else {
            e[0].x0 = f.x0;
            e[0].y0 = f.y0;
            e[0].x1 = f.x1;
            e[0].y1 = f.y1;
        }
        host.frame();
    }
}

std::vector<std::uint32_t> software_picture(const Setting& c) {
    ScrollHost h(screen_width, screen_height, 32);
    std::vector<std::int32_t> codes;
    for (const Graphic& g : graphics_made) {
        codes.push_back(h.graphic(g.width, g.height, g.paint));
        h.bitmap(0, codes.back()).has_alpha = g.has_alpha ? 1 : 0;
    }
    play<RenderEntity>(*h.host, codes, c, [&](std::int32_t region, const Box& b) {
        EXPECT_EQ(h.region(region, b.x, b.y, b.width, b.height), 1);
    });
    std::vector<std::uint32_t> out;
    for (std::int32_t y = 0; y < screen_height; ++y) {
        for (std::int32_t x = 0; x < screen_width; ++x) out.push_back(read_pixel(h.screen(), x, y) & 0xFFFFFFu);
    }
    EXPECT_TRUE(h.script_errors().empty());
    return out;
}

std::vector<std::uint32_t> gl_picture(const Setting& c, std::optional<std::int32_t> tile_size, bool keep) {
    GlScrollHost h(tile_size, screen_width, screen_height);
    std::vector<std::int32_t> codes;
    std::int32_t code = first_loose_code;
    for (const Graphic& g : graphics_made) codes.push_back(h.graphic(code++, g.width, g.height, g.paint, g.has_alpha));
    play<GlRenderEntity>(h.host(), codes, c, [&](std::int32_t region, const Box& b) {
        EXPECT_TRUE(h.gl.define_region(region, b.x, b.y, b.width, b.height));
    });
    if (keep) h.write(h.screen(), std::string("same_picture_") + std::to_string(tile_size.value_or(0)));
    EXPECT_TRUE(h.script_errors().empty());
    return h.rgb(h.screen());
}

// The largest difference of one channel, and how many pixels differ at all.
struct Difference {
    std::int32_t steps = 0;
    std::int32_t pixels = 0;
};
Difference difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    Difference d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++d.pixels;
        for (int shift : {0, 8, 16}) {
            const auto ca = static_cast<std::int32_t>((a[i] >> shift) & 255u);
            const auto cb = static_cast<std::int32_t>((b[i] >> shift) & 255u);
            d.steps = std::max(d.steps, std::abs(ca - cb));
        }
    }
    return d;
}

class SamePicture : public ::testing::TestWithParam<std::optional<std::int32_t>> {};

TEST_P(SamePicture, AsTheSoftwareScrollShowsIt) {
    bool kept = false;
    for (const Setting& c : settings) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> software = software_picture(c);
        const bool keep = !kept && c.back != none && c.mode == 0 && !c.blends;
        const std::vector<std::uint32_t> gl = gl_picture(c, GetParam(), keep);
        kept = kept || keep;
        ASSERT_EQ(gl.size(), software.size());
        const Difference d = difference(gl, software);
        EXPECT_LE(d.steps, c.blends ? blend_steps : 0) << d.pixels << " pixels differ";
        if (!c.blends) {
            EXPECT_EQ(d.pixels, 0);
        }
    }
}

// Single textures, and grids whose tiles divide the graphics evenly or leave narrow ones at their edges.
std::string layout_name(const ::testing::TestParamInfo<std::optional<std::int32_t>>& layout) {
    return layout.param ? "tiles_of_" + std::to_string(*layout.param) : std::string("single");
}
INSTANTIATE_TEST_SUITE_P(Layouts, SamePicture, ::testing::Values(std::nullopt, 64, 45), layout_name);

}  // namespace
}  // namespace qzv::test::scroll2d
