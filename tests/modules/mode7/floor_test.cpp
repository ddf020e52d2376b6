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

// The pixels checked: rows [y0, y1) of the columns [x0, x1).
struct Area {
    std::int32_t y0, y1;
    std::int32_t x0 = 0, x1 = 320;
};

// What a pixel showing a cell of `colour` in row y must be, each channel within `slack`.
struct Look {
    std::function<std::uint32_t(std::uint32_t colour, std::int32_t y)> of = [](std::uint32_t c, std::int32_t) {
        return c;
    };
    std::int32_t slack = 0;
};

bool close_to(std::uint32_t seen, std::uint32_t wanted, std::int32_t slack) {
    for (const int shift : {0, 8, 16}) {
        const auto a = static_cast<std::int32_t>((seen >> shift) & 0xff),
                   b = static_cast<std::int32_t>((wanted >> shift) & 0xff);
        if (std::abs(a - b) > slack) return false;
    }
    return true;
}

// The pixels of an area checked against the ground: how many were sure, every mismatch a failure.
std::int32_t agree(Mode7Host& m, std::int32_t plane, const Ground& g, const Area& a, const Look& look = {}) {
    const std::vector<std::uint32_t> shown = m.gl.pixels(m.screen());
    std::int32_t checked = 0, wrong = 0;
    for (std::int32_t y = a.y0; y < a.y1; ++y) {
        for (std::int32_t x = a.x0; x < a.x1; x += 3) {
            const std::optional<Cell> c = sure_cell(m, plane, g, x, y);
            if (!c) continue;
            ++checked;
            const std::uint32_t seen = shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.screen().width) +
                                             static_cast<std::size_t>(x)] &
                                       0xffffffu;
            const std::uint32_t wanted = look.of(c->colour, y);
            if (!close_to(seen, wanted, look.slack) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex << seen << ", not " << wanted;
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
        EXPECT_GT(agree(m, 0, ground(256, 16, red, blue, green), {std::max(s.horizon, 0), 200}), 1500) << n;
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
        EXPECT_GT(agree(m, 0, ground(256, 16, black, blue, black), {40, 200}), 1500) << flags;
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
    EXPECT_GT(agree(m, 0, ground(64, 16, red, blue, 0, 32, 8), {30, 200}), 1500);
    m.element(0).color = white;
    start(30, 302);
    m.frame(background);
    EXPECT_GT(agree(m, 0, ground(64, 16, red, blue, white), {30, 200}), 1500);
}

// With no world graphic at its code, the exterior graphic is the world, the colour lying outside it.
TEST_F(Floor, AnExteriorWithoutItsWorldIsDrawnAsTheWorld) {
    m.graphic(0, exterior, 128, 128, checker(16, green, yellow));
    m.element(0).color = white;
    ASSERT_EQ(m.host().call("mode7_start", 0, 0, 304, exterior, -1, 30), 0);
    m.camera(0, 64.0f, 80.0f, 90000.0f);
    m.frame(background);
    m.write("exterior_as_world");
    EXPECT_GT(agree(m, 0, ground(128, 16, green, yellow, white), {30, 200}), 1500);
}

TEST_F(Floor, ACeilingLiesAboveItsHorizon) {
    start(150);
    m.element(0).height = -32;
    m.camera(0, 128.0f, 300.0f, 90000.0f);
    m.frame(background);
    m.write("ceiling");
    EXPECT_GT(agree(m, 0, ground(256, 16, red, blue, green), {0, 150}), 1500);
    EXPECT_EQ(m.rgb(160, 150), background);
    EXPECT_EQ(m.rgb(160, 199), background);
}

struct Split {
    std::array<std::int32_t, 4> first, second;  // the regions' x, y, width and height
    std::int32_t first_horizon, second_horizon;
    Area first_area, second_area;
    std::int32_t sure;                  // pixels checked in each view, at the least
    std::array<std::int32_t, 2> above;  // a pixel above the second view's horizon
};

// Each half of the screen is a view of its own, and the second lies away from the target's corner: below the
// first, or beside it, where the floor's matrix takes the view's own corner to clip -1.
TEST_F(Floor, ASplitScreenDrawsBothHalves) {
    m.graphic(0, 303, 256, 256, checker(32, yellow, white));
    const Split splits[] = {
        {{0, 0, 320, 100}, {0, 100, 320, 100}, 20, 20, {20, 100}, {120, 200}, 700, {160, 110}},
        {{0, 0, 160, 200}, {160, 0, 160, 200}, 30, 50, {30, 200, 0, 160}, {50, 200, 160, 320}, 1500, {240, 40}},
    };
    for (std::size_t i = 0; i < std::size(splits); ++i) {
        const Split& c = splits[i];
        SCOPED_TRACE(i);
        ASSERT_TRUE(m.gl.define_region(1, c.first[0], c.first[1], c.first[2], c.first[3]));
        ASSERT_TRUE(m.gl.define_region(2, c.second[0], c.second[1], c.second[2], c.second[3]));
        start(c.first_horizon, 0, 1, 0);
        ASSERT_EQ(m.host().call("mode7_start", 1, 0, 303, 0, 2, c.second_horizon), 1);
        m.camera(0, 128.0f, 300.0f, 90000.0f);
        m.camera(1, 128.0f, 128.0f, 0.0f);
        m.element(1).color = red;
        m.frame(background);
        m.write("split_" + std::to_string(i));
        EXPECT_GT(agree(m, 0, ground(256, 16, red, blue, green), c.first_area), c.sure);
        EXPECT_GT(agree(m, 1, ground(256, 32, yellow, white, red), c.second_area), c.sure);
        EXPECT_EQ(m.rgb(c.above[0], c.above[1]), background);
    }
}

// The fog value at the centre of row y of a quad whose edges lie at rows a and b, with the values fa and fb.
float fog_at(std::int32_t y, float a, float fa, float b, float fb) {
    return fa + (fb - fa) * ((static_cast<float>(y) + 0.5f - a) / (b - a));
}

// A colour mixed toward the fog's by `weight`, each channel rounded.
std::uint32_t fogged(std::uint32_t colour, std::uint32_t fog, float weight) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    std::uint32_t out = 0;
    for (const int shift : {0, 8, 16}) {
        const auto c = static_cast<float>((colour >> shift) & 0xff), f = static_cast<float>((fog >> shift) & 0xff);
        out |= static_cast<std::uint32_t>(std::lround(c * (1.0f - w) + f * w)) << shift;
    }
    return out;
}

// Every program by its three switches: black texels shown through unless drawn, the colour or the exterior
// outside the world, and linear fog over all of it (span 257 rows, horizon 30: 1 at row 30, 1 - 170 / 257 at 200).
TEST_F(Floor, EachOfTheEightProgramsDrawsItsFloor) {
    m.graphic(0, world, 64, 64, checker(16, 0x000000, blue));
    m.graphic(0, exterior, 32, 32, checker(8, green, yellow));
    m.element(0).color = red;
    m.element(0).fogcolor = white;
    m.element(0).fogdensity = 1.0f;
    m.camera(0, 32.0f, 100.0f, 90000.0f);
    const float bottom_fog = 1.0f - 170.0f / 257.0f;
    for (std::int32_t program = 0; program < qzv::mode7::program_count; ++program) {
        SCOPED_TRACE(program);
        const bool fog = (program & qzv::mode7::with_fog) != 0;
        const bool outside_graphic = (program & qzv::mode7::with_exterior) != 0;
        const bool opaque = (program & qzv::mode7::opaque) != 0;
        m.element(0).fog = fog ? 1 : 0;
        m.element(0).flags = opaque ? 8 : 0;
        start(30, outside_graphic ? exterior : 0);
        m.frame(background);
        m.write("program_" + std::to_string(program));
        const Ground g =
            outside_graphic ? ground(64, 16, 0x000000, blue, 0, 32, 8) : ground(64, 16, 0x000000, blue, red);
        const Look look{[&](std::uint32_t colour, std::int32_t y) {
                            if (colour == 0 && !opaque) return background;
                            return fog ? fogged(colour, white, fog_at(y, 30.0f, 1.0f, 200.0f, bottom_fog)) : colour;
                        },
                        fog ? 2 : 0};
        EXPECT_GT(agree(m, 0, g, {30, 200}, look), 1500);
    }
}

struct FogEdge {
    std::int32_t height, horizon;
    float top_row, top_fog, bottom_row, bottom_fog;  // the quad's edges
};

// A ceiling's fog runs from its horizon up to the view's top; a horizon above the view leaves the floor's top row
// that many rows into the fog, and one below a ceiling's view its bottom row. Span 257 rows, world and colour blue.
TEST_F(Floor, FogAtTheEdgesOfCeilingsAndOfHorizonsOutsideTheView) {
    m.graphic(0, world, 256, 256, checker(256, blue, blue));
    m.element(0).color = blue;
    m.element(0).fog = 1;
    m.element(0).fogcolor = white;
    m.element(0).fogdensity = 1.0f;
    const FogEdge edges[] = {
        {32, -30, 0.0f, 1.0f - 30.0f / 257.0f, 200.0f, 1.0f - 230.0f / 257.0f},
        {-32, 150, 0.0f, 1.0f - 150.0f / 257.0f, 150.0f, 1.0f},
        {-32, 250, 0.0f, 1.0f - 250.0f / 257.0f, 200.0f, 1.0f - 50.0f / 257.0f},
    };
    for (const FogEdge& e : edges) {
        SCOPED_TRACE(testing::Message() << e.height << " " << e.horizon);
        start(e.horizon);
        m.element(0).height = e.height;
        m.camera(0, 128.0f, 128.0f, 90000.0f);
        m.frame(background);
        for (std::int32_t y = 0; y < 200; y += 7) {
            const std::uint32_t seen = m.rgb(160, y);
            if (static_cast<float>(y) >= e.bottom_row) {
                EXPECT_EQ(seen, background) << y;
                continue;
            }
            const std::uint32_t wanted =
                fogged(blue, white, fog_at(y, e.top_row, e.top_fog, e.bottom_row, e.bottom_fog));
            EXPECT_TRUE(close_to(seen, wanted, 2)) << y << ": " << std::hex << seen << ", not " << wanted;
        }
    }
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
            const float t = fog_at(y, 40.0f, far, 200.0f, near);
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

// A camera that counts in tenths of a pixel stands where its position over 10 puts it: (1280, 3000) sees what
// (128, 300) sees.
TEST_F(Floor, ACameraResolutionDividesItsPosition) {
    start(40);
    const ProcessId camera = m.camera(0, 128.0f, 300.0f, 90000.0f);
    m.frame(background);
    const std::vector<std::uint32_t> whole = m.gl.pixels(m.screen());
    auto& t = m.locals(camera).render.transform;
    t.position = {1280.0f, 3000.0f, 0.0f};
    t.set.resolution = 10;
    m.frame(background);
    EXPECT_EQ(m.gl.pixels(m.screen()), whole);
    EXPECT_GT(agree(m, 0, ground(256, 16, red, blue, green), {40, 200}), 1500);
}

// Linear filtering blends the texels at each cell's edge, in the world and in the exterior alike; nearest leaves
// only the graphics' own colours.
TEST_F(Floor, EveryTextureFollowsTheFilter) {
    GlBitmap* w = m.graphic(0, world, 64, 64, checker(16, red, blue));
    GlBitmap* e = m.graphic(0, exterior, 32, 32, checker(8, green, yellow));
    start(30, exterior);
    m.camera(0, 32.0f, 100.0f, 90000.0f);
    const auto blends = [&] {
        std::array<std::int32_t, 2> counted{};  // of the world's two colours, of the exterior's
        for (std::uint32_t p : m.gl.pixels(m.screen())) {
            const std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (g == 0 && r > 0 && r < 255 && b > 0 && b < 255) ++counted[0];
            if (g == 255 && r > 0 && r < 255 && b == 0) ++counted[1];
        }
        return counted;
    };
    m.element(0).filter = 1;
    m.frame(background);
    m.write("filter_linear");
    const auto linear = blends();
    EXPECT_GT(linear[0], 100);
    EXPECT_GT(linear[1], 100);
    EXPECT_EQ(w->textures->textures[0].filter, 1);
    EXPECT_EQ(e->textures->textures[0].filter, 1);
    EXPECT_EQ(w->textures->textures[0].wrap_s, static_cast<std::int32_t>(gl::clamp_to_edge));
    EXPECT_EQ(e->textures->textures[0].wrap_t, static_cast<std::int32_t>(gl::repeat));
    m.element(0).filter = 0;
    m.frame(background);
    EXPECT_EQ(blends(), (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_GT(agree(m, 0, ground(64, 16, red, blue, 0, 32, 8), {30, 200}), 1500);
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

// The module builds, draws and ends through the 23 entry points that the function table promises, and asks the
// tile size once, as it builds its programs.
TEST(Mode7Shaders, OnlyThePromisedEntryPointsAreCalled) {
    Mode7Host m(320, 200, {"QZV_test_gl_published"});
    m.graphic(0, world, 64, 64, checker(16, red, blue));
    ASSERT_EQ(m.host().call("mode7_start", 0, 0, world, 0, -1, 30), 0);
    m.camera(0, 32.0f, 100.0f, 90000.0f);
    m.element(0).fog = 1;
    m.frame(background);
    EXPECT_NE(m.rgb(160, 199), background);
    m.gl.end();
    EXPECT_THAT(m.gl.reports(), ::testing::Contains("engine error 2: queries beyond the table 0, tile size asked 1"));
}

}  // namespace
}  // namespace qzv::test::mode7
