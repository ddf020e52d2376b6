// The fill kernel. A row takes one unaligned vector at each end and aligned vectors between them, so that no store
// but the two ends crosses a cache line; ends that overlap the aligned run write the same bytes again. A row
// narrower than one vector is written by halves of it, and below 16 bytes by words.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "modules/graphics2d_legacy/renderer/fill_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/render/vector_target.h"
#include "fill_vector.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::renderer::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The pattern as it must stand at an address that is a multiple of 4, for a row that starts at `at`.
inline std::uint32_t pattern_at_words(std::uint32_t pattern, const std::byte* at) {
    const auto phase = static_cast<int>(reinterpret_cast<std::uintptr_t>(at) & 3u);
    return std::rotl(pattern, 8 * phase);
}

// Bytes [at, at + n) for n below 16, by two overlapping words, half-words or bytes. Offsets from the row's start
// keep the pattern's phase only where they are multiples of the pixel size, which every n and n - 8 here are.
inline void fill_small(std::byte* at, std::size_t n, std::uint32_t pattern) {
    const std::uint64_t eight = std::uint64_t{pattern} << 32 | pattern;
    if (n >= 8) {
        std::memcpy(at, &eight, 8);
        std::memcpy(at + n - 8, &eight, 8);
    } else if (n >= 4) {
        std::memcpy(at, &pattern, 4);
        std::memcpy(at + n - 4, &pattern, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) at[i] = static_cast<std::byte>(pattern >> (8 * (i & 3)));
    }
}

// A row narrower than a vector of D: one vector of D's half at each end, down to 16 bytes.
template <class D>
void fill_narrow(D tag, std::byte* at, std::size_t n, std::uint32_t pattern) {
    const hn::Repartition<std::uint8_t, D> bytes;
    const std::size_t width = hn::Lanes(bytes);
    if (n >= width) {
        const auto v = hn::BitCast(bytes, hn::Set(tag, pattern));
        hn::StoreU(v, bytes, reinterpret_cast<std::uint8_t*>(at));
        hn::StoreU(v, bytes, reinterpret_cast<std::uint8_t*>(at + n - width));
        return;
    }
    if constexpr (hn::MaxLanes(D()) * 4 > 16) {
        fill_narrow(hn::Half<D>(), at, n, pattern);
    } else {
        fill_small(at, n, pattern);
    }
}

void fill_row(std::byte* at, std::size_t n, std::uint32_t pattern) {
    const hn::ScalableTag<std::uint32_t> words;
    const hn::Repartition<std::uint8_t, decltype(words)> bytes;
    const std::size_t width = hn::Lanes(bytes);
    if (n < width) {
        if constexpr (hn::MaxLanes(decltype(words)()) * 4 > 16) {
            fill_narrow(hn::Half<decltype(words)>(), at, n, pattern);
        } else {
            fill_small(at, n, pattern);
        }
        return;
    }
    const auto ends = hn::BitCast(bytes, hn::Set(words, pattern));
    const auto aligned = hn::Set(words, pattern_at_words(pattern, at));
    std::byte* const end = at + n;
    hn::StoreU(ends, bytes, reinterpret_cast<std::uint8_t*>(at));
    auto* v = reinterpret_cast<std::byte*>((reinterpret_cast<std::uintptr_t>(at) | (width - 1)) + 1);
    for (; v + 4 * width <= end; v += 4 * width) {
        hn::Store(aligned, words, reinterpret_cast<std::uint32_t*>(v));
        hn::Store(aligned, words, reinterpret_cast<std::uint32_t*>(v + width));
        hn::Store(aligned, words, reinterpret_cast<std::uint32_t*>(v + 2 * width));
        hn::Store(aligned, words, reinterpret_cast<std::uint32_t*>(v + 3 * width));
    }
    for (; v + width <= end; v += width) hn::Store(aligned, words, reinterpret_cast<std::uint32_t*>(v));
    hn::StoreU(ends, bytes, reinterpret_cast<std::uint8_t*>(end - width));
}

void FillRows(const FillArea& area) {
    std::byte* row = area.first;
    for (std::int32_t y = 0; y < area.rows; ++y, row += area.pitch) fill_row(row, area.bytes, area.pattern);
}

}  // namespace qzv::graphics2d::renderer::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qzv::graphics2d::renderer {

HWY_EXPORT(FillRows);

FillKernel fill_kernel() {
    render::choose_vector_target();
    return &HWY_DYNAMIC_DISPATCH(FillRows);
}

// Dispatched at every call, as the row kernels are chosen at every blit, so that a test's choice of target holds.
void fill_area(const FillArea& area) { HWY_DYNAMIC_DISPATCH(FillRows)(area); }

}  // namespace qzv::graphics2d::renderer
#endif
