// The mixer's speed: 256 voices, each a looping clip resampled from its own rate, mixed to 44.1 kHz stereo in
// memory, against real time, the time that the mixed frames last when they play. Both sides count blocks of the
// same frames by the wall clock, since real time spends none of the processor's.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/audio/memory_audio.h"
#include "ratio.h"

namespace {

constexpr int voices = 256;
constexpr int output_rate = 44100;
constexpr std::size_t block_frames = 1024;

// A second of a 441 Hz sine as raw 8-bit PCM, the one kind that the layer reads without a header.
std::filesystem::path tone_file() {
    auto path = std::filesystem::temp_directory_path() / ("qzv-bench-tone-" + std::to_string(getpid()) + ".raw");
    std::vector<char> bytes(qzv::audio::raw_pcm_rate);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] =
            static_cast<char>(128 + std::lround(100 * std::sin(2 * std::numbers::pi * 441 * static_cast<double>(i) /
                                                               qzv::audio::raw_pcm_rate)));
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void mix256(benchmark::State& state) {
    qzv::audio::MemoryAudio engine;
    if (engine.start({.rate = output_rate, .voices = voices}) != qzv::audio::Status::ok) {
        state.SkipWithError("the memory output did not start");
        return;
    }
    const auto path = tone_file();
    qzv::audio::Loaded tone = engine.load(path, {.raw = true});
    std::filesystem::remove(path);
    if (tone.status != qzv::audio::Status::ok) {
        state.SkipWithError("the tone did not load");
        return;
    }
    // Every voice at a rate of its own, none equal to the output's, panned across the field.
    for (int v = 0; v < voices; ++v) {
        const float frequency = static_cast<float>(qzv::audio::raw_pcm_rate) * (1.0f + static_cast<float>(v) / 97.0f);
        engine.play(*tone.sound, {.volume = 1.0f / voices,
                                  .pan = static_cast<float>(v % 9) / 4.0f - 1.0f,
                                  .frequency = frequency,
                                  .loop = true});
    }
    if (engine.voices_playing() != voices) {
        state.SkipWithError("not every voice plays");
        return;
    }
    std::vector<float> out(2 * block_frames);
    for (auto _ : state) {
        engine.render(out);
        benchmark::DoNotOptimize(out.data());
    }
}

// Not a peer but the bound that a mixer must beat: the ratio is how many times faster than it plays.
// Real time: each block takes as long as it plays, waited for against a clock that the oversleeps of one wait do
// not move.
void realtime(benchmark::State& state) {
    const auto block = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(block_frames) / output_rate));
    auto deadline = std::chrono::steady_clock::now();
    for (auto _ : state) {
        deadline += block;
        std::this_thread::sleep_until(deadline);
    }
}

const bool registered = [] {
    qzv::bench::pair("mix256", "realtime", mix256, realtime, {voices}, qzv::bench::Clock::wall);
    return true;
}();

}  // namespace
