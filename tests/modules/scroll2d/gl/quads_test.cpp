// What the planes ask of GL: the texture parameters through each texture's caches, the segments of a grid's tiles,
// nothing drawn where the graphics module refuses a quad or has no tile edge, and windows grown past a plane that
// does not repeat, by a refresh, a retarget or a region, drawn without reading outside the grid.
#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gl_scroll_host.h"
#include "tests/modules/scroll2d/reference.h"

namespace qzv::test::scroll2d {
namespace {

using gl::GLenum;
using gl::GLint;

// Every parameter and every quad's corners that the module asks of GL while it lives, each call passed on.
class Watched {
public:
    explicit Watched(gl::Functions& table) : table_(table), passed_(table) {
        current = this;
        table.glTexParameteri = [](GLenum target, GLenum name, GLint value) {
            current->parameters.emplace_back(name, value);
            current->passed_.glTexParameteri(target, name, value);
        };
        table.glVertexAttribPointer = [](gl::GLuint index, GLint size, GLenum type, gl::GLboolean normalised,
                                         gl::GLsizei stride, const void* pointer) {
            const auto* f = static_cast<const float*>(pointer);
            (index == 0 ? current->quads : current->coords).push_back({f[0], f[1], f[6], f[7]});
            current->passed_.glVertexAttribPointer(index, size, type, normalised, stride, pointer);
        };
    }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    ~Watched() {
        table_.glTexParameteri = passed_.glTexParameteri;
        table_.glVertexAttribPointer = passed_.glVertexAttribPointer;
        current = nullptr;
    }
    void clear() {
        parameters.clear();
        quads.clear();
        coords.clear();
    }

    std::vector<std::pair<GLenum, GLint>> parameters;
    std::vector<std::array<float, 4>> quads;   // x0, y0, x1, y1 in target pixels
    std::vector<std::array<float, 4>> coords;  // s0, t0, s1, t1 of each quad

private:
    static inline Watched* current = nullptr;
    gl::Functions& table_;
    const gl::Functions passed_;
};

gl::Functions& table(GlScrollHost& h) { return *h.services().gl_interface->functions; }

std::uint32_t numbered(std::int32_t x, std::int32_t y) { return 0x400000u + static_cast<std::uint32_t>(x + 256 * y); }

constexpr GLint clamp = static_cast<GLint>(gl::clamp_to_edge);
constexpr GLint repeat = static_cast<GLint>(gl::repeat);
constexpr GLint nearest = static_cast<GLint>(gl::nearest);

struct WrapCase {
    const char* name;
    std::int32_t front_width, front_height, back_width, flags;
    std::array<GLint, 2> front, back;  // the wraps s and t that each plane's texture is left with
};

// Either plane's bit repeats an axis for both; a plane narrower or lower than the window repeats that way.
const WrapCase wrap_cases[] = {
    {"a plane larger than the window", 400, 300, 0, 0, {clamp, clamp}, {}},
    {"a plane repeated across", 400, 300, 0, 1, {repeat, clamp}, {}},
    {"a plane lower than the window", 400, 100, 0, 0, {clamp, repeat}, {}},
    {"the back repeated down, the front across", 400, 300, 500, 1 | 8, {repeat, repeat}, {repeat, repeat}},
};

TEST(GlScrollTextures, TakeTheirParametersThroughTheirCachesOnlyWhenTheyDiffer) {
    for (const WrapCase& c : wrap_cases) {
        SCOPED_TRACE(c.name);
        GlScrollHost h;
        const std::int32_t front = h.graphic(first_loose_code, c.front_width, c.front_height, numbered);
        const std::int32_t back = c.back_width > 0 ? h.graphic(first_loose_code + 1, c.back_width, 300, numbered) : 0;
        GlTexture& t = h.bitmap(0, front).textures->textures[0];
        t.filter = 1;  // as another client leaves it; GL is told, so that the caches stay true
        h.gl.gl().glBindTexture(gl::texture_2d, t.name);
        h.gl.gl().glTexParameteri(gl::texture_2d, gl::texture_min_filter, static_cast<GLint>(gl::linear));
        h.gl.gl().glTexParameteri(gl::texture_2d, gl::texture_mag_filter, static_cast<GLint>(gl::linear));
        h.gl.gl().glBindTexture(gl::texture_2d, 0);
        ASSERT_EQ(h.host().call("scroll_start", 0, 0, front, back, -1, c.flags), 0);
        Watched watched(table(h));
        h.host().frame();
        std::vector<std::pair<GLenum, GLint>> wanted;
        if (c.front[0] != clamp) wanted.emplace_back(gl::texture_wrap_s, c.front[0]);
        if (c.front[1] != clamp) wanted.emplace_back(gl::texture_wrap_t, c.front[1]);
        wanted.emplace_back(gl::texture_min_filter, nearest);
        wanted.emplace_back(gl::texture_mag_filter, nearest);
        EXPECT_THAT(watched.parameters, ::testing::IsSupersetOf(wanted));
        EXPECT_EQ((std::array{t.wrap_s, t.wrap_t}), c.front);
        EXPECT_EQ(t.filter, 0);
        if (back != 0) {
            const GlTexture& b = h.bitmap(0, back).textures->textures[0];
            EXPECT_EQ((std::array{b.wrap_s, b.wrap_t}), c.back);
        }
        watched.clear();
        h.host().frame();
        EXPECT_TRUE(watched.parameters.empty());
    }
}

// A plane of one texture 256 x 256 at x = -32 that repeats across: the window of 320 x 200 spans s from -0.125 to
// 1.125, which GL_REPEAT takes round the texture.
TEST(GlScrollTextures, OneTextureIsOneQuadRepeatedByGl) {
    GlScrollHost h;
    const std::int32_t plane = h.graphic(first_loose_code, 256, 256, numbered);
    ASSERT_EQ(h.host().call("scroll_start", 0, 0, plane, 0, -1, 1), 0);
    h.element(0).x0 = -32;
    h.element(0).y0 = 16;
    Watched watched(table(h));
    h.host().frame();
    EXPECT_EQ(watched.quads, (std::vector<std::array<float, 4>>{{0, 0, 320, 200}}));
    EXPECT_EQ(watched.coords, (std::vector<std::array<float, 4>>{{-0.125f, 0.0625f, 1.125f, 0.84375f}}));
    EXPECT_EQ(h.rgb(0, 0), numbered(224, 16));
    EXPECT_EQ(h.rgb(32, 0), numbered(0, 16));
    EXPECT_EQ(h.rgb(319, 199), numbered(31, 215));
}

// A grid of 256-pixel tiles 1024 wide from column 200 in a window 300 wide: segments of 56 and 244 in each band,
// the bands 156 and 44 high from row 100.
TEST(GlScrollTextures, AGridIsDrawnInSegmentsOfItsTiles) {
    GlScrollHost h(256);
    const std::int32_t plane = h.graphic(first_loose_code, 1024, 600, numbered);
    ASSERT_EQ(h.bitmap(0, plane).textures->layout, GlLayout::grid);
    ASSERT_TRUE(h.gl.define_region(1, 10, 0, 300, 200));
    ASSERT_EQ(h.host().call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
    h.element(0).x0 = 200;
    h.element(0).y0 = 100;
    h.host().frame();
    Watched watched(table(h));
    h.host().frame();
    EXPECT_EQ(watched.quads, (std::vector<std::array<float, 4>>{
                                 {10, 0, 66, 156}, {66, 0, 310, 156}, {10, 156, 66, 200}, {66, 156, 310, 200}}));
    EXPECT_EQ(h.rgb(10, 0), numbered(200, 100));
    EXPECT_EQ(h.rgb(66, 156), numbered(256, 256));
}

// Nothing of the planes is drawn where the graphics module refuses the quad; the scroll's processes still are.
TEST(GlScrollTextures, ARefusedQuadDrawsNoPlaneAndTheProcessesStill) {
    GlScrollHost h;
    const std::int32_t plane = h.graphic(first_loose_code, 400, 300, numbered);
    const std::int32_t sprite =
        h.graphic(first_loose_code + 1, 8, 8, [](std::int32_t, std::int32_t) { return 0xFF8000u; });
    ASSERT_EQ(h.host().call("scroll_start", 0, 0, plane, 0, -1, 0), 0);
    const ProcessId p = h.host().spawn(1);
    GlRenderEntity& r = h.locals(p).render;
    r.visibility.ctype = 1;
    r.asset.source = {-1, 0, sprite};
    r.transform.set.anchor = 0;
    r.transform.position = {40.0f, 30.0f, 0.0f};
    GlSupport& support = h.gl.support();
    const auto prepare = support.gl_quad_prepare;
    support.gl_quad_prepare = [](GlBitmap*, GlBitmap*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                 const GlRect*) { return 0; };
    h.host().frame();
    support.gl_quad_prepare = prepare;
    EXPECT_EQ(h.rgb(0, 0), 0u);
    EXPECT_EQ(h.rgb(200, 100), 0u);
    EXPECT_EQ(h.rgb(40, 30), 0xFF8000u);
    h.host().frame();
    EXPECT_EQ(h.rgb(0, 0), numbered(0, 0));
}

// A graphics module that answers a tile edge below 1 leaves a grid undrawn; a single texture needs no edge.
TEST(GlScrollTextures, NoTileEdgeDrawsNoGrid) {
    GlScrollHost h(0);
    ASSERT_TRUE(h.gl.set_tile_size(64));
    const std::int32_t grid = h.graphic(first_loose_code, 100, 80, numbered);
    const std::int32_t single = h.graphic(first_loose_code + 1, 50, 40, numbered);
    ASSERT_TRUE(h.gl.define_region(1, 0, 0, 160, 200));
    ASSERT_TRUE(h.gl.define_region(2, 160, 0, 160, 200));
    ASSERT_EQ(h.host().call("scroll_start", 0, 0, grid, 0, 1, 0), 0);
    ASSERT_EQ(h.host().call("scroll_start", 1, 0, single, 0, 2, 0), 1);
    h.host().frame();
    EXPECT_EQ(h.rgb(0, 0), 0u);
    EXPECT_EQ(h.rgb(159, 199), 0u);
    EXPECT_EQ(h.rgb(160, 0), numbered(0, 0));
    EXPECT_EQ(h.rgb(319, 199), numbered(159 % 50, 199 % 40));
}

// A window that grows past a plane that does not repeat leaves the plane at a negative position. A grid and a
// single texture alike are read through floor modulo of their size, as the software scroll reads every plane.
struct Growth {
    const char* name;
    std::function<void(GlScrollHost&)> grow;
};
const Growth growths[] = {
    {"a refresh with a smaller graphic",
     [](GlScrollHost& h) {
         ASSERT_TRUE(h.gl.remove(0, first_loose_code));
         h.graphic(first_loose_code, 70, 50, numbered);
         ASSERT_EQ(h.host().call("scroll_refresh", 0), 1);
     }},
    {"a retarget to a larger region",
     [](GlScrollHost& h) {
         ASSERT_TRUE(h.gl.define_region(2, 0, 0, 300, 180));
         ASSERT_EQ(h.host().call("scroll_set_target", 0, 0, 0, 2), 1);
     }},
    {"a region grown", [](GlScrollHost& h) { ASSERT_TRUE(h.gl.define_region(1, 10, 10, 300, 180)); }},
};

class GrownWindow : public ::testing::TestWithParam<std::optional<std::int32_t>> {};

TEST_P(GrownWindow, ReadsInsideThePlane) {
    const bool grid = GetParam().has_value();
    for (const Growth& g : growths) {
        SCOPED_TRACE(g.name);
        GlScrollHost h(GetParam());
        const std::int32_t plane = h.graphic(first_loose_code, 100, 80, numbered);
        ASSERT_EQ(h.bitmap(0, plane).textures->layout, grid ? GlLayout::grid : GlLayout::single);
        ASSERT_TRUE(h.gl.define_region(1, 10, 10, 80, 60));
        ASSERT_EQ(h.host().call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
        h.element(0).x0 = 5;
        h.element(0).y0 = 7;
        h.host().frame();
        g.grow(h);
        h.host().frame();
        RegionBox w{};
        ASSERT_EQ(h.scrolls().region_clip(0, 0, 0, &w), 1);
        const GlBitmap& b = h.bitmap(0, plane);
        const Element& e = h.element(0);
        ASSERT_GT(w.x1 - w.x0 + 1, b.width);
        ASSERT_LT(e.x0, 0);
        const std::vector<std::uint32_t> screen = h.rgb(h.screen());
        std::int32_t wrong = 0;
        for (std::int32_t y = w.y0; y <= w.y1; ++y) {
            for (std::int32_t x = w.x0; x <= w.x1; ++x) {
                const std::int64_t px = std::int64_t{e.x0} + x - w.x0, py = std::int64_t{e.y0} + y - w.y0;
                const std::uint32_t want = numbered(wrapped(px, b.width), wrapped(py, b.height));
                wrong += screen[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)] != want;
            }
        }
        EXPECT_EQ(wrong, 0);
        h.write(h.screen(), std::string("grown_") + (grid ? "grid" : "single"));
    }
}

std::string layout_name(const ::testing::TestParamInfo<std::optional<std::int32_t>>& layout) {
    return layout.param ? std::string("grid") : std::string("single");
}
INSTANTIATE_TEST_SUITE_P(Layouts, GrownWindow, ::testing::Values(64, std::nullopt), layout_name);

}  // namespace
}  // namespace qzv::test::scroll2d
