// The 16-bit members of the blend modes and the translucent 16-bit copy, compiled once for each vector target
// (blend_vector-inl.h).
#undef HWY_TARGET_INCLUDE
// Must name this very file and precede foreach_target.h, which includes it again for each target;
// another path would compile that file's code instead.
#define HWY_TARGET_INCLUDE "modules/graphics2d_legacy/renderer/blend_vector16.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "blend_vector-inl.h"
#include "blend_vector.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {

RowKernel Blend16(VectorColour colour, VectorMix mix, bool keyed) {
    namespace b = blend_vector;
    // The switch turns the run-time colour into a type, so each kernel is compiled for one colour.
    // The second argument varies with the colour: add takes WidenedAdd, tint takes FieldLerp256
    // and the others Lerp255. For example, tint reaches members16 with Tint and FieldLerp256, and
    // mix and keyed then select among that pair's members.
    switch (colour) {
        case VectorColour::copy:
            return b::members16<b::Copy, b::Lerp255>(mix, keyed);
        case VectorColour::add:
            return b::members16<b::Add, b::WidenedAdd>(mix, keyed);
        case VectorColour::subtract:
            return b::members16<b::Subtract, b::Lerp255>(mix, keyed);
        case VectorColour::multiply:
            return b::members16<b::Multiply, b::Lerp255>(mix, keyed);
        case VectorColour::average:
            return b::members16<b::Average, b::Lerp255>(mix, keyed);
        case VectorColour::screen:
            return b::members16<b::Screen, b::Lerp255>(mix, keyed);
        case VectorColour::channel_blend:
            return b::members16<b::ChannelBlend, b::Lerp255>(mix, keyed);
        case VectorColour::invert:
            return b::members16<b::Invert, b::Lerp255>(mix, keyed);
        case VectorColour::luma:
            return b::members16<b::Luma, b::Lerp255>(mix, keyed);
        case VectorColour::tint:
            return b::members16<b::Tint, b::FieldLerp256>(mix, keyed);
    }
    // Each enumerator returns above, so only a value outside the enumeration gets here and yields
    // null.
    return nullptr;
}

}  // namespace qzv::graphics2d::renderer::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qzv::graphics2d::renderer {

// Builds the table of the per-target Blend16 functions; it stands under HWY_ONCE because it must
// be defined a single time, after every target's pass.
HWY_EXPORT(Blend16);

RowKernel vectorised_blend16(VectorColour colour, VectorMix mix, bool keyed) {
    return HWY_DYNAMIC_DISPATCH(Blend16)(colour, mix, keyed);
}

}  // namespace qzv::graphics2d::renderer
#endif
