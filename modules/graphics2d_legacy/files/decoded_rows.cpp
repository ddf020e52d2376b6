// The row conversions, compiled once for each vector target; the best that the processor has runs. A row shorter
// than a vector goes one pixel at a time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "modules/graphics2d_legacy/files/decoded_rows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include "decoded_rows.h"

HWY_BEFORE_NAMESPACE();
namespace qzv::graphics2d::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Where each byte of four output pixels comes from, within one 16-byte block; 0x80 gives 0.
alignas(16) constexpr std::uint8_t from_rgb[16] = {2, 1, 0, 0x80, 5, 4, 3, 0x80, 8, 7, 6, 0x80, 11, 10, 9, 0x80};
alignas(16) constexpr std::uint8_t from_rgba[16] = {2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15};

// A vector of output pixels from `bytes` (3 or 4) input bytes a pixel. With three, the words that hold each
// block's four pixels are first gathered into it: block b takes input words 3b .. 3b + 3, whose last word it only
// reads. A row of a vector or more ends with the vector that its last pixel closes, computed again from the
// input, which the output never overlaps.
template <std::size_t bytes>
void convert(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    const hn::ScalableTag<std::uint8_t> d8;
    const hn::Repartition<std::uint32_t, decltype(d8)> d32;
    const std::size_t pixels = hn::Lanes(d32);
    if (count < pixels) {
        for (std::size_t i = 0; i < count; ++i, from += bytes, to += 4) {
            const std::uint8_t r = from[0], g = from[1], b = from[2];
            to[0] = b, to[1] = g, to[2] = r, to[3] = bytes == 4 ? from[3] : 0;
        }
        return;
    }
    const auto order = hn::LoadDup128(d8, bytes == 3 ? from_rgb : from_rgba);
    const auto lane = hn::Iota(d32, 0);
    const auto block = hn::ShiftRight<2>(lane);
    const auto words =
        hn::IndicesFromVec(d32, hn::Add(hn::Add(block, hn::ShiftLeft<1>(block)), hn::And(lane, hn::Set(d32, 3))));
    const auto one = [&](std::size_t i) {
        auto v = hn::LoadU(d8, from + bytes * i);
        if constexpr (bytes == 3) v = hn::BitCast(d8, hn::TableLookupLanes(hn::BitCast(d32, v), words));
        hn::StoreU(hn::TableLookupBytesOr0(v, order), d8, to + 4 * i);
    };
    std::size_t i = 0;
    for (; i + 2 * pixels <= count; i += 2 * pixels) {
        one(i);
        one(i + pixels);
    }
    if (i + pixels <= count) {
        one(i);
        i += pixels;
    }
    if (i < count) one(count - pixels);
}

void RgbToBgr0(std::uint8_t* to, const std::uint8_t* from, std::size_t count) { convert<3>(to, from, count); }
void RgbaToBgra(std::uint8_t* to, const std::uint8_t* from, std::size_t count) { convert<4>(to, from, count); }

}  // namespace qzv::graphics2d::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qzv::graphics2d {

HWY_EXPORT(RgbToBgr0);
HWY_EXPORT(RgbaToBgra);

void rgb_to_bgr0(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(RgbToBgr0)(to, from, count);
}
void rgba_to_bgra(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(RgbaToBgra)(to, from, count);
}

}  // namespace qzv::graphics2d
#endif
