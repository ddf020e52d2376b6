/*
 * Loads sounds into numbered slots and plays them on the sound channels of the shared State. The
 * public functions are thin: the loading ones end in load(), which probes the file, opens it
 * through the engine and fills a slot, and the playing ones pack their arguments into a Play for
 * play(). A play starts the engine voice first and then records it in a Channel, which the change
 * functions later use to reach that voice. Slots must be loaded before they are played, and
 * reload_sounds opens their files again after an engine rebuild.
 */
#include "sounds.h"

#include <algorithm>
#include <optional>

#include "channel_functions.h"
#include "common/files/container.h"
#include "qzv/host_system.h"

namespace qzv::sound_legacy {
namespace {

// Applies from three arguments on, so a given speed of 3 plays at 8, while a play without a speed
// takes the clip's as it stands.
constexpr std::int32_t slowest_play = 8;         // the lowest speed of a play that names its own
constexpr std::int32_t legacy_top_volume = 512;  // the older channel functions count up to twice full
constexpr std::int32_t legacy_top_pan = 256;
constexpr std::int32_t legacy_centre_pan = 128;

// What a file holds: a format, raw 8-bit PCM when no format takes it, or the error to report.
struct Probe {
    audio::Format format = audio::Format::raw_pcm8;
    std::optional<ErrorCode> error;
};

// An unrecognised file is no error here: it passes as raw 8-bit PCM, and open_sound then tells the
// engine to read it so. Only a missing file and the remaining statuses stop a load.
Probe probe(const char* name) {
    const audio::Identified found = audio::identify(name);
    switch (found.status) {
        case audio::Status::ok:
            return {found.format, std::nullopt};
        case audio::Status::unrecognised:
            return {audio::Format::raw_pcm8, std::nullopt};
        case audio::Status::not_found:
            return {audio::Format::raw_pcm8, ErrorCode::sound_file_not_found};
        default:
            return {audio::Format::raw_pcm8, ErrorCode::sound_not_opened};
    }
}

// A sound's audio, decoded whole; neither audio nor error when the host cannot open a raw file.
struct Opened {
    std::unique_ptr<audio::Sound> sound;
    std::optional<ErrorCode> error;
};

// Callers must tell three outcomes apart: a sound, an error to report, or neither. The last comes
// only from the raw branch, and load() answers it with a plain refusal and no report.
Opened open_sound(State& s, const char* name, audio::Format format, bool loop) {
    const bool raw = format == audio::Format::raw_pcm8;
    if (raw && !files::HostStream::open(name, host_file_read, {})) return {};
    audio::Loaded loaded = s.engine->load(name, {.loop = loop, .raw = raw});
    if (loaded.status != audio::Status::ok) return {nullptr, ErrorCode::sound_not_opened};
    return {std::move(loaded.sound), std::nullopt};
}

// Loop must be exactly 0 or 1, since the -1 that play() accepts has no meaning before a sound
// exists. An absent count is stored as 0, and a negative one is refused before any file is
// touched.
Result<std::int32_t> load(String popped, std::int32_t loop, std::optional<std::int32_t> count) {
    State* s = state();
    if (s == nullptr || (loop != 0 && loop != 1) || (count && *count < 0)) return refused;
    // A full table gives -1 without a search, so both ways of having no slot end in the same
    // refusal.
    const std::int32_t id = s->sounds.loaded < clip_slots ? s->sounds.free_slot() : -1;
    if (id < 0) return refused;
    const char* name = resolved_name(popped.text);
    // A report names the file as the script gave it.
    const Probe found = probe(name);
    if (found.error) return load_error(*found.error, popped.text);
    Opened opened = open_sound(*s, name, found.format, loop == 1);
    if (opened.error) return load_error(*opened.error, popped.text);
    if (opened.sound == nullptr) return refused;
    if (count) opened.sound->set_loop_count(layer_loop_count(*count));
    // Made apart and moved in whole, so that a name that cannot be kept leaves the slot free and frees the sound.
    Clip clip;
    clip.format = found.format;
    // Must come before the move below, which leaves opened.sound null.
    take_lengths(clip, *opened.sound);
    clip.sound = std::move(opened.sound);
    take_defaults(clip, loop, count.value_or(0), name);
    s->sounds[id] = std::move(clip);
    // Counted only once the slot is filled, so none of the early returns above uses up a slot in
    // the count.
    ++s->sounds.loaded;
    return id;
}

// A play: the arguments that the script gave, by their count.
struct Play {
    std::int32_t id;
    // Decides which of the fields below play() heeds: volume and speed from 3, loop from 4,
    // loop_count from 5. With fewer, the defaults here are ignored in favour of the clip's values.
    int arguments;
    std::int32_t volume = full_volume;
    std::int32_t speed = own_speed;
    std::int32_t loop = -1;        // -1 the sound's
    std::int32_t loop_count = -1;  // -1 the sound's
    std::optional<std::int32_t> channel;
};

// Gives the channel number on success. The checks run from the arguments to the channels to the
// clip, so with no channels in force a valid but empty slot gives none_in_force and not refused.
Result<std::int32_t> play(const Play& p) {
    State* s = state();
    if (s == nullptr || !ClipTable::holds(p.id) || p.loop < -1 || p.loop > 1 || p.loop_count < -1) return refused;
    // Only reserved channels can be named. With 4 reserved, 0 to 3 are open to a named play, and 4
    // is refused even when it is idle.
    if (p.channel && (*p.channel < 0 || *p.channel >= s->reserved_sound_channels)) return refused;
    Bank& bank = s->bank(Kind::sound);
    const std::int32_t count = s->count(bank);
    if (count == 0) return none_in_force;
    // A reservation may outlast a rebuild to fewer channels: the channels that went are not there to be named.
    if (p.channel && *p.channel >= count) return refused;
    // A script may pass -1 to keep the sound's own loop while still giving a later argument, so
    // the argument count alone does not settle it.
    const bool given_loop = p.arguments >= 4 && p.loop != -1;
    const bool given_count = p.arguments >= 5 && p.loop_count != -1;
    std::int32_t ch = -1;
    if (p.channel) {
        ch = *p.channel;
        // A named channel that still holds a voice is refused and its voice plays on; no other
        // channel is tried.
        if (bank[ch].voice) return refused;
    } else {
        ch = free_channel(*s, bank, s->reserved_sound_channels);
        if (ch < 0) return none_in_force;
    }
    const Clip& clip = s->sounds[p.id];
    // A slot that has never been loaded passes the range check on the id and is caught here,
    // before the sound is dereferenced.
    if (clip.sound == nullptr) return refused;
    // With full volume at 256, a play given volume 300 and speed 3 runs at 256 and 8.
    const std::int32_t volume = p.arguments <= 2 ? clip.volume : std::clamp(p.volume, 0, full_volume);
    const std::int32_t speed = p.arguments <= 2 ? clip.speed : std::max(p.speed, slowest_play);
    audio::PlayOptions options{
        .group = audio::Group::sounds,
        .volume = static_cast<float>(volume) / full_volume,
        .pan = layer_pan(clip.pan),
        .frequency = speed_frequency(speed, clip.default_frequency),
    };
    if (given_loop) options.loop = p.loop == 1;
    if (given_count) options.loop_count = layer_loop_count(p.loop_count);
    // Started before the channel is touched, so a play that the engine turns down leaves the
    // channel's record as it was.
    const audio::Voice voice = s->engine->play(*clip.sound, options);
    if (!voice) return refused;
    Channel& c = bank[ch];
    // Clears what an earlier play left, so that fields not set below start from their defaults.
    c = Channel{};
    c.voice = voice;
    // Borrowed: the clip keeps ownership, so this pointer is good only as long as the clip holds
    // the same sound.
    c.sound = clip.sound.get();
    c.id = p.id;
    c.default_frequency = clip.default_frequency;
    // The record keeps the loop and count in effect, never the -1 that stood for the sound's own.
    c.loop = given_loop ? p.loop : clip.loop;
    c.loop_count = given_count ? p.loop_count : clip.loop_count;
    c.volume = volume;
    c.speed = speed;
    c.pan = clip.pan;
    c.playing = true;
    count_start(*s, bank, ch);
    return ch;
}

// Centred at 128, the left side reaching full left at 0 and the right side beginning half way to the right.
float legacy_pan(std::int32_t pan) {
    // The left side divides by 256 and not by 128, so without this case 0 would come out as -0.5.
    // For comparison, 64 gives -0.25 and 192 gives 0.75.
    if (pan == 0) return -1.0f;
    if (pan < legacy_centre_pan) return -static_cast<float>(legacy_centre_pan - pan) / full_volume;
    if (pan == legacy_centre_pan) return 0.0f;
    return static_cast<float>(pan) / full_volume;
}

}  // namespace

// Works on the slots in place, so the ids that scripts hold stay valid. Each file is opened in the
// format found at its first load, without probing again.
void reload_sounds(State& s) {
    for (Clip& clip : s.sounds.slots) {
        if (!clip.in_use) continue;
        Opened opened = open_sound(s, clip.name.c_str(), clip.format, clip.loop == 1);
        if (opened.error) report_load("SOUND_LOAD", *opened.error, clip.name);
        // Covers a reported error as well as a raw file that could not be opened. The slot stays
        // in use, and the loop goes on to the next one.
        if (opened.sound == nullptr) continue;
        opened.sound->set_loop_count(layer_loop_count(clip.loop_count));
        take_lengths(clip, *opened.sound);
        clip.frequency = speed_frequency(clip.speed, clip.default_frequency);
        clip.sound = std::move(opened.sound);
    }
}

Result<std::int32_t> sound_load(String name) { return load(name, 0, std::nullopt); }
Result<std::int32_t> sound_load_looped(String name, std::int32_t loop) { return load(name, loop, std::nullopt); }
Result<std::int32_t> sound_load_counted(String name, std::int32_t loop, std::int32_t count) {
    return load(name, loop, count);
}
// Neither this nor load_wav forces a format: the probe of the file decides, exactly as for
// sound_load_looped.
Result<std::int32_t> load_pcm(String name, std::int32_t loop) { return load(name, loop, std::nullopt); }
Result<std::int32_t> load_wav(String name, std::int32_t loop) { return load(name, loop, std::nullopt); }

Result<std::int32_t> sound_play(std::int32_t id) { return play({.id = id, .arguments = 1}); }
// Two arguments are an id and a channel, so volume and speed still come from the clip.
Result<std::int32_t> sound_play_on(std::int32_t id, std::int32_t channel) {
    return play({.id = id, .arguments = 2, .channel = channel});
}
Result<std::int32_t> sound_play_at(std::int32_t id, std::int32_t volume, std::int32_t speed) {
    return play({.id = id, .arguments = 3, .volume = volume, .speed = speed});
}
Result<std::int32_t> sound_play_looped(std::int32_t id, std::int32_t volume, std::int32_t speed, std::int32_t loop) {
    return play({.id = id, .arguments = 4, .volume = volume, .speed = speed, .loop = loop});
}
Result<std::int32_t> sound_play_counted(std::int32_t id, std::int32_t volume, std::int32_t speed, std::int32_t loop,
                                        std::int32_t count) {
    return play({.id = id, .arguments = 5, .volume = volume, .speed = speed, .loop = loop, .loop_count = count});
}
Result<std::int32_t> sound_play_counted_on(std::int32_t id, std::int32_t volume, std::int32_t speed, std::int32_t loop,
                                           std::int32_t count, std::int32_t channel) {
    return play({.id = id,
                 .arguments = 6,
                 .volume = volume,
                 .speed = speed,
                 .loop = loop,
                 .loop_count = count,
                 .channel = channel});
}

// The range check comes first: with no channels in force, a count of 1 is refused and only 0
// reaches none_in_force. Voices already playing on the newly reserved channels are left alone.
Result<std::int32_t> sound_reserve_channels(std::int32_t count) {
    State* s = state();
    if (s == nullptr) return refused;
    const std::int32_t in_force = s->count(s->bank(Kind::sound));
    if (count < 0 || count > in_force) return refused;
    if (in_force == 0) return none_in_force;
    s->reserved_sound_channels = count;
    return 1;
}

// Only a channel in force can be named, and the volume counts up to 512, twice full.
Result<std::int32_t> change_channel(std::int32_t ch, std::int32_t volume, std::int32_t pan) {
    State* s = state();
    if (s == nullptr) return refused;
    Bank& bank = s->bank(Kind::sound);
    if (ch < 0 || ch >= s->count(bank)) return refused;
    Channel& c = bank[ch];
    // An idle channel answers 0, and its record stays unchanged.
    if (!c.voice) return 0;
    c.volume = std::clamp(volume, 0, legacy_top_volume);
    c.pan = std::clamp(pan, 0, legacy_top_pan);
    // The divisor is the normal full volume, so 384 becomes 1.5 and 512 becomes 2.0.
    s->engine->set_volume(c.voice, static_cast<float>(c.volume) / full_volume);
    s->engine->set_pan(c.voice, legacy_pan(c.pan));
    return 1;
}

// The volume counts up to 512, which is full here.
Result<std::int32_t> soundchannel_change(std::int32_t ch, std::int32_t volume, std::int32_t speed) {
    return on_channel<Kind::sound>(ch, [&](State& s, Bank&, Channel& c) -> std::int32_t {
        if (!c.voice) return none_in_force;
        const std::int32_t v = std::clamp(volume, 0, legacy_top_volume);
        const std::int32_t sp = std::clamp(speed, 0, top_speed);
        // Speed and volume are tried independently, and each is recorded only when the engine
        // accepts it. A failed speed therefore does not hold back the volume, but the result is 1
        // only when both succeed.
        bool taken = s.engine->set_frequency(c.voice, speed_frequency(sp, c.default_frequency)) == audio::Status::ok;
        if (taken) c.speed = sp;
        // Here 256 is half volume, whereas change_channel sends 1.0 for the same number.
        if (s.engine->set_volume(c.voice, static_cast<float>(v) / legacy_top_volume) == audio::Status::ok) {
            c.volume = v;
        } else {
            taken = false;
        }
        return taken ? 1 : none_in_force;
    });
}

}  // namespace qzv::sound_legacy
