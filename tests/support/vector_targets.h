// Runs a test body once on each vector target that the processor has, among those that the renderer is built for.
// The module reads the chosen target at every blit, so its kernels follow.
#pragma once

#include <hwy/targets.h>

#include <cstdint>

namespace qzv::test {

template <class Body>
void on_each_vector_target(Body body) {
    constexpr std::int64_t built = HWY_SSSE3 | HWY_AVX2 | HWY_AVX3;
    hwy::SetSupportedTargetsForTest(0);
    const std::int64_t have = hwy::SupportedTargets() & built;
    for (std::int64_t left = have; left != 0; left &= left - 1) {
        hwy::SetSupportedTargetsForTest(left & -left);
        body();
    }
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace qzv::test
