// Where a plain reading of the rules would crash, trap or give a wrong result: what we give instead.
#include <cmath>
#include <set>

#include "math_support.h"

namespace qzv::test::math {
namespace {

using Faults = MathTest;
using mat2 = M<float, 4>;
using imat3 = M<std::int32_t, 9>;
using dmat3 = M<double, 9>;

// Segment tests: the infinities of the slab test only where the segment is parallel to that axis.
TEST_F(Faults, ASegmentStartingOnAnEdgeLineIsTestedByItsProduct) {
    const auto box = arg("bbox", B<float>{0, 0, 10, 10});
    // Runs inside the box from its right edge.
    EXPECT_EQ(host->call<std::int32_t>("bbox_intersects", box, arg("vec2", vec2{{10, 5}}), arg("vec2", vec2{{5, 5}})),
              1);
    EXPECT_EQ(host->call<float>("bbox_get_fraction", box, arg("vec2", vec2{{10, 5}}), arg("vec2", vec2{{5, 5}})), 0.0f);
    // Starts on the right edge's line below the box and leaves it.
    EXPECT_EQ(host->call<std::int32_t>("bbox_intersects", box, arg("vec2", vec2{{10, -5}}), arg("vec2", vec2{{20, 5}})),
              0);
    EXPECT_EQ(host->call<float>("bbox_get_fraction", box, arg("vec2", vec2{{10, -5}}), arg("vec2", vec2{{20, 5}})),
              inf_f);
    const auto dbox = arg("dbbox", B<double>{0, 0, 10, 10});
    EXPECT_EQ(host->call<double>("bbox_get_fraction", dbox, arg("dvec2", dvec2{{10, 5}}), arg("dvec2", dvec2{{5, 5}})),
              0.0);
    EXPECT_EQ(
        host->call<std::int32_t>("bbox_intersects", dbox, arg("dvec2", dvec2{{10, -5}}), arg("dvec2", dvec2{{20, 5}})),
        0);
    // Parallel to the edge it starts on: still inside that slab.
    EXPECT_EQ(host->call<std::int32_t>("bbox_intersects", box, arg("vec2", vec2{{10, -5}}), arg("vec2", vec2{{10, 5}})),
              1);
    EXPECT_EQ(host->call<float>("bbox_get_fraction", box, arg("vec2", vec2{{10, -5}}), arg("vec2", vec2{{10, 5}})),
              0.5f);
}

// A rounded value beyond the int range keeps its own rounding; inside it and for NaN as written.
TEST_F(Faults, RoundingBeyondTheIntRangeStaysAFloat) {
    EXPECT_EQ(host->call<float>("round", 3.0e9f), 3.0e9f);
    EXPECT_EQ(host->call<double>("round", 3.0e9), 3.0e9);
    EXPECT_EQ(host->call<double>("round", -3.0e9), -3.0e9);
    EXPECT_EQ(host->call<double>("round", 2147483647.5), 2147483648.0);
    EXPECT_EQ(host->call<double>("round", 2147483647.4), 2147483647.0);
    EXPECT_EQ(host->call<double>("round", -2147483648.4), -2147483648.0);
    EXPECT_EQ(host->call<double>("round", -2147483648.5), -2147483649.0);
    EXPECT_EQ(host->call<double>("round", 5.0e9 + 0.5), 5.0e9 + 1);
    EXPECT_EQ(host->call<float>("round", inf_f), inf_f);
    EXPECT_EQ(host->call<double>("round", -inf_d), -inf_d);
    EXPECT_EQ(host->call<float>("round", nan_f), -2147483648.0f);
    EXPECT_EQ(host->call<float>("roundeven", 3.0e9f), 3.0e9f);
    EXPECT_EQ(host->call<double>("roundeven", 2147483648.5), 2147483648.0);
    EXPECT_EQ(host->call<double>("roundeven", 2147483647.5), 2147483648.0);
    EXPECT_EQ(host->call<double>("roundeven", -2147483648.5), -2147483648.0);
    EXPECT_EQ(host->call<double>("roundeven", 5.0e9 + 1.5), 5.0e9 + 2);
    EXPECT_EQ(host->call<double>("roundeven", inf_d), inf_d);
    EXPECT_EQ(host->call<double>("roundeven", nan_d), -2147483648.0);
    EXPECT_EQ(host->call<vec2>("round", arg("vec2", vec2{{3.0e9f, -inf_f}})), (vec2{{3.0e9f, -inf_f}}));
}

// Where the division would trap, or there is nowhere to store, the usual value and no report.
TEST_F(Faults, NoDivisionOrStoreTraps) {
    EXPECT_EQ(host->call<std::int32_t>("imod", 7, 0), 0);
    EXPECT_EQ(host->call<std::int32_t>("imod", int_min, -1), 0);
    EXPECT_EQ(host->call<float>("modf", -2.75f, host::Pointer{"FP", 0}), -0.75f);
    EXPECT_EQ(host->call<double>("modf", -2.75, host::Pointer{"DP", 0}), -0.75);
    EXPECT_EQ(host->call<float>("frexp", 8.0f, host::Pointer{"IP", 0}), 0.5f);
    EXPECT_EQ(host->call<double>("frexp", 8.0, host::Pointer{"IP", 0}), 0.5);
    EXPECT_EQ(host->call<ivec2>("vec_project", arg("ivec2", ivec2{{5, 5}}), arg("ivec2", ivec2{{0, 0}})),
              (ivec2{{0, 0}}));
    // 65536 squared wraps to 0.
    EXPECT_EQ(host->call<ivec2>("vec_project", arg("ivec2", ivec2{{5, 5}}), arg("ivec2", ivec2{{65536, 0}})),
              (ivec2{{0, 0}}));
    EXPECT_TRUE(host->reports().empty());
}

// slerpconst: equal directions have arrived.
TEST_F(Faults, SlerpconstOfEqualDirectionsGivesB) {
    EXPECT_EQ(host->call<vec2>("slerpconst", arg("vec2", vec2{{2, 0}}), arg("vec2", vec2{{1, 0}}), 0.5f),
              (vec2{{1, 0}}));
    EXPECT_EQ(host->call<dvec2>("slerpconst", arg("dvec2", dvec2{{3, 3}}), arg("dvec2", dvec2{{1, 1}}), 0.1),
              (dvec2{{1, 1}}));
    // b itself, to the bit: a negative zero stays negative.
    const vec2 r = host->call<vec2>("slerpconst", arg("vec2", vec2{{1, 0}}), arg("vec2", vec2{{2, -0.0f}}), 0.5f);
    EXPECT_TRUE(std::signbit(r.c[1]));
}

// rand_seed: seed 0 takes the draw itself as w.
TEST_F(Faults, RandSeedZero) {
    EXPECT_EQ(host->call<std::int32_t>("rand_seed", 0), 1);
    EXPECT_TRUE(host->reports().empty());
    // z = 0 and w = 38: z stays 0, w steps 684000, then 515520010.
    EXPECT_EQ(host->call<std::int32_t>("rand", int_min, int_max), 684000);
    EXPECT_EQ(host->call<std::int32_t>("rand", int_min, int_max), 515520010);
    host->call<std::int32_t>("rand_seed", 0);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 20; ++i) seen.insert(host->call<std::int32_t>("rand", 0, 99));
    EXPECT_GT(seen.size(), 5u);  // not its low bound for ever
}

// After error 171 an int vector form gives INT_MIN in every component, and reports once.
TEST_F(Faults, IntVectorArcsAfterAnErrorGiveIntMin) {
    EXPECT_EQ(host->call<ivec3>("asin", arg("ivec3", ivec3{{0, 2000, -3000}})), (ivec3{{int_min, int_min, int_min}}));
    ASSERT_EQ(host->reports().size(), 1u);
    EXPECT_EQ(host->reports()[0].code, 171);
    EXPECT_EQ(host->reports()[0].name, "ASIN");
    EXPECT_EQ(host->reports()[0].position, 1);
    EXPECT_EQ(host->reports()[0].value, 2000);
    host->clear_reports();
    EXPECT_EQ(host->call<ivec4>("acos", arg("ivec4", ivec4{{0, 0, 0, 1001}})),
              (ivec4{{int_min, int_min, int_min, int_min}}));
    ASSERT_EQ(host->reports().size(), 1u);
    EXPECT_EQ(host->reports()[0].name, "ACOS");
    EXPECT_EQ(host->reports()[0].value, 1001);
}

// Square products of size 2 and 3 take the rule of size 4.
TEST_F(Faults, SquareProductsOfEverySizeFollowOneRule) {
    EXPECT_EQ(host->call<mat2>("mat_mul", variable("mat2", mat2{{1, 2, 3, 4}}), variable("mat2", mat2{{5, 6, 7, 8}})),
              (mat2{{23, 34, 31, 46}}));
    EXPECT_EQ(host->call<imat3>("mat_mul", variable("imat3", imat3{{1, 2, 3, 4, 5, 6, 7, 8, 9}}),
                                variable("imat3", imat3{{10, 11, 12, 13, 14, 15, 16, 17, 18}})),
              (imat3{{138, 171, 204, 174, 216, 258, 210, 261, 312}}));
    const dmat3 m{{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    const dmat3 id{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    EXPECT_EQ(host->call<dmat3>("mat_mul", variable("dmat3", m), variable("dmat3", id)), m);
    EXPECT_EQ(host->call<dmat3>("mat_mul", variable("dmat3", id), variable("dmat3", m)), m);
    const mat2 m2{{1, 2, 3, 4}};
    EXPECT_EQ(host->call<mat2>("mat_mul", variable("mat2", m2), variable("mat2", mat2{{1, 0, 0, 1}})), m2);
}

// mid: two equal arguments give the median too.
TEST_F(Faults, MidOfTwoEqualIsTheMedian) {
    const std::pair<std::array<std::int32_t, 3>, std::int32_t> cases[] = {
        {{0, 10, 10}, 10}, {{10, 10, 0}, 10}, {{10, 0, 10}, 10}, {{5, 5, 1}, 5},
        {{1, 5, 5}, 5},    {{1, 1, 5}, 1},    {{5, 1, 5}, 5},    {{2, 2, 2}, 2},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(host->call<std::int32_t>("mid", in[0], in[1], in[2]), out) << in[0] << "," << in[1] << "," << in[2];
        EXPECT_EQ(
            host->call<float>("mid", static_cast<float>(in[0]), static_cast<float>(in[1]), static_cast<float>(in[2])),
            static_cast<float>(out));
    }
    EXPECT_EQ(bits(host->call<float>("mid", -0.0f, 0.0f, 0.0f)), bits(-0.0f));  // three equal: x
    EXPECT_EQ(host->call<double>("mid", 7.0, 10.0, nan_d), 7.0);
    EXPECT_EQ(host->call<ivec2>("mid", arg("ivec2", ivec2{{0, 1}}), arg("ivec2", ivec2{{10, 1}}),
                                arg("ivec2", ivec2{{10, 0}})),
              (ivec2{{10, 1}}));
}

// fget_distsq: scaled back by e squared, in 64 bits, saturated.
TEST_F(Faults, IntDistancesNeitherShrinkNorWrap) {
    EXPECT_EQ(host->call<std::int32_t>("fget_distsq", 0, 0, 30000, 20000), 1300000000);
    EXPECT_EQ(host->call<std::int32_t>("fget_distsq", 0, 0, 46000, 46000), int_max);
    EXPECT_EQ(host->call<std::int32_t>("fget_distsq", int_min, int_min, int_max, int_max), int_max);
    EXPECT_EQ(host->call<std::int32_t>("fget_distsq", 0, 0, 45999, 0), 2115908001);
    EXPECT_EQ(host->call<std::int32_t>("fget_dist", int_min, 0, int_max, 0), int_max);
    EXPECT_EQ(host->call<std::int32_t>("fget_dist", 0, 0, int_min, 0), int_max);
    EXPECT_NEAR(host->call<std::int32_t>("fget_dist", -1000000000, 0, 1000000000, 0), 2000000000, 100000);
    EXPECT_EQ(host->call<std::int32_t>("fget_dist", 0, 0, 3, 4), 5);
}

}  // namespace
}  // namespace qzv::test::math
