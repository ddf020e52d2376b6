// The soak: the showcase's scenes played again and again, the modules loaded before each round and unloaded after
// it, to show that memory stays flat and that shutdown gives it back.
//
//   soak [frames]    the frames to play in all, 100,000 by default
//
// A round loads the legacy modules, plays the garden at the scenes' screen, a while of texts at 8 or 16 bits and
// the blend sheet at another size, changing the mode between them, and unloads them; then it loads the OpenGL ES
// graphics module's host, drives the mode-7 track under its scroll of mountains, goes on driving at another screen
// size, and unloads it. After each round, with nothing loaded, it measures the heap in use, the resident set and
// the script memory in use, and prints them. The round in which the first thousand frames end gives the baseline:
// from then on the heap in use may not grow past it by more than the bound below, nor the script memory at all. At
// the end the heap in use must be back within the bound of what it was before the first load, less what the
// OpenGL ES driver keeps for the process from its first context on; the last line tells by how much it is above
// that. A failure says by how much and after which round, and ends the program with 1.
//
// The scenes play themselves, in memory, with the sound mixed in memory: their hosts pace them at their rate, but
// over a clock that moves only when a host waits for a frame's time, so that no frame waits and the scenes' timers
// see a frame's time go by at each frame, as in the showcase.
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "blend_sheet.h"
#include "garden.h"
#include "mode7_track.h"
#include "platform/audio/audio.h"
#include "platform/clock/stepped_clock.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/gl_graphics.h"
#include "showcase.h"
#include "stage.h"

// Under AddressSanitizer the sanitizer's allocator serves the heap, and counts what it holds; elsewhere glibc does.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

using namespace showcase;

constexpr long default_frames = 100'000;
constexpr long baseline_frames = 1'000;
// Counted without the allocator's caches, the heap in use after a round differs from round to round by what the
// libraries and the driver hold at that moment: a few hundred bytes here. The bound leaves room for other versions
// of them that hold more, and a leak of one block a frame (32 bytes at least) passes it within 2,048 frames; a
// block that is never given back, of a round or of a frame, is LeakSanitizer's finding at the end of a run.
// AddressSanitizer registers an exit handler of its own beside each one registered, and never removes it: in its
// build the C library's list of them grows by a slot for each handler that a module leaves as it loads, some
// 2 KiB a round, so that a run there of more than 30 rounds (20,000 frames) passes the bound by that alone.
constexpr std::size_t heap_bound = std::size_t{64} * 1024;

struct Mode {
    std::int32_t width, height, depth;
};
// The scenes draw in colours of the 32-bit screen: the blend sheet's screens, by turns, are of other sizes.
constexpr std::array<Mode, 4> sheet_modes = {{{800, 600, 32}, {1024, 768, 32}, {320, 240, 32}, {1280, 720, 32}}};
// Between the garden and the sheet, a while in texts of the system font alone, which every depth draws.
constexpr std::array<Mode, 4> interlude_modes = {{{320, 240, 8}, {640, 480, 16}, {800, 600, 8}, {1024, 768, 16}}};
constexpr int interlude_frames = 25;
// The mode-7 track's screens after its drive, by turns: the graphics module's have no depth.
constexpr std::array<Mode, 3> track_modes = {{{800, 600, 32}, {320, 240, 32}, {1024, 768, 32}}};
constexpr int driven_on_frames = 25;

struct Usage {
    std::size_t heap = 0;      // bytes
    std::size_t resident = 0;  // bytes
    std::size_t script = 0;    // bytes
};

Usage measure() {
    Usage u;
    u.heap = __sanitizer_get_current_allocated_bytes != nullptr ? __sanitizer_get_current_allocated_bytes()
                                                                : mallinfo2().uordblks;
    u.script = qzv::script_memory::bytes_in_use();
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident_pages = 0;
    statm >> pages >> resident_pages;
    u.resident = resident_pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return u;
}

template <std::size_t n>
const Mode& by_turns(const std::array<Mode, n>& modes, int round) {
    return modes[static_cast<std::size_t>(round) % n];
}

void set_mode(Host& host, const Mode& m) { must(host.call("mode_set", m.width, m.height, m.depth), "mode_set"); }

void interlude(Showcase& show, const Mode& m) {
    set_mode(show.host, m);
    const std::string text =
        std::to_string(m.width) + " x " + std::to_string(m.height) + " in " + std::to_string(m.depth) + " bits";
    show.write(0, m.width / 2, m.height / 2, "transform_anchor_center", text);
    for (int f = 0; f < interlude_frames; ++f) show.frame();
    show.host.call("text_delete", 0);
}

// The legacy host's part of a round; the frames that it ran. The first round tells what the scenes did.
std::int32_t legacy_round(int round, const std::filesystem::path& output) {
    const std::unique_ptr<qzv::audio::Engine> engine = qzv::audio::open({.backend = qzv::audio::Backend::memory});
    qzv::audio::install(engine.get());
    std::int32_t frames = 0;
    {
        Host host(host_options(true));
        for (const char* m : legacy_modules) host.load(m);
        Showcase show(host, true, output, dynamic_cast<qzv::audio::MemoryAudio*>(engine.get()));
        const Tones tones = set_the_stage(show, output / "tones");
        const std::string garden = play_garden(show, tones);
        interlude(show, by_turns(interlude_modes, round));
        set_mode(host, by_turns(sheet_modes, round));
        const std::string sheet = show_blend_sheet(show);
        if (round == 1) std::printf("  %s\n  %s\n", garden.c_str(), sheet.c_str());
        frames = show.frames();
    }
    qzv::audio::install(nullptr);
    return frames;
}

// The OpenGL ES graphics module's host's part of a round; the frames that it ran.
std::int32_t gl_round(int round, const std::filesystem::path& output) {
    Host host(host_options(true));
    for (const char* m : gl_modules) host.load(m);
    host.start();
    Showcase show(host, true, output, nullptr);
    const std::string track = drive_mode7_track(show);
    if (round == 1) std::printf("  %s\n", track.c_str());
    // The scene drives only where the graphics module draws, and so has its support slots.
    auto& g = *static_cast<qzv::GlGraphicsServices*>(host.api().graphics_services);
    const Mode& m = by_turns(track_modes, round);
    g.gl_interface->support->mode_set(m.width, m.height);
    for (int f = 0; f < driven_on_frames; ++f) show.frame();
    return show.frames();
}

// Bytes as a signed difference.
long long grown(std::size_t now, std::size_t then) {
    return static_cast<long long>(now) - static_cast<long long>(then);
}

// A line at once, for a person who watches a long run.
void print(const char* what, const Usage& u) {
    std::printf("%-32s heap %10zu  resident %7zu KiB  script %6zu\n", what, u.heap, u.resident / 1024, u.script);
    std::fflush(stdout);
}

class Soak {
public:
    explicit Soak(long frames) : wanted_(frames) {}
    int run();

private:
    void look(int round, long frames, const Usage& u);
    long long look_at_the_end(const Usage& before, const Usage& after);
    void fail(const std::string& what);

    long wanted_;
    std::optional<Usage> baseline_;
    std::size_t driver_keeps_ = 0;
    int compared_ = 0;  // rounds after the baseline's
    bool failed_ = false;
};

void Soak::fail(const std::string& what) {
    std::printf("soak: FAILED: %s\n", what.c_str());
    failed_ = true;
}

void Soak::look(int round, long frames, const Usage& u) {
    const bool becomes_baseline = !baseline_ && frames >= baseline_frames;
    const std::string what = "round " + std::to_string(round) + ", " + std::to_string(frames) + " frames" +
                             (becomes_baseline ? ", baseline" : "");
    print(what.c_str(), u);
    if (!baseline_) {
        if (becomes_baseline) baseline_ = u;
        return;
    }
    ++compared_;
    const long long heap = grown(u.heap, baseline_->heap), script = grown(u.script, baseline_->script);
    if (heap > static_cast<long long>(heap_bound)) {
        fail("the heap in use grew by " + std::to_string(heap) + " bytes over the baseline after round " +
             std::to_string(round) + " (bound " + std::to_string(heap_bound) + ")");
    }
    if (script > 0) {
        fail("the script memory in use grew by " + std::to_string(script) + " bytes over the baseline after round " +
             std::to_string(round));
    }
}

// What the OpenGL ES driver keeps from its first context on (see host/graphics2d/context.cpp) stays for the
// process: it is measured in the first round, and the rounds after it find it as it was. The bytes left besides.
long long Soak::look_at_the_end(const Usage& before, const Usage& after) {
    print("after shutdown", after);
    const long long left = grown(after.heap, before.heap);
    const long long ours = left - static_cast<long long>(driver_keeps_);
    std::printf(
        "soak: after shutdown the heap in use is %+lld bytes from before the first load: %zu that the OpenGL "
        "ES driver keeps for the process, %+lld besides\n",
        left, driver_keeps_, ours);
    if (ours > static_cast<long long>(heap_bound)) {
        fail("after shutdown the heap in use is " + std::to_string(ours) + " bytes over what it was before the " +
             "first load, less what the driver keeps (bound " + std::to_string(heap_bound) + ")");
    }
    if (after.script != before.script) {
        fail("after shutdown script memory holds " + std::to_string(after.script) + " bytes");
    }
    return ours;
}

// What shutdown gave back, as the closing line tells it: the heap may stay a little above where it started.
std::string what_shutdown_left(long long ours) {
    if (ours <= 0) return "shutdown freed everything";
    return "after shutdown the heap in use is within the " + std::to_string(heap_bound / 1024) + " KiB bound (+" +
           std::to_string(ours) + " bytes besides what the driver keeps)";
}

int Soak::run() {
    qzv::clocks::SteppedClock clock;
    const std::filesystem::path output = beside_build("soak");
    std::printf(
        "soak: %ld frames of the showcase's scenes, in rounds that load and unload the modules; the baseline "
        "after %ld frames\n",
        wanted_, baseline_frames);
    const Usage before = measure();
    print("before the first load", before);
    const auto started = std::chrono::steady_clock::now();
    long frames = 0;
    int round = 0;
    while (frames < wanted_) {
        ++round;
        frames += legacy_round(round, output);
        const std::size_t between = measure().heap;
        frames += gl_round(round, output);
        const Usage u = measure();
        if (round == 1) driver_keeps_ = u.heap > between ? u.heap - between : 0;
        look(round, frames, u);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("soak: %ld frames in %d rounds took %.1f s, %.0f frames a second\n", frames, round, took.count(),
                static_cast<double>(frames) / took.count());
    const Usage after = measure();
    if (baseline_) {
        std::printf(
            "soak: after the last round the heap in use is %+lld bytes from the baseline, script memory %+lld\n",
            grown(after.heap, baseline_->heap), grown(after.script, baseline_->script));
    }
    const std::string left = what_shutdown_left(look_at_the_end(before, after));
    if (failed_) return 1;
    if (compared_ == 0) {
        std::printf("soak: %s; no round came after the baseline's to compare with it\n", left.c_str());
    } else {
        std::printf("soak: memory stayed flat from the baseline on, %d rounds; %s\n", compared_, left.c_str());
    }
    return 0;
}

// glibc keeps up to seven freed blocks of each small size in a cache of each thread and counts them as in use, so
// that the heap figure would swing by tens of KiB with whatever was freed last. The program runs again without
// those caches, where the figure is what the program holds.
void count_the_heap_exactly(char** argv) {
    constexpr const char* no_caches = "glibc.malloc.tcache_count=0";
    if (__sanitizer_get_current_allocated_bytes != nullptr) return;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables != nullptr && std::strstr(tunables, no_caches) != nullptr) return;
    const std::string value = tunables == nullptr ? no_caches : std::string(tunables) + ":" + no_caches;
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
    execv("/proc/self/exe", argv);
    std::fprintf(stderr, "soak: cannot run again without the allocator's caches; the heap figures swing with them\n");
}

}  // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const long frames = argc > 1 ? std::strtol(argv[1], &end, 10) : default_frames;
    if (argc > 2 || (argc > 1 && (*end != '\0' || frames <= 0))) {
        std::fprintf(stderr, "usage: soak [frames]\n");
        return 2;
    }
    count_the_heap_exactly(argv);
    try {
        return Soak(frames).run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        return 1;
    }
}
