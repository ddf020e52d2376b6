// The gathers of scaled rows, compiled once for each vector target: a group is one load of the source row and one
// permutation of its lanes.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "modules/graphics2d_legacy/renderer/scaled_gather.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/render/vector_target.h"
#include "scaled_gather.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

std::size_t Lanes32() { return hn::Lanes(hn::ScalableTag<std::uint32_t>()); }

void GatherRow32(std::uint32_t* out, const std::uint32_t* row, const GatherPlan& plan) {
    const hn::ScalableTag<std::uint32_t> d;
    const std::size_t lanes = hn::Lanes(d);
    const auto count = static_cast<std::size_t>(plan.count);
    const std::size_t groups = count / lanes;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t first = g * lanes;
        if (const std::int32_t base = plan.bases[g]; base >= 0) {
            const auto source = hn::LoadU(d, row + base);
            hn::StoreU(hn::TableLookupLanes(source, hn::SetTableIndices(d, plan.offsets + first)), d, out + first);
        } else {
            for (std::size_t i = first; i < first + lanes; ++i) out[i] = row[plan.columns[i]];
        }
    }
    for (std::size_t i = groups * lanes; i < count; ++i) out[i] = row[plan.columns[i]];
}

}  // namespace qzv::graphics2d::renderer::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qzv::graphics2d::renderer {

HWY_EXPORT(Lanes32);
HWY_EXPORT(GatherRow32);

Gather32 gather32() {
    render::choose_vector_target();
    return {HWY_DYNAMIC_DISPATCH(Lanes32)(), &HWY_DYNAMIC_DISPATCH(GatherRow32)};
}

void plan_gather(const std::int32_t* columns, std::int32_t count, std::int32_t width, std::size_t lanes,
                 std::int32_t* offsets, std::int32_t* bases) {
    const auto n = static_cast<std::size_t>(count);
    const auto wide = static_cast<std::int64_t>(lanes);
    for (std::size_t g = 0; g < n / lanes; ++g) {
        const std::int32_t* c = columns + g * lanes;
        const auto [low, high] = std::minmax_element(c, c + lanes);
        // A vector's load from the base stays inside the row: a group near its end is read from the last vector.
        const std::int64_t base = std::min<std::int64_t>(*low, std::int64_t{width} - wide);
        const bool one_load = base >= 0 && *high - base < wide;
        bases[g] = one_load ? static_cast<std::int32_t>(base) : -1;
        for (std::size_t i = 0; i < lanes; ++i) {
            offsets[g * lanes + i] = one_load ? static_cast<std::int32_t>(c[i] - base) : 0;
        }
    }
}

}  // namespace qzv::graphics2d::renderer
#endif
