// A host with the sound module over an audio engine of the test's: the memory engine, whose output the test takes
// as a game would hear it, frame by frame, or an engine without any output. The fades' clock is the test's.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/memory_audio.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_host.h"

namespace qzv::test {

inline constexpr int frame_ms = 20;  // 50 frames a second

class SoundHost {
public:
    explicit SoundHost(audio::Backend backend = audio::Backend::memory) : engine(audio::open({.backend = backend})) {
        audio::install(engine.get());
        host = std::make_unique<host::Host>(test_options());
        host->load("QZV_mod_soundlgy");
    }
    ~SoundHost() {
        host.reset();
        audio::install(nullptr);
    }
    SoundHost(const SoundHost&) = delete;
    SoundHost& operator=(const SoundHost&) = delete;

    FakeClock clock;
    std::unique_ptr<audio::Engine> engine;
    std::unique_ptr<host::Host> host;

    audio::MemoryAudio& memory() { return dynamic_cast<audio::MemoryAudio&>(*engine); }

    template <class... A>
    std::int32_t call(std::string_view function, A&&... arguments) {
        return host->call<std::int32_t>(function, std::forward<A>(arguments)...);
    }
    template <class... A>
    std::string text(std::string_view function, A&&... arguments) {
        return host->call<std::string>(function, std::forward<A>(arguments)...);
    }
    std::int32_t& global(std::string_view name) { return host->global<std::int32_t>(name); }
    // Element n of the script's `channel`.
    std::int32_t& flag(int n) { return (&host->global<std::int32_t>("channel"))[n]; }

    // What a game hears in `seconds`, frame by frame: each frame mixes its 20 ms, then the clock moves on and the
    // host runs its frame.
    std::vector<float> play(double seconds) {
        const auto frames = static_cast<int>(std::lround(seconds * 1000 / frame_ms));
        const int rate = engine->settings().rate;
        const int channels = engine->settings().channels;
        std::vector<float> out;
        out.reserve(static_cast<std::size_t>(frames) * rate / (1000 / frame_ms) * channels);
        for (int f = 0; f < frames; ++f) {
            std::vector<float> slice(static_cast<std::size_t>(rate / (1000 / frame_ms) * channels));
            if (engine->started()) memory().render(slice);
            out.insert(out.end(), slice.begin(), slice.end());
            clock.advance_ms(frame_ms);
            host->frame();
        }
        return out;
    }

    std::vector<std::string> engine_errors() const {
        std::vector<std::string> texts;
        for (const host::Report& r : host->reports()) {
            if (r.kind == host::Report::Kind::engine_error) texts.push_back(r.text);
        }
        return texts;
    }
};

inline int rate_of(SoundHost& s) { return s.engine->settings().rate; }

// The seconds of stereo output at 44.1 kHz until it falls silent for good.
inline double heard_seconds(const std::vector<float>& stereo) {
    for (std::size_t i = stereo.size(); i > 0; --i) {
        if (std::abs(stereo[i - 1]) <= 1e-6f) continue;
        const std::size_t frames = (i - 1) / 2 + 1;
        return static_cast<double>(frames) / 44100;
    }
    return 0;
}

}  // namespace qzv::test
