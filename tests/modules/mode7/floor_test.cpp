// The floor read back from the target: every pixel whose footprint the inverse projection puts inside one cell of
// the world shows that cell, under each program: colour or exterior outside, black drawn or shown through, fog,
// ceilings and views away from the screen's corner.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <variant>

#include "common/gl/shader_build.h"
#include "mode7_host.h"
#include "modules/mode7/programs.h"

namespace qzv::test::mode7 {
namespace {

constexpr std::uint32_t red = 0xff0000, blue = 0x0000ff, green = 0x00ff00, yellow = 0xffff00, white = 0xffffff;
constexpr std::uint32_t background = 0x404040;
constexpr std::int32_t world = 300, exterior = 301;
constexpr std::int32_t margin = 2;  // world pixels kept clear of a cell's edges

// What the ground shows at a plane point: a cell and its colour.
struct Cell {
    std::int64_t id;
    std::uint32_t colour;
    bool operator==(const Cell&) const = default;
};
using Ground = std::function<Cell(std::int64_t x, std::int64_t y)>;

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return a - floor_div(a, b) * b; }

// A world of `size` in cells of `cell` pixels; outside it the colour, or an exterior that repeats.
Ground ground(std::int32_t size, std::int32_t cell, std::uint32_t a, std::uint32_t b, std::uint32_t outside,
              std::int32_t exterior_size = 0, std::int32_t exterior_cell = 0) {
    return [=](std::int64_t x, std::int64_t y) -> Cell {
        if (x >= 0 && y >= 0 && x < size && y < size) {
            const std::int64_t cx = x / cell, cy = y / cell;
            return {cx * 1000 + cy, (cx + cy) % 2 == 0 ? a : b};
        }
        // Outside, the plane is cut in tiles of the world's size, so that every cell is convex.
        if (exterior_size == 0) return {2000000 + floor_div(x, size) * 1000 + floor_div(y, size), outside};
        const std::int64_t ex = floor_mod(x, exterior_size) / exterior_cell;
        const std::int64_t ey = floor_mod(y, exterior_size) / exterior_cell;
        const std::int64_t id = 1000000 + floor_div(x, exterior_cell) * 100000 + floor_div(y, exterior_cell);
        return {id, (ex + ey) % 2 == 0 ? green : yellow};
    };
}

// The cell that a pixel shows for sure: the inverse puts its four corners, and a margin around them, in it.
std::optional<Cell> sure_cell(Mode7Host& m, std::int32_t plane, const Ground& g, std::int32_t x, std::int32_t y) {
    std::optional<Cell> c;
    for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        const auto p = m.plane_point(plane, x + dx, y + dy);
        if (!p) return std::nullopt;
        for (const auto& [mx, my] :
             {std::pair{-margin, -margin}, {margin, -margin}, {-margin, margin}, {margin, margin}}) {
            const Cell here = g((*p)[0] + mx, (*p)[1] + my);
            if (c && !(here == *c)) return std::nullopt;
            c = here;
        }
    }
    return c;
}

// Pixels of the rows [y0, y1) checked against the ground: how many were sure, every mismatch a failure.
std::int32_t agree(Mode7Host& m, std::int32_t plane, const Ground& g, std::int32_t y0, std::int32_t y1) {
    std::int32_t checked = 0, wrong = 0;
    for (std::int32_t y = y0; y < y1; ++y) {
        for (std::int32_t x = 0; x < m.screen().width; x += 3) {
            const std::optional<Cell> c = sure_cell(m, plane, g, x, y);
            if (!c) continue;
            ++checked;
            if (m.rgb(x, y) != c->colour && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex << m.rgb(x, y) << ", not "
                              << c->colour;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    return checked;
}

struct Floor : ::testing::Test {
    Floor() {
        m.graphic(0, world, 256, 256, checker(16, red, blue));
        m.element(0).color = green;
    }
    void start(std::int32_t horizon, std::int32_t ext = 0, std::int32_t region = -1, std::int32_t plane = 0) {
        ASSERT_EQ(m.host().call("mode7_start", plane, 0, world, ext, region, horizon), plane);
    }
    Mode7Host m;
};

struct Shot {
    float x, y, rotation;
    std::int32_t height, horizon;
};

TEST_F(Floor, AgreesWithScreenToMode7) {
    const Shot shots[] = {
        {128.0f, 300.0f, 90000.0f, 32, 40}, {128.0f, 128.0f, 45000.0f, 64, 20},   {-40.0f, 100.0f, 0.0f, 16, 60},
        {300.0f, -50.0f, 200000.0f, 48, 0}, {128.0f, 128.0f, 359000.0f, 32, -30},
    };
    int n = 0;
    for (const Shot& s : shots) {
        start(s.horizon);
        m.camera(0, s.x, s.y, s.rotation);
        m.element(0).height = s.height;
        m.frame(background);
        m.write("floor_" + std::to_string(n++));
        EXPECT_GT(agree(m, 0, ground(256, 16, red, blue, green), std::max(s.horizon, 0), 200), 1500) << n;
        if (s.horizon > 0) {
            EXPECT_EQ(m.rgb(100, s.horizon - 1), background);
        }
    }
}

TEST_F(Floor, BlackShowsThroughWithoutFlagBitThreeAndIsDrawnWithIt) {
    m.graphic(0, world, 256, 256, checker(16, 0x000000, blue));
    m.element(0).color = 0;
    start(40);
    m.camera(0, 128.0f, 300.0f, 90000.0f);
    for (const std::int32_t flags : {0, 8}) {
        m.element(0).flags = flags;
        m.frame(background);
        const std::uint32_t black = flags == 0 ? background : 0x000000;
        EXPECT_GT(agree(m, 0, ground(256, 16, black, blue, black), 40, 200), 1500) << flags;
    }
}

TEST_F(Floor, AnExteriorRepeatsOutsideTheWorldAndOneNotAPowerOfTwoIsDropped) {
    m.graphic(0, world, 64, 64, checker(16, red, blue));
    m.graphic(0, exterior, 32, 32, checker(8, green, yellow));
    m.graphic(0, 302, 48, 32, checker(8, green, yellow));
    start(30, exterior);
    m.camera(0, 32.0f, 100.0f, 90000.0f);
    m.frame(background);
    m.write("exterior");
    EXPECT_GT(agree(m, 0, ground(64, 16, red, blue, 0, 32, 8), 30, 200), 1500);
    m.element(0).color = white;
    start(30, 302);
    m.frame(background);
    EXPECT_GT(agree(m, 0, ground(64, 16, red, blue, white), 30, 200), 1500);
}

TEST_F(Floor, ACeilingLiesAboveItsHorizon) {
    start(150);
    m.element(0).height = -32;
    m.camera(0, 128.0f, 300.0f, 90000.0f);
    m.frame(background);
    m.write("ceiling");
    EXPECT_GT(agree(m, 0, ground(256, 16, red, blue, green), 0, 150), 1500);
    EXPECT_EQ(m.rgb(160, 150), background);
    EXPECT_EQ(m.rgb(160, 199), background);
}

// Each half of the screen is a view of its own; the lower one lies away from the target's corner.
TEST_F(Floor, ASplitScreenDrawsBothHalves) {
    m.graphic(0, 303, 256, 256, checker(32, yellow, white));
    ASSERT_TRUE(m.gl.define_region(1, 0, 0, 320, 100));
    ASSERT_TRUE(m.gl.define_region(2, 0, 100, 320, 100));
    start(20, 0, 1, 0);
    ASSERT_EQ(m.host().call("mode7_start", 1, 0, 303, 0, 2, 20), 1);
    m.camera(0, 128.0f, 300.0f, 90000.0f);
    m.camera(1, 128.0f, 128.0f, 0.0f);
    m.element(1).color = red;
    m.frame(background);
    m.write("split");
    EXPECT_GT(agree(m, 0, ground(256, 16, red, blue, green), 20, 100), 700);
    EXPECT_GT(agree(m, 1, ground(256, 32, yellow, white, red), 120, 200), 700);
    EXPECT_EQ(m.rgb(160, 110), background);  // above the lower horizon
}

// Fog thickens toward the horizon: each pixel mixes the world's colour with the fog's by the curve of its row's
// fog value, interpolated between the quad's edges.
float curve(std::int32_t mode, float t) {
    const float t2 = std::clamp(t, 0.0f, 1.0f);
    switch (mode) {
        case 1:
            return t2;
        case 2:
            return t2 * t2;
        case 3:
            return t2 * t2 * t2;
        case 4:
            return t2 * t2 * t2 * t2;
        case 5:
            return t2 * t2 * t2 * t2 * t2;
        case 6:
            return 1.0f + std::sin((t2 - 1.0f) * 1.5707964f);
        case 7:
            return std::pow(2.0f, 10.0f * (t2 - 1.0f));
        default:
            return 1.0f - std::sqrt(1.0f - t2 * t2);
    }
}

TEST_F(Floor, FogFollowsEachCurveAndNoDensityLeavesTheFloorClear) {
    m.graphic(0, world, 256, 256, checker(256, blue, blue));
    m.element(0).color = blue;
    start(40);
    m.camera(0, 128.0f, 300.0f, 90000.0f);
    m.element(0).fogcolor = white;
    m.element(0).fogdensity = 1.0f;
    // Span: k = 4096; J = (32 + 4064) x 0.25 + 100 - 60 = 1064; span = 1024 x 0.25 + 1 = 257.
    const float scale = 257.0f, far = 1.0f, near = 1.0f - 160.0f / scale;
    for (std::int32_t mode = 1; mode <= 8; ++mode) {
        m.element(0).fog = mode;
        m.frame(background);
        if (mode == 3) m.write("fog_cubic");
        for (const std::int32_t y : {41, 80, 120, 199}) {
            const float t = far + (near - far) * ((static_cast<float>(y) + 0.5f - 40.0f) / 160.0f);
            const auto expected = static_cast<std::int32_t>(std::lround(255.0f * curve(mode, t)));
            const auto seen = static_cast<std::int32_t>(m.rgb(160, y) >> 16);  // red: from the fog alone
            EXPECT_NEAR(seen, expected, 2) << "mode " << mode << " row " << y;
            EXPECT_EQ(m.rgb(160, y) & 0xff, 0xffu) << "mode " << mode << " row " << y;
        }
    }
    for (const float density : {0.0f, std::nanf("")}) {
        m.element(0).fogdensity = density;
        m.element(0).fog = 1;
        m.frame(background);
        EXPECT_EQ(m.rgb(160, 41), blue);
        EXPECT_EQ(m.rgb(160, 199), blue);
    }
}

TEST_F(Floor, NoFloorForAHorizonBelowTheViewATiledWorldOrAnInvisiblePlane) {
    start(200);
    m.camera(0, 128.0f, 300.0f, 90000.0f);
    m.frame(background);
    EXPECT_EQ(m.rgb(160, 199), background);
    m.element(0).horizon = 40;
    m.element(0).visible = 0;
    m.frame(background);
    EXPECT_EQ(m.rgb(160, 199), background);
    m.element(0).visible = 1;
    ASSERT_TRUE(m.gl.set_tile_size(64));
    m.graphic(0, world, 256, 256, checker(16, red, blue));
    start(40);
    m.frame(background);
    EXPECT_EQ(m.rgb(160, 199), background);
}

// Each texture takes the filter through its own cache, the world's too when an exterior is bound first.
TEST_F(Floor, EveryTextureFollowsTheFilter) {
    GlBitmap* w = m.graphic(0, world, 64, 64, checker(16, red, blue));
    GlBitmap* e = m.graphic(0, exterior, 32, 32, checker(8, green, yellow));
    start(30, exterior);
    m.camera(0, 32.0f, 100.0f, 90000.0f);
    m.element(0).filter = 1;
    m.frame(background);
    EXPECT_EQ(w->textures->textures[0].filter, 1);
    EXPECT_EQ(e->textures->textures[0].filter, 1);
    EXPECT_EQ(w->textures->textures[0].wrap_s, static_cast<std::int32_t>(gl::clamp_to_edge));
    EXPECT_EQ(e->textures->textures[0].wrap_t, static_cast<std::int32_t>(gl::repeat));
    m.element(0).filter = 0;
    m.frame(background);
    EXPECT_EQ(w->textures->textures[0].filter, 0);
    EXPECT_GT(agree(m, 0, ground(64, 16, red, blue, 0, 32, 8), 30, 200), 1500);
}

TEST(Mode7Shaders, EveryProgramCompilesAndLinks) {
    GlHost gl;
    for (std::int32_t i = 0; i < qzv::mode7::program_count; ++i) {
        const bool fog = (i & qzv::mode7::with_fog) != 0;
        const std::span<const char* const> bound(qzv::mode7::attributes.data(), fog ? 3 : 2);
        auto built = gl::build_program(gl.gl(), qzv::mode7::vertex_source(fog), qzv::mode7::fragment_source(i), bound);
        if (const auto* failure = std::get_if<gl::BuildFailure>(&built)) {
            ADD_FAILURE() << "program " << i << ": " << failure->log;
        } else {
            gl.gl().glDeleteProgram(std::get<gl::GLuint>(built));
        }
    }
}

}  // namespace
}  // namespace qzv::test::mode7
