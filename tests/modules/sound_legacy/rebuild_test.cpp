// Engine rebuilds: what stops, what comes back into its slot and with which settings, what a rebuild that fails
// leaves, and the settings in force afterwards (group volumes, channel counts, reservations).
#include <gmock/gmock.h>

#include <filesystem>

#include "sound_host.h"

namespace qzv::test {
namespace {

// Rebuilds are driven through script calls: a test loads files, changes a global of audio_setup,
// calls reset_sound, then compares what slots and channels report with what is heard. RebuildHost
// writes the tones, forces a rebuild and measures loudness. Playing moves the output on, so the
// order of questions and plays matters, and a state asked before a play is the state at the
// rebuild itself. Loudness is a ratio to tone_rms, the RMS of a sine of amplitude 0.5, about
// 0.354, so 1.0 stands for one tone at full volume.
constexpr double tone_rms = 0.5 * 0.70710678;

// The folder is made after the base host is, and both last for one test, so the slot numbers in a
// test count from an empty host.
struct RebuildHost : SoundHost {
    RebuildHost() : dir(audio_folder("rebuild")) {}
    // Writing under a name used before gives the same path back, which is how a test restores a
    // file that it removed. A failed write is recorded but does not stop the test.
    std::string tone(const std::string& name, double seconds = 4) {
        EXPECT_TRUE(write_tone(dir / name, ToneFile::wav16, {.seconds = seconds}));
        return (dir / name).string();
    }
    // A rebuild, asked for by another resampler.
    std::int32_t rebuild() {
        // The value has to differ from the one before, so it swaps: 1 becomes 2, and anything else
        // becomes 1. From the registered default of 1, two rebuilds in a row ask for 2 and then 1
        // again.
        global("audio_setup.mixer") = global("audio_setup.mixer") == 1 ? 2 : 1;
        return call("reset_sound");
    }
    // Each call uses up 0.2 s of output. The samples are interleaved stereo, and the left side
    // alone is measured.
    double level() { return rms(channel_of(play(0.2), 2, 0)) / tone_rms; }
    std::filesystem::path dir;
};

TEST(SoundRebuild, StopsEverythingAndLoadsSoundsAndSongsBackIntoTheirSlots) {
    RebuildHost s;
    const std::int32_t sound = s.call("sound_load", s.tone("a.wav"));
    write_bytes(s.dir / "two.mod", mod_bytes({.period = 214, .right_period = 428}));
    const std::int32_t song = s.call("song_load", (s.dir / "two.mod").string());
    // The last argument of 0 stores the setting in the slot without touching a channel. The stored
    // half volume (128 of 256) is what has to come back after the rebuild.
    s.call("sound_set_volume", sound, 128, 0);
    s.call("song_set_speed", song, 512, 0);
    // This change lives in the loaded song and not in its slot's settings, so the reload is
    // expected to undo it, unlike the speed above.
    s.call("song_set_channelvolume", song, 1, 100);
    s.call("sound_play", sound);
    s.call("song_play", song);
    s.global("audio_setup.rate") = 48000;
    EXPECT_EQ(s.call("reset_sound"), 1);
    EXPECT_EQ(s.call("audiolib_get_soundsplaying"), 0);
    EXPECT_EQ(s.call("audiolib_get_songsplaying"), 0);
    EXPECT_EQ(s.call("soundchannel_is_playing", 0), 0);
    EXPECT_EQ(s.call("songchannel_is_playing"), 0);
    EXPECT_EQ(s.call("audiolib_get_soundsloaded"), 1);
    EXPECT_EQ(s.call("audiolib_get_songsloaded"), 1);
    EXPECT_EQ(s.call("sound_get_volume", sound), 128);
    // The file's 44100 times 512/256 gives 88200; the output rate of 48000 has no part in it.
    EXPECT_EQ(s.call("song_get_frequency", song), 88200) << "the speed in force over the new rate";
    EXPECT_EQ(s.call("song_get_channelvolume", song, 1), 256) << "the music channels as the file has them";
    EXPECT_EQ(s.call("sound_play", sound), 0);
    // The first tenth of a second is thrown away so that the start of the sound does not weigh on
    // the level. The song is started after the measurement, or its notes would be mixed into it.
    s.play(0.1);
    const auto out = s.play(0.2);
    EXPECT_NEAR(rms(channel_of(out, 2, 0)) / tone_rms, 0.5, 0.01);
    // The output now runs at 48000, so the frequency must be worked out at that rate. At 44100 the
    // same samples would read as about 405 Hz.
    EXPECT_NEAR(crossing_frequency(channel_of(out, 2, 0), 48000), 441, 2);
    EXPECT_EQ(s.call("song_play", song), 0);
}

// A rebuild that fails leaves the engine closed and every channel empty; the next one that works starts clean.
TEST(SoundRebuild, AFailedRebuildLeavesNoChannelBehind) {
    RebuildHost s;
    const std::int32_t sound = s.call("sound_load", s.tone("a.wav"));
    const std::int32_t ch = s.call("sound_play", sound);
    // The channel is left in the middle of a fade to silence and muted as well, two states that
    // the rebuild has to clear from it.
    s.call("soundchannel_fade", ch, 0, 400);
    s.call("soundchannel_mute", ch);
    s.play(0.1);
    // The refusal is switched on after the first start, so it strikes at the rebuild and not at
    // the load.
    s.memory().refuse_start = true;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(s.rebuild(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "AUDIO INIT: the memory output was told to refuse\n");
    EXPECT_THAT(s.engine_errors(), ::testing::ElementsAre("Error to initialize AUDIO Engine"));
    EXPECT_EQ(s.call("soundchannel_is_playing", ch), 0);
    EXPECT_EQ(s.call("soundchannel_get_volume", ch), -1);
    EXPECT_EQ(s.call("audiolib_get_soundsplaying"), 0);
    EXPECT_EQ(s.call("sound_play", sound), INT_MIN) << "released, still in use";
    // The slot still answers with its settings although its audio is released, so a later rebuild
    // has something to load again.
    EXPECT_EQ(s.call("sound_get_volume", sound), 256);
    s.play(0.1);
    EXPECT_EQ(s.call("audiolib_get_soundsplaying"), 0);
    s.memory().refuse_start = false;
    EXPECT_EQ(s.rebuild(), 1);
    // Getting the same channel number back shows that the failed rebuild left the channel free.
    EXPECT_EQ(s.call("sound_play", sound), ch);
    // Half a second is longer than the 400 given to the old fade in milliseconds. A fade or a mute
    // that had survived would leave silence here instead of a level of 1.0.
    s.play(0.5);
    EXPECT_EQ(s.call("soundchannel_is_fading", ch), 0);
    EXPECT_NEAR(s.level(), 1.0, 0.01);
}

// A slot whose file went before a rebuild stays in use without audio: it is reported, no load takes it, and an
// unload empties it.
TEST(SoundRebuild, ASlotThatCouldNotBeLoadedAgainStaysTakenUntilItIsUnloaded) {
    RebuildHost s;
    const std::string gone = s.tone("gone.wav");
    const std::string kept = s.tone("kept.wav");
    ASSERT_EQ(s.call("sound_load", gone), 0);
    ASSERT_EQ(s.call("sound_load", kept), 1);
    // The sound table and the song table count their slots apart, so one file can be slot 0 of
    // both and its removal hits one slot in each.
    ASSERT_EQ(s.call("song_load", gone), 0);
    std::filesystem::remove(gone);
    // Reports left from the loads would spoil the count of two below.
    s.host->clear_reports();
    // A file that is gone does not make the rebuild fail: it still answers 1 and reports the slot,
    // sounds before songs.
    EXPECT_EQ(s.rebuild(), 1);
    ASSERT_EQ(s.host->reports().size(), 2u);
    EXPECT_EQ(s.host->reports()[0].code, 128);
    EXPECT_EQ(s.host->reports()[0].name, "SOUND_LOAD");
    EXPECT_EQ(s.host->reports()[0].text, gone);
    EXPECT_EQ(s.host->reports()[1].code, 188);
    EXPECT_EQ(s.host->reports()[1].name, "SONG_LOAD");
    EXPECT_EQ(s.host->reports()[1].text, gone);
    EXPECT_EQ(s.call("sound_play", 0), INT_MIN);
    EXPECT_EQ(s.call("song_play", 0), INT_MIN);
    // Slot 0 has no audio but is taken, so the load goes past it and past slot 1 to slot 2.
    EXPECT_EQ(s.call("sound_load", kept), 2);
    EXPECT_EQ(s.call("song_load", kept), 1);
    EXPECT_EQ(s.text("sound_get_name", 0), "(null)");
    // The file back, a later rebuild gives the slot its audio again.
    ASSERT_EQ(s.tone("gone.wav"), gone);
    EXPECT_EQ(s.rebuild(), 1);
    EXPECT_EQ(s.call("sound_play", 0), 0);
    // Removing the file a second time brings both slots back to the state without audio, so that
    // the unloads below are tried on that state.
    std::filesystem::remove(gone);
    EXPECT_EQ(s.rebuild(), 1);
    EXPECT_EQ(s.call("sound_unload", 0), 1);
    EXPECT_EQ(s.call("song_unload", 0), 1);
    // The two left are the copies of the kept file in slots 1 and 2; the unloaded slot 0 no longer
    // counts, and the next load takes it.
    EXPECT_EQ(s.call("audiolib_get_soundsloaded"), 2);
    EXPECT_EQ(s.call("audiolib_get_songsloaded"), 1);
    EXPECT_EQ(s.call("sound_load", kept), 0);
    EXPECT_EQ(s.call("song_load", kept), 0);
}

TEST(SoundRebuild, LoopCountsHoldAfterARebuild) {
    RebuildHost s;
    const std::string file = s.tone("short.wav", 0.25);
    // A loop count is the number of repeats after the first pass. A count of 1 makes 0.25 s last
    // 0.5 s, and the song's count of 2 makes it last 0.75 s.
    ASSERT_EQ(s.call("sound_load", file, 1, 1), 0);
    ASSERT_EQ(s.call("song_load", file, 1, 2), 0);
    EXPECT_EQ(s.rebuild(), 1);
    EXPECT_EQ(s.call("sound_get_loopcount", 0), 1);
    EXPECT_EQ(s.call("sound_play", 0), 0);
    EXPECT_NEAR(heard_seconds(s.play(1)), 0.5, 0.005);
    EXPECT_EQ(s.call("song_play", 0), 0);
    EXPECT_NEAR(heard_seconds(s.play(1.5)), 0.75, 0.01);
}

// The groups take again the volumes that were applied, so that the settings say what is heard.
TEST(SoundRebuild, TheGroupsKeepTheirVolumes) {
    RebuildHost s;
    const std::int32_t sound = s.call("sound_load", s.tone("a.wav"));
    // The sound group is silenced and the master lowered to 7 of 15, two values that differ from
    // the defaults and so show whether a rebuild falls back to them.
    s.global("audio_setup.sound_volume") = 0;
    s.global("setup.master") = 7;
    EXPECT_EQ(s.call("set_volume"), 1);
    EXPECT_EQ(s.rebuild(), 1);
    s.call("sound_play", sound);
    EXPECT_EQ(s.level(), 0.0);
    // An answer of 0 means that nothing had to change: after the rebuild, the volumes in force
    // already match the settings.
    EXPECT_EQ(s.call("set_volume"), 0);
    s.global("audio_setup.sound_volume") = 256;
    EXPECT_EQ(s.call("set_volume"), 1);
    // The master step times 17 gives 119, and 119/256 is about 0.465 of the full tone.
    EXPECT_NEAR(s.level(), 7 * 17 / 256.0, 0.01);
}

// A reservation outlives a rebuild to fewer channels, but a channel that went cannot be named.
TEST(SoundRebuild, AReservationBeyondTheChannelsInForce) {
    RebuildHost s;
    const std::int32_t sound = s.call("sound_load", s.tone("a.wav"));
    EXPECT_EQ(s.call("sound_reserve_channels", 8), 1);
    s.global("audio_setup.sound_channels") = 4;
    EXPECT_EQ(s.call("reset_sound"), 1);
    // With four channels in force the numbers run from 0 to 3, so 6 is refused although the
    // reservation of 8 covers it. The next line tries 4, the first number past the end.
    EXPECT_EQ(s.call("sound_play", sound, 6), INT_MIN);
    EXPECT_EQ(s.call("sound_play", sound, 256, 256, 0, 0, 4), INT_MIN);
    EXPECT_EQ(s.call("sound_play", sound, 2), 2);
    // All four channels lie below the reserved 8, so a play that names no channel finds none to
    // take. Channel 2 could be had above because it was named.
    EXPECT_EQ(s.call("sound_play", sound), -1) << "nothing above the reservation";
    s.global("audio_setup.sound_channels") = 0;
    EXPECT_EQ(s.call("reset_sound"), 1);
    // With no sound channels at all, naming one answers -1, not the INT_MIN given for a number
    // beyond the channels in force.
    EXPECT_EQ(s.call("sound_play", sound, 2), -1);
    EXPECT_EQ(s.call("soundchannel_stop", -1), -1);
}

}  // namespace
}  // namespace qzv::test
