// The scroll planes as a plain reading of their rules: the window computed straight from the graphics, pixel by
// pixel, apart from the module's rings and compositors.
#pragma once

#include <cmath>
#include <cstdint>

#include "qzv/bitmap.h"
#include "scroll_host.h"

namespace qzv::test::scroll2d {

// Gives the value one target pixel holds after a scroll is drawn over it. plane_pixel reads a
// plane's value with wrapped coordinates; expected then combines a front value, a back value and
// the one already in the target as a Case directs. It does so through front_rule and back_rule,
// which leave the arithmetic to mix, over_black and over_by. No state is kept between calls.
inline std::int32_t wrapped(std::int64_t c, std::int32_t n) {
    const std::int64_t r = c % n;
    return static_cast<std::int32_t>(r < 0 ? r + n : r);
}

// The plane pixel that window pixel (c, r) shows with the plane at (x, y).
inline std::uint32_t plane_pixel(const Bitmap& g, std::int64_t x, std::int64_t y, std::int32_t c, std::int32_t r) {
    return read_pixel(g, wrapped(x + c, g.width), wrapped(y + r, g.height));
}

// Channel by channel, d + ((s - d) f >> 8): 5-6-5 at 16 bits, bytes 2, 1, 0 at 32 with byte 3 cleared.
inline std::uint32_t mix(std::int32_t depth, std::uint32_t s, std::uint32_t d, std::int32_t f) {
    struct Channel {
        int shift;
        std::int32_t mask;
    };
    const Channel c16[] = {{11, 31}, {5, 63}, {0, 31}};
    const Channel c32[] = {{16, 255}, {8, 255}, {0, 255}};
    std::uint32_t out = 0;
    for (const Channel& c : depth == 16 ? c16 : c32) {
        const auto sc = static_cast<std::int32_t>((s >> c.shift) & static_cast<std::uint32_t>(c.mask));
        const auto dc = static_cast<std::int32_t>((d >> c.shift) & static_cast<std::uint32_t>(c.mask));
        // Rounds down for negative differences too, where integer division would round towards
        // zero: s = 0, d = 1, f = 128 gives 1 + floor(-0.5) = 0, not 1.
        const std::int32_t v = dc + static_cast<std::int32_t>(std::floor((sc - dc) * f / 256.0));
        out |= static_cast<std::uint32_t>(v) << c.shift;
    }
    return out;
}

inline std::int32_t alpha(std::uint32_t p) { return static_cast<std::int32_t>(p >> 24); }

inline std::uint32_t over_black(std::uint32_t p) {
    const std::int32_t a = alpha(p);
    if (a == 0) return 0;
    if (a == 255) return p;
    std::uint32_t out = 0;
    // The + 1 lets a full channel reach a: 255 at a = 128 gives 128, where mix over 0 gives 127,
    // so the two are not interchangeable.
    for (int shift : {0, 8, 16}) out |= static_cast<std::uint32_t>(a * (((p >> shift) & 255u) + 1) / 256) << shift;
    return out;
}

inline std::uint32_t over_by(std::uint32_t p, std::uint32_t below, std::int32_t f) {
    // Both ends bypass mix, which clears byte 3 and at 255 falls short of p: 255 over 0 would give
    // 254.
    return f == 0 ? below : f == 255 ? p : mix(32, p, below, f);
}

// What one scroll's drawing leaves in a target pixel.
struct Case {
    std::int32_t depth;
    std::int32_t planes;
    std::int32_t mode;
    std::int32_t alpha;  // the plane alpha A
    bool simd;           // driver 2
    bool front_alpha, back_alpha;
};

inline std::uint32_t front_rule(const Case& k, std::uint32_t f, std::uint32_t below) {
    // At 8 bits the plane alpha is ignored, so a value is either copied whole or left out, never
    // mixed.
    const std::int32_t a = k.depth == 8 ? 255 : k.alpha;
    if (k.depth == 32 && k.front_alpha)
        return a == 255 ? over_by(f, below, alpha(f)) : over_by(f, below, (alpha(f) + 1) * a / 256);
    if (f == 0) return below;
    return a == 255 ? f : mix(k.depth, f, below, a);
}

inline std::uint32_t back_rule(const Case& k, std::uint32_t b, std::uint32_t below, bool keyed) {
    if (k.depth == 32 && k.back_alpha) return keyed ? over_by(b, below, alpha(b)) : over_black(b);
    return keyed && b == 0 ? below : b;
}

inline std::uint32_t expected(const Case& k, std::uint32_t f, std::uint32_t b, std::uint32_t below) {
    const bool keyed_mode = k.mode == 2 || k.mode == 3;
    const bool layers = k.mode == 1 || k.mode == 3;
    const std::int32_t a = k.depth == 8 ? 255 : k.alpha;
    if (k.planes == 1) {
        if (layers || k.mode == 2) return front_rule(k, f, below);
        // Only mode 0 gets here, where 0 is a colour and not the key: f = 0 with a = 255 writes 0
        // and below is lost.
        if (k.depth == 32 && k.front_alpha)
            return a == 255 ? over_black(f) : over_by(f, below, (alpha(f) + 1) * a / 256);
        return a == 255 ? f : mix(k.depth, f, below, a);
    }
    if (layers) return front_rule(k, f, back_rule(k, b, below, keyed_mode));
    if (a < 255) return front_rule(k, f, back_rule(k, b, below, keyed_mode));
    if (k.depth < 32) {
        // With both planes 0, this path gives 0 even in mode 2, while the path after it keeps
        // below there.
        if (k.simd) return f != 0 ? f : b;
        if (f != 0) return f;
        return k.mode == 0 || b != 0 ? b : below;
    }
    // From here on the result equals front_rule over back_rule at a = 255, so a change to either
    // rule has to be matched here.
    const std::uint32_t base = k.mode == 0 ? 0 : below;
    std::uint32_t lower = 0;
    if (k.back_alpha) {
        lower = k.mode == 0 ? over_black(b) : over_by(b, base, alpha(b));
    } else {
        lower = k.mode == 0 || b != 0 ? b : base;
    }
    if (k.front_alpha) return over_by(f, lower, alpha(f));
    return f != 0 ? f : lower;
}

}  // namespace qzv::test::scroll2d
