// A per-pixel reading of the blend modes' rules (rows 13 .. 38) at 16 and 32 bits, written apart from the kernels:
// the mode's colour channel by channel, then the class's mix, each in the MMX driver's arithmetic where it has a
// member of its own.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "kernel.h"
#include "reference_support.h"

namespace qzv::test::renderer {
namespace blend_rules {

using namespace qzv::graphics2d::renderer;

enum Row : std::int32_t {
    add = 13,
    subtract = 14,
    multiply = 15,
    average = 16,
    screen = 17,
    blend_r = 18,
    invert = 24,
    grayscale = 31,
    tint = 38,
};

inline std::int32_t floor_div(std::int32_t x, std::int32_t y) { return x >= 0 ? x / y : -((-x + y - 1) / y); }

// A pixel as channels red, green, blue at their own widths, and the 32-bit alpha byte.
struct Px {
    std::array<std::int32_t, 3> c;
    std::int32_t a;
};
inline constexpr std::array<int, 3> shifts16 = {11, 5, 0}, bits16 = {5, 6, 5};
inline std::int32_t top(std::int32_t depth, int i) {
    return depth == 32 ? 255 : (1 << bits16[static_cast<std::size_t>(i)]) - 1;
}

inline Px unpack(std::int32_t depth, std::uint32_t p) {
    Px x{};
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<std::size_t>(i);
        x.c[n] = depth == 32 ? static_cast<std::int32_t>(p >> (16 - 8 * i) & 255)
                             : static_cast<std::int32_t>(p >> shifts16[n] & static_cast<std::uint32_t>(top(16, i)));
    }
    x.a = depth == 32 ? static_cast<std::int32_t>(p >> 24) : 0;
    return x;
}
inline std::uint32_t pack(std::int32_t depth, const Px& x) {
    std::uint32_t p = 0;
    for (int i = 0; i < 3; ++i) {
        const auto v = static_cast<std::uint32_t>(x.c[static_cast<std::size_t>(i)]);
        p |= depth == 32 ? v << (16 - 8 * i) : v << shifts16[static_cast<std::size_t>(i)];
    }
    return depth == 32 ? p | static_cast<std::uint32_t>(x.a) << 24 : p;
}

// Which channels (red, green, blue) a channel blend keeps, or an invert or a luma mode works on.
inline std::array<bool, 3> letters(std::int32_t row) {
    static constexpr std::array<std::array<bool, 3>, 7> sets = {{{true, true, true},
                                                                 {true, false, false},
                                                                 {false, true, false},
                                                                 {false, false, true},
                                                                 {true, true, false},
                                                                 {true, false, true},
                                                                 {false, true, true}}};
    const std::int32_t set = row < invert ? row - blend_r + 1 : row < grayscale ? row - invert : row - grayscale;
    return sets[static_cast<std::size_t>(set)];
}

struct Blit {
    std::int32_t depth;
    std::uint32_t tint;
    std::int32_t intensity;
};

// The mode's colour of s over d; its alpha byte is 0 but for the invert of every channel. The MMX driver's own
// colours: at 16 bits the subtract takes 32 or 64 away, the multiply divides by them, the tint moves by 256ths
// rounded down and the luma weighs each widened channel plus 1 by 256ths; at 32 bits the add sums the alpha bytes.
inline Px colour(std::int32_t row, const Blit& b, const Px& s, const Px& d, bool mmx) {
    Px k{{0, 0, 0}, 0};
    const Px t = unpack(b.depth, b.tint);
    std::int32_t y = 0;  // luma on the channels widened to bytes
    static constexpr std::array<std::int32_t, 3> weights = {76, 150, 29};
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const std::int32_t widened = b.depth == 32 ? s.c[n] : s.c[n] * (256 / (top(16, i) + 1));
        y += mmx ? (widened + 1) * weights[n] / 256 : weights[n] * widened / 255;
    }
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const std::int32_t mx = top(b.depth, i), sc = s.c[n], dc = d.c[n];
        const std::int32_t range = mmx ? mx + 1 : mx;
        std::int32_t& kc = k.c[n];
        if (row == add) kc = std::min(sc + dc, mx);
        if (row == subtract) kc = std::max(0, sc + dc - range);
        if (row == multiply) kc = sc * dc / range;
        if (row == average) kc = (sc + dc) / 2;
        if (row == screen) kc = mx - (mx - sc) * (mx - dc) / (b.depth == 32 ? 255 : mx + 1);
        if (row >= blend_r && row < invert) kc = letters(row)[n] ? dc : sc;
        if (row >= invert && row < grayscale) kc = letters(row)[n] ? mx - sc : sc;
        if (row >= grayscale && row < tint) kc = letters(row)[n] ? y * (mx + 1) / 256 : 0;
        if (row == tint)
            kc = sc + (mmx ? floor_div(b.intensity * (t.c[n] - sc), 256) : b.intensity * (t.c[n] - sc) / 255);
    }
    if (row == invert && b.depth == 32) k.a = 255 - s.a;
    if (row == add && b.depth == 32 && mmx) k.a = std::min(s.a + d.a, 255);
    return k;
}

enum class Weighing : std::uint8_t { full, blit_alpha, source_alpha, both };

// The pixel that the cell stores, or d when it leaves the pixel.
inline std::uint32_t blend_reference(const Cell& c, const Blit& b, std::uint32_t sp, std::uint32_t dp) {
    const auto A = c.alpha;
    const bool mmx = mmx_member(c);
    const Px s = unpack(c.depth, sp), d = unpack(c.depth, dp), k = colour(c.row, b, s, d, mmx);
    const bool spanned = c.geometry == Geometry::scaled || c.geometry == Geometry::affine;
    const bool keyed = c.column == KeyColumn::key || (c.row == add && !spanned);
    const bool keeps = c.row < invert;
    if (!c.source_alpha && keyed && sp == 0) return dp;
    if (c.depth == 16) {
        if (A == 255) return pack(16, k);
        Px out{};
        for (int i = 0; i < 3; ++i) {
            const auto n = static_cast<std::size_t>(i);
            const std::int32_t kc = k.c[n], dc = d.c[n];
            if (c.row == add) {
                const std::int32_t up = 256 / (top(16, i) + 1), low = dc * up;
                const std::int32_t sum = std::min(s.c[n] * up + low, 255);
                out.c[n] = (low + floor_div((sum - low) * A, 256)) / up;
            } else if (c.row == tint || mmx) {
                out.c[n] = dc + floor_div((kc - dc) * A, 256);
            } else {
                out.c[n] = dc + A * (kc - dc) / 255;
            }
        }
        return pack(16, out);
    }
    const Weighing weighing = c.source_alpha ? (A == 255 ? Weighing::source_alpha : Weighing::both)
                              : A == 255     ? Weighing::full
                                             : Weighing::blit_alpha;
    const std::int32_t w =
        weighing == Weighing::full         ? 255
        : weighing == Weighing::blit_alpha ? A
        : weighing == Weighing::source_alpha
            ? s.a
            : static_cast<std::int32_t>(m(static_cast<std::uint32_t>(A), static_cast<std::uint32_t>(s.a)));
    const bool source = c.source_alpha;
    if (source && w == 0) return dp;
    const auto lerp = [&](std::int32_t alpha_byte) {
        Px out{{0, 0, 0}, alpha_byte};
        for (std::size_t n = 0; n < 3; ++n) out.c[n] = d.c[n] + floor_div((k.c[n] - d.c[n]) * w, 256);
        return pack(32, out);
    };
    if (!c.destination_alpha) {
        if (w == 255) return pack(32, k);
        return lerp(0);
    }
    if (keeps) {
        if (source && d.a == 0) return dp;
        if (weighing == Weighing::full) return pack(32, Px{k.c, d.a});
        return lerp(d.a);
    }
    if (weighing == Weighing::full) return pack(32, Px{k.c, 255});
    if (weighing == Weighing::blit_alpha && d.a == 0) return pack(32, Px{k.c, k.a | A});
    const auto uw = static_cast<std::uint32_t>(w), da = static_cast<std::uint32_t>(d.a);
    const std::uint32_t na = uw + da - m(da, uw);
    Px out{{0, 0, 0}, static_cast<std::int32_t>(na)};
    for (std::size_t n = 0; n < 3; ++n) {
        const auto kc = static_cast<std::uint32_t>(k.c[n]), dc = static_cast<std::uint32_t>(d.c[n]);
        out.c[n] = static_cast<std::int32_t>(dv(m(m(dc, da), 255 - uw) + m(kc, uw), na));
    }
    return pack(32, out);
}

}  // namespace blend_rules
}  // namespace qzv::test::renderer
