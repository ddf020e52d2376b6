// The showcase: the modules at work as a game program uses them, one scene after another.
//
// The legacy 2D engine's host plays the garden, a small game, and then shows the sheet of the blend modes; a host
// of the OpenGL ES graphics module, which is never loaded beside the legacy engine, then drives round a mode-7
// track. With a display a person plays in the host's window; without one (or with --autoplay) the program plays
// itself for a few seconds. Either way each scene leaves a PNG picture of itself, and the showcase fails at the
// first call that a module refuses.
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
#include "tones.h"

namespace {

using namespace showcase;

// The modules of the legacy 2D engine's host; each brings the modules it depends on.
constexpr const char* legacy_modules[] = {
    "QZV_mod_voruzari2Vizi", "QZV_mod_inputlgy",      "QZV_mod_soundlgy", "QZV_mod_text2Dlgy",
    "QZV_mod_scroll2Dlgy",   "QZV_mod_pathfind2Dlgy", "QZV_mod_timers",   "QZV_mod_socket",
};

// Whether a window opens here: without one the display falls back on memory, which has no window.
bool window_opens() {
    const qzv::display::Opened opened = qzv::display::open({});
    return opened.display != nullptr && opened.display->native_window() != nullptr;
}

// Beside the build's modules: build/<preset>/showcase.
std::filesystem::path output_folder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("showcase") : exe.parent_path().parent_path() / "showcase";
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
        qzv::host::Options options{.paced = true, .title = "QZV showcase"};
        if (autoplay) {
            options.display = qzv::display::Backend::memory;
            options.input = qzv::input::Backend::memory;
        }
        Host host(options);
        for (const char* m : legacy_modules) host.load(m);
        Showcase show(host, autoplay, output, heard);
        must(host.call("mode_set", screen_width, screen_height, screen_depth), "mode_set");
        must(host.call("set_fps", frames_per_second, 0), "set_fps");
        host.global<std::int32_t>("mouse_status") = 1;
        const Tones tones = load_tones(host, output / "tones");
        show.check();

        play_garden(show, tones);
        show_blend_sheet(show);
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
    qzv::host::Options options{.paced = true, .title = "QZV showcase"};
    if (autoplay) {
        options.display = qzv::display::Backend::memory;
        options.input = qzv::input::Backend::memory;
    }
    Host host(options);
    for (const char* m : {"QZV_mod_graphics2D", "QZV_mod_mode7"}) host.load(m);
    host.start();
    drive_mode7_track(host, output, !autoplay);
}

}  // namespace

int main(int argc, char** argv) {
    const bool autoplay = (argc > 1 && std::strcmp(argv[1], "--autoplay") == 0) || !window_opens();
    try {
        legacy_scenes(autoplay, output_folder());
        mode7_scenes(autoplay, output_folder());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "showcase: %s\n", e.what());
        return 1;
    }
    return 0;
}
