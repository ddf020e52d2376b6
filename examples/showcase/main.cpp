// The showcase: the modules at work as a game program uses them, one scene after another.
//
// The legacy 2D engine's host plays the garden, a small game, and then shows the sheet of the blend modes; a host
// of the OpenGL ES graphics module, which is never loaded beside the legacy engine, then drives round a mode-7
// track under the mountains of its scroll module. With a display a person plays in the host's window; without one
// (or with --autoplay) the program plays itself for a few seconds. Either way each scene leaves a PNG picture of
// itself, and the showcase fails at the first call that a module refuses, or where OpenGL ES cannot draw.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>

#include "blend_sheet.h"
#include "garden.h"
#include "mode7_track.h"
#include "platform/audio/audio.h"
#include "qzv_host/host.h"
#include "showcase.h"
#include "stage.h"

namespace {

using namespace showcase;

// Whether a window opens here: without one the display falls back on memory, which has no window.
bool window_opens() {
    const qzv::display::Opened opened = qzv::display::open({});
    return opened.display != nullptr && opened.display->native_window() != nullptr;
}

// The machine's sound output for a person; the mix in memory, measured, for the program playing itself or where the
// machine has no output.
std::unique_ptr<qzv::audio::Engine> sound_output(bool autoplay) {
    if (!autoplay) {
        std::unique_ptr<qzv::audio::Engine> machine = qzv::audio::open({.backend = qzv::audio::Backend::automatic});
        if (machine->driver_count() > 0) return machine;
    }
    return qzv::audio::open({.backend = qzv::audio::Backend::memory});
}

void legacy_scenes(bool autoplay, const std::filesystem::path& output) {
    const std::unique_ptr<qzv::audio::Engine> engine = sound_output(autoplay);
    auto* const heard = dynamic_cast<qzv::audio::MemoryAudio*>(engine.get());
    qzv::audio::install(engine.get());
    {
        Host host(host_options(autoplay));
        for (const char* m : legacy_modules) host.load(m);
        Showcase show(host, autoplay, output, heard);
        const Tones tones = set_the_stage(show, output / "tones");

        std::printf("%s\n", play_garden(show, tones).c_str());
        std::printf("%s\n", show_blend_sheet(show).c_str());
        if (heard != nullptr) {
            std::printf("sound: the mix of the tones peaked at %.1f dB below full scale\n",
                        -20 * std::log10(std::max(show.peak(), 1e-9f)));
            if (show.peak() == 0) throw qzv::host::Error("no tone was heard");
        }
    }
    qzv::audio::install(nullptr);
}

// The OpenGL ES graphics module's host, in the machine's window as the legacy one; its scene drives itself.
void mode7_scenes(bool autoplay, const std::filesystem::path& output) {
    Host host(host_options(autoplay));
    for (const char* m : gl_modules) host.load(m);
    host.start();
    Showcase show(host, autoplay, output, nullptr);
    std::printf("%s\n", drive_mode7_track(show).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const bool autoplay = (argc > 1 && std::strcmp(argv[1], "--autoplay") == 0) || !window_opens();
    try {
        legacy_scenes(autoplay, beside_build("showcase"));
        mode7_scenes(autoplay, beside_build("showcase"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "showcase: %s\n", e.what());
        return 1;
    }
    return 0;
}
