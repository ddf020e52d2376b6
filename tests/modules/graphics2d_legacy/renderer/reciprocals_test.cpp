// The composites' quotients by a reciprocal: every one that a coverage composite can ask for, exact.
#include <gtest/gtest.h>

#include <cstdint>

#include "reciprocals.h"

namespace qzv::test::renderer {
namespace {

using qzv::graphics2d::renderer::quotient;

TEST(Reciprocals, EverySumWithinItsCoverageDividesExactly) {
    int wrong = 0;
    for (std::uint32_t n = 1; n <= 255; ++n) {
        for (std::uint32_t x = 0; x <= n; ++x) {
            if (quotient(x, n) != 255 * x / n) {
                ADD_FAILURE() << "255 x " << x << " / " << n << " gives " << quotient(x, n);
                if (++wrong == 10) return;
            }
        }
    }
}

}  // namespace
}  // namespace qzv::test::renderer
