// The projection, the angle tables and the fog curves alone, without GL: worked values, and the inputs that would
// stall, trap or index outside a table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "modules/mode7/angles.h"
#include "modules/mode7/fog.h"
#include "modules/mode7/projection.h"

namespace qzv::mode7 {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Running the step formula on to index 2048 would give 3.1416667 rad, whose sine times 2^24 is
// about -1242. The exact 0 expected there therefore cannot come from the formula carried past the
// first quadrant.
TEST(Mode7Tables, FixedEntriesAndTheShortQuadrant) {
    const TrigTables t = build_trig_tables();
    EXPECT_EQ(t.sin[0], 0);
    EXPECT_EQ(t.sin[1024], 1 << 24);
    EXPECT_EQ(t.sin[2048], 0);
    EXPECT_EQ(t.sin[3072], -(1 << 24));
    EXPECT_EQ(t.cos[0], 1 << 24);
    EXPECT_EQ(t.cos[2048], -(1 << 24));
    // Index 4096 is a whole turn and must exist, because a rotation of 360000 is kept as it is and
    // not brought to 0.
    EXPECT_EQ(t.cos[4096], 1 << 24);
    // Step 512 stands for 512 x 1131 / 737280 = 0.78541666 rad, a little past 45 degrees: its sine 0.70711986
    // times 2^24 is 11863503.4, where sin(pi/4) would give 11863283.
    constexpr std::int32_t v512 = 11863503;
    EXPECT_EQ(t.sin[512], v512);
    EXPECT_EQ(t.sin[1536], v512);
    EXPECT_EQ(t.sin[2560], -v512);
    // The cosine of step 512's own angle would be about 11863064. Expecting the sine's value
    // instead pins the cosine to the sine entries mirrored about the quarter turn, 1024 - 512 =
    // 512.
    EXPECT_EQ(t.cos[512], v512);
    EXPECT_EQ(t.cos[1536], -v512);
    EXPECT_EQ(t.cos[3584], v512);
}

// Both angles are in thousandths of a degree, so one turn is 360000.
struct Turned {
    float rotation;
    float normalised;
};

// Taking turns off one at a time would never end for 1e30f: neighbouring floats there lie about
// 7.6e22 apart, so subtracting 360000 leaves the value unchanged.
TEST(Mode7Angles, RotationsComeIntoOneTurnAtOnce) {
    // Positive whole turns end at 360000 (720000 gives 360000), while -360000 gives 0. A negative
    // remainder has one turn added, so -500 becomes 359500.
    const Turned cases[] = {
        {500.0f, 500.0f},
        {720500.0f, 500.0f},
        {360000.0f, 360000.0f},
        {720000.0f, 360000.0f},
        {0.0f, 0.0f},
        {-360000.0f, 0.0f},
        {-500.0f, 359500.0f},
        {-720500.0f, 359500.0f},
        // 1e30f is 1000000015047466219876688855040, 215040 past a whole number of turns; 3e38f is
        // 300000000549775575777803994281145270272, 150272 past one, so its negative lies 209728 into a turn.
        {1e30f, 215040.0f},
        {-3e38f, 209728.0f},
        {inf, 0.0f},
        {-inf, 0.0f},
        {nan, 0.0f},
    };
    for (const Turned& c : cases) {
        const float r = normalised_rotation(c.rotation);
        EXPECT_EQ(r, c.normalised) << c.rotation;
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so a negative zero would pass the line above; the
        // sign bit is checked by itself.
        EXPECT_FALSE(std::signbit(r)) << c.rotation;
        const std::int32_t i = table_index(r);
        EXPECT_GE(i, 0) << c.rotation;
        // The upper bound is inclusive because a kept 360000 may land on the table's last entry.
        EXPECT_LE(i, table_steps) << c.rotation;
    }
}

TEST(Mode7Projection, DepthsOfPointsAroundTheEye) {
    // Camera at (100, 100) facing +x, eye 64 pixels behind it: (36, 100), in 1/16 pixel (576, 1600).
    const Eye eye = eye_of({100.0f, 100.0f, 0, 0.0f}, 64);
    EXPECT_EQ(eye.x16(), 576);
    EXPECT_EQ(eye.y16(), 1600);
    const View view{0, 0, 320, 200};
    const Projection p(eye, view, 256, 40);
    EXPECT_EQ(p.focal(), 4096);  // 256 x 320 x 16 / 320

    // Depth is the divisor in the column and row formulas, so a point with none ahead of the eye
    // must give no result.
    EXPECT_FALSE(p.depth(576, 1600));  // the eye itself
    // The reach is 44800 sixteenths, or 2800 pixels, inclusive. It is held against the sum of both
    // axis distances: 30000 + 14801 = 44801 is out, though the straight line is only about 33452
    // long.
    EXPECT_FALSE(p.depth(576 + 44801, 1600));
    EXPECT_FALSE(p.depth(576 + 30000, 1600 + 14801));
    EXPECT_TRUE(p.depth(576 + 30000, 1600 + 14800));
    EXPECT_FALSE(p.depth(std::numeric_limits<std::int64_t>::max() / 2, 0));

    const auto ahead = p.depth(576 + 1024, 1600);  // 64 pixels straight ahead
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->depth, 1024);
    EXPECT_EQ(ahead->lateral, 0);
    EXPECT_EQ(p.column(*ahead), 160);
    // H = 32: (32 - 32 x (1024 - 4096) / 1024) / 4 + (40 - 100) + 100
    EXPECT_EQ(p.row(32, 1024), 72);
    // The factor is the row at height 1032 less the row at height 32. At depth 1024 the first is
    // (1032 + 3096) / 4 + 40 = 1072, and 1072 - 72 = 1000, which is full size.
    EXPECT_EQ(p.scale_factor(32, 1024), 1000);
}

// The focal length here is 2147483647 x 65535 x 16 / 320, about 7.04e12, so products need more
// than 32 bits and the column must be held at the int limit instead of wrapping.
TEST(Mode7Projection, HugeOpticsStayInsideTheIntRange) {
    const Eye eye = eye_of({3e9f, -3e9f, 7, 1e10f}, std::numeric_limits<std::int32_t>::max());
    const Projection p(eye, {0, 0, 65535, 65535}, std::numeric_limits<std::int32_t>::max(),
                       std::numeric_limits<std::int32_t>::min());
    const Depth d{-44800, 32};
    EXPECT_EQ(p.column(d), std::numeric_limits<std::int32_t>::min());
    // 4294967295 is the widest difference between two 32-bit values. The results are discarded,
    // since finishing the call is what counts.
    const std::int64_t heights[] = {std::numeric_limits<std::int64_t>::min(), -4294967295LL, 0, 4294967295LL};
    for (const std::int64_t h : heights) {
        (void)p.row(h, 32);
        (void)p.scale_factor(h, 1);
    }
}

TEST(Mode7Inverse, FloorPointsAndTheHorizon) {
    const TrigTables t = build_trig_tables();
    Floor f{eye_of({100.0f, 100.0f, 0, 0.0f}, 64), {0, 0, 320, 200}, 0, 0, 256, 40, 32, t.sin[0], t.cos[0]};
    // Straight ahead at the centre column: row 72 is the depth of 64 pixels that the projection gives.
    const auto ahead = plane_point_at(f, 160, 72);
    ASSERT_TRUE(ahead);
    // In numbers, the point lies 64 x 32 / 33 = 62 pixels ahead of the eye at x 36, which makes
    // 98.
    EXPECT_EQ(ahead->x, 98);  // the inverse reads the row above: 32 x 2^14 / 33, not / 32
    EXPECT_EQ(ahead->y, 100);
    EXPECT_TRUE(plane_point_at(f, 160, 40));  // the horizon's row is the floor's first
    // The divisor is 40 - row - 1: -1 at row 40, but 0 at row 39, so that row has no point for
    // either sign of height.
    EXPECT_FALSE(plane_point_at(f, 160, 39));
    f.height = -32;
    EXPECT_TRUE(plane_point_at(f, 160, 30));
    EXPECT_FALSE(plane_point_at(f, 160, 39));
}

TEST(Mode7Inverse, AHeightWhoseQuotientPassesTheIntRangeDoesNotTrap) {
    const TrigTables t = build_trig_tables();
    // In the first case 131072 x 2^14 is 2^31, one past the int maximum. Wrapped to 32 bits it
    // would be the int minimum, whose division by -1 overflows.
    const Floor cases[] = {
        {{}, {0, 0, 320, 200}, 0, 0, 256, 0, 131072, t.sin[0], t.cos[0]},  // row -1: 2^31 / -1
        {{},
         {0, 0, 65535, 200},
         0,
         0,
         std::numeric_limits<std::int32_t>::max(),
         0,
         std::numeric_limits<std::int32_t>::max(),
         t.sin[512],
         t.cos[512]},
        {{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), 0},
         {0, 0, -7, 200},
         std::numeric_limits<std::int32_t>::min(),
         0,
         std::numeric_limits<std::int32_t>::min(),
         std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::min(),
         t.sin[1024],
         t.cos[1024]},
    };
    for (const Floor& f : cases) {
        // A negative height may give no point at this pixel, so the third case accepts either
        // answer; the other two must give one.
        EXPECT_TRUE(plane_point_at(f, 0, 0) || f.height < 0);
        (void)plane_point_at(f, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min());
    }
}

TEST(Mode7Fog, DensityHeldAndNoDensityNoFog) {
    // Every ordered comparison with NaN is false, so a plain clamp to 0 .. 1 would let it through.
    EXPECT_EQ(clamped_density(nan), 0.0f);
    EXPECT_EQ(clamped_density(-inf), 0.0f);
    EXPECT_EQ(clamped_density(inf), 1.0f);
    EXPECT_EQ(clamped_density(0.25f), 0.25f);
    EXPECT_EQ(clamped_fog_mode(-5), 0);
    EXPECT_EQ(clamped_fog_mode(99), 8);
    // The floor's vertices: no density, no fog, at the horizon too.
    EXPECT_EQ(fog_value(0.0f, 0.0f), 0.0f);
    // Fog falls from 1 at the horizon to 0 at the scale, as in 1 - 20 / 40 = 0.5. A zero scale has
    // to be caught before the division, where 0 / 0 would be NaN.
    EXPECT_EQ(fog_value(160.0f, 0.0f), 0.0f);
    EXPECT_EQ(fog_value(0.0f, 40.0f), 1.0f);
    EXPECT_EQ(fog_value(20.0f, 40.0f), 0.5f);
    EXPECT_EQ(fog_value(1e30f, inf), 1.0f);
    // Zero rows from the horizon is where any positive density gives the full 255, so this shows
    // that zero density wins.
    for (std::int32_t mode = 1; mode <= 8; ++mode) EXPECT_EQ(fog_intensity(mode, 0.0f, 40, 0), 0) << mode;
}

TEST(Mode7Fog, TheSpanOfAPlane) {
    // k = 256 x 320 x 16 / 320 = 4096; J = (32 + 4064) x 0.25 + 100 + (40 - 100) = 1064;
    // span = |1064 - 40 - 0| x 0.25 + 1 = 257.
    const FogSpan s = fog_span(0, 320, 200, 32, 40, 256, 0.5f);
    EXPECT_EQ(s.span, 257);
    // The scale is the span times the density, 257 x 0.5.
    EXPECT_EQ(s.scale, 128.5f);
    const FogSpan huge = fog_span(0, 65535, 65535, std::numeric_limits<std::int32_t>::max(), 0,
                                  std::numeric_limits<std::int32_t>::max(), 1.0f);
    EXPECT_EQ(huge.span, std::numeric_limits<std::int32_t>::max());
}

struct Curve {
    std::int32_t mode;
    std::int64_t rows;
    std::int32_t intensity;
};

// Span 100 at density 1: b = 100.
TEST(Mode7Fog, TheSpriteCurves) {
    // At 50 rows half the distance is left, so linear is 127.5 and cubic 255 / 8 = 31.875; the
    // first comes out as 128, the second as 31. Past the span a cubic of the remainder would turn
    // negative, and 1 << 30 cubed passes 64 bits, yet both must give 0. The last row count is the
    // largest whose product with 256 still fits.
    const Curve cases[] = {
        {1, 0, 255}, {1, 50, 128}, {1, 100, 0},     {1, 400, 0},
        {2, 0, 255}, {2, 50, 64},  {2, 100, 0},     {3, 0, 255},
        {3, 50, 31}, {3, 100, 0},  {3, 1 << 30, 0}, {4, 0, 255},
        {4, 50, 15}, {4, 100, 0},  {5, 0, 255},     {5, 50, 7},
        {5, 100, 0}, {6, 0, 255},  {6, 50, 74},     {6, 100, 0},
        {7, 0, 255}, {7, 50, 7},   {7, 99, 0},      {7, 100, 0},
        {8, 0, 255}, {8, 50, 34},  {8, 100, 0},     {1, std::numeric_limits<std::int64_t>::max() / 256, 0},
    };
    for (const Curve& c : cases) {
        EXPECT_EQ(fog_intensity(c.mode, 1.0f, 100, c.rows), c.intensity) << c.mode << " at " << c.rows;
    }
}

}  // namespace
}  // namespace qzv::mode7
