// The region geometry on literal quads: overlap by boxes, rays and separating axes; the part outside by clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "region_geometry.h"

namespace qzv::graphics2d {
namespace {

Quad box(float x0, float y0, float x1, float y1) { return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }

// The region {100, 149, 100, 149}.
const Quad region = box(100, 100, 149, 149);

TEST(RegionGeometry, OverlapCountsTouchingAndFindsGapsThatTheBoxesMiss) {
    struct Case {
        const char* what;
        Quad graphic;
        bool overlaps;
    };
    const Case cases[] = {
        {"inside", box(110, 110, 120, 120), true},
        {"around the region", box(0, 0, 300, 300), true},
        {"on the right edge", box(149, 110, 160, 120), true},
        {"at a corner", box(149, 149, 160, 160), true},
        {"one column away", box(150, 110, 160, 120), false},
        {"above", box(110, 0, 120, 99), false},
        // A diamond whose box covers the region's corner while its edge passes it by: separated by an axis.
        {"diamond off the corner", {{{160, 148}, {172, 160}, {160, 172}, {148, 160}}}, false},
        {"diamond on the corner", {{{149, 140}, {159, 150}, {149, 160}, {139, 150}}}, true},
        // A bar across the region: no corner of either lies inside the other.
        {"bar across", box(90, 120, 160, 130), true},
        {"region across a tall bar", box(120, 50, 130, 200), true},
    };
    for (const Case& c : cases) EXPECT_EQ(region_quad_overlap(c.graphic, region), c.overlaps) << c.what;
}

TEST(RegionGeometry, PercentOutsideByClippingToTheRegion) {
    struct Case {
        const char* what;
        Quad graphic;
        float percent;
    };
    const Case cases[] = {
        {"inside", box(110, 110, 120, 120), 0},
        {"touching from inside", box(139, 110, 149, 120), 0},
        {"half over the right edge", box(144, 110, 154, 120), 50},
        {"half over the top edge", box(110, 95, 120, 105), 50},
        {"a quarter inside at a corner", box(144, 144, 154, 154), 75},
        {"outside", box(200, 200, 210, 210), 100},
        {"touching from outside", box(149, 110, 159, 120), 100},  // the shared edge has no area
        {"a diamond half out", {{{149, 120}, {154, 125}, {149, 130}, {144, 125}}}, 50},
        // No area: a graphic one pixel wide or high is all in or all out.
        {"a column inside", box(120, 110, 120, 130), 0},
        {"a column on the edge", box(149, 90, 149, 110), 0},
        {"a row outside", box(10, 10, 20, 10), 100},
        {"a point", box(149, 149, 149, 149), 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(region_out_percent(c.graphic, region), c.percent, 1e-4) << c.what;
}

TEST(RegionGeometry, ARegionOnePixelWideOrHighHasNoInside) {
    const Quad column = box(120, 100, 120, 149);
    const Quad row = box(100, 120, 149, 120);
    const Quad across = box(115, 115, 125, 125);
    for (const Quad& r : {column, row}) {
        const float p = region_out_percent(across, r);
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_EQ(p, 100.0f);
        EXPECT_TRUE(region_quad_overlap(across, r));
    }
    EXPECT_EQ(region_out_percent(box(120, 110, 120, 130), column), 0.0f);  // no area, and it meets the region
}

TEST(RegionGeometry, PolygonAreaIsTheShoelaceSum) {
    const std::vector<QuadPoint> square = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    const std::vector<QuadPoint> backwards = {{0, 3}, {4, 3}, {4, 0}, {0, 0}};
    const std::vector<QuadPoint> triangle = {{0, 0}, {10, 0}, {0, 5}};
    const std::vector<QuadPoint> segment = {{0, 0}, {10, 10}};
    EXPECT_EQ(polygon_area(square), 12.0f);
    EXPECT_EQ(polygon_area(backwards), 12.0f);
    EXPECT_EQ(polygon_area(triangle), 25.0f);
    EXPECT_EQ(polygon_area(segment), 0.0f);
    EXPECT_EQ(polygon_area({}), 0.0f);
}

TEST(RegionGeometry, RegionQuadsRunFromTheFirstCornerRoundTheBox) {
    const Quad q = region_quad({10, 109, 20, 69});
    const Quad want = box(10, 20, 109, 69);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(q[i], want[i]) << i;
}

}  // namespace
}  // namespace qzv::graphics2d
