// What the per-pixel readings of the rules share: the truncated products and quotients by 255 written plainly, and
// a sweep run once on each vector target that the processor has.
#pragma once

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <set>
#include <string>

#include "vector.h"

namespace qzv::test::renderer {

// x y / 255 and 255 x / v, truncated; the quotient is 0 for v = 0 and above 255.
inline std::uint32_t m(std::uint32_t x, std::uint32_t y) { return x * y / 255; }
inline std::uint32_t dv(std::uint32_t x, std::uint32_t v) { return v == 0 || 255 * x / v > 255 ? 0 : 255 * x / v; }

template <class Sweep>
void on_every_vector_target(Sweep sweep) {
    namespace r = graphics2d::renderer;
    std::set<std::string> targets;
    for (const std::int64_t target : r::vector_targets()) {
        hwy::SetSupportedTargetsForTest(target);
        targets.insert(r::vector_target_name());
        sweep();
    }
    hwy::SetSupportedTargetsForTest(0);
    EXPECT_EQ(targets.size(), r::vector_targets().size());  // each target really ran
}

}  // namespace qzv::test::renderer
