/*
 * Reads a clip or a ring at a 32.32 position and adds the weighted result into a stereo mix. The
 * two entry points wrap their memory in a frame reader and pass it to dispatch, which picks kernel
 * and channel count once per block; run then steps through the output frames. Cubic and the
 * simpler kernels compute their weights from the fraction, while the longer two look them up in
 * tables built on first use. The only state kept between calls is those tables and the caller's
 * position.
 */
#include "resample.h"

#include <array>
#include <cmath>
#include <numbers>

namespace qzv::audio {
namespace {

// This is 2^-32, which maps the 32 fraction bits to 0 .. 1. The top fractions round up to exactly
// 1 in float, where the interpolating kernels simply arrive at the next frame.
constexpr float fraction_scale = 1.0f / 4294967296.0f;

// A kernel weighs `taps` frames, the first `before` frames behind the position's whole part: s(t) for t in
// 0 .. taps - 1 is frame floor(position) - before + t.
struct Nearest {
    // Two taps although one is used: from the halfway point, 0x80000000, the nearer frame is the
    // next one, so it must be within reach too.
    static constexpr int taps = 2;
    static constexpr int before = 0;
    template <class S>
    static float at(S s, std::uint32_t fraction) {
        return fraction < 0x8000'0000u ? s(0) : s(1);
    }
};

struct Linear {
    static constexpr int taps = 2;
    static constexpr int before = 0;
    template <class S>
    static float at(S s, std::uint32_t fraction) {
        const float t = static_cast<float>(fraction) * fraction_scale;
        const float a = s(0);
        // With frames 0.2 and 0.6 and fraction 0x40000000, t is 0.25 and the result is 0.2 + 0.4 *
        // 0.25 = 0.3.
        return a + (s(1) - a) * t;
    }
};

// Catmull-Rom: the cubic through the two middle frames whose slopes there are those of their neighbours.
struct Cubic {
    static constexpr int taps = 4;
    static constexpr int before = 1;
    template <class S>
    static float at(S s, std::uint32_t fraction) {
        const float t = static_cast<float>(fraction) * fraction_scale;
        const float p0 = s(0), p1 = s(1), p2 = s(2), p3 = s(3);
        // The curve runs from p1 at t = 0 to p2 at t = 1, because a + b + c + p1 reduces to p2, so
        // neighbouring segments join without a jump. On the ramp 0, 1, 2, 3, a and b vanish and c
        // is 1, which gives 1.5 at t = 0.5.
        const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
        const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
        const float c = -0.5f * p0 + 0.5f * p2;
        return ((a * t + b) * t + c) * t + p1;
    }
};

// Weights by table: phase_count phases of the fraction, `taps` weights each.
constexpr int phase_bits = 10;
constexpr int phase_count = 1 << phase_bits;

template <int Taps>
using WeightTable = std::array<std::array<float, Taps>, phase_count>;

// The quintic through six frames (Lagrange's form).
WeightTable<6> spline_weights() {
    WeightTable<6> table{};
    for (int p = 0; p < phase_count; ++p) {
        // Node 2 is the position's whole part, which must agree with the Before of 2 in Spline.
        const double x = 2.0 + static_cast<double>(p) / phase_count;  // the position among the nodes 0 .. 5
        for (int j = 0; j < 6; ++j) {
            double w = 1;
            for (int m = 0; m < 6; ++m) {
                // Each factor is zero at node m and one at node j, so phase 0 yields 0, 0, 1, 0,
                // 0, 0 and a position on a whole frame returns that frame unchanged.
                if (m != j) w *= (x - m) / (j - m);
            }
            table[p][j] = static_cast<float>(w);
        }
    }
    return table;
}

// Sinc over eight frames, tapered by a Blackman window, each phase's weights summed to 1 so that a constant stays
// constant.
WeightTable<8> sinc_weights() {
    WeightTable<8> table{};
    constexpr double half_width = 4.0;
    for (int p = 0; p < phase_count; ++p) {
        const double fraction = static_cast<double>(p) / phase_count;
        double sum = 0;
        for (int j = 0; j < 8; ++j) {
            // Distance from the position to tap j. Tap 3 is the whole part, matching the Before of
            // 3 in Sinc, so x stays above -4 and at most 4, inside the window.
            const double x = (j - 3) - fraction;
            // x is zero only for tap 3 at phase 0, where the quotient would be 0 / 0; its limit is
            // 1.
            const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double u = (x + half_width) / (2 * half_width);  // 0 .. 1 across the window
            const double window =
                0.42 - 0.5 * std::cos(2 * std::numbers::pi * u) + 0.08 * std::cos(4 * std::numbers::pi * u);
            table[p][j] = static_cast<float>(sinc * window);
            sum += sinc * window;
        }
        for (int j = 0; j < 8; ++j) table[p][j] = static_cast<float>(table[p][j] / sum);
    }
    return table;
}

template <int Taps, int Before, const WeightTable<Taps>& (*Table)()>
struct Tabled {
    static constexpr int taps = Taps;
    static constexpr int before = Before;
    template <class S>
    static float at(S s, std::uint32_t fraction) {
        // The top ten bits of the fraction choose the phase, rounding down: 0x80000000 >> 22 is
        // 512, the middle of the table. Phases are not interpolated.
        const auto& w = Table()[fraction >> (fraction_bits - phase_bits)];
        float sum = 0;
        for (int j = 0; j < Taps; ++j) sum += w[j] * s(j);
        return sum;
    }
};

const WeightTable<6>& spline_table() {
    // Built once, by the first call, and only read afterwards; the language makes that
    // initialisation safe when threads race to it.
    static const WeightTable<6> table = spline_weights();
    return table;
}
const WeightTable<8>& sinc_table() {
    static const WeightTable<8> table = sinc_weights();
    return table;
}

using Spline = Tabled<6, 2, spline_table>;
using Sinc = Tabled<8, 3, sinc_table>;

// Every kernel reads inside what a source keeps around the position.
template <class Kernel>
constexpr bool within_reach = Kernel::taps - Kernel::before - 1 <= max_taps_after&& Kernel::before <= max_taps_before;
// A kernel wider than the limits stops the build here instead of reading outside a source. Sinc,
// the widest, reaches 3 frames back and 4 ahead.
static_assert(within_reach<Nearest> && within_reach<Linear> && within_reach<Cubic> && within_reach<Spline> &&
              within_reach<Sinc>);
static_assert(max_taps_after + 1 <= clip_padding && max_taps_before <= clip_padding);

// Reads frame n, channel c of a clip.
struct ClipFrames {
    // Points at frame 0, not at the start of the allocation: n may be negative near the beginning,
    // and lands in the padding before it.
    const float* source;
    template <int C>
    float at(std::int64_t n, int c) const {
        return source[n * C + c];
    }
};

// The cast to unsigned makes a negative n wrap correctly: with a mask of 4095, frame -1 is read
// from slot 4095. This holds only for a ring whose length is a power of two.
struct RingFrames {
    const float* ring;
    std::uint64_t mask;
    template <int C>
    float at(std::int64_t n, int c) const {
        return ring[(static_cast<std::uint64_t>(n) & mask) * C + static_cast<std::uint64_t>(c)];
    }
};

template <class Kernel, int C, class Frames>
void run(Frames frames_of, float* mix, int frames, std::uint64_t& position, std::uint64_t step, Gains gains) {
    // Worked on locally and written back after the loop, so the next block continues at the exact
    // fraction where this one ended.
    std::uint64_t p = position;
    for (std::ptrdiff_t k = 0; k < frames; ++k) {
        const std::int64_t first = static_cast<std::int64_t>(p >> fraction_bits) - Kernel::before;
        // The narrowing cast keeps the low 32 bits, which are the fraction.
        const auto fraction = static_cast<std::uint32_t>(p);
        if constexpr (C == 1) {
            const float v = Kernel::at([&](int t) { return frames_of.template at<1>(first + t, 0); }, fraction);
            // Added, not assigned, so that voices sum; the buffer must hold valid samples, such as
            // zeros, beforehand.
            mix[2 * k] += v * gains.left;
            mix[2 * k + 1] += v * gains.right;
        } else {
            const float l = Kernel::at([&](int t) { return frames_of.template at<2>(first + t, 0); }, fraction);
            const float r = Kernel::at([&](int t) { return frames_of.template at<2>(first + t, 1); }, fraction);
            mix[2 * k] += l * gains.left;
            mix[2 * k + 1] += r * gains.right;
        }
        p += step;
    }
    position = p;
}

template <class Frames>
void dispatch(Resampler resampler, int channels, Frames frames_of, float* mix, int frames, std::uint64_t& position,
              std::uint64_t step, Gains gains) {
    // Choosing here keeps both decisions out of the per-frame loop. Any channel count other than 1
    // is read as interleaved stereo.
    auto with = [&]<class Kernel>() {
        if (channels == 1) {
            run<Kernel, 1>(frames_of, mix, frames, position, step, gains);
        } else {
            run<Kernel, 2>(frames_of, mix, frames, position, step, gains);
        }
    };
    switch (resampler) {
        case Resampler::nearest:
            return with.template operator()<Nearest>();
        case Resampler::linear:
            return with.template operator()<Linear>();
        case Resampler::cubic:
            return with.template operator()<Cubic>();
        case Resampler::spline:
            return with.template operator()<Spline>();
        case Resampler::sinc:
            return with.template operator()<Sinc>();
    }
}

}  // namespace

void resample_clip(Resampler resampler, int channels, const float* source, float* mix, int frames,
                   std::uint64_t& position, std::uint64_t step, Gains gains) {
    dispatch(resampler, channels, ClipFrames{source}, mix, frames, position, step, gains);
}

void resample_ring(Resampler resampler, int channels, const float* ring, std::uint64_t mask, float* mix, int frames,
                   std::uint64_t& position, std::uint64_t step, Gains gains) {
    dispatch(resampler, channels, RingFrames{ring, mask}, mix, frames, position, step, gains);
}

}  // namespace qzv::audio
