/*
 * Turns a requested backend into an engine and keeps one process-wide pointer to an installed
 * engine. The two are independent: open does not install what it returns.
 */
#include "audio.h"
#include "engine.h"
#include "memory_audio.h"
#include "sdl_audio.h"

namespace qzv::audio {
namespace {

// No driver at all: every start fails with no_device, and nothing loads or plays.
class NoAudio final : public MixerEngine {
public:
    NoAudio() : MixerEngine(/*threaded=*/false) {}
    int driver_count() override { return 0; }
    std::string driver_name(int) override { return {}; }
    std::optional<DriverCaps> driver_caps(int) override { return std::nullopt; }

private:
    Status open_output(Settings&, std::string*) override { return Status::no_device; }
    void close_output() override {}
};

// Not owned: install(nullptr) has to come before the engine is destroyed, or installed() returns a
// dangling pointer.
Engine* installed_engine = nullptr;

}  // namespace

std::unique_ptr<Engine> open(const OpenOptions& options) {
    switch (options.backend) {
        case Backend::memory:
            return std::make_unique<MemoryAudio>();
        case Backend::sdl:
        case Backend::automatic:
            // A null from open_sdl leaves the switch and ends in NoAudio, so the caller gets an
            // engine either way.
            if (auto sdl = open_sdl()) return sdl;
            break;
        case Backend::none:
            break;
    }
    return std::make_unique<NoAudio>();
}

Engine* installed() { return installed_engine; }
void install(Engine* engine) { installed_engine = engine; }

}  // namespace qzv::audio
