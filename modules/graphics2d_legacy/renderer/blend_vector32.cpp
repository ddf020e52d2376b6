// The 32-bit members of the blend modes, compiled once for each vector target (blend_vector-inl.h).
#undef HWY_TARGET_INCLUDE
// foreach_target.h reads this path to compile the file once more per target, so it has to change
// along with the file's name or folder.
#define HWY_TARGET_INCLUDE "modules/graphics2d_legacy/renderer/blend_vector32.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "blend_vector-inl.h"
#include "blend_vector.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {

RowKernel Blend32(VectorColour colour, VectorMix mix, bool keyed) {
    namespace b = blend_vector;
    // Unlike the 16-bit switch, members32 takes the colour alone, with no second type to pair with
    // it. A new colour needs a case here, or it falls through to the null at the end.
    switch (colour) {
        case VectorColour::add:
            return b::members32<b::Add>(mix, keyed);
        case VectorColour::subtract:
            return b::members32<b::Subtract>(mix, keyed);
        case VectorColour::multiply:
            return b::members32<b::Multiply>(mix, keyed);
        case VectorColour::average:
            return b::members32<b::Average>(mix, keyed);
        case VectorColour::screen:
            return b::members32<b::Screen>(mix, keyed);
        case VectorColour::channel_blend:
            return b::members32<b::ChannelBlend>(mix, keyed);
        case VectorColour::invert:
            return b::members32<b::Invert>(mix, keyed);
        case VectorColour::luma:
            return b::members32<b::Luma>(mix, keyed);
        case VectorColour::tint:
            return b::members32<b::Tint>(mix, keyed);
        case VectorColour::copy:
            // A plain copy has no 32-bit member here whatever the mix, so callers must be ready
            // for null and take another kernel.
            return nullptr;
    }
    return nullptr;
}

}  // namespace qzv::graphics2d::renderer::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qzv::graphics2d::renderer {

HWY_EXPORT(Blend32);

RowKernel vectorised_blend32(VectorColour colour, VectorMix mix, bool keyed) {
    // Null from the chosen target's Blend32 passes through unchanged; the dispatch affects which
    // instructions a kernel uses, not which colours are served.
    return HWY_DYNAMIC_DISPATCH(Blend32)(colour, mix, keyed);
}

}  // namespace qzv::graphics2d::renderer
#endif
