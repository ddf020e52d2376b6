// Songs through the host: each kind and what it tells, load errors, which song channel a play takes, the settings
// of a song and of its channel, music channel volumes and mutes, places inside a tracker module, and unloading.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <span>

#include "sound_host.h"

namespace qzv::test {
namespace {

// Songs are loaded and played through script calls, and each test compares the returned numbers
// with the output that it renders. The file set writes its songs into a folder before the host
// loads them, and most tests use a fresh host, so the first load is slot 0 and the first play is
// channel 0. Output moves on only when a test plays some, which makes positions and times exact to
// calculate. Levels are ratios to tone_rms, the RMS of a sine of amplitude 0.5, about 0.354.
constexpr double tone_rms = 0.5 * 0.70710678;
// A tracker tone: the PAL clock over the period, over the bytes of the sample's cycle.
double mod_frequency(int period, int cycle) { return 3546895.0 / period / cycle; }

// Song files of every kind, written once a test.
struct Songs {
    Songs() : dir(audio_folder("songs")) {
        EXPECT_TRUE(write_tone(dir / "tone.wav", ToneFile::wav16, {.seconds = 4}));
        EXPECT_TRUE(write_tone(dir / "tone.ogg", ToneFile::ogg, {.seconds = 1}));
        EXPECT_TRUE(write_tone(dir / "short.wav", ToneFile::wav16, {.seconds = 0.5}));
        // Three orders of 16 rows give places to move between, and a cycle of 32 sample bytes sets
        // the pitch: 3546895 / 214 / 32 is about 518 Hz.
        write_bytes(dir / "song.mod", mod_bytes({.period = 214, .cycle = 32, .orders = 3, .rows = 16}));
        // The second note has twice the period and so half the frequency, which lets a test tell
        // the two music channels apart by pitch.
        write_bytes(dir / "two.mod", mod_bytes({.period = 214, .right_period = 428}));
        write_bytes(dir / "song.xm", xm_bytes({.note = 61, .cycle = 32}));
        write_bytes(dir / "song.s3m", s3m_bytes({.orders = 4}));
        write_bytes(dir / "song.it", it_bytes({.rate = 22050, .orders = 3}));
        write_bytes(dir / "tone.mp2", mp2_bytes({}));
        const MidiNote a4;
        write_bytes(dir / "song.mid", midi_bytes({&a4, 1}, 2));
        // Bytes that belong to no format, for a load that opens its file but cannot make a song of
        // it.
        write_bytes(dir / "noise.dat", noise(3000, 3));
    }
    // The path is built whether or not the file exists, so it also names missing files and files
    // that a test writes later.
    std::string operator()(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

// Each call uses up 0.2 s of output, so two calls measure two stretches that follow each other.
double level(SoundHost& s, int channel = 0) { return rms(channel_of(s.play(0.2), 2, channel)) / tone_rms; }

TEST(Songs, EachKindLoadsAndTellsWhatItHas) {
    const Songs files;
    SoundHost s;
    struct Case {
        const char* file;
        const char* format;
        const char* type;
        std::int32_t channels, orders, patterns, pansep, frequency;
        double pitch;
    };
    // Streams answer -1 for orders, patterns and the like, which they do not have; the MIDI song
    // has channels but no orders. A pitch of 0 marks the MIDI song, which is measured in another
    // way below.
    const Case cases[] = {
        {"tone.wav", "WAV", "Microsoft WAV", -1, -1, -1, -1, 44100, 441},
        {"tone.ogg", "OGG", "Ogg vorbis", -1, -1, -1, -1, 44100, 441},
        {"tone.mp2", "MP2/MP3", "MPEG Layer 2/3", -1, -1, -1, -1, 48000, 375},
        {"song.mod", "MOD", "Protracker / Fasttracker", 4, 3, 1, 256, 44100, mod_frequency(214, 32)},
        {"song.s3m", "S3M", "ScreamTracker 3", 2, 4, 1, 256, 44100, 441},
        {"song.xm", "XM", "FastTracker 2", 2, 2, 1, 256, 44100, 16726.0 / 32},
        {"song.it", "IT", "Impulse Tracker", 1, 3, 1, 256, 44100, 22050.0 / 32},
        {"song.mid", "MID", "MIDI", 16, -1, -1, 256, 44100, 0},
    };
    for (const Case& c : cases) {
        const std::int32_t id = s.call("song_load", files(c.file));
        ASSERT_GE(id, 0) << c.file;
        EXPECT_EQ(s.text("song_get_format", id), c.format) << c.file;
        EXPECT_EQ(s.text("song_get_type", id), c.type) << c.file;
        EXPECT_EQ(s.call("song_get_numchannels", id), c.channels) << c.file;
        EXPECT_EQ(s.call("song_get_numorders", id), c.orders) << c.file;
        EXPECT_EQ(s.call("song_get_numpatterns", id), c.patterns) << c.file;
        EXPECT_EQ(s.call("song_get_pansep", id), c.pansep) << c.file;
        EXPECT_EQ(s.call("song_get_volume", id), 256) << c.file;
        EXPECT_EQ(s.call("song_get_frequency", id), c.frequency) << c.file;
        // With one song channel, each play takes channel 0 from the case before it. That is why
        // eight songs are loaded at the end and one is playing.
        EXPECT_EQ(s.call("song_play", id), 0) << c.file;
        s.play(0.1);
        const auto left = channel_of(s.play(0.5), 2, 0);
        // A plain tone can be measured by its zero crossings. The MIDI instrument is not a plain
        // wave, so its strongest frequency is searched for between 400 and 480 Hz.
        if (c.pitch > 0) {
            EXPECT_NEAR(crossing_frequency(left, 44100), c.pitch, 1.5) << c.file;
        } else {
            EXPECT_NEAR(peak_frequency(left, 44100, 400, 480, 1), 440, 2) << c.file;
        }
    }
    EXPECT_EQ(s.text("song_get_name", 0), "tone.wav");
    EXPECT_EQ(s.call("song_get_lengthms", 0), 4000);
    EXPECT_EQ(s.call("song_get_length", 0), 4);
    // Four seconds of 44100 samples at two bytes each, 352800 bytes in one channel.
    EXPECT_EQ(s.call("song_get_size", 0), 4 * 88200);
    EXPECT_EQ(s.call("audiolib_get_songsloaded"), 8);
    EXPECT_EQ(s.call("audiolib_get_songsplaying"), 1);
}

TEST(Songs, ALoadThatFailsIsReported) {
    const Songs files;
    SoundHost s;
    struct Case {
        const char* function;
        std::string file;
        std::vector<host::Argument> more;
        std::int32_t code;
    };
    // A code of 0 marks calls refused for their arguments: a loop of 2 and a loop count of -1.
    // They fail without a report, whereas a missing or unreadable file is reported.
    const Case cases[] = {
        {"song_load", files("missing.mod"), {}, 188}, {"load_song", files("missing.mod"), {1}, 188},
        {"song_load", files("noise.dat"), {}, 167},   {"song_load", files("tone.wav"), {2}, 0},
        {"song_load", files("tone.wav"), {0, -1}, 0},
    };
    for (const Case& c : cases) {
        s.host->clear_reports();
        std::vector<host::Argument> arguments{c.file};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        EXPECT_EQ(s.host->call_with(c.function, arguments).int_value, INT_MIN) << c.function;
        if (c.code == 0) {
            EXPECT_TRUE(s.host->reports().empty());
            continue;
        }
        ASSERT_EQ(s.host->reports().size(), 1u);
        const host::Report& r = s.host->reports()[0];
        EXPECT_EQ(r.code, c.code);
        // The report carries the current name even when the older load_song was called.
        EXPECT_EQ(r.name, "SONG_LOAD");
        EXPECT_EQ(r.text, c.file);
    }
    EXPECT_EQ(s.call("audiolib_get_songsloaded"), 0);
}

// With one song channel a play takes it from the song before, which then has nothing more to do with it.
TEST(Songs, OneSongChannelGoesToTheLatestPlay) {
    const Songs files;
    SoundHost s;
    const std::int32_t first = s.call("song_load", files("tone.wav"));
    // Loading the same file again gives a second slot with settings of its own.
    const std::int32_t second = s.call("song_load", files("tone.wav"));
    EXPECT_EQ(s.call("song_play", first), 0);
    s.play(0.1);
    EXPECT_EQ(s.call("song_play", second), 0);
    EXPECT_EQ(s.call("audiolib_get_songsplaying"), 1);
    EXPECT_EQ(s.call("songchannel_get_song", 0), second);
    // The setting is stored and answers 1, but the channel now belongs to the second song, so its
    // volume stays at 256 and the tone stays at its full level.
    EXPECT_EQ(s.call("song_set_volume", first, 0, 1), 1);
    EXPECT_EQ(s.call("songchannel_get_volume", 0), 256);
    EXPECT_NEAR(level(s), 1.0, 0.01);
    EXPECT_EQ(s.call("songchannel_stop"), 1);
    EXPECT_EQ(s.call("is_playing_song"), 0);
    s.play(0.1);
    EXPECT_EQ(s.call("audiolib_get_songsplaying"), 0);
}

TEST(Songs, WithSeveralSongChannelsAPlayAgainRestartsOnItsChannel) {
    const Songs files;
    SoundHost s;
    s.global("audio_setup.song_channels") = 3;
    // The new number of song channels comes into force with the rebuild, so it has to happen
    // before the loads and plays.
    ASSERT_EQ(s.call("reset_sound"), 1);
    const std::int32_t a = s.call("song_load", files("tone.wav"));
    const std::int32_t b = s.call("song_load", files("tone.wav"));
    EXPECT_EQ(s.call("song_play", a), 0);
    EXPECT_EQ(s.call("song_play", b), 1);
    s.play(1);
    EXPECT_EQ(s.call("songchannel_get_timems", 1), 1000);
    // The song goes back to the channel it already has, although channel 2 is free, and its time
    // starts again from 0.
    EXPECT_EQ(s.call("song_play", b), 1);
    EXPECT_EQ(s.call("songchannel_get_timems", 1), 0);
    EXPECT_EQ(s.call("audiolib_get_songsplaying"), 2);
    // The first song is exactly one second ahead, which is 441 whole cycles, so both tones are in
    // phase and their amplitudes add up to twice one tone.
    EXPECT_NEAR(level(s), 2.0, 0.02);
    // A channel of -1 stands for all of them, and the answer is the number that were stopped.
    EXPECT_EQ(s.call("songchannel_stop", -1), 2);
}

TEST(Songs, ASongsSettingsReachItsChannelWhenApplied) {
    const Songs files;
    SoundHost s;
    const std::int32_t id = s.call("song_load", files("tone.wav"));
    s.call("song_play", id);
    EXPECT_EQ(s.call("songchannel_pause", 0), 1);
    // The last argument chooses whether the setting also goes to the playing channel: 1 applies
    // it, 0 stores it in the song, and 2 is refused further down.
    EXPECT_EQ(s.call("song_set_volume", id, 128, 1), 1);
    EXPECT_EQ(s.call("songchannel_get_volume", 0), 128) << "paused, and still taken";
    EXPECT_EQ(s.call("song_set_pan", id, 512, 0), 1);
    EXPECT_EQ(s.call("songchannel_get_pan", 0), 256) << "only stored";
    EXPECT_EQ(s.call("song_get_pan", id), 512);
    EXPECT_EQ(s.call("songchannel_resume", 0), 1);
    // The volume of 128 of 256 gives half the level. The stored pan of 512 has no part in it, as
    // it was not applied.
    EXPECT_NEAR(level(s), 0.5, 0.01);
    EXPECT_EQ(s.call("song_set_speed", id, 512, 1), 1);
    EXPECT_EQ(s.call("song_get_frequency", id), 88200);
    // Speed 512 is twice the normal 256, so the tone of 441 Hz sounds at 882 Hz.
    EXPECT_NEAR(crossing_frequency(channel_of(s.play(0.2), 2, 0), 44100), 882, 2);
    EXPECT_EQ(s.call("song_set_loop", id, 1, 1), 1);
    EXPECT_EQ(s.call("songchannel_get_loop", 0), 1);
    EXPECT_EQ(s.call("song_set_loopcount", id, 2, 1), 1);
    EXPECT_EQ(s.call("songchannel_get_loopcount", 0), 2);
    EXPECT_EQ(s.call("song_set_loop", id, 2, 1), INT_MIN);
    EXPECT_EQ(s.call("song_set_volume", id, 1, 2), INT_MIN);
    // An empty slot answers 0, while 128 lies past the last slot and is refused with INT_MIN.
    EXPECT_EQ(s.call("song_set_volume", 1, 1, 1), 0);
    EXPECT_EQ(s.call("song_set_volume", 128, 1, 1), INT_MIN);
}

// A stream's whole length heard once, then again as often as the count says.
TEST(Songs, LoopCountsOfAStream) {
    const Songs files;
    struct Case {
        std::vector<host::Argument> load, play;
        double seconds;
    };
    // The first value of each play is the slot. A play without a loop argument follows the song: a
    // count of 2 makes three passes, 1.5 s. A loop argument at the play overrides it both ways, to
    // one pass of 0.5 s or to two of 1.0 s.
    const Case cases[] = {
        {{files("short.wav")}, {0}, 0.5},
        {{files("short.wav"), 1, 2}, {0}, 1.5},
        {{files("short.wav"), 1, 2}, {0, 0}, 0.5},
        {{files("short.wav"), 0}, {0, 1, 1}, 1.0},
    };
    for (const Case& c : cases) {
        SoundHost s;
        ASSERT_EQ(s.host->call_with("song_load", c.load).int_value, 0);
        ASSERT_EQ(s.host->call_with("song_play", c.play).int_value, 0);
        // The 2.5 s rendered are longer than the longest case, so the end of the song falls inside
        // them and the channel must read as stopped afterwards.
        EXPECT_NEAR(heard_seconds(s.play(2.5)), c.seconds, 0.01) << c.seconds;
        EXPECT_EQ(s.call("songchannel_is_playing", 0), 0);
    }
}

// A MIDI song lasts to the end of its track, the rest before it included, at 120 BPM until the file sets a tempo.
TEST(Songs, AMidiSongLastsToTheEndOfItsTrackAtItsTempos) {
    const Songs files;
    SoundHost s;
    struct Case {
        const char* name;
        TimedMidi song;
        std::int32_t ms;
    };
    // A quarter has 480 ticks and a tempo is its length in microseconds. In the third case the
    // first quarter lasts 500 ms at the default and the second 1000 ms, together 1500. In the
    // last, 480 and 960 ticks make three quarters of 500 ms, also 1500.
    const Case cases[] = {
        {"no tempo", {.note_ticks = 480}, 500},
        {"a tempo at the start", {.note_ticks = 480, .tempo = 1000000}, 1000},
        {"a tempo after a quarter", {.note_ticks = 960, .tempo = 1000000, .tempo_tick = 480}, 1500},
        {"a rest before the end", {.note_ticks = 480, .rest_ticks = 960, .tempo = 500000}, 1500},
    };
    for (const Case& c : cases) {
        // The case's name serves as the file's name and has no extension, so the load has to know
        // the format by its content.
        const std::string file = files(c.name);
        write_bytes(file, midi_bytes(c.song));
        const std::int32_t id = s.call("song_load", file);
        EXPECT_EQ(s.call("song_get_lengthms", id), c.ms) << c.name;
        EXPECT_EQ(s.call("song_play", id), 0) << c.name;
        // The 0.3 s lie within the shortest note, which lasts 0.5 s.
        EXPECT_NEAR(peak_frequency(channel_of(s.play(0.3), 2, 0), 44100, 400, 480, 1), 440, 2) << c.name;
    }
}

// A looped song starts again after its whole length: a MIDI song of a note and a rest, and a MOD of one order whose
// note turns quiet half way, each heard for the two passes that a count of 1 gives.
TEST(Songs, ALoopedSongStartsAgainAfterItsWholeLength) {
    const Songs files;
    write_bytes(files.dir / "rest.mid", midi_bytes(TimedMidi{.note_ticks = 480, .rest_ticks = 960, .tempo = 500000}));
    write_bytes(files.dir / "quiet.mod", mod_bytes({.period = 214, .orders = 1, .rows = 16, .quiet_row = 8}));
    struct Case {
        const char* file;
        double note, length;
    };
    // The MIDI note lasts one quarter of 0.5 s and the rest two more, 1.5 s in all. The MOD has 16
    // rows of 0.12 s, 1.92 s, and turns quiet after 8 of them, at 0.96 s.
    for (const Case c : {Case{"rest.mid", 0.5, 1.5}, Case{"quiet.mod", 0.96, 1.92}}) {
        SoundHost s;
        ASSERT_EQ(s.call("song_load", files(c.file), 1, 1), 0) << c.file;
        ASSERT_EQ(s.call("song_play", 0), 0) << c.file;
        // Both passes are rendered in one go, with half a second more to show that no third one
        // starts.
        const auto left = channel_of(s.play(2 * c.length + 0.5), 2, 0);
        // This measures a stretch, given in seconds, of the samples already rendered. It hides the
        // function of the same name above, which would play more.
        const auto level = [&left](double from, double to) {
            const auto first = static_cast<std::size_t>(from * 44100);
            return rms(std::span(left).subspan(first, static_cast<std::size_t>(to * 44100) - first));
        };
        // The first and last tenth of the note are left out, so that its attack and its end do not
        // weigh on the level that the other stretches are divided by.
        const double note = level(0.1 * c.note, 0.9 * c.note);
        ASSERT_GT(note, 0.01) << c.file;
        // For the MIDI song this is 1.3 to 1.48 s. A song that started again right after its note,
        // without its rest, would be heard here.
        EXPECT_LT(level(c.length - 0.2, c.length - 0.02) / note, 0.05) << c.file << ": the rest at the end";
        EXPECT_GT(level(c.length + 0.1 * c.note, c.length + 0.9 * c.note) / note, 0.8) << c.file << ": the repeat";
        EXPECT_LT(level(2 * c.length + 0.1, 2 * c.length + 0.4) / note, 0.05) << c.file << ": the count is done";
    }
}

// Music channels of a MOD with a note on its first channel and another, an octave lower, on its second. A change
// is heard once what the stream decoded before it has played.
TEST(Songs, MusicChannelVolumesAndMutes) {
    const Songs files;
    SoundHost s;
    const std::int32_t id = s.call("song_load", files("two.mod"));
    const std::int32_t stream = s.call("song_load", files("tone.wav"));
    s.call("song_play", id);
    const double low = mod_frequency(428, 32);
    // The first 0.2 s are what the stream had decoded before the change, so they are played and
    // dropped. The right side is then measured at the second note's frequency alone, about 259 Hz,
    // so the first note does not count.
    const auto heard = [&] {
        s.play(0.2);
        return dft_amplitude(channel_of(s.play(0.2), 2, 1), 44100, low);
    };
    // The level before any change is what the later ones are divided by, and it must be clearly
    // above zero for that.
    const double full = heard();
    ASSERT_GT(full, 0.05);
    EXPECT_EQ(s.call("song_get_channelvolume", id, 1), 256);
    EXPECT_EQ(s.call("song_mutechannel", id, 1), 1);
    EXPECT_EQ(s.call("song_mutechannel", id, 1), 0) << "muted already";
    EXPECT_EQ(s.call("song_is_channelmuted", id, 1), 1);
    EXPECT_LT(heard(), 0.01 * full);
    EXPECT_EQ(s.call("song_unmutechannel", id, 1), 1);
    EXPECT_EQ(s.call("song_unmutechannel", id, 1), 0);
    EXPECT_NEAR(heard() / full, 1.0, 0.02);
    EXPECT_EQ(s.call("song_set_channelvolume", id, 1, 128), 1);
    EXPECT_EQ(s.call("song_get_channelvolume", id, 1), 128);
    EXPECT_NEAR(heard() / full, 0.5, 0.02);
    struct Case {
        const char* function;
        std::vector<host::Argument> arguments;
        std::int32_t result;
    };
    // The answers differ between functions for the same bad input. Slot 9 is empty, slot 128 does
    // not exist, and music channel 4 is one past the four of the MOD. A stream has no music
    // channels and mostly answers -1 whatever number is named, even 99, but unmuting on it gives
    // INT_MIN.
    const Case cases[] = {
        {"song_get_channelvolume", {id, 4}, INT_MIN},
        {"song_get_channelvolume", {id, -1}, INT_MIN},
        {"song_get_channelvolume", {stream, 0}, -1},
        {"song_get_channelvolume", {stream, 99}, -1},
        {"song_get_channelvolume", {9, 0}, -1},
        {"song_get_channelvolume", {128, 0}, INT_MIN},
        {"song_is_channelmuted", {id, 4}, 0},
        {"song_is_channelmuted", {stream, 0}, -1},
        {"song_is_channelmuted", {9, 0}, 0},
        {"song_is_channelmuted", {-1, 0}, 0},
        {"song_set_channelvolume", {id, 4, 10}, INT_MIN},
        {"song_set_channelvolume", {stream, 0, 10}, -1},
        {"song_set_channelvolume", {9, 0, 10}, 0},
        {"song_set_channelvolume", {id, 0, 9999}, 1},
        {"song_mutechannel", {stream, 99}, -1},
        {"song_mutechannel", {id, 4}, INT_MIN},
        {"song_mutechannel", {9, 0}, 0},
        {"song_unmutechannel", {stream, 99}, INT_MIN},
        {"song_unmutechannel", {9, 0}, INT_MIN},
        {"song_unmutechannel", {id, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.host->call_with(c.function, c.arguments).int_value, c.result) << c.function;
    }
    // The 9999 set by one of the cases was accepted with 1 but held to the maximum of 256.
    EXPECT_EQ(s.call("song_get_channelvolume", id, 0), 256);
}

// The MOD of three orders breaks its pattern after 16 rows: an order lasts 1.92 s and a row 0.12 s.
// The second half of a MIDI song's first second, with its music channels changed right after its start.
std::vector<float> midi_heard(const std::string& file, const std::function<void(SoundHost&, std::int32_t)>& change) {
    SoundHost s;
    const std::int32_t id = s.call("song_load", file);
    EXPECT_EQ(s.call("song_get_numchannels", id), 16);
    s.call("song_play", id);
    // The change is made before any output is played, and the first half second is then dropped,
    // so the returned half has the change throughout.
    change(s, id);
    s.play(0.5);
    return channel_of(s.play(0.5), 2, 0);
}

// A MIDI song's music channels are its sixteen MIDI channels: the note of the first is muted or turned down.
TEST(Songs, MusicChannelsOfAMidiSong) {
    const Songs files;
    const MidiNote notes[] = {{.channel = 0, .key = 69}, {.channel = 1, .key = 76}};  // 440 Hz and 659 Hz
    write_bytes(files.dir / "two.mid", midi_bytes(notes, 2));
    // The unchanged song is heard first, and its two amplitudes are the measure for the cases,
    // whose expected values are ratios: 0 is gone, 0.5 half as loud, 1 untouched.
    const auto both = midi_heard(files("two.mid"), [](SoundHost&, std::int32_t) {});
    const double a4 = dft_amplitude(both, 44100, 440), e5 = dft_amplitude(both, 44100, 659.26);
    ASSERT_GT(a4, 0.001);
    struct Case {
        const char* name;
        std::function<void(SoundHost&, std::int32_t)> change;
        double a4, e5;
    };
    // Each change touches one channel, and the other note must keep its level. Muting channel 0
    // removes the 440 Hz, while the half volume goes to channel 1 and lowers the 659 Hz.
    const Case cases[] = {
        {"muted", [](SoundHost& s, std::int32_t id) { EXPECT_EQ(s.call("song_mutechannel", id, 0), 1); }, 0, 1},
        {"muted and back",
         [](SoundHost& s, std::int32_t id) {
             s.call("song_mutechannel", id, 0);
             EXPECT_EQ(s.call("song_unmutechannel", id, 0), 1);
         },
         1, 1},
        {"half", [](SoundHost& s, std::int32_t id) { EXPECT_EQ(s.call("song_set_channelvolume", id, 1, 128), 1); }, 1,
         0.5},
    };
    for (const Case& c : cases) {
        const auto heard = midi_heard(files("two.mid"), c.change);
        EXPECT_NEAR(dft_amplitude(heard, 44100, 440) / a4, c.a4, 0.05) << c.name;
        EXPECT_NEAR(dft_amplitude(heard, 44100, 659.26) / e5, c.e5, 0.05) << c.name;
    }
}

TEST(Songs, PlacesInsideATrackerModuleAndAStream) {
    const Songs files;
    SoundHost s;
    s.call("song_play", s.call("song_load", files("song.mod")));
    // After 2.5 s the first order of 1.92 s is over, and 0.58 s of the second is 4 full rows of
    // 0.12 s, hence order 1 and row 4.
    s.play(2.5);
    EXPECT_EQ(s.call("songchannel_get_order", 0), 1);
    EXPECT_EQ(s.call("songchannel_get_pos"), 1);
    EXPECT_EQ(s.call("get_song_pos"), 1);
    EXPECT_EQ(s.call("songchannel_get_row", 0), 4);
    EXPECT_EQ(s.call("get_song_line"), 4);
    EXPECT_EQ(s.call("songchannel_get_pattern", 0), 0);
    // The pattern keeps its 64 rows although the song leaves it after 16.
    EXPECT_EQ(s.call("songchannel_get_numrows", 0), 64);
    // With one argument the value is a position on channel 0; with two, the channel comes first.
    // Positions of a tracker module are orders, and 3, the count itself, would still be taken, so
    // 4 is the first to be refused.
    EXPECT_EQ(s.call("songchannel_set_pos", 2), 1);
    EXPECT_EQ(s.call("set_song_pos", 4), 0) << "past the orders";
    EXPECT_EQ(s.call("songchannel_set_pos", 0, -1), 0);
    // The refused calls must not have moved the song: 0.3 s after the jump to order 2 it is at row
    // 2, since 0.3 / 0.12 is 2.5.
    s.play(0.3);
    EXPECT_EQ(s.call("songchannel_get_order", 0), 2);
    EXPECT_EQ(s.call("songchannel_get_row", 0), 2);
    EXPECT_EQ(s.call("songchannel_set_pos", 1, 0), 0) << "a free channel";
    EXPECT_EQ(s.call("songchannel_set_pos", 24, 0), INT_MIN);

    s.call("song_play", s.call("song_load", files("tone.wav")));
    EXPECT_EQ(s.call("songchannel_get_row"), -1);
    EXPECT_EQ(s.call("songchannel_get_order", 0), -1);
    EXPECT_EQ(s.call("songchannel_get_numrows", 0), -1);
    // A stream's positions are bytes. The file has 352800 of them, and one more than that is
    // refused.
    EXPECT_EQ(s.call("songchannel_set_pos", 88200 * 4 + 1), 0);
    EXPECT_EQ(s.call("songchannel_set_pos", 88200), 1);
    s.play(0.02);
    // From 88200 bytes, one second in, 0.02 s plays 882 samples of two bytes, which makes 89964
    // bytes and 1020 ms.
    EXPECT_EQ(s.call("songchannel_get_pos", 0), 88200 + 2 * 882);
    EXPECT_EQ(s.call("songchannel_get_timems", 0), 1020);
}

// The order count itself is a place too, the song's end: a song that does not loop ends there, one that loops
// starts again from its first order.
TEST(Songs, APositionAtTheEndOfATrackerModule) {
    const Songs files;
    struct Case {
        const char* file;
        std::int32_t orders;
        std::int32_t loop;
    };
    // Four kinds of module are tried without a loop and two of them again with one. The orders are
    // those that the file set writes.
    for (const Case c : {Case{"song.mod", 3, 0}, Case{"song.s3m", 4, 0}, Case{"song.xm", 2, 0}, Case{"song.it", 3, 0},
                         Case{"song.mod", 3, 1}, Case{"song.xm", 2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.file << (c.loop != 0 ? ", looping" : ""));
        SoundHost s;
        const std::int32_t id = s.call("song_load", files(c.file), c.loop);
        ASSERT_EQ(s.call("song_get_numorders", id), c.orders);
        ASSERT_EQ(s.call("song_play", id), 0);
        // The song is well under way before the jump, so the silence or the restart that follows
        // comes from the jump.
        s.play(0.5);
        EXPECT_EQ(s.call("set_song_pos", c.orders), 1);
        const std::vector<float> heard = channel_of(s.play(0.3), 2, 0);
        // The loop value is also the expected answer: 0 for a song that ended, 1 for one that went
        // on.
        EXPECT_EQ(s.call("songchannel_is_playing", 0), c.loop);
        if (c.loop != 0) {
            EXPECT_EQ(s.call("songchannel_get_order", 0), 0);
            // The restart counts from the jump: 0.3 s is 2 full rows of 0.12 s into the first
            // order.
            EXPECT_EQ(s.call("songchannel_get_row", 0), 2);
            EXPECT_GT(rms(heard), 0.1);
        } else {
            // Exact silence means that nothing decoded before the jump is still heard after it.
            EXPECT_EQ(rms(heard), 0.0);
        }
    }
}

TEST(Songs, UnloadingEmptiesTheWholeSlot) {
    const Songs files;
    SoundHost s;
    const std::int32_t id = s.call("song_load", files("two.mod"));
    s.call("song_load", files("tone.wav"));
    s.call("song_play", id);
    // A muted channel is left behind on purpose, to show below that the mute goes with the song
    // and does not stay with the slot.
    EXPECT_EQ(s.call("song_mutechannel", id, 0), 1);
    EXPECT_EQ(s.call("song_unload", id), 1);
    EXPECT_EQ(s.call("audiolib_get_songsplaying"), 0);
    EXPECT_EQ(s.call("songchannel_is_playing"), 0);
    EXPECT_EQ(s.call("song_get_numchannels", id), -1);
    EXPECT_EQ(s.call("song_get_numorders", id), -1);
    // The emptied slot answers as one that was not loaded: INT_MIN for an unmute, 0 for the
    // question whether a channel is muted, and -1 for its counts and its volume.
    EXPECT_EQ(s.call("song_unmutechannel", id, 0), INT_MIN);
    EXPECT_EQ(s.call("song_is_channelmuted", id, 0), 0);
    EXPECT_EQ(s.text("song_get_name", id), "(null)");
    EXPECT_EQ(s.call("song_get_volume", id), -1);
    EXPECT_EQ(s.call("song_unload", id), 0);
    // A slot of -1 unloads what is left, here the tone in slot 1.
    EXPECT_EQ(s.call("unload_song", -1), 1);
    EXPECT_EQ(s.call("audiolib_get_songsloaded"), 0);
    EXPECT_EQ(s.call("song_unload", 128), INT_MIN);
}

TEST(Songs, PlaysThatCannotBe) {
    const Songs files;
    SoundHost s;
    const std::int32_t id = s.call("song_load", files("tone.wav"));
    // These are slots out of range, a slot with nothing in it, loops that are neither off nor on,
    // and a loop count below the range. None of them may take the song channel.
    for (const auto& arguments : std::vector<std::vector<host::Argument>>{
             {-1}, {128}, {id + 1}, {id, 2}, {id, -2}, {id, 1, -2}, {INT_MIN, 1, 1}}) {
        EXPECT_EQ(s.host->call_with("song_play", arguments).int_value, INT_MIN);
    }
    EXPECT_EQ(s.call("audiolib_get_songsplaying"), 0);
    // The largest count is accepted and read back unchanged, so nothing is added to it on the way
    // that would overflow.
    EXPECT_EQ(s.call("song_play", id, 1, INT_MAX), 0);
    EXPECT_EQ(s.call("songchannel_get_loopcount", 0), INT_MAX);
}

}  // namespace
}  // namespace qzv::test
