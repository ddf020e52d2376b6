/*
 * Owns the module's one `State` and carries it through three hooks. The init hook creates it,
 * takes an installed engine or opens its own, ties the script's globals to it and runs the first
 * build. The frame hook then advances the engine and the channels, and the shutdown hook releases
 * audio before the engine and the state. The script functions reach the shared data through
 * `state()`, which is null outside that span.
 */
#include "lifecycle.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/script/script_types.h"
#include "engine_setup.h"
#include "qzv/host_api.h"
#include "state.h"

namespace qzv::sound_legacy {
namespace {

std::unique_ptr<State> current;

template <class T>
T* global(const char* name) {
    const std::int32_t offset = host_api->find_variable(static_cast<std::int32_t>(VariableScope::global), name);
    return reinterpret_cast<T*>(host_api->global_memory_base + offset);
}

// Each structure is found by its first field, so the address of `audio_setup.driver` serves as
// that of the whole `AudioSetup`.
void bind_globals(Globals& g) {
    g.channel = global<std::int32_t>("channel");
    g.audio_setup = global<AudioSetup>("audio_setup.driver");
    g.setup = global<LegacySetup>("setup.card");
}

void check_version(const audio::Engine& engine) {
    if (engine.version() == audio::layer_version) return;
    char text[128];
    std::snprintf(text, sizeof text,
                  "Broken FMOD Ex Library (Dynamic Link Library)\n\n Current  Version: %x\n Request Version: %x",
                  static_cast<unsigned>(engine.version()), static_cast<unsigned>(audio::layer_version));
    report(text);
}

// Pauses or resumes the master group, and everything with it; each channel keeps its own pause.
std::int32_t pause_all(std::int32_t pause) {
    const State* s = state();
    if (s == nullptr) return static_cast<std::int32_t>(audio::Status::no_device);
    // Only the low byte counts: 1 and 257 pause, 256 resumes.
    constexpr std::int32_t low_byte = 0xff;
    return static_cast<std::int32_t>(s->engine->set_group_paused(audio::Group::master, (pause & low_byte) != 0));
}

}  // namespace

SoundServices sound_services = {.pause_all = pause_all};

State* state() { return current.get(); }

void report(const std::string& text) { host_api->engine_error(2, text.c_str()); }

void sound_init_hook() {
    // A call of `pause_all` before the state exists answers `no_device`.
    host_api->sound_services = &sound_services;
    current = std::make_unique<State>();
    State& s = *current;
    // `own_engine` stays empty when an installed engine is used; `engine` points at whichever is
    // in force.
    s.engine = audio::installed();
    if (s.engine == nullptr) {
        s.own_engine = audio::open({});
        s.engine = s.own_engine.get();
    }
    check_version(*s.engine);
    bind_globals(s.globals);
    s.built.first_build = true;
    // Writes through the pointer that `bind_globals` has just set.
    std::fill_n(s.globals.channel, channel_flags, 0);
    sound_engine_setup(s);
    audio_volumes_apply(s);
    s.built.first_build = false;
}

void sound_frame_hook() {
    State* s = state();
    if (s == nullptr) return;
    s->engine->update();
    for (Bank& bank : s->banks) {
        if (s->count(bank) != 0) channels_update(*s, bank);
    }
}

void sound_shutdown_hook() {
    if (current != nullptr) {
        State& s = *current;
        // Playing stops before the sounds go, and the state goes last because it may own the
        // engine.
        s.engine->stop_group(audio::Group::master);
        for (Clip& sound : s.sounds.slots) sound.sound.reset();
        for (Clip& song : s.songs.slots) song.sound.reset();
        for (Drive& drive : s.discs.drives) s.discs.release(drive);
        s.engine->stop();
        current.reset();
    }
    host_api->sound_services = nullptr;
}

}  // namespace qzv::sound_legacy
