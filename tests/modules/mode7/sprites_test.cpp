// The processes that stand on a plane, read back from the target: far to near, their feet on the floor, their
// frames by the angle they are seen at, tinted by the fog, and what the placement writes back into them.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "mode7_host.h"

namespace qzv::test::mode7 {
namespace {

constexpr std::uint32_t floor_colour = 0x808080, background = 0x404040;
constexpr std::uint32_t red = 0xff0000, green = 0x00ff00, blue = 0x0000ff;
constexpr std::int32_t world = 300;

// The box that a colour covers on the screen, inclusive; x0 > x1 when it covers nothing.
struct Box {
    std::int32_t x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
};
Box box_of(Mode7Host& m, std::uint32_t colour) {
    Box b;
    for (std::int32_t y = 0; y < m.screen().height; ++y) {
        for (std::int32_t x = 0; x < m.screen().width; ++x) {
            if (m.rgb(x, y) != colour) continue;
            b = {std::min(b.x0, x), std::max(b.x1, x), std::min(b.y0, y), std::max(b.y1, y)};
        }
    }
    return b;
}

// A plane looking up the world (towards -y) from (128, 300), eye 64 pixels behind, horizon at row 40.
struct Sprites : ::testing::Test {
    Sprites() {
        m.graphic(0, world, 256, 256, checker(256, floor_colour, floor_colour));
        for (std::int32_t i = 0; i < 8; ++i) m.graphic(0, 310 + i, 32, 64, checker(64, colours[i % 3], 0));
        ASSERT_EQ_START();
        camera = m.camera(0, 128.0f, 300.0f, 90000.0f);
        m.host().clear_reports();
    }
    void ASSERT_EQ_START() { ASSERT_EQ(m.host().call("mode7_start", 0, 0, world, 0, -1, 40), 0); }
    std::vector<std::uint32_t> colours = {red, green, blue};
    Mode7Host m;
    ProcessId camera = 0;
};

TEST_F(Sprites, FarToNearAndEqualDepthsHigherZFirst) {
    // Walked nearest first, so that only the sort puts it on top; the far one is drawn three times as large, so
    // that it shows on both sides of the near one.
    const ProcessId near = m.sprite(128.0f, 250.0f, 310);
    const ProcessId far = m.sprite(128.0f, 200.0f, 311);
    m.locals(far).render.transform.scale = {300.0f, 300.0f};
    m.frame(background);
    m.write("sprites_depth");
    const Box n = box_of(m, red), f = box_of(m, green);
    ASSERT_LE(n.x0, n.x1);
    ASSERT_LE(f.x0, f.x1);
    EXPECT_GT(n.y1, f.y1);  // the nearer foot stands lower
    EXPECT_LT(f.x0, n.x0);
    EXPECT_GT(f.x1, n.x1);
    EXPECT_EQ(m.rgb(160, f.y1 - 2), red);
    m.host().kill(near);
    m.host().kill(far);

    const ProcessId low = m.sprite(128.0f, 220.0f, 310);
    const ProcessId high = m.sprite(128.0f, 220.0f, 311);
    m.locals(low).render.transform.position.z = 5.0f;
    m.locals(high).render.transform.position.z = 10.0f;
    m.frame(background);
    EXPECT_EQ(box_of(m, green).x0, 1 << 20);  // drawn first, then covered
    EXPECT_LE(box_of(m, red).x0, box_of(m, red).x1);
}

// The graphic's bottom-centre stands where mode7_to_screen puts the process, at its size for the depth.
TEST_F(Sprites, TheFootStandsOnTheFloorPoint) {
    for (const float x : {128.0f, 100.0f, 170.0f}) {
        const ProcessId p = m.sprite(x, 230.0f, 312);
        m.frame(background);
        const auto at = m.screen_point(0, static_cast<std::int32_t>(x), 230);
        ASSERT_TRUE(at);
        const Box b = box_of(m, blue);
        EXPECT_NEAR(b.y1, (*at)[1] - 1, 1) << x;
        const std::int32_t centre = (b.x0 + b.x1 + 1) / 2;
        EXPECT_NEAR(centre, (*at)[0], 1) << x;
        const std::int32_t factor = m.host().call("mode7_get_scalefactor", 0, 230, static_cast<std::int32_t>(x), 0, 0);
        const std::int32_t tall = 64 * factor / 1000;
        EXPECT_NEAR(b.y1 - b.y0 + 1, tall, 1) << x;
        m.host().kill(p);
    }
}

struct Turned {
    float angle;  // m7_angle
    float shear;  // of x, in hundredths
    std::int32_t width, height;
};

// Each blit that the sprite's angle and shear choose draws by both: at 164 pixels ahead the factor is 390, so the
// 32 x 64 graphic is drawn at scale 39, 12.5 x 25 pixels; a shear of 100 leans it by its height, and a quarter
// turn lays it on its side. Each draws the fog's tint.
TEST_F(Sprites, TheBlitFollowsTheirAngleAndShear) {
    const ProcessId p = m.sprite(128.0f, 200.0f, 312);
    m.element(0).fogcolor = 0xffffff;
    m.element(0).fogdensity = 1.0f;
    ASSERT_EQ(m.host().call("mode7_get_scalefactor", 0, 200, 128, 0, 0), 390);
    const Turned cases[] = {
        {0.0f, 0.0f, 13, 25},        // scaled
        {0.0f, 100.0f, 38, 25},      // scaled and sheared
        {90000.0f, 0.0f, 25, 13},    // rotated and scaled
        {90000.0f, 100.0f, 25, 38},  // all three
    };
    for (const Turned& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.shear);
        m.host().local<float>(p, "m7_angle") = c.angle;
        m.locals(p).render.transform.shear = {c.shear, 0.0f};
        m.element(0).fog = 0;
        m.frame(background);
        m.write("sprite_turned_" + std::to_string(static_cast<int>(c.angle)) + "_" +
                std::to_string(static_cast<int>(c.shear)));
        const Box b = box_of(m, blue);
        EXPECT_NEAR(b.x1 - b.x0 + 1, c.width, 1);
        EXPECT_NEAR(b.y1 - b.y0 + 1, c.height, 1);
        m.element(0).fog = 1;
        m.frame(background);
        const std::uint32_t centre = m.rgb((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
        EXPECT_NEAR(static_cast<std::int32_t>(centre >> 16), 244, 1);  // 244 of 255 of the way to white
        EXPECT_EQ(centre & 0xff, 0xffu);
    }
}

TEST_F(Sprites, DirectionalFramesByTheAngleTheyAreSeenAt) {
    // Eight views, each of its own colour; entry 1 is drawn mirrored. Left halves red, right halves the view's.
    const std::uint32_t table = m.host().allocate(std::size_t{9} * 4);
    auto* words = script_ptr<std::int32_t>::from_address(table).get();
    words[0] = 8;
    const std::uint32_t views[8] = {0x100000, 0x200000, 0x300000, 0x400000, 0x500000, 0x600000, 0x700000, 0x800000};
    for (std::int32_t i = 0; i < 8; ++i) {
        m.graphic(0, 320 + i, 32, 64, [&, i](std::int32_t x, std::int32_t) { return x < 16 ? green : views[i]; });
        words[1 + i] = i == 1 ? -(320 + i) : 320 + i;
    }
    const ProcessId p = m.sprite(128.0f, 230.0f, 1);
    GlRenderEntity& r = m.locals(p).render;
    r.asset.xgraph = script_ptr<std::int32_t>::from_address(table);
    struct Seen {
        float rotation;
        std::int32_t graph;
        bool mirrored;
    };
    const Seen seen[] = {{0.0f, 320, false}, {-45000.0f, 327, false}, {45000.0f, 321, true}, {90000.0f, 322, false}};
    for (const Seen& s : seen) {
        r.transform.rotation.z = s.rotation;
        r.transform.set.flags = 0x101;
        m.frame(background);
        EXPECT_EQ(r.asset.source.graph, s.graph) << s.rotation;
        EXPECT_EQ(r.transform.set.flags, s.mirrored ? 1 : 0) << s.rotation;
        const Box b = box_of(m, views[s.graph - 320]);
        const Box left = box_of(m, green);
        ASSERT_LE(b.x0, b.x1) << s.rotation;
        EXPECT_EQ(left.x0 > b.x0, s.mirrored) << s.rotation;
    }
}

// Seen from a camera turned by 90000, a process turned by 258750 lies (4.5160265 - 1.5707964) x 4096 / -6.2831853
// = -1920 steps round: V = 1024 + 1920 = 2944, and of 16 views (128 + 2944) x 16 / 4096 = 12. A product with
// 4096 / -6.2831853 taken first gives -1919.9999, and view 11.
TEST_F(Sprites, ADirectionalFrameRoundsAsItsFormulaDoes) {
    const std::uint32_t table = m.host().allocate(std::size_t{17} * 4);
    auto* words = script_ptr<std::int32_t>::from_address(table).get();
    words[0] = 16;
    for (std::int32_t i = 0; i < 16; ++i) words[1 + i] = 310 + i % 8;
    words[1 + 12] = 312;
    words[1 + 11] = 311;
    const ProcessId p = m.sprite(128.0f, 230.0f, 1);
    GlRenderEntity& r = m.locals(p).render;
    r.asset.xgraph = script_ptr<std::int32_t>::from_address(table);
    r.transform.rotation.z = 258750.0f;
    m.frame(background);
    EXPECT_EQ(r.asset.source.graph, 312);
    EXPECT_LE(box_of(m, blue).x0, box_of(m, blue).x1);
}

// At depth 2623 (164 pixels ahead) the foot's row is 52, 12 rows from the horizon; the span is 257 rows, so the
// linear curve gives 255 - 12 x 255 / 257 = 244.
TEST_F(Sprites, FogTintsThemByTheirCurveUnlessTheyOptOut) {
    const ProcessId p = m.sprite(128.0f, 200.0f, 312);
    m.element(0).fog = 1;
    m.element(0).fogcolor = 0xffffff;
    m.element(0).fogdensity = 1.0f;
    m.frame(background);
    const auto at = m.screen_point(0, 128, 200);
    ASSERT_TRUE(at);
    EXPECT_EQ((*at)[1], 52);
    const std::uint32_t tinted = m.rgb(160, (*at)[1] - 3);
    EXPECT_NEAR(static_cast<std::int32_t>(tinted >> 16), 244, 1);
    EXPECT_EQ(tinted & 0xff, 0xffu);
    m.host().local<std::int32_t>(p, "m7_fog") = 0;
    m.frame(background);
    EXPECT_EQ(m.rgb(160, (*at)[1] - 3), blue);
    m.host().local<std::int32_t>(p, "m7_fog") = 1;
    m.element(0).fogdensity = 0.0f;
    m.frame(background);
    EXPECT_EQ(m.rgb(160, (*at)[1] - 3), blue);
}

struct Placed {
    float x, y;
    std::int32_t cnumber;
    std::int32_t mark, depth, offset;
};

TEST_F(Sprites, TheMarksDepthsAndOffsetsWrittenBack) {
    const Placed cases[] = {
        {128.0f, 200.0f, 0, 1, 2623, 0},             // 164 pixels ahead
        {138.0f, 200.0f, 1, 1, 2623, 159},           // 10 pixels to the right
        {128.0f, 364.0f, 0, 0, 0, 0},                // at the eye
        {128.0f, 362.5f, 0, 0, 31, 0},               // listed, too near to draw
        {128.0f, 364.0f - 2800.0f, 0, 1, 44799, 0},  // at the reach
        {128.0f, 364.0f - 2801.0f, 0, 0, 0, 0},      // beyond it
        {128.0f, 200.0f, 4, 7, 7, 7},                // another plane's: its depth 0, its mark untouched
    };
    std::vector<ProcessId> ids;
    for (const Placed& c : cases) {
        ids.push_back(m.sprite(c.x, c.y, 312));
        auto& l = m.locals(ids.back());
        l.render.visibility.cnumber = c.cnumber;
        l.host.plane_mark = 7;
        l.host.plane_offset = 7;
        l.host.plane_depth = 7;
    }
    m.frame(background);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto& h = m.locals(ids[i]).host;
        const Placed& c = cases[i];
        EXPECT_EQ(h.plane_mark, c.mark) << i;
        EXPECT_EQ(h.plane_depth, c.cnumber == 4 ? 0 : c.depth) << i;
        if (c.depth != 0) {
            EXPECT_EQ(h.plane_offset, c.offset) << i;
        }
    }
}

TEST_F(Sprites, WithoutAFloorTheyAreStillDrawnAndAnInvisiblePlaneDrawsNone) {
    m.sprite(128.0f, 230.0f, 310);
    m.element(0).height = 0;
    m.frame(background);
    EXPECT_EQ(m.rgb(160, 199), background);
    EXPECT_LE(box_of(m, red).x0, box_of(m, red).x1);
    m.element(0).visible = 0;
    m.frame(background);
    EXPECT_EQ(box_of(m, red).x0, 1 << 20);
}

// A world drawn from a grid of tiles draws no floor, and its processes still stand where the floor would be.
TEST_F(Sprites, OnATiledWorldTheyAreStillPlaced) {
    ASSERT_TRUE(m.gl.set_tile_size(64));
    m.graphic(0, 301, 256, 256, checker(256, floor_colour, floor_colour));
    ASSERT_EQ(m.host().call("mode7_start", 0, 0, 301, 0, -1, 40), 0);
    const ProcessId p = m.sprite(128.0f, 230.0f, 312);
    m.frame(background);
    EXPECT_EQ(m.rgb(10, 199), background);
    const auto at = m.screen_point(0, 128, 230);
    ASSERT_TRUE(at);
    const Box b = box_of(m, blue);
    EXPECT_NEAR(b.y1, (*at)[1] - 1, 1);
    const std::int32_t centre = (b.x0 + b.x1 + 1) / 2;
    EXPECT_NEAR(centre, (*at)[0], 1);
    EXPECT_EQ(m.locals(p).host.plane_mark, 1);
}

// A process that counts in tenths of a pixel stands where its position over 10 puts it, under a camera that counts
// so too: the picture of (1280, 2300) under (1280, 3000) is that of (128, 230) under (128, 300). Its depth is 2143
// (the camera's angle falls a little short of a quarter turn), and its factor row(1032) - row(32) = 493 - 15.
TEST_F(Sprites, ResolutionsDivideTheirPositions) {
    const ProcessId p = m.sprite(128.0f, 230.0f, 312);
    m.frame(background);
    const std::vector<std::uint32_t> whole = m.gl.pixels(m.screen());
    EXPECT_EQ(m.host().call("mode7_get_scalefactor", 0, 230, 128, 0, 0), 478);
    auto& t = m.locals(p).render.transform;
    t.position = {1280.0f, 2300.0f, 0.0f};
    t.set.resolution = 10;
    auto& c = m.locals(camera).render.transform;
    c.position = {1280.0f, 3000.0f, 0.0f};
    c.set.resolution = 10;
    m.frame(background);
    EXPECT_EQ(m.gl.pixels(m.screen()), whole);
    EXPECT_EQ(m.host().call("mode7_get_scalefactor", 0, 2300, 1280, 0, 10), 478);
    EXPECT_EQ(m.host().call("mode7_get_scalefactor", 0, 2300, 1280, 0, 0), 0);  // 200 pixels away: out of reach
}

std::vector<ProcessId> walked(Mode7Host& m) {
    std::vector<ProcessId> ids;
    for (ProcessRecord* p = m.host().api().process_table->first_of_ctype(c_m7); p != nullptr; p = p->next_of_ctype)
        ids.push_back(static_cast<ProcessId>(script_ptr<std::uint8_t>::from(p->locals).address()));
    return ids;
}

// A stopped plane hands back to the host the processes that no running plane shows; those of every plane stay.
TEST_F(Sprites, StoppingAPlaneDetachesWhatNoPlaneShows) {
    ASSERT_EQ(m.host().call("mode7_start", 3, 0, world, 0, -1, 40), 3);
    const ProcessId everywhere = m.sprite(128.0f, 200.0f, 310);
    const ProcessId third = m.sprite(128.0f, 200.0f, 310);
    const ProcessId both = m.sprite(128.0f, 200.0f, 310);
    m.locals(third).render.visibility.cnumber = 1 << 3;
    m.locals(both).render.visibility.cnumber = 1 << 3 | 1;
    EXPECT_EQ(m.host().call("mode7_stop", 3), 1);
    EXPECT_THAT(walked(m), ::testing::ElementsAre(everywhere, both));
    m.frame(background);
    m.services().mode7_callbacks->stop_all();
    EXPECT_THAT(walked(m), ::testing::ElementsAre(everywhere));
}

}  // namespace
}  // namespace qzv::test::mode7
