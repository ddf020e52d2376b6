// An engine without a device, for tests: `render` mixes the next frames into memory, as the machine's audio thread
// would, after it has fed the streams, so that every run of the same calls gives the same samples.
//
//   qzv::audio::MemoryAudio engine;
//   engine.start({.rate = 44100});
//   std::vector<float> out(2 * 4410);   // a tenth of a second of stereo
//   engine.render(out);
#pragma once

#include <span>

#include "engine.h"

namespace qzv::audio {

class MemoryAudio final : public MixerEngine {
public:
    MemoryAudio() : MixerEngine(/*threaded=*/false) {}
    ~MemoryAudio() override { stop(); }
    MemoryAudio(const MemoryAudio&) = delete;
    MemoryAudio& operator=(const MemoryAudio&) = delete;

    // Set, start fails as an output that will not open does.
    bool refuse_start = false;
    // Set, every query of a voice's position fails, so that a test sees what a caller does without one.
    bool refuse_positions = false;
    // The name of its one driver, and what it tells of itself.
    std::string name = "Memory output";
    DriverCaps caps;

    int driver_count() override { return 1; }
    std::string driver_name(int driver) override { return driver == 0 ? name : ""; }
    std::optional<DriverCaps> driver_caps(int driver) override {
        return driver == 0 ? std::optional(caps) : std::nullopt;
    }

    std::optional<std::int64_t> position(Voice voice, Unit unit) override {
        return refuse_positions ? std::nullopt : MixerEngine::position(voice, unit);
    }

    // Mixes out.size() / channels frames, interleaved, at the settings' rate; silence while not started. Any one
    // thread at a time, beside the host's.
    void render(std::span<float> out);

private:
    Status open_output(Settings& settings, std::string* detail) override;
    void close_output() override {}
};

}  // namespace qzv::audio
