// Resampling: a voice's source read at a fractional position that advances by a fixed step each output frame,
// weighted by one of five kernels and added into a stereo mix.
//
// A position is 32.32 fixed point in source frames. A kernel reads `taps` frames around the position, starting
// `before` frames ahead of its whole part; a source must hold them (clips carry `clip_padding` silent frames on each
// side), and a ring source gives each through its mask.
#pragma once

#include <cstdint>

#include "audio.h"

namespace qzv::audio {

inline constexpr int fraction_bits = 32;
inline constexpr std::uint64_t one_frame = std::uint64_t{1} << fraction_bits;
// Silent frames kept before and after a clip's samples, more than any kernel reaches.
inline constexpr int clip_padding = 8;
// The widest kernel reads this many frames ahead of the position and this many behind it.
inline constexpr int max_taps_after = 5;
inline constexpr int max_taps_before = 3;

struct Gains {
    float left = 0;
    float right = 0;
};

// Adds `frames` resampled frames into `mix` (stereo, interleaved) from `source` (frame 0 at `source`, `channels`
// interleaved), each frame weighted by the gains; advances `position` by `step` each frame. The caller keeps every
// frame that the kernel reads inside the source.
void resample_clip(Resampler resampler, int channels, const float* source, float* mix, int frames,
                   std::uint64_t& position, std::uint64_t step, Gains gains);

// The same from a ring of `mask + 1` frames (a power of two), where frame n stands at n & mask.
void resample_ring(Resampler resampler, int channels, const float* ring, std::uint64_t mask, float* mix, int frames,
                   std::uint64_t& position, std::uint64_t step, Gains gains);

}  // namespace qzv::audio
