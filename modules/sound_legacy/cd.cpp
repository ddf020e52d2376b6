/*
 * Plays CD audio by opening a drive's disc as one sound, giving it a list of tracks and starting
 * that as a voice on a channel of the CD bank. A play is recorded twice, in the Drive and in the
 * Channel whose id is the drive's number. The two must stay in step, because release() in
 * channels.cpp finds the disc to close through that id. Once a frame, channels_update moves
 * track_playing on and frees the channels whose voice has ended.
 */
#include "cd.h"

#include <algorithm>
#include <span>

#include "channel_functions.h"
#include "clip_functions.h"

namespace qzv::sound_legacy {
namespace {

// The disc's tracks in order, from which every play takes its list.
constexpr auto track_index = [] {
    std::array<int, max_tracks> list{};
    for (int i = 0; i < max_tracks; ++i) list[static_cast<std::size_t>(i)] = i;
    return list;
}();

// What a play from `track` runs through: that track, or in a continuous mode it and every later one.
std::span<const int> track_list(const Drive& drive, std::int32_t track, std::int32_t mode) {
    // The caller must have checked that track lies in 1 .. drive.tracks; past the disc's end the
    // count can go negative and become a huge size. On a disc of 10 tracks, a continuous play from
    // track 4 takes 10 - 4 + 1 = 7 entries, indices 3 to 9.
    const std::int32_t count = (mode & continuous_mode) != 0 ? drive.tracks - track + 1 : 1;
    return {track_index.data() + track - 1, static_cast<std::size_t>(count)};
}

// Opens the drive's disc anew and learns its tracks; false when there is no disc to play.
bool open_disc(State& s, std::int32_t number, Drive& drive, std::int32_t mode) {
    s.discs.release(drive);
    audio::Loaded opened = s.engine->open_drive(number, (mode & looped_mode) != 0);
    if (opened.status != audio::Status::ok) return false;
    drive.disc = std::move(opened.sound);
    ++s.discs.loaded;
    const audio::Sound& disc = *drive.disc;
    // Capped so that a track list never runs past the end of track_index.
    drive.tracks = std::min(disc.track_count(), max_tracks);
    drive.length_ms = held_int(disc.length(audio::Unit::ms).value_or(0));
    for (std::int32_t t = 0; t < drive.tracks; ++t) {
        drive.track_ms[static_cast<std::size_t>(t)] = held_int(disc.track_length_ms(t).value_or(0));
    }
    return true;
}

// A disc that stays open after a play that failed is closed by the next play of its drive.
Result<std::int32_t> play(std::int32_t number, std::int32_t track, std::int32_t mode) {
    State* s = state();
    if (s == nullptr || !Discs::holds(number) || track < 1 || track > max_tracks || mode < 0 || mode > last_mode) {
        return refused;
    }
    Bank& bank = s->bank(Kind::cd);
    const std::int32_t count = s->count(bank);
    if (count == 0) return none_in_force;
    Drive& drive = s->discs[number];
    // What a play displaces is let go in full: its disc closes and its count goes.
    std::int32_t ch = -1;
    // With a single channel in force a play takes it over whichever drive it serves, so another
    // drive's disc may close here.
    if (count == 1) {
        ch = 0;
        stop_and_release(*s, bank, ch);
    } else if (drive.playing && bank.holds(drive.channel)) {
        ch = drive.channel;
        stop_and_release(*s, bank, ch);
    } else {
        ch = free_channel(*s, bank, 0);
        if (ch < 0) return none_in_force;
    }
    // Any displaced play has already ended by now, so a refusal from here on does not bring it
    // back. Both track tests must come before track_list, which relies on them.
    if (!open_disc(*s, number, drive, mode) || drive.tracks == 0 || track > drive.tracks) return refused;
    audio::Sound& disc = *drive.disc;
    if (disc.set_track_list(track_list(drive, track, mode)) != audio::Status::ok) return refused;
    // -1 marks a value not set; the one chosen here replaces it in the drive once the play starts.
    const std::int32_t speed = drive.speed == -1 ? own_speed : drive.speed;
    const std::int32_t pan = drive.pan == -1 ? centre_pan : drive.pan;
    const std::int32_t volume = truncated(disc.volume() * full_volume);
    const float frequency = speed_frequency(speed, disc.frequency());
    const audio::PlayOptions options{
        .group = audio::Group::cd,
        .volume = static_cast<float>(volume) / full_volume,
        .pan = layer_pan(pan),
        .frequency = frequency,
    };
    const audio::Voice voice = s->engine->play(disc, options);
    // Nothing is recorded on the channel before a voice exists, so a failed start leaves it free
    // and uncounted.
    if (!voice) return refused;
    drive.voice = voice;
    // first_track is the base for follow_track, which adds the list entry reached: a play begun at
    // track 4 and now on entry 2 is playing track 6.
    drive.first_track = drive.track_playing = track;
    drive.mode = mode;
    drive.volume = volume;
    drive.speed = speed;
    drive.pan = pan;
    drive.default_frequency = disc.frequency();
    drive.frequency = frequency;
    drive.playing = true;
    drive.channel = ch;
    Channel& c = bank[ch];
    // release() leaves the muted flag and the old settings behind, so the whole record is reset
    // first.
    c = Channel{};
    c.voice = voice;
    // The drive owns the disc, so this pointer holds only until the disc is released.
    c.sound = &disc;
    c.id = number;
    c.default_frequency = drive.default_frequency;
    c.frequency = frequency;
    c.layer_pan = layer_pan(pan);
    c.mode = mode;
    c.volume = volume;
    c.speed = speed;
    c.pan = pan;
    c.playing = true;
    count_start(*s, bank, ch);
    return ch;
}

template <std::int32_t Drive::*Field, std::int32_t High>
Result<std::int32_t> drive_set(std::int32_t number, std::int32_t value) {
    State* s = state();
    if (s == nullptr || !Discs::holds(number)) return refused;
    // A script cannot bring back the -1 for unset, since values are clamped at 0: a speed of -1
    // becomes 0, and 2000 becomes 1024.
    s->discs[number].*Field = std::clamp(value, 0, High);
    return 1;
}

// A value of a drive with an open disc, over `divisor`.
template <std::int32_t Drive::*Field, std::int32_t Divisor = 1>
Result<std::int32_t> drive_get(std::int32_t number) {
    State* s = state();
    if (s == nullptr || !Discs::holds(number)) return refused;
    const Drive& drive = s->discs[number];
    // What counts is an open disc, not a running play, so a speed set while no disc is open reads
    // as -1.
    return drive.disc != nullptr ? drive.*Field / Divisor : none_in_force;
}

// Runs `f(state, channel, drive)` on a busy CD channel; -1 on a free one.
template <class F>
Result<std::int32_t> on_disc_channel(std::int32_t ch, F f) {
    return on_channel<Kind::cd>(ch, [&](State& s, Bank&, Channel& c) -> std::int32_t {
        // A channel that was let go has id -1, so the id is tested before it indexes the discs.
        if (!c.voice || !Discs::holds(c.id) || s.discs[c.id].disc == nullptr) return none_in_force;
        return f(s, c, s.discs[c.id]);
    });
}

template <audio::Unit U, std::int32_t Divisor>
Result<std::int32_t> track_position(std::int32_t ch) {
    return on_disc_channel(ch, [](State& s, Channel& c, Drive&) {
        const std::optional<std::int64_t> at = s.engine->position(c.voice, U);
        return at ? held_int(*at / Divisor) : none_in_force;
    });
}

}  // namespace

Result<std::int32_t> cd_play(std::int32_t track, std::int32_t mode) { return play(0, track, mode); }
Result<std::int32_t> cd_play_on(std::int32_t drive, std::int32_t track, std::int32_t mode) {
    return play(drive, track, mode);
}

// A drive's settings are for its next play; a play in progress keeps its own (the channel setters change that).
Result<std::int32_t> cd_set_volume(std::int32_t drive, std::int32_t v) {
    return drive_set<&Drive::volume, full_volume>(drive, v);
}
Result<std::int32_t> cd_set_speed(std::int32_t drive, std::int32_t v) {
    return drive_set<&Drive::speed, top_speed>(drive, v);
}
Result<std::int32_t> cd_set_pan(std::int32_t drive, std::int32_t v) {
    return drive_set<&Drive::pan, top_pan>(drive, v);
}
Result<std::int32_t> cd_get_volume(std::int32_t drive) { return drive_get<&Drive::volume>(drive); }
Result<std::int32_t> cd_get_speed(std::int32_t drive) { return drive_get<&Drive::speed>(drive); }
Result<std::int32_t> cd_get_pan(std::int32_t drive) { return drive_get<&Drive::pan>(drive); }
Result<std::int32_t> cd_get_numtracks(std::int32_t drive) { return drive_get<&Drive::tracks>(drive); }
Result<std::int32_t> cd_get_length(std::int32_t drive) { return drive_get<&Drive::length_ms, ms_per_second>(drive); }
Result<std::int32_t> cd_get_lengthms(std::int32_t drive) { return drive_get<&Drive::length_ms>(drive); }

Dword cd_get_memoryusage(std::int32_t drive, StructRef<MemoryUsage> record) {
    State* s = state();
    if (s == nullptr || !Discs::holds(drive) || s->discs[drive].disc == nullptr) return {0};
    return memory_result(record, s->discs[drive].disc->memory());
}

// The drive's name while it has a disc open.
Text cd_get_name(std::int32_t drive) {
    State* s = state();
    if (s == nullptr || !Discs::holds(drive) || s->discs[drive].disc == nullptr) return {null_text};
    return {s->discs.names[static_cast<std::size_t>(drive)]};
}

// follow_track refreshes this once a frame and keeps the last track when the position cannot be
// read.
Result<std::int32_t> cdchannel_get_trackplaying(std::int32_t ch) {
    return on_disc_channel(ch, [](State&, Channel&, Drive& d) { return d.track_playing; });
}

Result<std::int32_t> cdchannel_get_tracklength(std::int32_t ch) {
    return on_disc_channel(ch, [](State&, Channel&, Drive& d) { return d.playing_track_ms() / ms_per_second; });
}

Result<std::int32_t> cdchannel_get_tracklengthms(std::int32_t ch) {
    return on_disc_channel(ch, [](State&, Channel&, Drive& d) { return d.playing_track_ms(); });
}

Result<std::int32_t> cdchannel_get_tracktime(std::int32_t ch) {
    return track_position<audio::Unit::track_ms, ms_per_second>(ch);
}

Result<std::int32_t> cdchannel_get_tracktimems(std::int32_t ch) { return track_position<audio::Unit::track_ms, 1>(ch); }

Text cdchannel_get_trackname(std::int32_t ch) {
    State* s = state();
    if (s == nullptr || !s->bank(Kind::cd).holds(ch) || s->count(s->bank(Kind::cd)) == 0) return {null_text};
    const Channel& c = s->bank(Kind::cd)[ch];
    if (!c.voice || !Discs::holds(c.id) || s->discs[c.id].disc == nullptr) return {null_text};
    const Drive& d = s->discs[c.id];
    // Tracks count from 1 here and from 0 in the layer, so track 1 asks for name 0.
    if (d.track_playing < 1 || d.track_playing > d.tracks) return {null_text};
    return name_text(d.disc->track_name(d.track_playing - 1));
}

// Plays another track in the drive's mode, paused and muted as the channel was; a play that fails lets the channel
// go.
Result<std::int32_t> cdchannel_set_track(std::int32_t ch, std::int32_t track) {
    if (track < 1 || track > max_tracks) return refused;
    return on_channel<Kind::cd>(ch, [ch, track](State& s, Bank& bank, Channel& c) -> std::int32_t {
        if (!c.voice || !Discs::holds(c.id)) return 0;
        Drive& d = s.discs[c.id];
        if (d.disc == nullptr || track > d.tracks) return 0;
        // Set before the stop, so that the old voice plays on if the list is turned down.
        if (d.disc->set_track_list(track_list(d, track, d.mode)) != audio::Status::ok) return 0;
        // Only the voice stops. A release() here would close the disc that is about to play again
        // and lower the bank's count of plays, which carries over to the new voice.
        s.engine->stop(c.voice);
        // Taken from the channel rather than the drive, so what the channel setters changed
        // survives the switch.
        const audio::PlayOptions options{
            .group = audio::Group::cd,
            .volume = static_cast<float>(c.volume) / full_volume,
            .pan = c.layer_pan,
            .frequency = c.frequency,
            .paused = c.paused,
            .muted = c.muted,
        };
        const audio::Voice voice = s.engine->play(*d.disc, options);
        if (!voice) {
            // The old voice is gone by now, so the channel is freed, which also closes the disc.
            release(s, bank, ch);
            return 0;
        }
        d.first_track = d.track_playing = track;
        c.voice = d.voice = voice;
        return 1;
    });
}

}  // namespace qzv::sound_legacy
