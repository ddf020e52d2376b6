#include "engine_setup.h"

#include <cstdio>
#include <optional>

#include "songs.h"
#include "sounds.h"
#include "state.h"

namespace qzv::sound_legacy {
namespace {

using audio::Group;

audio::Resampler resampler_of(std::int32_t mixer) {
    switch (mixer) {
        case -1:
            return audio::Resampler::sinc;
        case 0:
            return audio::Resampler::nearest;
        case 2:
            return audio::Resampler::cubic;
        case 3:
            return audio::Resampler::spline;
        default:
            return audio::Resampler::linear;
    }
}

audio::SampleFormat format_of(std::int32_t bits) {
    switch (bits) {
        case 8:
            return audio::SampleFormat::pcm8;
        case 24:
            return audio::SampleFormat::pcm24;
        case 32:
            return audio::SampleFormat::pcm32;
        case 33:
            return audio::SampleFormat::float32;
        default:
            return audio::SampleFormat::pcm16;
    }
}

std::int32_t speakers_of(std::int32_t speaker) { return speaker == 1 ? 1 : 2; }

// A value that both structures have. A change of the older one counts when the newer one did not change in the
// same call; otherwise a change of the newer one does, and the older one's is taken over by a later call.
enum class Taken : std::uint8_t { none, legacy, current };
Taken take_either(std::int32_t legacy, std::int32_t& legacy_applied, std::int32_t current,
                  std::int32_t& current_applied) {
    if (legacy != legacy_applied && current == current_applied) {
        legacy_applied = legacy;
        return Taken::legacy;
    }
    if (current != current_applied) {
        current_applied = current;
        return Taken::current;
    }
    return Taken::none;
}

struct EngineField {
    std::int32_t AudioSetup::*field;
    std::int32_t BuildConfig::*config;
    std::int32_t LegacySetup::*legacy;  // null where `setup` has no such field
};

constexpr EngineField engine_fields[] = {
    {&AudioSetup::driver, &BuildConfig::driver, nullptr},
    {&AudioSetup::mixer, &BuildConfig::mixer, &LegacySetup::mixer},
    {&AudioSetup::mixerbuffer, &BuildConfig::mixerbuffer, nullptr},
    {&AudioSetup::mixerlatency, &BuildConfig::mixerlatency, nullptr},
    {&AudioSetup::streambuffer, &BuildConfig::streambuffer, nullptr},
    {&AudioSetup::rate, &BuildConfig::rate, &LegacySetup::rate},
    {&AudioSetup::bits, &BuildConfig::bits, &LegacySetup::bits},
    {&AudioSetup::speaker, &BuildConfig::speaker, nullptr},
};

constexpr std::int32_t AudioSetup::*count_fields[] = {&AudioSetup::sound_channels, &AudioSetup::song_channels,
                                                      &AudioSetup::cd_channels};

// Takes over what the script changed; false when nothing did.
bool take_over(State& s) {
    const AudioSetup& script = *s.globals.audio_setup;
    const LegacySetup& legacy = *s.globals.setup;
    EngineState& built = s.built;
    bool changed = false;
    for (const EngineField& f : engine_fields) {
        std::int32_t& config = built.config.*f.config;
        if (f.legacy != nullptr) {
            const Taken taken =
                take_either(legacy.*f.legacy, built.applied_legacy.*f.legacy, script.*f.field, built.applied.*f.field);
            if (taken == Taken::legacy) config = legacy.*f.legacy;
            if (taken == Taken::current) config = script.*f.field;
            changed |= taken != Taken::none;
        } else if (script.*f.field != built.applied.*f.field) {
            built.applied.*f.field = config = script.*f.field;
            changed = true;
        }
    }
    for (const auto count : count_fields) {
        if (script.*count == built.applied.*count) continue;
        built.applied.*count = script.*count;
        changed = true;
    }
    return changed;
}

// Everything that plays stops and every channel is emptied; sounds and songs let go of their audio but keep their
// slots; open discs close; the engine closes.
void tear_down(State& s) {
    for (Bank& bank : s.banks) {
        bank.playing = 0;
        std::fill(bank.channels.begin(), bank.channels.end(), Channel{});
    }
    s.engine->stop_group(Group::master);
    for (Clip& sound : s.sounds.slots) sound.sound.reset();
    for (Clip& song : s.songs.slots) {
        song.sound.reset();
        song.playing = false;
    }
    for (Drive& drive : s.discs.drives) s.discs.release(drive);
    s.engine->stop();
}

void apply_group(State& s, Group group, std::int32_t volume) {
    s.built.group_volumes[static_cast<std::size_t>(group)] = volume;
    s.engine->set_group_volume(group, static_cast<float>(volume) / full_volume);
}

// An emulated mixer keeps up with blocks of 1024 frames, four queued, whatever the script asks: those are written
// back into the script's settings and into those applied, while what later builds hand over stays as asked. The
// first output's capabilities decide, whichever output is chosen.
constexpr std::int32_t emulated_buffer = 1024;
constexpr std::int32_t emulated_latency = 4;

bool emulated_mixing(State& s) {
    const std::optional<audio::DriverCaps> caps = s.engine->driver_caps(0);
    return caps && caps->emulated_mixing;
}

// Starts the engine with the settings to build; false, with the engine closed, when it will not start.
bool build(State& s) {
    const BuildConfig& c = s.built.config;
    EngineState& built = s.built;
    // No such output: the engine stays closed, without a word, and no channel is in force.
    if (c.driver < 0 || c.driver >= s.engine->driver_count()) {
        for (const auto count : count_fields) built.applied.*count = 0;
        built.driver_in_force = -1;
        return false;
    }
    built.driver_in_force = c.driver;
    std::int32_t buffer = c.mixerbuffer;
    std::int32_t latency = c.mixerlatency;
    if (emulated_mixing(s)) {
        AudioSetup& script = *s.globals.audio_setup;
        buffer = built.applied.mixerbuffer = script.mixerbuffer = emulated_buffer;
        latency = built.applied.mixerlatency = script.mixerlatency = emulated_latency;
    }
    const audio::Settings settings{
        .driver = c.driver,
        .rate = c.rate,
        .format = format_of(c.bits),
        .channels = speakers_of(c.speaker),
        .resampler = resampler_of(c.mixer),
        .buffer_frames = buffer,
        .buffer_count = latency,
        .stream_bytes = c.streambuffer,
        .voices = built.applied.sound_channels + built.applied.song_channels + built.applied.cd_channels,
    };
    std::string detail;
    if (const audio::Status started = s.engine->start(settings, &detail); started != audio::Status::ok) {
        std::printf("AUDIO INIT: %s\n", detail.empty() ? audio::describe(started) : detail.c_str());
        std::fflush(stdout);
        report("Error to initialize AUDIO Engine");
        return false;
    }
    built.software_channels = s.engine->settings().voices;
    built.hardware_channels = 0;
    // The groups take the volumes last applied, so that the settings and what is heard agree.
    for (std::size_t g = 0; g < audio::group_count; ++g) {
        const auto group = static_cast<Group>(g);
        apply_group(s, group, built.group_volumes[g]);
        s.engine->set_group_paused(group, false);
    }
    return true;
}

void read_drives(State& s) {
    s.discs.drive_count = s.engine->drive_count();
    for (std::int32_t d = 0; d < std::min(s.discs.drive_count, max_drives); ++d) {
        s.discs.names[static_cast<std::size_t>(d)] = s.engine->drive_name(d);
    }
}

}  // namespace

std::int32_t sound_engine_setup(State& s) {
    EngineState& built = s.built;
    if (built.first_build) {
        // The first build takes the declared defaults, whatever the script structures hold.
        built.applied = audio_setup_defaults;
        built.applied_legacy = setup_defaults;
        built.config = {};
        built.driver_count = s.engine->driver_count();
        if (!build(s)) return 0;
        read_drives(s);
        return 1;
    }
    if (!take_over(s)) return 0;
    tear_down(s);
    if (!build(s)) return 0;
    if (s.sounds.loaded != 0) reload_sounds(s);
    if (s.songs.loaded != 0) reload_songs(s);
    return 1;
}

std::int32_t audio_volumes_apply(State& s) {
    EngineState& built = s.built;
    // The first build's volumes are the declared ones: every group full.
    if (built.first_build) {
        for (std::size_t g = 0; g < audio::group_count; ++g) apply_group(s, static_cast<Group>(g), full_volume);
        return 1;
    }
    const AudioSetup& script = *s.globals.audio_setup;
    const LegacySetup& legacy = *s.globals.setup;
    AudioSetup& applied = built.applied;
    LegacySetup& applied_legacy = built.applied_legacy;
    std::array<std::optional<std::int32_t>, audio::group_count> volumes;
    const auto taken = [](Taken t, std::int32_t legacy_steps, std::int32_t current) -> std::optional<std::int32_t> {
        if (t == Taken::legacy) return legacy_volume(legacy_steps);
        if (t == Taken::current) return current;
        return std::nullopt;
    };
    volumes[static_cast<std::size_t>(Group::master)] =
        taken(take_either(legacy.master, applied_legacy.master, script.master_volume, applied.master_volume),
              legacy.master, script.master_volume);
    // `sound_fx` is the volume of sounds and songs alike; `song_volume` wins over it in the same call.
    const Taken sounds =
        take_either(legacy.sound_fx, applied_legacy.sound_fx, script.sound_volume, applied.sound_volume);
    volumes[static_cast<std::size_t>(Group::sounds)] = taken(sounds, legacy.sound_fx, script.sound_volume);
    if (sounds == Taken::legacy) volumes[static_cast<std::size_t>(Group::songs)] = legacy_volume(legacy.sound_fx);
    if (script.song_volume != applied.song_volume) {
        applied.song_volume = script.song_volume;
        volumes[static_cast<std::size_t>(Group::songs)] = script.song_volume;
    }
    volumes[static_cast<std::size_t>(Group::cd)] =
        taken(take_either(legacy.cd_audio, applied_legacy.cd_audio, script.cdaudio_volume, applied.cdaudio_volume),
              legacy.cd_audio, script.cdaudio_volume);
    bool changed = false;
    for (std::size_t g = 0; g < audio::group_count; ++g) {
        if (!volumes[g]) continue;
        apply_group(s, static_cast<Group>(g), *volumes[g]);
        changed = true;
    }
    return changed ? 1 : 0;
}

}  // namespace qzv::sound_legacy
