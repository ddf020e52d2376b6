// The two-plane rows, compiled once for each vector target; the best that the processor has runs. A row ends with
// the pixels that fill no whole vector, one at a time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "modules/scroll2d/software/select_rows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstddef>

#include "select_rows.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::scroll2d::software::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <bool keep, class P>
void rows(P* d, const P* f, const P* b, std::int32_t count) {
    const hn::ScalableTag<P> tag;
    const std::size_t lanes = hn::Lanes(tag);
    const auto n = static_cast<std::size_t>(count);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const auto front = hn::LoadU(tag, f + i);
        auto under = hn::LoadU(tag, b + i);
        if constexpr (keep) under = hn::IfThenElse(hn::Eq(under, hn::Zero(tag)), hn::LoadU(tag, d + i), under);
        hn::StoreU(hn::IfThenElse(hn::Eq(front, hn::Zero(tag)), under, front), tag, d + i);
    }
    for (; i < n; ++i) {
        const P under = keep && b[i] == 0 ? d[i] : b[i];
        d[i] = f[i] != 0 ? f[i] : under;
    }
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

template <>
void select_row(std::uint8_t* d, const std::uint8_t* f, const std::uint8_t* b, std::int32_t n) {
    HWY_DYNAMIC_DISPATCH(Select8)(d, f, b, n);
}
template <>
void select_row(std::uint16_t* d, const std::uint16_t* f, const std::uint16_t* b, std::int32_t n) {
    HWY_DYNAMIC_DISPATCH(Select16)(d, f, b, n);
}
template <>
void select_row(std::uint32_t* d, const std::uint32_t* f, const std::uint32_t* b, std::int32_t n) {
    HWY_DYNAMIC_DISPATCH(Select32)(d, f, b, n);
}
template <>
void select_or_keep_row(std::uint8_t* d, const std::uint8_t* f, const std::uint8_t* b, std::int32_t n) {
    HWY_DYNAMIC_DISPATCH(Keep8)(d, f, b, n);
}
template <>
void select_or_keep_row(std::uint16_t* d, const std::uint16_t* f, const std::uint16_t* b, std::int32_t n) {
    HWY_DYNAMIC_DISPATCH(Keep16)(d, f, b, n);
}
template <>
void select_or_keep_row(std::uint32_t* d, const std::uint32_t* f, const std::uint32_t* b, std::int32_t n) {
    HWY_DYNAMIC_DISPATCH(Keep32)(d, f, b, n);
}

}  // namespace qzv::scroll2d::software
#endif
