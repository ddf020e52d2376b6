// The blend modes' members and the translucent 16-bit copy, compiled once for each vector target
// (blend_vector-inl.h).
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each vector target, so the path must be
// this file's own and must be set before that include.
#define HWY_TARGET_INCLUDE "modules/graphics2d_legacy/renderer/blend_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstdint>

#include "blend_vector-inl.h"
#include "blend_vector.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {

// The pixel type fixes the depth at compile time, while colour, mix, keyed and driver stay
// run-time values that by_colour turns into one kernel pointer.
RowKernel Blend32(VectorColour colour, VectorMix mix, bool keyed, Driver driver) {
    return blend_vector::by_colour<std::uint32_t>(colour, mix, keyed, driver);
}

RowKernel Blend16(VectorColour colour, VectorMix mix, bool keyed, Driver driver) {
    return blend_vector::by_colour<std::uint16_t>(colour, mix, keyed, driver);
}

}  // namespace qzv::graphics2d::renderer::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qzv::graphics2d::renderer {

HWY_EXPORT(Blend32);
HWY_EXPORT(Blend16);

RowKernel vectorised_blend32(VectorColour colour, VectorMix mix, bool keyed, Driver driver) {
    // The processor is consulted here, when the kernel is chosen; the pointer returned already
    // belongs to one target, so running it on a row needs no further dispatch.
    return HWY_DYNAMIC_DISPATCH(Blend32)(colour, mix, keyed, driver);
}

RowKernel vectorised_blend16(VectorColour colour, VectorMix mix, bool keyed, Driver driver) {
    return HWY_DYNAMIC_DISPATCH(Blend16)(colour, mix, keyed, driver);
}

}  // namespace qzv::graphics2d::renderer
#endif
