/*
 * Pins the script arithmetic helpers at the ends of the 32-bit range, where wrapping, saturating
 * and float conversion part ways.
 */
#include "common/script/arith.h"

#include <gtest/gtest.h>

#include <limits>

namespace qzv {
namespace {

TEST(Arith, WrapsAndSaturatesAt32Bits) {
    EXPECT_EQ(wrap_add(int_max, 1), int_min);
    EXPECT_EQ(wrap_sub(int_min, 1), int_max);
    // The product is 2^32, whose low 32 bits are all 0.
    EXPECT_EQ(wrap_mul(65536, 65536), 0);
    EXPECT_EQ(wrap_mul(int_min, -1), int_min);
    EXPECT_EQ(wrap_neg(int_min), int_min);
    EXPECT_EQ(wrap_neg(5), -5);
    EXPECT_EQ(saturate(std::int64_t{1} << 40), int_max);
    EXPECT_EQ(saturate(-(std::int64_t{1} << 40)), int_min);
    EXPECT_EQ(saturate(-7), -7);
}

TEST(Arith, ConvertsFloatsLikeTheMachineOrClamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::int32_t truncated;
        std::int32_t saturated;
    };
    // The fraction goes before the range counts, so 2147483647.9 still fits. Past the range the
    // truncating column gives int_min on either side and for NaN, while the saturated one stops at
    // the nearer end and turns NaN into 0.
    const Case cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {2147483647.9, int_max, int_max},
        {2147483648.0, int_min, int_max},
        {-2147483648.9, int_min, int_min},
        {-2147483649.0, int_min, int_min},
        {inf, int_min, int_max},
        {-inf, int_min, int_min},
        {nan, int_min, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncate_to_int(c.value), c.truncated) << c.value;
        EXPECT_EQ(saturate_to_int(c.value), c.saturated) << c.value;
    }
    // Floats just below 2^31 lie 128 apart, so 2147483520 is the largest one that fits an int.
    EXPECT_EQ(truncate_to_int(2147483520.0f), 2147483520);
    EXPECT_EQ(truncate_to_int(2147483648.0f), int_min);
    EXPECT_EQ(truncate_to_int(-2147483648.0f), int_min);
    EXPECT_EQ(saturate_to_int(3e9f), int_max);
}

}  // namespace
}  // namespace qzv
