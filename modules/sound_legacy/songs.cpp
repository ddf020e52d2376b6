/*
 * Loads songs into the slots of a table, plays them on the song channels and answers the script's
 * questions about both. A load streams the file, sorts it into stream, tracker or MIDI, and fills
 * a slot; a play copies the slot's settings into a channel and keeps the engine's voice there.
 * Slot functions start from a song's id, channel functions from a channel that leads back to its
 * song through `id`. The helpers in the unnamed namespace do the shared tests, so the order of
 * those tests decides which error value a script sees. After an engine rebuild the slots are
 * filled again under the same ids.
 */
#include "songs.h"

#include <new>
#include <optional>

#include "channel_functions.h"

namespace qzv::sound_legacy {
namespace {

// Stored in a slot at load and reported by `song_get_pansep`. A reload keeps it, since `take_song`
// does not write it.
constexpr std::int32_t pan_separation = 256;

SongKind kind_of(audio::Format format) {
    switch (format) {
        case audio::Format::wav:
        case audio::Format::ogg_vorbis:
        case audio::Format::mpeg:
            return SongKind::stream;
        case audio::Format::it:
        case audio::Format::mod:
        case audio::Format::s3m:
        case audio::Format::xm:
            return SongKind::tracker;
        case audio::Format::midi:
            return SongKind::midi;
        // Any other format counts as no song, which `take_song` turns into `song_format_refused`.
        default:
            return SongKind::none;
    }
}

// Streams the song's file; the error to report when it cannot.
std::optional<ErrorCode> open_song(State& s, const char* name, bool loop, std::unique_ptr<audio::Sound>& sound) {
    // A missing file gets an error of its own; every other failure is reported as not opened.
    // `sound` is written only on success.
    audio::Loaded loaded = s.engine->load(name, {.stream = true, .loop = loop});
    if (loaded.status == audio::Status::not_found) return ErrorCode::song_file_not_found;
    if (loaded.status != audio::Status::ok) return ErrorCode::song_not_opened;
    sound = std::move(loaded.sound);
    return std::nullopt;
}

// Gives the slot the song's audio with its kind, lengths and music channels (their volumes as the file has them,
// none muted). A kind that is no song's, or a table that cannot be had, leaves the slot as it was.
std::optional<ErrorCode> take_song(Clip& clip, std::unique_ptr<audio::Sound>& sound) {
    const SongKind kind = kind_of(sound->format());
    if (kind == SongKind::none) return ErrorCode::song_format_refused;
    // Stays -1 for a stream, which has no music channels; its `music` table stays null.
    std::int32_t count = -1;
    std::unique_ptr<MusicChannel[]> music;
    if (kind != SongKind::stream) {
        count = sound->music_channels();
        // The `nothrow` form turns a lack of memory into an error code here instead of an
        // exception.
        music.reset(new (std::nothrow) MusicChannel[static_cast<std::size_t>(count)]);
        if (music == nullptr) return ErrorCode::out_of_memory;
        for (std::int32_t c = 0; c < count; ++c) {
            // The layer counts from 0 to 1, the script to 256: 0.5 becomes 128. A volume that the
            // layer cannot give counts as 0.
            music[static_cast<std::size_t>(c)].volume =
                truncated(sound->music_channel_volume(c).value_or(0.0f) * full_volume);
        }
    }
    // The error returns lie above this line, so a refused song has changed nothing in the slot.
    clip.kind = kind;
    clip.format = sound->format();
    take_lengths(clip, *sound);
    clip.music_count = count;
    clip.music = std::move(music);
    clip.orders = kind == SongKind::tracker ? held_int(sound->length(audio::Unit::order).value_or(0)) : 0;
    clip.patterns = kind == SongKind::tracker ? held_int(sound->length(audio::Unit::pattern).value_or(0)) : 0;
    // Moved last, because the lines above still read the format and lengths through `sound`.
    clip.sound = std::move(sound);
    return std::nullopt;
}

// `count` is empty when the script gave none, which differs from a given 0: only a given count is
// passed to the layer. A loop other than 0 or 1, or a negative count, is refused before the file
// is touched.
Result<std::int32_t> load(String popped, std::int32_t loop, std::optional<std::int32_t> count) {
    State* s = state();
    if (s == nullptr || (loop != 0 && loop != 1) || (count && *count < 0)) return refused;
    const std::int32_t id = s->songs.loaded < clip_slots ? s->songs.free_slot() : -1;
    if (id < 0) return refused;
    const char* name = resolved_name(popped.text);
    std::unique_ptr<audio::Sound> sound;
    // Filled aside and moved into the table only when complete, so a failed load leaves the slot
    // free and `loaded` as it was.
    Clip clip;
    std::optional<ErrorCode> error = open_song(*s, name, loop == 1, sound);
    if (!error) error = take_song(clip, sound);
    if (error) return load_error(*error, popped.text);
    if (count) clip.sound->set_loop_count(layer_loop_count(*count));
    take_defaults(clip, loop, count.value_or(0), name);
    clip.pan_separation = pan_separation;
    s->songs[id] = std::move(clip);
    ++s->songs.loaded;
    return id;
}

// `arguments` is how many the script gave, and -1 for the loop or the count means the song's own
// setting. With `song_play_counted(id, -1, 2)` the loop comes from the slot and the count is 2.
// The result is the channel, or -1 when the bank has no channels or none is free.
Result<std::int32_t> play(std::int32_t id, int arguments, std::int32_t loop, std::int32_t loop_count) {
    State* s = state();
    if (s == nullptr || !ClipTable::holds(id) || loop < -1 || loop > 1 || loop_count < -1) return refused;
    Bank& bank = s->bank(Kind::song);
    const std::int32_t count = s->count(bank);
    if (count == 0) return none_in_force;
    Clip* song = s->songs.used(id);
    if (song == nullptr) return refused;
    // What a play displaces is let go in full, so that nothing of it acts on the new play.
    std::int32_t ch = -1;
    // A single channel is taken over by whatever song comes next. With more, a song already
    // playing starts again on its own channel, and another one needs a free channel.
    if (count == 1) {
        ch = 0;
        stop_and_release(*s, bank, ch);
    } else if (song->playing && bank.holds(song->channel)) {
        ch = song->channel;
        stop_and_release(*s, bank, ch);
    } else {
        ch = free_channel(*s, bank, 0);
        if (ch < 0) return none_in_force;
    }
    if (song->sound == nullptr) return refused;
    const bool given_loop = arguments >= 2 && loop != -1;
    const bool given_count = arguments >= 3 && loop_count != -1;
    audio::PlayOptions options{
        .group = audio::Group::songs,
        .volume = static_cast<float>(song->volume) / full_volume,
        .pan = layer_pan(song->pan),
        .frequency = speed_frequency(song->speed, song->default_frequency),
    };
    // Left unset, the option does not override what was set on the sound at load.
    if (given_loop) options.loop = loop == 1;
    if (given_count) options.loop_count = layer_loop_count(loop_count);
    const audio::Voice voice = s->engine->play(*song->sound, options);
    if (!voice) return refused;
    // Marked only once there is a voice, so a play that the engine refuses does not count as
    // playing.
    song->playing = true;
    song->channel = ch;
    Channel& c = bank[ch];
    // Clears what an earlier play left in the channel before the new values go in.
    c = Channel{};
    c.voice = voice;
    // A plain pointer: the slot keeps ownership of the audio.
    c.sound = song->sound.get();
    c.id = id;
    c.default_frequency = song->default_frequency;
    c.kind = static_cast<std::int32_t>(song->kind);
    c.loop = given_loop ? loop : song->loop;
    c.loop_count = given_count ? loop_count : song->loop_count;
    c.volume = song->volume;
    c.speed = song->speed;
    c.pan = song->pan;
    c.playing = true;
    count_start(*s, bank, ch);
    return ch;
}

// A song of a kind that has music channels; -1 for a stream or an empty slot.
template <class F>
Result<std::int32_t> on_music(std::int32_t id, F f) {
    // MIDI songs pass this test, since they have music channels too; questions about orders and
    // patterns must check for a tracker themselves.
    State* s = state();
    if (s == nullptr || !ClipTable::holds(id)) return refused;
    const Clip* song = s->songs.used(id);
    if (song == nullptr || song->kind == SongKind::stream) return none_in_force;
    return f(*song);
}

// Runs `f(state, song, music channel)` on a music channel, tested in this order: INT_MIN for an id outside the
// table, `empty` for an empty slot, -1 for a stream, INT_MIN for a channel that the song does not have.
template <class F>
Result<std::int32_t> on_music_channel(std::int32_t id, std::int32_t c, std::int32_t empty, F f) {
    State* s = state();
    if (s == nullptr || !ClipTable::holds(id)) return refused;
    Clip* song = s->songs.used(id);
    if (song == nullptr) return empty;
    if (song->kind == SongKind::stream) return none_in_force;
    MusicChannel* m = song->music_channel(c);
    if (m == nullptr) return refused;
    return f(*s, *song, *m);
}

// Gives the layer a music channel's volume, 0 .. 256.
bool tell(Clip& song, std::int32_t c, std::int32_t volume) {
    return song.sound != nullptr &&
           song.sound->set_music_channel_volume(c, static_cast<float>(volume) / full_volume) == audio::Status::ok;
}

// Runs `f(state, channel, song)` on a busy song channel; -1 on a free one.
template <class F>
Result<std::int32_t> on_playing_song(std::int32_t ch, F f) {
    return on_channel<Kind::song>(ch, [&](State& s, Bank&, Channel& c) -> std::int32_t {
        // Busy means that the channel has a voice and that the song it names is still in its slot.
        Clip* song = s.songs.used(c.id);
        if (!c.voice || song == nullptr) return none_in_force;
        return f(s, c, *song);
    });
}

// The place of a tracker module's play in the unit; -1 for another kind.
template <audio::Unit U>
Result<std::int32_t> tracker_place(std::int32_t ch) {
    return on_playing_song(ch, [](State& s, Channel& c, Clip&) {
        if (c.kind != static_cast<std::int32_t>(SongKind::tracker)) return none_in_force;
        const std::optional<std::int64_t> at = s.engine->position(c.voice, U);
        return at ? held_int(*at) : none_in_force;
    });
}

}  // namespace

// Opens the songs in use again from their stored names, keeping ids, volume, speed and pan. Music
// channels start afresh with the file's volumes and no mutes. One that fails is reported and the
// rest still follow.
void reload_songs(State& s) {
    for (Clip& song : s.songs.slots) {
        if (!song.in_use) continue;
        std::unique_ptr<audio::Sound> sound;
        std::optional<ErrorCode> error = open_song(s, song.name.c_str(), song.loop == 1, sound);
        if (!error) error = take_song(song, sound);
        if (error) {
            report_load("SONG_LOAD", *error, song.name);
            continue;
        }
        // The count belongs to the sound object, so the new one has to be told again.
        song.sound->set_loop_count(layer_loop_count(song.loop_count));
        song.frequency = speed_frequency(song.speed, song.default_frequency);
    }
}

Result<std::int32_t> song_load(String name) { return load(name, 0, std::nullopt); }
Result<std::int32_t> song_load_looped(String name, std::int32_t loop) { return load(name, loop, std::nullopt); }
Result<std::int32_t> song_load_counted(String name, std::int32_t loop, std::int32_t count) {
    return load(name, loop, count);
}

// The number after the id tells `play` how many arguments the script gave; the -1s fill the places
// of the others.
Result<std::int32_t> song_play(std::int32_t id) { return play(id, 1, -1, -1); }
Result<std::int32_t> song_play_looped(std::int32_t id, std::int32_t loop) { return play(id, 2, loop, -1); }
Result<std::int32_t> song_play_counted(std::int32_t id, std::int32_t loop, std::int32_t count) {
    return play(id, 3, loop, count);
}

Result<std::int32_t> song_get_numchannels(std::int32_t id) {
    return on_music(id, [](const Clip& song) { return song.music_count; });
}

Result<std::int32_t> song_get_pansep(std::int32_t id) {
    return on_music(id, [](const Clip& song) { return song.pan_separation; });
}

// A MIDI song gets -1 here although it has music channels, because only tracker modules have
// orders.
Result<std::int32_t> song_get_numorders(std::int32_t id) {
    return on_music(id, [](const Clip& song) { return song.kind == SongKind::tracker ? song.orders : none_in_force; });
}

Result<std::int32_t> song_get_numpatterns(std::int32_t id) {
    return on_music(id,
                    [](const Clip& song) { return song.kind == SongKind::tracker ? song.patterns : none_in_force; });
}

// Gives the stored volume, so a muted channel still reports the one that unmuting brings back.
Result<std::int32_t> song_get_channelvolume(std::int32_t id, std::int32_t c) {
    return on_music_channel(id, c, none_in_force, [](State&, Clip&, MusicChannel& m) { return m.volume; });
}

// Answers 0 where the other functions refuse: an id outside the table, an empty slot or a channel
// the song lacks. Only a stream gives -1.
std::int32_t song_is_channelmuted(std::int32_t id, std::int32_t c) {
    State* s = state();
    if (s == nullptr || !ClipTable::holds(id) || s->count(s->bank(Kind::song)) == 0) return 0;
    Clip* song = s->songs.used(id);
    if (song == nullptr) return 0;
    if (song->kind == SongKind::stream) return none_in_force;
    const MusicChannel* m = song->music_channel(c);
    return m != nullptr && m->muted ? 1 : 0;
}

// The mute is not consulted: a muted channel is heard again at the new volume.
Result<std::int32_t> song_set_channelvolume(std::int32_t id, std::int32_t c, std::int32_t volume) {
    return on_music_channel(id, c, 0, [&](State&, Clip& song, MusicChannel& m) -> std::int32_t {
        // 300 is taken as 256 and -5 as 0. The slot keeps the new volume only if the layer
        // accepted it.
        const std::int32_t v = std::clamp(volume, 0, full_volume);
        if (!tell(song, c, v)) return 0;
        m.volume = v;
        return 1;
    });
}

Result<std::int32_t> song_mutechannel(std::int32_t id, std::int32_t c) {
    return on_music_channel(id, c, 0, [c](State& s, Clip& song, MusicChannel& m) -> std::int32_t {
        if (s.count(s.bank(Kind::song)) == 0) return none_in_force;
        // 0 for a channel already muted, so a 1 means that this call changed something.
        if (m.muted || !tell(song, c, 0)) return 0;
        m.muted = true;
        return 1;
    });
}

// The music channel is tested before the kind, so any channel of a stream or an empty slot is refused.
Result<std::int32_t> song_unmutechannel(std::int32_t id, std::int32_t c) {
    State* s = state();
    if (s == nullptr || !ClipTable::holds(id)) return refused;
    Clip& song = s->songs[id];
    MusicChannel* m = song.music_channel(c);
    if (m == nullptr) return refused;
    if (song.kind == SongKind::stream) return none_in_force;
    if (s->count(s->bank(Kind::song)) == 0) return none_in_force;
    if (!m->muted || !tell(song, c, m->volume)) return 0;
    m->muted = false;
    return 1;
}

// In orders for a tracker module, in PCM bytes for the others.
Result<std::int32_t> songchannel_get_pos(std::int32_t ch) {
    // -1 also when the layer has no position to give.
    return on_playing_song(ch, [](State& s, Channel& c, Clip&) {
        const bool tracker = c.kind == static_cast<std::int32_t>(SongKind::tracker);
        const std::optional<std::int64_t> at =
            s.engine->position(c.voice, tracker ? audio::Unit::order : audio::Unit::bytes);
        return at ? held_int(*at) : none_in_force;
    });
}

Result<std::int32_t> songchannel_get_pos_first() { return songchannel_get_pos(0); }
Result<std::int32_t> songchannel_get_row(std::int32_t ch) { return tracker_place<audio::Unit::row>(ch); }
Result<std::int32_t> songchannel_get_row_first() { return songchannel_get_row(0); }
Result<std::int32_t> songchannel_get_order(std::int32_t ch) { return tracker_place<audio::Unit::order>(ch); }
Result<std::int32_t> songchannel_get_pattern(std::int32_t ch) { return tracker_place<audio::Unit::pattern>(ch); }

// The rows of the pattern playing.
Result<std::int32_t> songchannel_get_numrows(std::int32_t ch) {
    return on_playing_song(ch, [](State&, Channel& c, Clip& song) {
        if (c.kind != static_cast<std::int32_t>(SongKind::tracker) || song.sound == nullptr) return none_in_force;
        const std::optional<std::int64_t> rows = song.sound->length(audio::Unit::row);
        return rows ? held_int(*rows) : none_in_force;
    });
}

// A position in orders for a tracker module, up to its order count; in PCM bytes up to the size for the others.
Result<std::int32_t> songchannel_set_pos(std::int32_t ch, std::int32_t position) {
    // Uses `on_channel` directly because a free channel answers 0 here, not the -1 of the reading
    // functions. With 10 orders, 0 to 10 are passed on, while -1 and 11 give 0 without reaching
    // the engine.
    return on_channel<Kind::song>(ch, [position](State& s, Bank&, Channel& c) -> std::int32_t {
        const Clip* song = s.songs.used(c.id);
        if (!c.voice || song == nullptr) return 0;
        const bool tracker = song->kind == SongKind::tracker;
        if (position < 0 || position > (tracker ? song->orders : song->size)) return 0;
        const audio::Unit unit = tracker ? audio::Unit::order : audio::Unit::bytes;
        return s.engine->set_position(c.voice, position, unit) == audio::Status::ok ? 1 : 0;
    });
}

Result<std::int32_t> songchannel_set_pos_first(std::int32_t position) { return songchannel_set_pos(0, position); }

}  // namespace qzv::sound_legacy
