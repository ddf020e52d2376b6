// The sound module's state: made by the init hook, gone at the shutdown hook.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "channels.h"
#include "clips.h"
#include "discs.h"
#include "platform/audio/audio.h"
#include "settings.h"

namespace qzv::sound_legacy {

// The script globals, bound once at init.
struct Globals {
    std::int32_t* channel = nullptr;  // 304 flags: the sound channels, then the song and the CD channels
    AudioSetup* audio_setup = nullptr;
    LegacySetup* setup = nullptr;
};

// What the last build of the engine took over and found.
struct EngineState {
    AudioSetup applied = audio_setup_defaults;  // its channel counts are those in force
    LegacySetup applied_legacy = setup_defaults;
    BuildConfig config;  // what the next build hands to the layer
    std::array<std::int32_t, audio::group_count> group_volumes{full_volume, full_volume, full_volume, full_volume};
    std::int32_t driver_count = 0;     // read once, at the first build
    std::int32_t driver_in_force = 0;  // -1 after a driver that could not be chosen
    std::int32_t software_channels = 0;
    std::int32_t hardware_channels = 0;
    bool first_build = false;  // while the init hook builds the engine
};

struct State {
    // The engine of the process, or the module's own when none was installed; it outlives every sound below.
    std::unique_ptr<audio::Engine> own_engine;
    audio::Engine* engine = nullptr;

    Globals globals;
    EngineState built;
    ClipTable sounds;
    ClipTable songs;
    Discs discs;
    std::array<Bank, bank_count> banks{
        Bank{Kind::sound, 0, audio::Group::sounds, &AudioSetup::sound_channels, sound_channel_count},
        Bank{Kind::song, 256, audio::Group::songs, &AudioSetup::song_channels, song_channel_count},
        Bank{Kind::cd, 280, audio::Group::cd, &AudioSetup::cd_channels, cd_channel_count},
    };
    std::int32_t reserved_sound_channels = 0;  // automatic plays start above them

    Bank& bank(Kind kind) { return banks[static_cast<std::size_t>(kind)]; }
    // The channels of the bank in force, never more than it has.
    std::int32_t count(const Bank& bank) const { return std::min(built.applied.*bank.count, bank.size()); }
};

// Null before init and after shutdown.
State* state();

// An engine error of level 2.
void report(const std::string& text);

}  // namespace qzv::sound_legacy
