/*
 * Turns a plane's geometry into a span of rows, and a distance from the horizon into a fog
 * strength. The floor takes fog_value at its vertices and leaves the curve to the fragment shader,
 * while a sprite gets a finished intensity from fog_intensity through curve. Modes 1 to 8 compute
 * 255 times what the shader computes for the same mode from 1 - x, so changing one side alone
 * makes sprites and floor disagree. No state is kept between calls.
 */
#include "fog.h"

#include <algorithm>
#include <cmath>

#include "common/script/arith.h"

namespace qzv::mode7 {
namespace {

constexpr std::int32_t full = 255;
constexpr float full_f = 255.0f;
constexpr float exp_full = 255.255f;  // the exponential curve's own factor, a little above 255
constexpr float quarter_turn = 1.5707964f;
constexpr float depth_of_span = 32.0f;  // the span is measured from the row of the floor at this depth

float libm(double (*f)(double), float x) { return static_cast<float>(f(static_cast<double>(x))); }

std::int32_t held(std::int32_t v) { return std::clamp(v, 0, full); }

// x = rows / b, the sprite's place in the span: 0 at the horizon, 1 at its end.
std::int32_t curve(std::int32_t mode, float x, std::int64_t rows, std::int32_t b) {
    switch (mode) {
        case 1:
            // With rows = 10 and b = 40 this is 255 - 63 = 192. Rows past the end turn negative
            // and are held at 0.
            return held(saturate(full + (-rows * full) / b));
        case 2: {
            const float c = std::clamp(x, 0.0f, 1.0f);
            return full - saturate_to_int((c - 2.0f) * (c * -full_f));
        }
        case 3: {
            const float g = x - 1.0f;
            return held(saturate_to_int(full_f - (g * g * g + 1.0f) * full_f));
        }
        case 4: {
            // An even power would climb again past the end, so x is clamped first; the odd powers
            // of modes 3 and 5 go negative there, and held is enough.
            const float e = std::clamp(x - 1.0f, -1.0f, 0.0f);
            return saturate_to_int(full_f - (e * e * e * e - 1.0f) * -full_f);
        }
        case 5: {
            const float g = x - 1.0f;
            return held(saturate_to_int(full_f - (g * g * g * g * g + 1.0f) * full_f));
        }
        case 6: {
            const float c = std::clamp(x, 0.0f, 1.0f);
            return saturate_to_int(full_f - libm(std::sin, c * quarter_turn) * full_f);
        }
        case 7:
            if (rows >= b) return 0;
            // At x = 1 the bracket is 1 - 1/1024, and times 255.255 that is about 255.006, so the
            // curve comes down to 0.
            return saturate_to_int(
                full_f - (1.0f - static_cast<float>(std::pow(2.0, static_cast<double>(x * -10.0f)))) * exp_full);
        case 8: {
            // Past x = 2 the root would be taken of a negative number, so the end is caught first.
            if (rows >= b) return 0;
            const float g = x - 1.0f;
            return saturate_to_int(full_f - libm(std::sqrt, 1.0f - g * g) * full_f);
        }
        default:
            return 0;
    }
}

}  // namespace

std::int32_t clamped_fog_mode(std::int32_t mode) { return std::clamp(mode, 0, last_fog_mode); }

float clamped_density(float density) {
    // std::clamp would hand a NaN back, since both of its comparisons fail.
    if (std::isnan(density)) return 0.0f;
    return std::clamp(density, 0.0f, 1.0f);
}

FogSpan fog_span(std::int32_t view_y, std::int32_t view_width, std::int32_t view_height, std::int32_t height,
                 std::int32_t horizon, std::int32_t focus, float density) {
    const auto f = [](std::int32_t v) { return static_cast<float>(v); };
    const float k = f(focus) * f(view_width) * 16.0f / 320.0f;
    const float j = (f(height) - (depth_of_span - k) * f(height) * 0.03125f) * 0.25f +
                    (f(view_y) + f(view_height) * 0.5f) + (f(horizon) - f(view_height) * 0.5f);
    // View position, horizon and half heights cancel out, leaving |height * k| / 512 + 1. Width
    // 320, focus 20 and height 128 give k = 320 and a span of 81; the added 1 keeps the span above
    // 0.
    const float span = std::fabs(j - f(horizon) - f(view_y)) * 0.25f + 1.0f;
    return {saturate_to_int(span), span * density};
}

float fog_value(float rows, float scale) {
    if (!(scale > 0.0f)) return 0.0f;
    // Beyond the scale the value goes negative and stays so: interpolation between vertices
    // remains linear, and the shader clamps at each pixel.
    const float v = 1.0f - rows / scale;
    return std::isnan(v) ? 0.0f : v;
}

std::int32_t fog_intensity(std::int32_t mode, float density, std::int32_t span, std::int64_t rows) {
    const std::int32_t b = saturate_to_int(static_cast<float>(span) * density);
    // Both the division below and the integer one in mode 1 need a divisor other than 0.
    if (b == 0) return 0;
    return curve(mode, static_cast<float>(rows) / static_cast<float>(b), rows, b);
}

}  // namespace qzv::mode7
