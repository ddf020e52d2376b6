// A memory engine started at 44.1 kHz stereo, whose output the audio tests take in seconds.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/memory_audio.h"
#include "tests/support/audio_fixtures.h"

namespace qzv::test {

inline constexpr int rate = 44100;

struct Rig {
    audio::MemoryAudio engine;
    explicit Rig(audio::Settings settings = {}) {
        settings.rate = rate;
        EXPECT_EQ(engine.start(settings), audio::Status::ok);
    }
    std::vector<float> render(double seconds) {
        std::vector<float> out(2 * static_cast<std::size_t>(seconds * rate));
        engine.render(out);
        return out;
    }
};

}  // namespace qzv::test
