// Sounds through the host: loading every format (and anything else as raw PCM), the errors of a load, plays by
// their arguments, channel reservation, the settings of a sound and of its channels, unloading, and the older
// channel functions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "sound_host.h"

namespace qzv::test {
namespace {

// The RMS of a sine is its peak over the square root of two, so a peak of 0.5 gives about 0.354.
// Levels measured against this read 1.0 for one tone at full volume and 0.25 for one at volume 64
// of 256.
constexpr double tone_rms = 0.5 * 0.70710678;

// Adds test tones and a level meter to the host. Each instance names the same folder, so a test
// that makes a new host for each case writes its file there again under the same name.
struct SoundsHost : SoundHost {
    SoundsHost() : dir(audio_folder("sounds")) {}
    // Writes the tone and returns its path, ready to be passed to a load. A gtest ASSERT cannot
    // stand in a function that returns a value, so a failed write is recorded here and the test
    // goes on to the load.
    std::string tone(const std::string& name, double seconds = 4, ToneFile kind = ToneFile::wav16) {
        EXPECT_TRUE(write_tone(dir / name, kind, {.seconds = seconds}));
        return (dir / name).string();
    }
    // Measuring takes time: it renders five frames of 20 ms, which uses up a tenth of a second of
    // whatever plays and moves the fades' clock by as much. A test that measures repeatedly needs
    // a tone long enough to last, hence the default of four seconds.
    double level(int channel = 0) { return rms(channel_of(play(0.1), 2, channel)) / tone_rms; }
    std::filesystem::path dir;
};

TEST(Sounds, EveryFormatLoadsWholeAndPlaysAtItsPitch) {
    SoundsHost s;
    // A file in no known format is expected to play as 8-bit samples at 11025 Hz. Written at that
    // rate, the raw tone comes out one second long and at 441 Hz like the others, and can share
    // their checks.
    write_raw_tone(s.dir / "tone.raw", {.rate = 11025});
    write_bytes(s.dir / "noise.dat", noise(4000, 7));
    struct Case {
        std::string file;
        const char* format;
        const char* type;
        std::int32_t frequency;
        std::int32_t size;
    };
    // One second of mono at 44100 Hz is 88200 bytes in 16 bits and 44100 in 8. A raw file's size
    // is its length in bytes. The -2 of the compressed files only tells the loop to skip the size
    // check.
    const Case cases[] = {
        {s.tone("tone.wav", 1), "WAV", "Microsoft WAV", 44100, 88200},
        {s.tone("tone8.wav", 1, ToneFile::wav8), "WAV", "Microsoft WAV", 44100, 44100},
        {s.tone("tone.ogg", 1, ToneFile::ogg), "OGG", "Ogg vorbis", 44100, -2},
        {s.tone("tone.mp3", 1, ToneFile::mp3), "MP2/MP3", "MPEG Layer 2/3", 44100, -2},
        {(s.dir / "tone.raw").string(), "PCM", "PCM data", 11025, 11025},
        {(s.dir / "noise.dat").string(), "PCM", "PCM data", 11025, 4000},
    };
    for (const Case& c : cases) {
        const std::int32_t id = s.call("sound_load", c.file);
        ASSERT_GE(id, 0) << c.file;
        EXPECT_EQ(s.text("sound_get_format", id), c.format) << c.file;
        EXPECT_EQ(s.text("sound_get_type", id), c.type) << c.file;
        EXPECT_EQ(s.text("sound_get_name", id), std::filesystem::path(c.file).filename().string());
        EXPECT_EQ(s.call("sound_get_frequency", id), c.frequency) << c.file;
        if (c.size > 0) {
            EXPECT_EQ(s.call("sound_get_size", id), c.size) << c.file;
        }
        EXPECT_EQ(s.call("sound_get_volume", id), 256);
        EXPECT_EQ(s.call("sound_get_speed", id), 256);
        EXPECT_EQ(s.call("sound_get_pan", id), 256);
        // Noise has no pitch to measure, and its 4000 bytes at 11025 a second last about 363 ms,
        // so the checks below for a second of tone do not fit it.
        if (c.file.ends_with(".dat")) continue;
        EXPECT_NEAR(s.call("sound_get_lengthms", id), 1000, 30) << c.file;
        EXPECT_EQ(s.call("sound_get_length", id), 1) << c.file;
        const std::int32_t ch = s.call("sound_play", id);
        EXPECT_NEAR(crossing_frequency(channel_of(s.play(0.5), 2, 0), 44100), 441, 2) << c.file;
        // Half of the tone is still to come. Left playing, it would mix into the next case and
        // blur the pitch measured there.
        s.call("soundchannel_stop", ch);
    }
    EXPECT_EQ(s.call("audiolib_get_soundsloaded"), 6);
}

// An MP3 behind an ID3 tag larger than the bytes first looked at, as a tag with a picture is, is an MP3 as a sound
// and as a song; a tag that says it runs past the file's end makes the file raw data.
TEST(Sounds, AnMp3BehindALargeTagIsAnMp3) {
    SoundsHost s;
    const std::vector<std::uint8_t> mp3 = read_bytes(s.tone("tone.mp3", 1, ToneFile::mp3));
    write_bytes(s.dir / "tagged.mp3", with_id3_tag(mp3, 20000));
    // The same audio and the same 20000 bytes of tag as above; only the length that the tag states
    // differs. 0x0FFFFFFF is the largest value that the 28 bits of an ID3v2 size can hold, about
    // 268 million bytes.
    write_bytes(s.dir / "forged.mp3", with_id3_tag(mp3, 20000, 0x0FFFFFFF));
    EXPECT_EQ(s.text("sound_get_format", s.call("sound_load", (s.dir / "forged.mp3").string())), "PCM");
    const std::string tagged = (s.dir / "tagged.mp3").string();
    const std::int32_t sound = s.call("sound_load", tagged);
    EXPECT_EQ(s.text("sound_get_format", sound), "MP2/MP3");
    EXPECT_NEAR(s.call("sound_get_lengthms", sound), 1000, 30);
    const std::int32_t ch = s.call("sound_play", sound);
    EXPECT_NEAR(crossing_frequency(channel_of(s.play(0.5), 2, 0), 44100), 441, 2);
    // The song below has the same pitch as the sound. If the sound's second half still ran, a
    // silent song would pass the last check.
    s.call("soundchannel_stop", ch);
    const std::int32_t song = s.call("song_load", tagged);
    EXPECT_EQ(s.text("song_get_format", song), "MP2/MP3");
    s.call("song_play", song);
    EXPECT_NEAR(crossing_frequency(channel_of(s.play(0.5), 2, 0), 44100), 441, 2);
}

TEST(Sounds, ALoadThatFailsIsReportedUnderTheNameThatWasCalled) {
    SoundsHost s;
    // The header announces 40 more bytes, but the file ends after 14 in all, in the middle of a
    // chunk's name. Since it starts as a WAV does, it counts as a broken WAV and not as raw PCM.
    write_bytes(s.dir / "cut.wav",
                std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm'});
    const std::string missing = (s.dir / "missing.wav").string();
    const std::string cut = (s.dir / "cut.wav").string();
    struct Case {
        const char* function;
        std::vector<host::Argument> arguments;
        std::int32_t code;
        const char* name;
        std::string value;
    };
    // Code 0 stands for a refusal without a report. Those two rows pass a loop of 2 and a loop
    // count of -1 along with the cut file: had the load got as far as decoding it, there would be
    // a report with 128, so the empty list shows that the arguments are checked first.
    const Case cases[] = {
        {"sound_load", {missing}, 192, "SOUND_LOAD", missing},
        {"load_wav", {missing, 0}, 192, "LOAD_WAV", missing},
        {"load_pcm", {missing, 1}, 192, "LOAD_PCM", missing},
        {"sound_load", {cut, 0, 3}, 128, "SOUND_LOAD", cut},
        {"sound_load", {cut, 2}, 0, "", ""},
        {"sound_load", {cut, 1, -1}, 0, "", ""},
    };
    for (const Case& c : cases) {
        s.host->clear_reports();
        // INT_MIN is the result of every failure here, reported or not; only the report list tells
        // the two kinds apart.
        EXPECT_EQ(s.host->call_with(c.function, c.arguments).int_value, INT_MIN) << c.function;
        if (c.code == 0) {
            EXPECT_TRUE(s.host->reports().empty()) << c.function;
            continue;
        }
        ASSERT_EQ(s.host->reports().size(), 1u) << c.function;
        const host::Report& r = s.host->reports()[0];
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.name, c.name);
        EXPECT_TRUE(r.value_is_string);
        EXPECT_EQ(r.position, 1);
        EXPECT_EQ(r.text, c.value);
    }
    EXPECT_EQ(s.call("audiolib_get_soundsloaded"), 0);
}

// A sound is decoded whole, so one longer than a sound may be fails as a broken file does, whatever says how long it
// is: a MIDI file of 40 bytes with one note of thirteen hours, a MOD of sixteen minutes, an MP3 file whose header
// says that it lasts thirteen hours. The host runs on.
TEST(Sounds, ASoundTooLongToHoldFailsToLoad) {
    SoundsHost s;
    // The length is given in ticks, 960 to the second: 13 * 3600 * 960 = 44928000.
    write_bytes(s.dir / "long.mid", midi_bytes(TimedMidi{.note_ticks = 13 * 3600 * 960}));
    // At the usual 64 rows to a pattern, 6 ticks to a row and 50 ticks to a second, one order
    // lasts 7.68 seconds, so 128 of them last about 983.
    write_bytes(s.dir / "long.mod", mod_bytes({.orders = 128}));
    // The length is a count of MPEG frames of 1152 samples: 1800000 * 1152 / 44100 is about 47020
    // seconds. The audio itself is still the tone of one second, so only the header makes the file
    // too long.
    const std::vector<std::uint8_t> mp3 = with_mpeg_length(read_bytes(s.tone("tone.mp3", 1, ToneFile::mp3)), 1800000);
    // Without the altered header there would be no long MP3 to refuse, and the case would prove
    // nothing about length.
    ASSERT_FALSE(mp3.empty());
    write_bytes(s.dir / "long.mp3", mp3);
    struct Case {
        const char* function;
        const char* file;
        const char* name;
    };
    for (const Case c : {Case{"sound_load", "long.mid", "SOUND_LOAD"}, Case{"load_wav", "long.mid", "LOAD_WAV"},
                         Case{"load_pcm", "long.mid", "LOAD_PCM"}, Case{"sound_load", "long.mod", "SOUND_LOAD"},
                         Case{"sound_load", "long.mp3", "SOUND_LOAD"}}) {
        s.host->clear_reports();
        const std::string file = (s.dir / c.file).string();
        EXPECT_EQ(s.host->call_with(c.function, {file, 0}).int_value, INT_MIN) << c.function << " " << c.file;
        ASSERT_EQ(s.host->reports().size(), 1u) << c.file;
        EXPECT_EQ(s.host->reports()[0].code, 128) << c.file;
        EXPECT_EQ(s.host->reports()[0].name, c.name) << c.file;
    }
    EXPECT_EQ(s.call("audiolib_get_soundsloaded"), 0);
    // Getting slot 0 shows that none of the failed loads kept a slot, and that an ordinary file
    // still loads after them.
    EXPECT_EQ(s.call("sound_load", s.tone("tone.wav", 1)), 0);
}

TEST(Sounds, EverySlotTakenRefusesTheNextLoadWithoutAReport) {
    SoundsHost s;
    const std::string file = s.tone("short.wav", 0.01);
    // Loads fill the table from slot 0 upwards, and the 128th takes the last one. The tone of 10
    // ms keeps so many decoded copies small.
    for (int i = 0; i < 128; ++i) ASSERT_EQ(s.call("sound_load", file), i);
    s.host->clear_reports();
    EXPECT_EQ(s.call("sound_load", file), INT_MIN);
    EXPECT_TRUE(s.host->reports().empty());
    EXPECT_EQ(s.call("sound_unload", 5), 1);
    // Slot 5 is the only free one, so the load must find the gap and not go on from the last slot
    // used.
    EXPECT_EQ(s.call("sound_load", file), 5);
    // -1 unloads every sound and returns how many there were, so a second call finds none and
    // returns 0.
    EXPECT_EQ(s.call("sound_unload", -1), 128);
    EXPECT_EQ(s.call("sound_unload", -1), 0);
    EXPECT_EQ(s.call("audiolib_get_soundsloaded"), 0);
}

// Nothing is rendered in this test, so no play can run out: a channel once taken stays busy to the
// end, which makes every number below certain.
TEST(Sounds, NamedChannelsAreTheReservedOnesAndTheOthersAreChosen) {
    SoundsHost s;
    const std::int32_t id = s.call("sound_load", s.tone("tone.wav"));
    EXPECT_EQ(s.call("sound_play", id, 2), INT_MIN) << "nothing reserved";
    EXPECT_EQ(s.call("sound_reserve_channels", 65), INT_MIN);
    EXPECT_EQ(s.call("sound_reserve_channels", -1), INT_MIN);
    EXPECT_EQ(s.call("sound_reserve_channels", 4), 1);
    // With two arguments the second is the channel, not the volume. Reserving 4 makes channels 0
    // to 3 the ones that can be named.
    EXPECT_EQ(s.call("sound_play", id, 2), 2);
    EXPECT_EQ(s.call("sound_play", id, 2), INT_MIN) << "busy";
    EXPECT_EQ(s.call("sound_play", id, 4), INT_MIN) << "not reserved";
    EXPECT_EQ(s.call("sound_play", id), 4);
    // In the long form the channel comes last, after volume, speed, loop and loop count, and obeys
    // the same rules as in the short form.
    EXPECT_EQ(s.call("sound_play", id, 256, 256, 1, 0, 3), 3);
    EXPECT_EQ(s.call("sound_play", id, 256, 256, 1, 0, 3), INT_MIN);
    for (int ch = 5; ch < 64; ++ch) ASSERT_EQ(s.call("sound_play", id), ch);
    EXPECT_EQ(s.call("sound_play", id), -1) << "every channel above the reserved ones busy";
    // Channels 2, 3 and 4 and the 59 from 5 to 63 make 62. Channels 0 and 1 are idle, yet the
    // unnamed play above got -1, because reserved channels are not handed out unasked.
    EXPECT_EQ(s.call("audiolib_get_soundsplaying"), 62);
    EXPECT_EQ(s.flag(63), 1);
}

// The arguments of a play: those of the sound with one or two, and volume and speed of their own from three on,
// the volume held to full and the speed to at least 8 and to no more.
TEST(Sounds, APlayTakesItsArgumentsOrTheSounds) {
    struct Case {
        std::vector<host::Argument> arguments;
        std::int32_t volume, speed, loop, loop_count;
    };
    // The sound itself is set to volume 128, speed 512, loop 1 and loop count 2. Volume 300 is
    // held to 256, -5 to 0, and speed 1 to 8. Loop and loop count come from the sound both when
    // they are left out and when they are -1, whereas a 0 is a value of its own.
    const Case cases[] = {
        {{0}, 128, 512, 1, 2},
        {{0, 300, 1}, 256, 8, 1, 2},
        {{0, -5, 100000}, 0, 100000, 1, 2},
        {{0, 128, 256, 0}, 128, 256, 0, 2},
        {{0, 128, 256, -1, 0}, 128, 256, 1, 0},
        {{0, 128, 256, -1, -1}, 128, 256, 1, 2},
    };
    for (const Case& c : cases) {
        // A fresh host for each case makes the sound's slot and the chosen channel both 0, which
        // the argument lists and the check on the channel rely on.
        SoundsHost s;
        ASSERT_EQ(s.call("sound_load", s.tone("tone.wav", 0.5), 1, 2), 0);
        s.call("sound_set_volume", 0, 128, 0);
        s.call("sound_set_speed", 0, 512, 0);
        const std::int32_t ch = s.host->call_with("sound_play", c.arguments).int_value;
        ASSERT_EQ(ch, 0);
        EXPECT_EQ(s.call("soundchannel_get_volume", ch), c.volume);
        EXPECT_EQ(s.call("soundchannel_get_speed", ch), c.speed);
        EXPECT_EQ(s.call("soundchannel_get_loop", ch), c.loop);
        EXPECT_EQ(s.call("soundchannel_get_loopcount", ch), c.loop_count);
        EXPECT_EQ(s.call("soundchannel_get_pan", ch), 256);
    }
}

TEST(Sounds, ASoundsLoopCountGivesThePassesHeard) {
    struct Case {
        std::vector<host::Argument> load;
        std::vector<host::Argument> play;
        double seconds;
    };
    const auto dir = audio_folder("loops");
    ASSERT_TRUE(write_tone(dir / "tone.wav", ToneFile::wav16, {.seconds = 0.25}));
    const std::string file = (dir / "tone.wav").string();
    // The loop count is the number of repeats after the first pass: 2 gives three passes of 0.25
    // seconds, 0.75 in all. A loop with no count goes on without end and fills the 2 seconds
    // rendered. Loop 0 gives a single pass whatever the count.
    const Case cases[] = {
        {{file}, {0}, 0.25},
        {{file, 1, 2}, {0}, 0.75},
        {{file, 1}, {0}, 2},
        {{file, 1, 2}, {0, 256, 256, 0}, 0.25},
        {{file, 1, 2}, {0, 256, 256, -1, 1}, 0.5},
        {{file, 0, 2}, {0, 256, 256, 1, -1}, 0.75},
    };
    for (const Case& c : cases) {
        SoundHost s;
        ASSERT_EQ(s.host->call_with("sound_load", c.load).int_value, 0);
        ASSERT_EQ(s.host->call_with("sound_play", c.play).int_value, 0);
        // The sound's end is taken from the last sample that is not silent. A sine may end near a
        // zero crossing and decoding may shift it slightly, hence the 5 ms.
        EXPECT_NEAR(heard_seconds(s.play(2)), c.seconds, 0.005) << c.seconds;
    }
}

TEST(Sounds, ASoundsSettingsReachEveryBusyChannelWhenApplied) {
    SoundsHost s;
    const std::int32_t a = s.call("sound_load", s.tone("a.wav"));
    const std::int32_t b = s.call("sound_load", s.tone("b.wav"));
    // Only b plays, while every setter below is called on a. A change that is heard has therefore
    // reached a channel that plays a different sound.
    const std::int32_t on_b = s.call("sound_play", b);
    EXPECT_EQ(s.call("sound_set_volume", a, 64, 0), 1);
    EXPECT_EQ(s.call("sound_get_volume", a), 64);
    // The last argument of a setter decides whether busy channels take the value: with 0 the sound
    // keeps it for itself, and the output stays as it was.
    EXPECT_NEAR(s.level(), 1.0, 0.01) << "only stored";
    EXPECT_EQ(s.call("sound_set_volume", a, 64, 1), 1);
    EXPECT_EQ(s.call("soundchannel_get_volume", on_b), 64) << "whatever the channel plays";
    EXPECT_NEAR(s.level(), 0.25, 0.01);
    EXPECT_EQ(s.call("sound_set_pan", a, 0, 1), 1);
    EXPECT_NEAR(s.level(1), 0.0, 0.01);
    EXPECT_EQ(s.call("sound_set_speed", a, 2000, 1), 1);
    // The sound's speed is held to 1024, four times normal, so its frequency is 44100 * 1024 / 256
    // = 176400. A play's own speed has no such limit.
    EXPECT_EQ(s.call("sound_get_speed", a), 1024);
    EXPECT_EQ(s.call("sound_get_frequency", a), 176400);
    EXPECT_EQ(s.call("soundchannel_get_frequency", on_b), 176400);
    EXPECT_EQ(s.call("sound_set_loop", a, 1, 1), 1);
    EXPECT_EQ(s.call("soundchannel_get_loop", on_b), 1);
    EXPECT_EQ(s.call("sound_set_loopcount", a, 4, 1), 1);
    EXPECT_EQ(s.call("soundchannel_get_loopcount", on_b), 4);
    EXPECT_EQ(s.call("sound_get_loopcount", a), 4);
    // The value 1 is valid for all four setters, so each refusal comes from the apply flag of 2 or
    // from slot 128, which lies past the table. An empty slot within the table gives 0 instead.
    for (const char* setter : {"sound_set_volume", "sound_set_pan", "sound_set_speed", "sound_set_loop"}) {
        EXPECT_EQ(s.call(setter, a, 1, 2), INT_MIN) << setter;
        EXPECT_EQ(s.call(setter, 128, 1, 0), INT_MIN) << setter;
        EXPECT_EQ(s.call(setter, 9, 1, 0), 0) << setter << " on an empty slot";
    }
    EXPECT_EQ(s.call("sound_set_loop", a, 2, 0), INT_MIN);
    EXPECT_EQ(s.call("sound_set_loopcount", a, -1, 0), INT_MIN);
}

TEST(Sounds, UnloadingStopsWhatPlaysIt) {
    SoundsHost s;
    const std::string file = s.tone("tone.wav");
    for (int i = 0; i < 3; ++i) s.call("sound_play", s.call("sound_load", file));
    // Sound 1 now plays on two of the four busy channels. Unloading it must stop both, which
    // leaves two.
    s.call("sound_play", 1);
    EXPECT_EQ(s.call("sound_unload", 1), 1);
    EXPECT_EQ(s.call("audiolib_get_soundsplaying"), 2);
    // The remaining tones started before anything was rendered, so they run in step and their
    // samples add up to exactly twice the level of one.
    EXPECT_NEAR(s.level(), 2.0, 0.01);
    EXPECT_EQ(s.call("sound_unload", 1), 0);
    // Sounds are not bound to the function that loaded them: unload_wav clears the two that came
    // from sound_load.
    EXPECT_EQ(s.call("unload_wav", -1), 2);
    EXPECT_EQ(s.call("audiolib_get_soundsplaying"), 0);
    EXPECT_EQ(s.level(), 0.0);
    EXPECT_EQ(s.call("sound_unload", 128), INT_MIN);
    EXPECT_EQ(s.call("unload_pcm", -2), INT_MIN);
}

// A start clears what the play before on that channel left: its fade and its mute.
TEST(Sounds, ANewPlayOnAChannelTakesNothingOfTheOneBefore) {
    const auto dir = audio_folder("new-play");
    ASSERT_TRUE(write_tone(dir / "tone.wav", ToneFile::wav16, {.seconds = 4}));
    const std::string file = (dir / "tone.wav").string();
    for (const char* end : {"sound_unload", "soundchannel_stop"}) {
        SoundsHost h;
        const std::int32_t first = h.call("sound_load", file);
        ASSERT_EQ(h.call("sound_play", first), 0);
        h.call("soundchannel_fade", 0, 0, 400);
        h.call("soundchannel_mute", 0);
        // Lets the fade get under way, so that the channel is ended in the middle of it with the
        // mute still set.
        h.play(0.1);
        // One function takes the sound and the other the channel. The std::string makes the
        // comparison one of text and not of pointers.
        EXPECT_EQ(h.call(end, end == std::string("sound_unload") ? first : 0), 1) << end;
        // The channel must be 0 again, or the new play would not be on the one that was faded and
        // muted.
        ASSERT_EQ(h.call("sound_play", h.call("sound_load", file)), 0) << end;
        h.play(0.2);
        EXPECT_EQ(h.call("soundchannel_is_fading", 0), 0) << end;
        // A mute left over would give 0 here, and a fade left over a lower level than 1.
        EXPECT_NEAR(h.level(), 1.0, 0.01) << end;
    }
}

TEST(Sounds, TheOlderChannelFunctionsCountTheirOwnWay) {
    struct Case {
        const char* function;
        std::int32_t channel, volume, other, result;
        std::int32_t kept_volume;
        double left, right;
    };
    // Full volume is 512 for change_sound, so 256 is heard at half, but 256 for change_channel.
    // For change_channel the last number moves the sound between the sides: 128 leaves both full,
    // 64 gives the right (256 - 64) / 256 = 0.75, 129 gives the left 127 / 256, and 0 and 256
    // silence one side. Rows for an idle or impossible channel expect the tone on channel 0
    // untouched; the failure values differ between the two functions.
    const Case cases[] = {
        {"change_sound", 0, 512, 256, 1, 512, 1, 1},       {"change_sound", 0, 256, 256, 1, 256, 0.5, 0.5},
        {"change_sound", 0, 9999, -3, 1, 512, 0, 0},       {"change_sound", 5, 256, 256, -1, 0, 1, 1},
        {"change_sound", 256, 256, 256, INT_MIN, 0, 1, 1}, {"change_channel", 0, 128, 0, 1, 128, 0.5, 0},
        {"change_channel", 0, 256, 128, 1, 256, 1, 1},     {"change_channel", 0, 256, 129, 1, 256, 127.0 / 256, 1},
        {"change_channel", 0, 256, 64, 1, 256, 1, 0.75},   {"change_channel", 0, 512, 256, 1, 512, 0, 1},
        {"change_channel", 5, 256, 0, 0, 0, 1, 1},         {"change_channel", 64, 256, 0, INT_MIN, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SoundsHost s;
        s.call("sound_play", s.call("sound_load", s.tone("tone.wav")));
        EXPECT_EQ(s.call(c.function, c.channel, c.volume, c.other), c.result) << c.function << " " << c.other;
        // After a refused call there is no new volume to compare, and the 0 in those rows is only
        // a filler.
        if (c.result == 1) {
            EXPECT_EQ(s.call("soundchannel_get_volume", 0), c.kept_volume) << c.function;
        }
        const auto out = s.play(0.1);
        EXPECT_NEAR(rms(channel_of(out, 2, 0)) / tone_rms, c.left, 0.01) << c.function << " " << c.other;
        EXPECT_NEAR(rms(channel_of(out, 2, 1)) / tone_rms, c.right, 0.01) << c.function << " " << c.other;
    }
}

TEST(Sounds, GettersOfSlotsOutsideTheTableOrEmpty) {
    SoundsHost s;
    const std::int32_t id = s.call("sound_load", s.tone("tone.wav", 1));
    const host::Pointer record{"TP(audio_memory_usage)", s.host->allocate(188)};
    const host::Pointer none{"TP(audio_memory_usage)", 0};
    for (const char* getter :
         {"sound_get_volume", "sound_get_pan", "sound_get_speed", "sound_get_loop", "sound_get_loopcount",
          "sound_get_length", "sound_get_lengthms", "sound_get_size", "sound_get_frequency"}) {
        // Numeric getters tell two failures apart: INT_MIN for a number outside the table, -1 for
        // an empty slot within it. The text getters below answer "(null)" to both, and the memory
        // function 0.
        EXPECT_EQ(s.call(getter, 128), INT_MIN) << getter;
        EXPECT_EQ(s.call(getter, -1), INT_MIN) << getter;
        EXPECT_EQ(s.call(getter, id + 1), -1) << getter;
    }
    for (const char* getter : {"sound_get_name", "sound_get_format", "sound_get_type"}) {
        EXPECT_EQ(s.text(getter, 128), "(null)") << getter;
        EXPECT_EQ(s.text(getter, id + 1), "(null)") << getter;
    }
    EXPECT_EQ(s.call("sound_get_memoryusage", 128, record), 0);
    EXPECT_EQ(s.call("sound_get_memoryusage", id + 1, record), 0);
    const std::int32_t total = s.call("sound_get_memoryusage", id, record);
    // One second at 44100 frames and four bytes a frame makes 176400 bytes, the least that the
    // decoded tone may take.
    EXPECT_GE(total, 44100 * 4);
    // The record is optional: with a null pointer the total is still returned.
    EXPECT_EQ(s.call("sound_get_memoryusage", id, none), total);
    // The script's pointer is a plain number that holds an address in this process, so the test
    // can read the record directly. It was filled by the call that passed it with a loaded sound.
    const auto* fields = reinterpret_cast<const std::uint32_t*>(static_cast<std::uintptr_t>(record.address));
    EXPECT_EQ(fields[9], static_cast<std::uint32_t>(total)) << "all of it decoded samples";
}

TEST(Sounds, PlaysThatCannotBe) {
    SoundsHost s;
    const std::int32_t id = s.call("sound_load", s.tone("tone.wav", 1));
    struct Case {
        std::vector<host::Argument> arguments;
        std::int32_t result;
    };
    // The refused plays must not use up a channel, which is why the two good ones at the end get 0
    // and 1. Extreme volumes and speeds are no error, unlike a loop, count or channel out of
    // range; here -1 as an explicit channel is refused too.
    const Case cases[] = {
        {{-1}, INT_MIN},
        {{128}, INT_MIN},
        {{id + 1}, INT_MIN},
        {{id, 256, 256, 2}, INT_MIN},
        {{id, 256, 256, -2}, INT_MIN},
        {{id, 256, 256, 1, -2}, INT_MIN},
        {{id, 256, 256, 1, 0, -1}, INT_MIN},
        {{id, INT_MAX, INT_MAX}, 0},
        {{id, INT_MIN, INT_MIN, 1, INT_MAX}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(s.host->call_with("sound_play", c.arguments).int_value, c.result);
    EXPECT_EQ(s.call("soundchannel_get_speed", 0), INT_MAX) << "no upper bound";
    EXPECT_EQ(s.call("soundchannel_get_speed", 1), 8);
    EXPECT_EQ(s.call("soundchannel_get_volume", 1), 0);
    s.play(0.2);
    // At INT_MAX the speed is over eight million times normal, so the tone is over within the
    // first frame. Channel 1 runs at 8 / 256, which stretches its second to 32, and it counts as
    // playing although its volume is 0.
    EXPECT_EQ(s.call("soundchannel_is_playing", 0), 0) << "the whole second ran at the fastest rate";
    EXPECT_EQ(s.call("soundchannel_is_playing", 1), 1);
}

}  // namespace
}  // namespace qzv::test
