/*
 * Carries out the script's engine-wide requests and answers its questions about the engine.
 * Settings travel through the script's own structures: a refresh clamps them there in place, then
 * passes the state to the engine setup code, which compares them with the values last applied and
 * acts on the differences. The getters read counters kept in the shared state, or ask the engine
 * itself once it has started. With no state, every function falls back to a neutral answer or a
 * refusal.
 */
#include "engine_functions.h"

#include <algorithm>

#include "engine_setup.h"
#include "state.h"
#include "texts.h"

namespace qzv::sound_legacy {
namespace {

// The elements of `channel` that a reset clears: the first 132 sound channels.
constexpr std::int32_t reset_flags = 132;
// The older structure counts volumes in steps from 0 to 15; they are converted to the 0 .. 256
// scale when applied.
constexpr std::int32_t top_legacy_volume = 15;

enum class Part : std::int32_t { engine = 0, volume = 1 };

// One clamped setting, with both ends of its range included.
struct Bound {
    std::int32_t AudioSetup::*field;
    std::int32_t low;
    std::int32_t high;
};

// Only the range is enforced. A bits value of 20 passes and is then built as 16-bit, and speaker 2
// and 3 both give two channels.
constexpr Bound engine_bounds[] = {
    {&AudioSetup::mixer, -1, 3},
    {&AudioSetup::mixerbuffer, 64, 65536},
    {&AudioSetup::mixerlatency, 2, 32},
    {&AudioSetup::streambuffer, 64, 1048576},
    {&AudioSetup::rate, 8000, 192000},
    {&AudioSetup::bits, 8, 33},
    {&AudioSetup::speaker, 1, 3},
    {&AudioSetup::sound_channels, 0, sound_channel_count},
    {&AudioSetup::song_channels, 0, song_channel_count},
    {&AudioSetup::cd_channels, 0, cd_channel_count},
};

constexpr std::int32_t AudioSetup::*volume_fields[] = {&AudioSetup::master_volume, &AudioSetup::sound_volume,
                                                       &AudioSetup::song_volume, &AudioSetup::cdaudio_volume};
constexpr std::int32_t LegacySetup::*legacy_volume_fields[] = {&LegacySetup::master, &LegacySetup::sound_fx,
                                                               &LegacySetup::cd_audio};

// Writes the clamped value back into the structure, so the script sees what was accepted: a rate
// of 4000 becomes 8000. Needs low <= high, as std::clamp does.
template <class S>
void hold(S& settings, std::int32_t S::*field, std::int32_t low, std::int32_t high) {
    settings.*field = std::clamp(settings.*field, low, high);
}

// The engine settings held to their ranges and written back, then the engine rebuilt when one changed. With no
// output at all the driver is 0.
std::int32_t refresh_engine(State& s) {
    // The script's flags are cleared on every refresh, even when no setting changed and the engine
    // is left running.
    std::fill_n(s.globals.channel, reset_flags, 0);
    AudioSetup& script = *s.globals.audio_setup;
    LegacySetup& legacy = *s.globals.setup;
    // With three drivers the range is 0 .. 2. The inner max keeps the upper end from becoming -1
    // when there are none.
    hold(script, &AudioSetup::driver, 0, std::max(s.built.driver_count - 1, 0));
    for (const Bound& b : engine_bounds) hold(script, b.field, b.low, b.high);
    hold(legacy, &LegacySetup::mixer, -1, 3);
    hold(legacy, &LegacySetup::rate, 8000, 192000);
    hold(legacy, &LegacySetup::bits, 8, 33);
    // Gives 1 after a completed build, and 0 when nothing changed or the engine could not start.
    return sound_engine_setup(s);
}

std::int32_t refresh_volumes(State& s) {
    for (const auto field : volume_fields) hold(*s.globals.audio_setup, field, 0, full_volume);
    for (const auto field : legacy_volume_fields) hold(*s.globals.setup, field, 0, top_legacy_volume);
    // After the first build this gives 1 only when some volume differs from the one last applied.
    return audio_volumes_apply(s);
}

// Every channel of the three tables that holds a voice, whatever the counts in force.
std::int32_t mute_all(bool muted) {
    State* s = state();
    if (s == nullptr) return 0;
    for (Bank& bank : s->banks) {
        for (Channel& c : bank.channels) {
            // A channel without a voice has nothing to mute in the engine, and its flag stays as
            // it was.
            if (!c.voice) continue;
            s->engine->set_muted(c.voice, muted);
            c.muted = muted;
        }
    }
    return 1;
}

// Runs a getter on the state, or gives 0 when there is none, so that each getter needs no null
// check of its own.
template <class F>
std::int32_t answer(F f) {
    const State* s = state();
    return s != nullptr ? f(*s) : 0;
}

}  // namespace

std::int32_t reset_sound() {
    State* s = state();
    return s != nullptr ? refresh_engine(*s) : 0;
}

std::int32_t set_volume() {
    State* s = state();
    return s != nullptr ? refresh_volumes(*s) : 0;
}

// Both parts, the engine first; 1 when both gave 1.
std::int32_t audio_refresh_setup() {
    State* s = state();
    if (s == nullptr) return 0;
    // Both results are stored before they are compared, so the volumes are applied even when the
    // engine part gave 0. After the first build, changing the rate alone rebuilds the engine but
    // returns 0, since no volume changed.
    const std::int32_t engine = refresh_engine(*s);
    const std::int32_t volumes = refresh_volumes(*s);
    return engine == 1 && volumes == 1 ? 1 : 0;
}

Result<std::int32_t> audio_refresh_setup_part(std::int32_t part) {
    State* s = state();
    if (s == nullptr) return refused;
    // The enum has a fixed underlying type, so casting any number is defined; one that matches no
    // part, such as 7, falls out of the switch and is refused.
    switch (static_cast<Part>(part)) {
        case Part::engine:
            return refresh_engine(*s) == 1 ? 1 : 0;
        case Part::volume:
            return refresh_volumes(*s) == 1 ? 1 : 0;
    }
    return refused;
}

std::int32_t audio_mute() { return mute_all(true); }
std::int32_t audio_unmute() { return mute_all(false); }

// Every one of the 304 channels, busy or not.
std::int32_t audio_is_muted() {
    return answer([](const State& s) {
        for (const Bank& bank : s.banks) {
            for (const Channel& c : bank.channels) {
                // One channel not flagged is enough for 0. Since audio_mute passes over channels
                // without a voice, an idle one can decide the answer.
                if (!c.muted) return 0;
            }
        }
        return 1;
    });
}

Dword audio_get_memoryusage(StructRef<MemoryUsage> record) {
    State* s = state();
    // A closed engine has no figures to give; the script's record is then left untouched.
    if (s == nullptr || !s->engine->started()) return {0};
    return memory_result(record, s->engine->memory());
}

std::int32_t audiolib_get_soundchannels() {
    // The three channel counts are those last taken over from the script, not the sizes of the
    // tables. A build that finds no such output sets them to 0.
    return answer([](const State& s) { return s.built.applied.sound_channels; });
}
std::int32_t audiolib_get_songchannels() {
    return answer([](const State& s) { return s.built.applied.song_channels; });
}
std::int32_t audiolib_get_cdchannels() {
    return answer([](const State& s) { return s.built.applied.cd_channels; });
}
std::int32_t audiolib_get_soundsloaded() {
    // Counts slots in use, including those whose audio could not be loaded again after a rebuild.
    return answer([](const State& s) { return s.sounds.loaded; });
}
std::int32_t audiolib_get_songsloaded() {
    return answer([](const State& s) { return s.songs.loaded; });
}
std::int32_t audiolib_get_cdsloaded() {
    // Counts open discs. A rebuild closes them all, so this drops to 0, unlike the sound and song
    // counts.
    return answer([](const State& s) { return s.discs.loaded; });
}
std::int32_t audiolib_get_soundsplaying() {
    return answer([](const State& s) { return s.banks[static_cast<std::size_t>(Kind::sound)].playing; });
}
std::int32_t audiolib_get_songsplaying() {
    return answer([](const State& s) { return s.banks[static_cast<std::size_t>(Kind::song)].playing; });
}
std::int32_t audiolib_get_cdsplaying() {
    return answer([](const State& s) { return s.banks[static_cast<std::size_t>(Kind::cd)].playing; });
}
std::int32_t audiolib_get_channelsplaying() {
    // Asks the engine directly instead of adding up the banks, hence the check that it has
    // started.
    return answer([](const State& s) { return s.engine->started() ? s.engine->voices_playing() : 0; });
}
std::int32_t audiolib_get_numdrivers() {
    return answer([](const State& s) { return s.built.driver_count; });
}
std::int32_t audiolib_get_numcddrives() {
    // The layer's own count, which can exceed the 24 drives that the table holds.
    return answer([](const State& s) { return s.discs.drive_count; });
}
std::int32_t audiolib_get_softwarechannels() {
    // The voices the engine reported at its last successful start.
    return answer([](const State& s) { return s.built.software_channels; });
}
std::int32_t audiolib_get_hardwarechannels() {
    return answer([](const State& s) { return s.built.hardware_channels; });
}

// The driver chosen at the last build; -1 when none could be.
std::int32_t audiolib_get_driver() {
    const State* s = state();
    // Without a state the answer is -1, as 0 is a valid driver. A driver that was chosen but
    // failed to start is still given.
    return s != nullptr ? s->built.driver_in_force : -1;
}

Text audiolib_get_drivername() {
    State* s = state();
    std::string name;
    if (s != nullptr && s->built.driver_in_force >= 0) name = s->engine->driver_name(s->built.driver_in_force);
    // The fallback covers both no driver in force and a driver whose name is empty.
    return name_text(name.empty() ? "Unknown Sound Driver" : name);
}

Dword audiolib_get_memoryusage() {
    State* s = state();
    if (s == nullptr || !s->engine->started()) return {0};
    return memory_result({}, s->engine->memory());
}

// The shares of the time since the last call; the record, when there is one, gets each part.
float audiolib_get_cpuusage(StructRef<CpuUsage> record) {
    State* s = state();
    if (s == nullptr || !s->engine->started()) return 0.0f;
    const audio::CpuUse use = s->engine->cpu();
    if (!record.null()) record.store({use.mixing, use.streaming, 0.0f, use.update, use.total});
    return use.total;
}

}  // namespace qzv::sound_legacy
