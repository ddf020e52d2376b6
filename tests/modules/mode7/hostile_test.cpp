// Values no game should write, through the host: NaN, infinite and huge positions, angles and densities, the
// extremes of every element field and null result pointers. Nothing stalls, traps or reads outside a table, and
// the camera's rotation is written back inside one turn.
#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <limits>

#include "mode7_host.h"

namespace qzv::test::mode7 {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float huge = 3e38f;
constexpr std::int32_t world = 300;

struct Hostile : ::testing::Test {
    Hostile() {
        m.graphic(0, world, 64, 64, checker(8, 0xff0000, 0x0000ff));
        m.graphic(0, 301, 16, 32, checker(32, 0x00ff00, 0x00ff00));
        EXPECT_EQ(m.host().call("mode7_start", 0, 0, world, 0, -1, 40), 0);
        camera = m.camera(0, 32.0f, 100.0f, 90000.0f);
    }
    // Every function that projects, with a frame.
    void exercise() {
        m.frame();
        (void)m.host().call("mode7_get_scalefactor", 0, 10, 32, 0, 0);
        (void)m.host().call("mode7_get_scalefactor", 0, INT_MAX, INT_MIN, INT_MIN, 1);
        (void)m.screen_point(0, 32, 10);
        (void)m.screen_point(0, INT_MIN, INT_MAX, INT_MAX);
        (void)m.plane_point(0, 160, 150);
        (void)m.plane_point(0, INT_MIN, INT_MAX);
    }
    Mode7Host m;
    ProcessId camera = 0;
};

struct Turn {
    float rotation;
    float kept;
};

// Two whole turns and 500 keep 500; one whole turn stays 360000. 1e30f is 1000000015047466219876688855040,
// 215040 past a whole number of turns; 3e38f lies 150272 past one, so its negative 209728 into a turn.
TEST_F(Hostile, TheCameraRotationComesIntoOneTurn) {
    const Turn turns[] = {
        {720500.0f, 500.0f}, {360000.0f, 360000.0f}, {1e30f, 215040.0f}, {-huge, 209728.0f},
        {inf, 0.0f},         {-inf, 0.0f},           {nan, 0.0f},
    };
    for (const Turn& t : turns) {
        m.locals(camera).render.transform.rotation.z = t.rotation;
        exercise();
        EXPECT_EQ(m.locals(camera).render.transform.rotation.z, t.kept) << t.rotation;
    }
}

TEST_F(Hostile, CameraPositionsResolutionsAndElementExtremes) {
    const float positions[] = {nan, inf, -inf, huge, -huge, 2147483648.0f, -2147483904.0f};
    auto& t = m.locals(camera).render.transform;
    for (const float p : positions) {
        t.position = {p, -p, p};
        for (const std::int32_t resolution : {0, 1, -1, INT_MAX, INT_MIN}) {
            t.set.resolution = resolution;
            exercise();
        }
    }
    t.position = {32.0f, 100.0f, 0.0f};
    t.set.resolution = 0;
    const std::int32_t extremes[] = {INT_MIN, -1, 0, INT_MAX};
    for (const std::int32_t v : extremes) {
        Element& e = m.element(0);
        e = {camera, v, v, v, v, v, v, v, 1, v, v, 0.5f, v};
        exercise();
        e.height = 32;
        exercise();
    }
}

TEST_F(Hostile, DensitiesFogModesAndSpritesOfEveryKindOfValue) {
    const ProcessId p = m.sprite(32.0f, 40.0f, 301);
    auto& l = m.locals(p);
    m.element(0).fog = 1;
    const float values[] = {nan, inf, -inf, huge, -huge, 0.0f, 1e-30f};
    for (const float v : values) {
        m.element(0).fogdensity = v;
        l.render.transform.position = {v, v, v};
        l.render.transform.rotation.z = v;
        l.render.transform.scale = {v, v};
        m.host().local<float>(p, "m7_angle") = v;
        m.host().local<std::int32_t>(p, "height") = static_cast<std::int32_t>(std::isfinite(v) ? 7 : INT_MIN);
        for (const std::int32_t fog : {-1, 1, 3, 7, 8, 9, INT_MIN, INT_MAX}) {
            m.element(0).fog = fog;
            exercise();
        }
    }
    // A directional table whose count lies outside 1 .. 256, and one of 256 views at every angle.
    const std::uint32_t table = m.host().allocate(std::size_t{257} * 4);
    auto* words = script_ptr<std::int32_t>::from_address(table).get();
    l.render.asset.xgraph = script_ptr<std::int32_t>::from_address(table);
    l.render.transform.position = {32.0f, 40.0f, 0.0f};
    l.render.transform.scale = {100.0f, 100.0f};
    for (std::int32_t i = 1; i <= 256; ++i) words[i] = i % 2 == 0 ? 301 : INT_MIN;
    for (const std::int32_t count : {0, -1, 257, 256, 1}) {
        words[0] = count;
        for (const float r : {0.0f, nan, inf, -huge, 123456.0f}) {
            l.render.transform.rotation.z = r;
            exercise();
        }
    }
}

// A null result pointer is passed over; the other one is still written.
TEST_F(Hostile, NullResultPointersAreSkipped) {
    const std::uint32_t out = m.host().allocate(4);
    auto* word = script_ptr<std::int32_t>::from_address(out).get();
    const host::Pointer null{"IP", 0}, some{"IP", out};
    *word = -7;
    EXPECT_EQ(m.host().call("mode7_to_screen", 0, 32, 40, 0, null, some), 1);
    EXPECT_NE(*word, -7);
    EXPECT_EQ(m.host().call("mode7_to_screen", 0, 32, 40, 0, null, null), 1);
    *word = -7;
    EXPECT_EQ(m.host().call("screen_to_mode7", 0, 160, 150, some, null), 1);
    EXPECT_NE(*word, -7);
    EXPECT_EQ(m.host().call("screen_to_mode7", 0, 160, 150, null, null), 1);
}

}  // namespace
}  // namespace qzv::test::mode7
