// What no hostile input may make a scroll over the OpenGL ES graphics module do: read outside a texture set's
// grid, walk a grid for ever, or cast a float that no int holds. Under the asan preset any stray access or
// undefined conversion fails the tests; a walk that never ends fails them by its time.
#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "gl_scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

std::uint32_t numbered(std::int32_t x, std::int32_t y) { return 0x400000u + static_cast<std::uint32_t>(x + 256 * y); }

// Planes at the ends of the int range, and a camera and processes at positions that are no number, no finite one
// or none that an int holds, in every layout and each mode.
TEST(GlScrollHostile, PositionsAtTheEndsOfTheirRanges) {
    GlScrollHost h(64);
    const std::int32_t grid = h.graphic(first_loose_code, 150, 100, numbered);
    const std::int32_t single = h.graphic(first_loose_code + 1, 40, 30, numbered);
    for (std::int32_t mode = 0; mode <= 3; ++mode) {
        ASSERT_EQ(h.host().call("scroll_start", 0, 0, grid, single, -1, 15, mode), 0);
        Element& e = h.element(0);
        for (const std::int32_t v : {INT_MAX, INT_MIN, INT_MAX - 100, -1}) {
            e.x0 = v;
            e.y0 = -v - 1;
            e.x1 = -v - 1;
            e.y1 = v;
            h.host().frame();
            EXPECT_EQ((std::vector{e.x0, e.y0, e.x1, e.y1}), (std::vector{v, -v - 1, -v - 1, v}));
        }
        const ProcessId camera = h.host().spawn(1);
        const ProcessId sprite = h.host().spawn(1);
        GlRenderEntity& r = h.locals(sprite).render;
        r.visibility.ctype = 1;
        r.asset.source = {-1, 0, single};
        e.camera = camera;
        for (const float v : {nan, infinity, -infinity, 3.0e38f, -2147483904.0f}) {
            h.locals(camera).render.transform.position = {v, -v, v};
            r.transform.position = {v, v, -v};
            r.transform.rotation = {0.0f, v, v};
            r.transform.scale = {v, 100.0f};
            r.transform.set.resolution = -1;
            h.host().frame();
        }
        h.host().kill(camera);
        h.host().kill(sprite);
    }
    EXPECT_TRUE(h.script_errors().empty());
}

// Graphics cut at another tile edge than the one that the module read: the walk stops where the grid does not hold
// what the edge says.
TEST(GlScrollHostile, GridsOfAnotherTileEdge) {
    GlScrollHost h(64);
    for (const std::int32_t edge : {40, 100, 1}) {
        SCOPED_TRACE(edge);
        ASSERT_TRUE(h.gl.set_tile_size(edge));
        const std::int32_t plane = h.graphic(first_loose_code, 130, 90, numbered);
        ASSERT_EQ(h.host().call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
        for (const std::int32_t x : {0, 37, 129, -61}) {
            h.element(0).x0 = x;
            h.element(0).y0 = x / 2;
            h.host().frame();
        }
        ASSERT_TRUE(h.gl.remove(0, plane));
    }
}

// Regions, positions, ratios, targets and graphics at random, single and tiled, with graphics unloaded and made
// again at other sizes and other tile edges between frames.
TEST(GlScrollHostile, HostileCallsAtRandom) {
    GlScrollHost h(48);
    std::mt19937 random(31);
    const auto pick = [&](std::initializer_list<std::int32_t> values) {
        return *(values.begin() + random() % values.size());
    };
    const auto side = [&] { return 1 + static_cast<std::int32_t>(random() % 300); };
    std::vector<std::int32_t> codes;
    codes.reserve(4);
    for (std::int32_t i = 0; i < 4; ++i) codes.push_back(h.graphic(first_loose_code + i, side(), side(), numbered));
    const ProcessId camera = h.host().spawn(1);
    const ProcessId sprite = h.host().spawn(1);
    h.locals(sprite).render.visibility.ctype = 1;
    const std::int32_t extreme = INT_MAX;
    for (std::int32_t step = 0; step < 500; ++step) {
        const std::int32_t n = static_cast<std::int32_t>(random() % 3);
        const std::int32_t code = codes[random() % codes.size()];
        const std::int32_t value = pick({0, 1, -1, 7, -300, 5000, extreme, -extreme - 1});
        switch (random() % 10) {
            case 0:
                h.gl.define_region(pick({1, 2, 3}), pick({-5, 0, 10, 300, extreme}), pick({-5, 0, 150, extreme}),
                                   pick({-1, 0, 1, 50, 400, extreme}), pick({-1, 0, 1, 80, 300, extreme}));
                break;
            case 1:
                h.host().call("scroll_start", n, 0, code, codes[random() % codes.size()], pick({-1, 1, 2, 3}),
                              static_cast<std::int32_t>(random() % 16), static_cast<std::int32_t>(random() % 4));
                break;
            case 2:
                h.host().call("scroll_set_target", pick({n, -1}), 0, pick({0, code}), pick({-1, 1, 2}));
                break;
            case 3:
                h.gl.set_tile_size(pick({16, 48, 100, 4096}));
                h.gl.remove(0, code);
                h.graphic(code, side(), side(), numbered, random() % 2 == 0);
                break;
            case 4:
                h.host().call(pick({0, 1}) == 0 ? "scroll_move" : "scroll_refresh", pick({n, -1}));
                break;
            default: {
                Element& e = h.element(n);
                (&e.camera)[random() % 15] = value;
                if (random() % 2 == 0) e.camera = camera;
                const float at = std::ldexp(static_cast<float>(value), static_cast<int>(random() % 80));
                h.locals(camera).render.transform.position = {at, -at, 0.0f};
                GlRenderEntity& r = h.locals(sprite).render;
                r.asset.source = {-1, 0, codes[random() % codes.size()]};
                r.transform.position = {-at, at, 0.0f};
                r.transform.set.tiled = static_cast<std::int32_t>(random() % 2);
                break;
            }
        }
        h.host().frame();
    }
    h.host().call("scroll_stop", -1);
}

}  // namespace
}  // namespace qzv::test::scroll2d
