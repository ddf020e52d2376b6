// The pixel rules of presenting: converting a screen pixel to the video depth, and darkening a scanline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/graphics/pixels.h"
#include "present.h"

namespace qzv::graphics2d::present {

// The conversion of one depth pair, bound to the frame's tables.
template <class Src, class Dst>
struct Convert {
    explicit Convert(const Frame&) {}
    Dst operator()(Src v) const { return static_cast<Dst>(v); }  // same depth: the pixel itself, byte 3 included
};
template <>
struct Convert<std::uint8_t, std::uint16_t> {
    const std::uint16_t* table;
    explicit Convert(const Frame& f) : table(f.palette16) {}
    std::uint16_t operator()(std::uint8_t v) const { return table[v]; }
};
template <>
struct Convert<std::uint8_t, std::uint32_t> {
    const std::uint32_t* table;
    explicit Convert(const Frame& f) : table(f.palette32) {}
    std::uint32_t operator()(std::uint8_t v) const { return table[v]; }
};
template <>
struct Convert<std::uint16_t, std::uint32_t> {
    explicit Convert(const Frame&) {}
    std::uint32_t operator()(std::uint16_t v) const { return graphics::rgb565_to_xrgb(v); }
};

// Channel masks that drop the bits a shift carries from one channel into the next.
template <class Dst>
struct Masks;
template <>
struct Masks<std::uint16_t> {
    static constexpr std::uint16_t quarter = 0x39e7;
    static constexpr std::uint16_t half = 0x7bef;
};
template <>
struct Masks<std::uint32_t> {
    static constexpr std::uint32_t quarter = 0x3f3f3f;
    static constexpr std::uint32_t half = 0x7f7f7f;
};

// A scanline row of column 1, 2 or 3 keeps three quarters, one half or one quarter of each channel, truncated.
// Column 1 keeps byte 3 of a 32-bit pixel; columns 2 and 3 clear it. Column 0 keeps the pixel.
template <int column, class Dst>
constexpr Dst darken(Dst v) {
    if constexpr (column == 1) {
        return static_cast<Dst>(v - ((v >> 2) & Masks<Dst>::quarter));
    } else if constexpr (column == 2) {
        return static_cast<Dst>((v >> 1) & Masks<Dst>::half);
    } else if constexpr (column == 3) {
        return static_cast<Dst>((v >> 2) & Masks<Dst>::quarter);
    } else {
        return v;
    }
}

// Row y of a picture whose rows are `pitch` bytes apart.
template <class T, class Byte>
T* row_of(Byte* pixels, std::int32_t pitch, std::int32_t y) {
    using Raw = std::conditional_t<std::is_const_v<T>, const std::byte, std::byte>;
    return reinterpret_cast<T*>(reinterpret_cast<Raw*>(pixels) + std::ptrdiff_t{y} * pitch);
}

}  // namespace qzv::graphics2d::present
