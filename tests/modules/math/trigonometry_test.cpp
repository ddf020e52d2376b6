// The angle tables, the angle unit and the trigonometric functions.
#include <cmath>

#include "math_support.h"

namespace qzv::test::math {
namespace {

using Trigonometry = MathTest;

// One call of a one-argument int function with its expected result. The int forms work in
// thousandths: an angle of 30000 is 30 degrees, and a sine of 500 is 0.5.
struct IntCase {
    std::int32_t in, out;
};

// Passing an int32 selects the int form of the function, where the same name given a float or
// double reaches a real form. EXPECT rather than ASSERT lets the remaining cases run after a
// mismatch.
void expect_int(host::Host& host, const char* function, std::initializer_list<IntCase> cases) {
    for (const IntCase& c : cases)
        EXPECT_EQ(host.call<std::int32_t>(function, c.in), c.out) << function << "(" << c.in << ")";
}

// The tables hold truncated values, not rounded ones: the sine of 89.999 degrees is just under 1
// and reads 999, and that of -1 is cut toward zero to 0, not -1.
TEST_F(Trigonometry, IntSinesReadTheTables) {
    // Table entries through the int functions: sin(i) is sin_table[i] and cos(i) cos_table[i] within a quarter.
    expect_int(*host, "sin",
               {{0, 0},
                {30000, 500},
                {45000, 707},
                {60000, 866},
                {89999, 999},
                {90000, 1000},
                {-90000, -1000},
                {180000, 0},
                {270000, -1000},
                {360000, 0},
                {-1, 0}});
    // The cosine cannot be replaced by sin(90000 - x): sin(30000) is 500, but cos(60000) is 499,
    // as its entry lies a hair below 0.5 before truncation.
    expect_int(*host, "cos",
               {{0, 1000},
                {1, 999},
                {30000, 866},
                {60000, 499},
                {89999, 0},
                {90000, 0},
                {120000, -499},
                {180000, -1000},
                {270000, 0},
                {-90000, 0}});
    EXPECT_EQ(host->call<ivec2>("sin", arg("ivec2", ivec2{{30000, 200000}})), (ivec2{{500, -342}}));
}

TEST_F(Trigonometry, IntArcsReadTheTables) {
    // Results are cut as well: the arc sine of 0.999 is 87437.44 thousandths and its arc cosine
    // 2562.56, so the two results add up to 89999, not 90000.
    expect_int(*host, "asin",
               {{-1000, -90000}, {-999, -87437}, {-500, -30000}, {0, 0}, {500, 30000}, {999, 87437}, {1000, 90000}});
    expect_int(*host, "acos",
               {{-1000, 180000}, {-999, 177437}, {-500, 120000}, {0, 90000}, {500, 60000}, {999, 2562}, {1000, 0}});
    EXPECT_EQ(host->call<ivec3>("acos", arg("ivec3", ivec3{{0, 1000, -1000}})), (ivec3{{90000, 0, 180000}}));
    // The bounds -1000 and 1000 themselves are valid and leave no report.
    EXPECT_TRUE(host->reports().empty());
}

TEST_F(Trigonometry, IntArcsReportAnArgumentOutOfRange) {
    // One step past the bound gives int_min, a value that no valid arc sine can take, and files
    // one report.
    EXPECT_EQ(host->call<std::int32_t>("asin", 1001), int_min);
    // A fatal check, because the next line indexes the list.
    ASSERT_EQ(host->reports().size(), 1u);
    const host::Report& r = host->reports()[0];
    EXPECT_EQ(r.code, 171);
    EXPECT_EQ(r.name, "ASIN");
    EXPECT_FALSE(r.value_is_string);
    EXPECT_EQ(r.position, 1);
    EXPECT_EQ(r.value, 1001);
    // Emptied so that the size check below counts the acos report alone.
    host->clear_reports();
    EXPECT_EQ(host->call<std::int32_t>("acos", -1001), int_min);
    ASSERT_EQ(host->reports().size(), 1u);
    EXPECT_EQ(host->reports()[0].name, "ACOS");
    EXPECT_EQ(host->reports()[0].value, -1001);
}

TEST_F(Trigonometry, IntTangents) {
    // At a pole the sign follows the angle within its turn, not the sign of the argument: 270000
    // is the same angle as -90000 and gives int_min, while 450000 is 90000 plus a turn and gives
    // int_max. The entry for 89999 differs from the exact tangent, about 57295780, so a more
    // precise calculation would fail here.
    expect_int(*host, "tan",
               {{45000, 1000},
                {30000, 577},
                {60000, 1732},
                {135000, -1000},
                {180000, 0},
                {89999, 57296060},
                {90000, int_max},
                {-90000, int_min},
                {270000, int_min},
                {450000, int_max},
                {-180000, 0}});
    EXPECT_EQ(host->call<ivec2>("tan", arg("ivec2", ivec2{{90000, -90000}})), (ivec2{{int_max, int_min}}));
}

TEST_F(Trigonometry, IntArcTangents) {
    expect_int(*host, "atan", {{1000, 45000}, {1, 57}, {1000000, 89942}, {0, 0}, {-1000, -45000}});
    // The first argument is y. Both signs count: (-1, -1) gives -135000, where the quotient alone
    // would give 45000. The origin gives 0 and no error.
    const std::pair<std::pair<std::int32_t, std::int32_t>, std::int32_t> cases[] = {
        {{1, 0}, 90000}, {{0, -1}, 180000}, {{-1, 0}, -90000}, {{-1, -1}, -135000}, {{0, 0}, 0}};
    for (const auto& [in, out] : cases) EXPECT_EQ(host->call<std::int32_t>("atan2", in.first, in.second), out);
}

// The unit is state that the host keeps between calls, so the order matters here: the checks run
// under unit 0, thousandths of a degree, then under unit 1, radians, and then under 0 again.
TEST_F(Trigonometry, RealFormsFollowTheAngleUnit) {
    EXPECT_EQ(host->call<std::int32_t>("mathlib_get_angleunit"), 0);
    EXPECT_EQ(host->call<float>("sin", 90000.0f), 1.0f);
    EXPECT_EQ(host->call<float>("asin", 1.0f), 90000.0f);
    EXPECT_EQ(host->call<double>("cos", 180000.0), -1.0);
    // Vector forms take the unit too, component by component.
    EXPECT_EQ(host->call<vec2>("sin", arg("vec2", vec2{{90000.0f, 30000.0f}})),
              (vec2{{host->call<float>("sin", 90000.0f), host->call<float>("sin", 30000.0f)}}));
    // The first vector holds the y values and the second the x values, so the components are
    // atan2(1, 0) and atan2(1, 1).
    EXPECT_EQ(host->call<dvec2>("atan2", arg("dvec2", dvec2{{1, 1}}), arg("dvec2", dvec2{{0, 1}})),
              (dvec2{{host->call<double>("atan2", 1.0, 0.0), host->call<double>("atan2", 1.0, 1.0)}}));
    EXPECT_EQ(host->call<double>("atan2", 1.0, 0.0), 90000.0);
    EXPECT_EQ(host->call<float>("tan", 45000.0f), 1.0f);
    // Compared with the formula and not with 1.0, because the double nearest to a quarter of pi
    // has a tangent just below 1. The comparison is exact, so multiplying before dividing matters
    // too.
    EXPECT_EQ(host->call<double>("tan", 45000.0), std::tan(45000.0 * 3.141592653589793 / 180000.0));
    EXPECT_EQ(host->call<float>("acos", 0.0f), 90000.0f);
    EXPECT_EQ(host->call<double>("acos", -1.0), 180000.0);
    EXPECT_EQ(host->call<double>("atan", 1.0), 45000.0);
    EXPECT_EQ(host->call<float>("atan", -1.0f), -45000.0f);
    EXPECT_EQ(host->call<std::int32_t>("mathlib_set_angleunit", 1), 1);
    EXPECT_EQ(host->call<std::int32_t>("mathlib_get_angleunit"), 1);
    EXPECT_EQ(host->call<float>("sin", 1.5707964f), 1.0f);
    EXPECT_EQ(host->call<float>("asin", 1.0f), 1.5707964f);
    EXPECT_EQ(host->call<vec2>("sin", arg("vec2", vec2{{1.5707964f, 0.0f}})), (vec2{{1.0f, 0.0f}}));
    // A unit other than 0 or 1 is refused by the result alone: no report is filed, and the unit
    // stays 1.
    EXPECT_EQ(host->call<std::int32_t>("mathlib_set_angleunit", 2), int_min);
    EXPECT_EQ(host->call<std::int32_t>("mathlib_set_angleunit", -1), int_min);
    EXPECT_TRUE(host->reports().empty());
    EXPECT_EQ(host->call<std::int32_t>("mathlib_get_angleunit"), 1);
    // The int forms and the unit conversions ignore the unit.
    EXPECT_EQ(host->call<std::int32_t>("sin", 90000), 1000);
    EXPECT_EQ(host->call<double>("degtorad", 180.0), 180.0 * 0.017453292519943295);
    // The result 1 means accepted and is not the unit: setting 0 returns it just as setting 1 did.
    EXPECT_EQ(host->call<std::int32_t>("mathlib_set_angleunit", 0), 1);
    EXPECT_EQ(host->call<double>("atan2", 1.0, 0.0), 90000.0);
}

TEST_F(Trigonometry, RealFormsWidenAndRoundOnce) {
    // The float form has to calculate in double and round at the end; a single-precision sinh
    // could differ in the last bit.
    EXPECT_EQ(host->call<float>("sinh", 1.0f), static_cast<float>(std::sinh(1.0)));
    EXPECT_EQ(host->call<double>("tanh", 0.5), std::tanh(0.5));
    EXPECT_EQ(host->call<float>("hypot", 3.0f, 4.0f), 5.0f);
    // The scalar pairs with every component: hypot(3, 4) and hypot(6, 4).
    EXPECT_EQ(host->call<vec2>("hypot", arg("vec2", vec2{{3, 6}}), 4.0f),
              (vec2{{5, static_cast<float>(std::hypot(6.0, 4.0))}}));
    EXPECT_EQ(host->call<float>("radtodeg", 1.0f), static_cast<float>(57.29577951308232));
    // Out of range, the real form answers NaN without a report, unlike the int form with its
    // int_min.
    EXPECT_TRUE(std::isnan(host->call<float>("asin", 2.0f)));
    EXPECT_TRUE(host->reports().empty());
}

TEST_F(Trigonometry, MilsInRangeOnly) {
    // Both bounds of 360 belong to the range, and anything beyond gives 0. For int_min the range
    // has to be tested before the multiplication by 1000, which would overflow.
    expect_int(*host, "degtomil", {{361, 0}, {-360, -360000}, {360, 360000}, {int_min, 0}});
    // Division cuts toward zero: -1999 gives -1, where rounding down would give -2.
    expect_int(*host, "miltodeg", {{360001, 0}, {-1999, -1}, {360000, 360}});
    EXPECT_EQ(host->call<float>("degtomil", 1.5f), 1500.0f);
    EXPECT_EQ(host->call<double>("miltodeg", 1500.0), 1.5);
    EXPECT_EQ(host->call<double>("miltodeg", 400000.0), 0.0);
    // NaN must come through as NaN. It fails every ordered comparison, so a range test written as
    // "not inside" would turn it into 0.
    EXPECT_TRUE(std::isnan(host->call<float>("degtomil", nan_f)));
    EXPECT_TRUE(std::isnan(host->call<double>("miltodeg", nan_d)));
    // A component out of range becomes 0 without touching its neighbour.
    EXPECT_EQ(host->call<ivec2>("degtomil", arg("ivec2", ivec2{{1, 400}})), (ivec2{{1000, 0}}));
}

}  // namespace
}  // namespace qzv::test::math
