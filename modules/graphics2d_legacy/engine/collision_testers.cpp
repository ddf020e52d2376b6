// The set-pixel rule of each depth, read by the collision tests from the scratch bitmaps. A pixel is set when it
// is not 0, the key colour; a 32-bit pixel whose graphic has an alpha channel is set when its alpha passes the
// threshold instead.
#include <cstddef>

#include "collision_pixels.h"
#include "engine.h"

namespace qzv::graphics2d {
namespace {

constexpr std::uint32_t alpha_mask = 0xff000000u;
// The overlap tester looks at this many pixels of each block before it asks whether any pair was set.
constexpr std::size_t overlap_step = 8;

template <class Pixel>
struct NonZero {
    bool operator()(Pixel p) const { return p != 0; }
};

// Alpha above the threshold, compared as the top byte against the threshold's word of the service table.
struct AlphaAbove {
    std::uint32_t threshold = services().collision_alpha_threshold;
    bool operator()(std::uint32_t p) const { return (p & alpha_mask) > threshold; }
};

template <class Pixel, class Set>
std::int32_t point(std::int32_t x, std::int32_t y, std::int32_t row_length, const void* pixels, Set set) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * row_length + x;
    return set(static_cast<const Pixel*>(pixels)[at]) ? 1 : 0;
}

template <class Pixel>
std::int32_t point_plain(std::int32_t x, std::int32_t y, std::int32_t row_length, const void* pixels) {
    return point<Pixel>(x, y, row_length, pixels, NonZero<Pixel>{});
}

// A 32-bit point tester judged by the alpha flag of its scratch bitmap.
template <std::uint8_t CollisionState::*Flag>
std::int32_t point_32(std::int32_t x, std::int32_t y, std::int32_t row_length, const void* pixels) {
    if (engine().collision.*Flag != 0) return point<std::uint32_t>(x, y, row_length, pixels, AlphaAbove{});
    return point<std::uint32_t>(x, y, row_length, pixels, NonZero<std::uint32_t>{});
}

template <class Pixel, class SetB, class SetA>
std::int32_t overlap(const void* b, const void* a, std::int32_t width, std::int32_t height, SetB set_b, SetA set_a) {
    if (width <= 0 || height <= 0) return 0;
    const auto* pb = static_cast<const Pixel*>(b);
    const auto* pa = static_cast<const Pixel*>(a);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::size_t i = 0;
    for (; i + overlap_step <= count; i += overlap_step) {
        // Without a branch per pixel, so that the step compiles to straight code.
        unsigned any = 0;
        for (std::size_t k = 0; k < overlap_step; ++k) {
            any |= static_cast<unsigned>(set_b(pb[i + k])) & static_cast<unsigned>(set_a(pa[i + k]));
        }
        if (any != 0) return 1;
    }
    for (; i < count; ++i) {
        if (set_b(pb[i]) && set_a(pa[i])) return 1;
    }
    return 0;
}

template <class Pixel>
std::int32_t overlap_plain(const void* b, const void* a, std::int32_t width, std::int32_t height) {
    return overlap<Pixel>(b, a, width, height, NonZero<Pixel>{}, NonZero<Pixel>{});
}

// Each block follows its own alpha flag.
std::int32_t overlap_32(const void* b, const void* a, std::int32_t width, std::int32_t height) {
    const CollisionState& c = engine().collision;
    using Word = std::uint32_t;
    const bool by_alpha_b = c.alpha_b != 0, by_alpha_a = c.alpha_a != 0;
    if (by_alpha_b && by_alpha_a) return overlap<Word>(b, a, width, height, AlphaAbove{}, AlphaAbove{});
    if (by_alpha_b) return overlap<Word>(b, a, width, height, AlphaAbove{}, NonZero<Word>{});
    if (by_alpha_a) return overlap<Word>(b, a, width, height, NonZero<Word>{}, AlphaAbove{});
    return overlap_plain<Word>(b, a, width, height);
}

}  // namespace

CollisionTesters collision_testers(std::int32_t depth) {
    switch (depth) {
        case 8:
            return {point_plain<std::uint8_t>, point_plain<std::uint8_t>, overlap_plain<std::uint8_t>};
        case 16:
            return {point_plain<std::uint16_t>, point_plain<std::uint16_t>, overlap_plain<std::uint16_t>};
        default:
            return {point_32<&CollisionState::alpha_a>, point_32<&CollisionState::alpha_b>, overlap_32};
    }
}

}  // namespace qzv::graphics2d
