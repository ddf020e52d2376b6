// The two-plane rows, compiled once for each vector target; the best that the processor has runs. A row shorter
// than a vector goes one pixel at a time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "modules/scroll2d/software/select_rows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstddef>

#include "common/render/vector_target.h"
#include "select_rows.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::scroll2d::software::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The foreground where it is not the key, else the background, or with `keep` the target where both are the
// key. The rule gives a pixel that it has already written again, so a row of a vector or more ends with the
// vector that its last pixel closes.
template <bool keep, class D, class P>
HWY_INLINE void pixels(D tag, P* d, const P* f, const P* b) {
    const auto front = hn::LoadU(tag, f);
    auto under = hn::LoadU(tag, b);
    if constexpr (keep) under = hn::IfThenElse(hn::Eq(under, hn::Zero(tag)), hn::LoadU(tag, d), under);
    hn::StoreU(hn::IfThenElse(hn::Eq(front, hn::Zero(tag)), under, front), tag, d);
}

template <bool keep, class P>
void rows(P* d, const P* f, const P* b, std::int32_t count) {
    const hn::ScalableTag<P> tag;
    const std::size_t lanes = hn::Lanes(tag);
    const auto n = static_cast<std::size_t>(count);
    if (n < lanes) {
        for (std::size_t i = 0; i < n; ++i) {
            const P under = keep && b[i] == 0 ? d[i] : b[i];
            d[i] = f[i] != 0 ? f[i] : under;
        }
        return;
    }
    std::size_t i = 0;
    for (; i + 2 * lanes <= n; i += 2 * lanes) {
        pixels<keep>(tag, d + i, f + i, b + i);
        pixels<keep>(tag, d + i + lanes, f + i + lanes, b + i + lanes);
    }
    if (i + lanes <= n) {
        pixels<keep>(tag, d + i, f + i, b + i);
        i += lanes;
    }
    if (i < n) pixels<keep>(tag, d + n - lanes, f + n - lanes, b + n - lanes);
}

void Select8(std::uint8_t* d, const std::uint8_t* f, const std::uint8_t* b, std::int32_t n) { rows<false>(d, f, b, n); }
void Select16(std::uint16_t* d, const std::uint16_t* f, const std::uint16_t* b, std::int32_t n) {
    rows<false>(d, f, b, n);
}
void Select32(std::uint32_t* d, const std::uint32_t* f, const std::uint32_t* b, std::int32_t n) {
    rows<false>(d, f, b, n);
}
void Keep8(std::uint8_t* d, const std::uint8_t* f, const std::uint8_t* b, std::int32_t n) { rows<true>(d, f, b, n); }
void Keep16(std::uint16_t* d, const std::uint16_t* f, const std::uint16_t* b, std::int32_t n) {
    rows<true>(d, f, b, n);
}
void Keep32(std::uint32_t* d, const std::uint32_t* f, const std::uint32_t* b, std::int32_t n) {
    rows<true>(d, f, b, n);
}

}  // namespace qzv::scroll2d::software::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qzv::scroll2d::software {

HWY_EXPORT(Select8);
HWY_EXPORT(Select16);
HWY_EXPORT(Select32);
HWY_EXPORT(Keep8);
HWY_EXPORT(Keep16);
HWY_EXPORT(Keep32);

using render::choose_vector_target;

template <>
SelectRow<std::uint8_t> select_row(bool keep) {
    choose_vector_target();
    return keep ? &HWY_DYNAMIC_DISPATCH(Keep8) : &HWY_DYNAMIC_DISPATCH(Select8);
}
template <>
SelectRow<std::uint16_t> select_row(bool keep) {
    choose_vector_target();
    return keep ? &HWY_DYNAMIC_DISPATCH(Keep16) : &HWY_DYNAMIC_DISPATCH(Select16);
}
template <>
SelectRow<std::uint32_t> select_row(bool keep) {
    choose_vector_target();
    return keep ? &HWY_DYNAMIC_DISPATCH(Keep32) : &HWY_DYNAMIC_DISPATCH(Select32);
}

}  // namespace qzv::scroll2d::software
#endif
