// The gathers of turned rows, compiled once for each vector target: a vector of steps is two multiply-adds of the
// positions' whole parts, and its pixels are read by those indices.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "modules/graphics2d_legacy/renderer/turned_gather.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/render/vector_target.h"
#include "span_walk.h"
#include "turned_gather.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

std::int32_t TurnedLanes32() { return static_cast<std::int32_t>(hn::Lanes(hn::ScalableTag<std::uint32_t>())); }

// The walk's steps first .. first + lanes - 1 as pixels of the source. Lane arithmetic wraps, and every position
// named lies inside the source, so the wrapped sums are the positions themselves.
template <class V>
V index_of(V pitch, V x, V y) {
    return hn::Add(hn::Mul(hn::ShiftRight<fixed_shift>(y), pitch), hn::ShiftRight<fixed_shift>(x));
}

// A vector's pixels read one load each, by its indices: on some processors a gather instruction takes longer than
// its loads, and a row of a turn ran a tenth faster so at 256 pixels with AVX2.
template <class D, class V>
void read_lanes(D d, const std::uint32_t* pixels, V pitch, V x, V y, std::uint32_t* out) {
    const hn::RebindToSigned<D> di;
    constexpr std::size_t most = hn::MaxLanes(di);
    HWY_ALIGN std::int32_t at[most];
    hn::Store(index_of(pitch, x, y), di, at);
    // Two indices a load, which also keeps the compiler from making the reads a gather again.
    for (std::size_t j = 0; j < hn::Lanes(d); j += 2) {
        std::uint64_t two = 0;
        std::memcpy(&two, at + j, sizeof two);
        out[j] = pixels[two & 0xFFFFFFFFu];
        out[j + 1] = pixels[two >> 32];
    }
}

void TurnedRow32(std::uint32_t* out, std::int32_t count, const TurnedWalk& w) {
    const hn::ScalableTag<std::uint32_t> d;
    const hn::RebindToSigned<decltype(d)> di;
    const auto lanes = static_cast<std::int32_t>(hn::Lanes(d));
    const auto steps = hn::Iota(di, 0);
    // Steps as unsigned products, so that a row's far steps, which wrap, are defined; the lanes take them as ints.
    const auto steps_of = [](std::int32_t n, std::int32_t step) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(step));
    };
    const auto x0 = hn::Add(hn::Set(di, w.x), hn::Mul(steps, hn::Set(di, w.step_x)));
    const auto y0 = hn::Add(hn::Set(di, w.y), hn::Mul(steps, hn::Set(di, w.step_y)));
    auto x = x0, y = y0;
    const auto ahead_x = hn::Set(di, steps_of(lanes, w.step_x)), ahead_y = hn::Set(di, steps_of(lanes, w.step_y));
    // Held apart from the walk, so that no store into the row makes them read again.
    const std::uint32_t* const pixels = w.pixels;
    const auto pitch = hn::Set(di, w.pitch);
    if (count < lanes) {
        // The lanes past the row's end may name no pixel: every index is held inside the source.
        const auto index = hn::Min(hn::Max(index_of(pitch, x, y), hn::Zero(di)), hn::Set(di, w.last));
        hn::StoreU(hn::GatherIndex(d, pixels, index), d, out);
        return;
    }
    std::int32_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        read_lanes(d, pixels, pitch, x, y, out + i);
        x = hn::Add(x, ahead_x);
        y = hn::Add(y, ahead_y);
    }
    // The row's last vector ends at its last pixel and may cover pixels stored already, with the same values.
    if (i < count) {
        const std::int32_t back = count - lanes;
        read_lanes(d, pixels, pitch, hn::Add(x0, hn::Set(di, steps_of(back, w.step_x))),
                   hn::Add(y0, hn::Set(di, steps_of(back, w.step_y))), out + back);
    }
}

}  // namespace qzv::graphics2d::renderer::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qzv::graphics2d::renderer {

HWY_EXPORT(TurnedLanes32);
HWY_EXPORT(TurnedRow32);

TurnedGather32 turned_gather32() {
    render::choose_vector_target();
    return {HWY_DYNAMIC_DISPATCH(TurnedLanes32)(), &HWY_DYNAMIC_DISPATCH(TurnedRow32)};
}

}  // namespace qzv::graphics2d::renderer
#endif
