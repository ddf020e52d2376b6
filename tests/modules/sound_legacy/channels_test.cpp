// The channel functions that every kind has, heard through sound channels, and the frame update: fades by the
// fades' own clock, mute, pause, stop, the settings of a playing channel, and numbers that make no sense.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "sound_host.h"

namespace qzv::test {
namespace {

// A sine's RMS is its amplitude over the square root of two, here about 0.354. Levels divided by
// it read 1.0 for one tone at full volume and 2.0 for two tones in step.
constexpr double tone_rms = 0.5 * 0.70710678;  // a sine of amplitude 0.5

// A host with a tone of 441 Hz, `seconds` long, loaded as sound `id`.
struct ChannelHost : SoundHost {
    explicit ChannelHost(double seconds = 4) {
        const auto dir = audio_folder("channels");
        // GoogleTest's ASSERT macros cannot stand in a constructor, so a failed write is recorded
        // and the test runs on without its tone.
        EXPECT_TRUE(write_tone(dir / "tone.wav", ToneFile::wav16, {.seconds = seconds}));
        file = (dir / "tone.wav").string();
        id = call("sound_load", file);
    }
    // The level of the next frame, as a share of the tone's.
    double level() { return rms(channel_of(play(0.02), 2, 0)) / tone_rms; }
    // Kept so that a test can load the same tone again as a song.
    std::string file;
    std::int32_t id = 0;
};

TEST(SoundChannels, AFadeOutLowersTheVolumeEachFrameAndTheChannelPlaysOnSilent) {
    ChannelHost s;
    const std::int32_t ch = s.call("sound_play", s.id);
    // The second argument is the direction, 0 for out and 1 for in, and the third the time in
    // milliseconds. A frame of 20 ms out of 1000 takes 0.02 off the level. The frame right after
    // the call is still heard at full; the first step shows in the one after it.
    EXPECT_EQ(s.call("soundchannel_fade", ch, 0, 1000), 1);
    EXPECT_NEAR(s.level(), 1.0, 0.01);
    EXPECT_EQ(s.call("soundchannel_is_fading", ch), 1);
    EXPECT_EQ(s.call("soundchannel_fade", ch, 0, 1000), 0) << "a fade was stepped in this frame; it starts over";
    for (int frame = 1; frame <= 10; ++frame) EXPECT_NEAR(s.level(), 1.0 - 0.02 * frame, 0.01) << frame;
    // Ten steps have left the level at 0.8, which needs 40 more frames or 0.8 s, so one second
    // surely reaches the end.
    s.play(1);
    EXPECT_EQ(s.level(), 0.0);
    EXPECT_EQ(s.call("soundchannel_is_fading", ch), 0);
    EXPECT_EQ(s.call("soundchannel_is_playing", ch), 1);
    // The fade works on the level that is heard and leaves the stored volume alone, so a silent
    // channel still answers 256.
    EXPECT_EQ(s.call("soundchannel_get_volume", ch), 256);
}

TEST(SoundChannels, AFadeInRisesToTheChannelsVolumeAndAFadeOfNoTimeIsAtOnce) {
    ChannelHost s;
    const std::int32_t ch = s.call("sound_play", s.id);
    EXPECT_EQ(s.call("soundchannel_set_volume", ch, 128), 1);
    // With no time to fade, the voice goes to full and not to the stored 128, which would be heard
    // as 0.5. The timed fade in further down does end at 0.5.
    EXPECT_EQ(s.call("soundchannel_fade", ch, 1, 0), 1);
    EXPECT_NEAR(s.level(), 1.0, 0.01) << "full at once, the channel's volume as it was";
    EXPECT_EQ(s.call("soundchannel_get_volume", ch), 128);
    EXPECT_EQ(s.call("soundchannel_fade", ch, 0, 0), 1);
    EXPECT_EQ(s.level(), 0.0);
    EXPECT_EQ(s.call("soundchannel_is_fading", ch), 0);
    EXPECT_EQ(s.call("soundchannel_fade", ch, 1, 500), 1);  // 128 / 256 over 500 ms: 0.02 a frame
    // This frame comes before the first step and is still silent, so it is played and dropped to
    // make step 1 line up with 0.02 in the loop.
    s.level();
    for (int frame = 1; frame <= 5; ++frame) EXPECT_NEAR(s.level(), 0.02 * frame, 0.005) << frame;
    s.play(1);
    EXPECT_NEAR(s.level(), 0.5, 0.01);
    EXPECT_EQ(s.call("soundchannel_is_fading", ch), 0);
}

// A fade goes by a clock that only moves forwards: the wall clock turned back an hour changes nothing.
TEST(SoundChannels, AFadeKeepsItsPaceWhenTheWallClockIsSet) {
    ChannelHost s;
    const std::int32_t ch = s.call("sound_play", s.id);
    s.call("soundchannel_fade", ch, 0, 1000);
    s.play(0.2);
    // Ten frames have been played, the first of them at full, so nine steps bring the level to
    // 0.82. The next two frames must be heard at 0.80 and 0.78 although the wall clock has jumped
    // between them.
    s.clock.wall.seconds -= 3600;
    EXPECT_NEAR(s.level(), 0.80, 0.01);
    EXPECT_NEAR(s.level(), 0.78, 0.01);
}

// A fade ends at the channel's volume held to full: a fade in over a volume above full, which the older functions
// store, at full; a fade out from a volume of 0, which has no step to take, at once in silence. Each starts from a
// voice at full.
TEST(SoundChannels, AFadeEndsAtTheVolumeHeldToFull) {
    struct Case {
        const char* change;
        std::int32_t volume, other;
        const char* fade;
        double level;
    };
    for (const Case c : {Case{"change_sound", 512, 256, "soundchannel_fade_in", 1.0},
                         Case{"change_channel", 512, 128, "soundchannel_fade_in", 1.0},
                         Case{"change_sound", 0, 256, "soundchannel_fade_out", 0.0}}) {
        ChannelHost s;
        const std::int32_t ch = s.call("sound_play", s.id);
        EXPECT_EQ(s.call(c.change, ch, c.volume, c.other), 1);
        // A fade in of no time lifts the voice to full whatever volume was just stored. Without it
        // the case with volume 0 could be silent before its fade out began, and would show
        // nothing.
        s.call("soundchannel_fade", ch, 1, 0);
        EXPECT_EQ(s.call(c.fade, ch), 1);
        // Five frames are far less than the 4000 ms of a default fade out, so a fade that is over
        // by now had no distance to cover.
        s.play(0.1);
        EXPECT_EQ(s.call("soundchannel_is_fading", ch), 0) << c.change << " " << c.volume;
        EXPECT_NEAR(s.level(), c.level, 0.01) << c.change << " " << c.volume;
    }
}

TEST(SoundChannels, APausedChannelNeitherFadesNorPlaysAndTakesItsFadeUpAgain) {
    ChannelHost s;
    const std::int32_t ch = s.call("sound_play", s.id);
    s.call("soundchannel_fade_out", ch);  // 4000 ms: 0.005 a frame
    s.play(0.2);
    EXPECT_EQ(s.call("soundchannel_pause", ch), 1);
    EXPECT_EQ(s.call("soundchannel_is_paused", ch), 1);
    EXPECT_EQ(s.call("soundchannel_is_playing", ch), 0);
    EXPECT_EQ(s.level(), 0.0);
    // A paused channel answers that it is not fading, yet the fade is kept: the same question
    // gives 1 again after the resume.
    EXPECT_EQ(s.call("soundchannel_is_fading", ch), 0);
    // Had the fade run on through the pause, these 50 frames would have cost another 0.25 and the
    // level after the resume would be near 0.70, not 0.95.
    s.play(1);
    EXPECT_EQ(s.call("soundchannel_resume", ch), 1);
    EXPECT_NEAR(s.level(), 0.95, 0.01) << "ten steps before the pause";
    EXPECT_EQ(s.call("soundchannel_is_fading", ch), 1);
}

TEST(SoundChannels, MutePauseAndStopActOnOneOrOnEveryChannelInForce) {
    ChannelHost s;
    // Plays take the lowest free channels in order. All three start before a frame is played, so
    // their waves stay in step and their levels add up exactly.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.call("sound_play", s.id), i);
    EXPECT_EQ(s.call("soundchannel_pause", 1), 1);
    // With -1 the result counts the channels that changed: channel 1 is paused already, which
    // leaves two, and a second call finds none.
    EXPECT_EQ(s.call("soundchannel_pause", -1), 2);
    EXPECT_EQ(s.call("soundchannel_pause", -1), 0);
    EXPECT_EQ(s.call("soundchannel_resume", -1), 3);
    EXPECT_EQ(s.call("soundchannel_resume", -1), 0);
    EXPECT_EQ(s.call("soundchannel_mute", 2), 1);
    EXPECT_EQ(s.call("soundchannel_mute", 3), 0) << "free";
    EXPECT_NEAR(s.level(), 2.0, 0.01);
    // The busy channels are muted even though the answer is 0, as the silence that follows shows.
    // The result tells whether the call reached every channel, not whether it did anything.
    EXPECT_EQ(s.call("soundchannel_mute", -1), 0) << "not every channel in force is busy";
    EXPECT_EQ(s.level(), 0.0);
    EXPECT_EQ(s.call("soundchannel_is_muted", -1), 0);
    EXPECT_EQ(s.call("soundchannel_is_muted", 0), 1);
    EXPECT_EQ(s.call("soundchannel_unmute", 0), 1);
    EXPECT_NEAR(s.level(), 1.0, 0.01);
    EXPECT_EQ(s.call("soundchannel_stop", 0), 1);
    // Channel 0 was stopped just before, so two plays remain to be counted.
    EXPECT_EQ(s.call("soundchannel_stop", -1), 2);
    EXPECT_EQ(s.call("audiolib_get_soundsplaying"), 0);
    EXPECT_EQ(s.call("soundchannel_is_muted", 2), 1) << "the flag outlives the play";
}

TEST(SoundChannels, MutingEverySongChannelInForceWithOneBusy) {
    ChannelHost s;
    // The new channel count takes effect at the reset, so the reset comes before the song is
    // loaded and played. With two channels and one song, one channel stays free.
    s.global("audio_setup.song_channels") = 2;
    EXPECT_EQ(s.call("reset_sound"), 1);
    const std::int32_t song = s.call("song_load", s.file);
    EXPECT_EQ(s.call("song_play", song), 0);
    s.play(0.1);
    EXPECT_EQ(s.call("songchannel_mute", -1), 0);
    EXPECT_EQ(s.level(), 0.0);
    EXPECT_EQ(s.call("songchannel_is_muted", 0), 1);
}

// What a setting of a playing channel does to what is heard, and what the channel then says.
TEST(SoundChannels, SettingsChangeWhatPlays) {
    struct Case {
        const char* setter;
        std::int32_t value, result;
        const char* getter;
        std::int32_t kept;
        double left, right, frequency;
    };
    // Full volume and normal speed are both 256, so volume 64 gives 0.25 and speed 512 doubles 441
    // Hz to 882. Pan runs from 0 to 512 and lowers the side it moves away from: at 384 the left is
    // (512 - 384) / 256 = 0.5 while the right stays at 1. Values beyond the range are held to its
    // end, as 999 to 256 and 9999 to 512.
    const Case cases[] = {
        {"soundchannel_set_volume", 64, 1, "soundchannel_get_volume", 64, 0.25, 0.25, 441},
        {"soundchannel_set_volume", 999, 1, "soundchannel_get_volume", 256, 1, 1, 441},
        {"soundchannel_set_pan", 0, 1, "soundchannel_get_pan", 0, 1, 0, 441},
        {"soundchannel_set_pan", 384, 1, "soundchannel_get_pan", 384, 0.5, 1, 441},
        {"soundchannel_set_pan", 9999, 1, "soundchannel_get_pan", 512, 0, 1, 441},
        {"soundchannel_set_speed", 512, 1, "soundchannel_get_speed", 512, 1, 1, 882},
        {"soundchannel_set_speed", 128, 1, "soundchannel_get_frequency", 22050, 1, 1, 220.5},
        {"soundchannel_set_loop", 1, 1, "soundchannel_get_loop", 1, 1, 1, 441},
        {"soundchannel_set_loopcount", 3, 1, "soundchannel_get_loopcount", 3, 1, 1, 441},
    };
    for (const Case& c : cases) {
        ChannelHost s;
        const std::int32_t ch = s.call("sound_play", s.id);
        EXPECT_EQ(s.call(c.setter, ch, c.value), c.result) << c.setter << " " << c.value;
        EXPECT_EQ(s.call(c.getter, ch), c.kept) << c.setter << " " << c.value;
        const auto out = s.play(0.2);
        const auto left = channel_of(out, 2, 0);
        const auto right = channel_of(out, 2, 1);
        EXPECT_NEAR(rms(left) / tone_rms, c.left, 0.01) << c.setter << " " << c.value;
        EXPECT_NEAR(rms(right) / tone_rms, c.right, 0.01) << c.setter << " " << c.value;
        // Silence has no crossings to count, so the left side is measured when the pan leaves
        // nothing on the right.
        EXPECT_NEAR(crossing_frequency(c.right > 0 ? right : left, rate_of(s)), c.frequency, 1) << c.setter;
    }
}

TEST(SoundChannels, LoopsAndCountsSetWhilePlayingDecideWhatIsHeard) {
    struct Case {
        std::function<void(SoundHost&, std::int32_t)> set;
        std::size_t passes;
    };
    // The loop count is the number of repeats after the first pass, so 2 gives three passes, or
    // 0.6 s. A loop without a count fills the whole 1.2 s that is listened to, which is where the
    // 6 comes from.
    const Case cases[] = {
        {[](SoundHost&, std::int32_t) {}, 1},
        {[](SoundHost& s, std::int32_t ch) { s.call("soundchannel_set_loop", ch, 1); }, 6},
        {[](SoundHost& s, std::int32_t ch) {
             s.call("soundchannel_set_loop", ch, 1);
             s.call("soundchannel_set_loopcount", ch, 2);
         },
         3},
    };
    for (const Case& c : cases) {
        ChannelHost s(0.2);
        const std::int32_t ch = s.call("sound_play", s.id);
        c.set(s, ch);
        EXPECT_NEAR(heard_seconds(s.play(1.2)), c.passes * 0.2, 0.002) << c.passes;
    }
}

TEST(SoundChannels, PositionsUpToTheLengthOfWhatPlays) {
    ChannelHost s(2);
    const std::int32_t ch = s.call("sound_play", s.id);
    EXPECT_EQ(s.call("soundchannel_set_timems", ch, 1000), 1);
    EXPECT_EQ(s.call("soundchannel_get_timems", ch), 1000);
    EXPECT_EQ(s.call("soundchannel_get_time", ch), 1);
    // Positions advance by 88200 a second, two for each of the 44100 samples. The two seconds
    // therefore end at 176400, and 176401 is the first position refused.
    EXPECT_EQ(s.call("soundchannel_get_pos", ch), 88200);
    EXPECT_EQ(s.call("soundchannel_set_time", ch, 3), 0);
    EXPECT_EQ(s.call("soundchannel_set_timems", ch, 2001), 0);
    EXPECT_EQ(s.call("soundchannel_set_pos", ch, 176401), 0);
    EXPECT_EQ(s.call("soundchannel_set_pos", ch, 44100), 1);
    EXPECT_EQ(s.call("soundchannel_get_timems", ch), 500);
    // The end itself is accepted, unlike anything past it, but nothing is left to play: within the
    // next frames the channel is let go and its position reads -1.
    EXPECT_EQ(s.call("soundchannel_set_time", ch, 2), 1) << "the very end";
    s.play(0.04);
    EXPECT_EQ(s.call("soundchannel_is_playing", ch), 0);
    EXPECT_EQ(s.call("audiolib_get_soundsplaying"), 0);
    EXPECT_EQ(s.call("soundchannel_get_timems", ch), -1);
}

// A sound that ends is let go at the next frame, and its count with it.
TEST(SoundChannels, AnEndedPlayIsFreeAtTheNextFrame) {
    ChannelHost s(0.1);
    const std::int32_t ch = s.call("sound_play", s.id);
    EXPECT_EQ(s.call("audiolib_get_soundsplaying"), 1);
    EXPECT_EQ(s.flag(ch), 1);
    s.play(0.2);
    EXPECT_EQ(s.call("soundchannel_is_playing", ch), 0);
    EXPECT_EQ(s.call("soundchannel_get_sound", ch), -1);
    EXPECT_EQ(s.call("audiolib_get_soundsplaying"), 0);
    EXPECT_EQ(s.flag(ch), 1) << "the script's flag stays";
}

TEST(SoundChannels, NumbersAndValuesOutsideTheirSets) {
    ChannelHost s;
    // The cases below share this one host and run in order, so what one of them sets on channel 0
    // is still there for the later ones.
    s.call("sound_play", s.id);
    const host::Pointer none{"TP(audio_memory_usage)", 0};
    struct Case {
        const char* function;
        std::vector<host::Argument> arguments;
        std::int32_t result;
    };
    // A number no channel can have, such as 256 for a sound, gives INT_MIN. One that is possible
    // but not in force, such as 200, gives -1 from a getter and 0 from a setter. The is_ questions
    // answer 0 to either. Loops, directions and times outside their sets are refused, while speed
    // and pan are held to their ranges: INT_MIN becomes speed 0, and the frequency read at the end
    // is 0 for that reason.
    const Case cases[] = {
        {"soundchannel_set_volume", {300, 100}, INT_MIN},
        {"cdchannel_set_volume", {24, 100}, INT_MIN},
        {"songchannel_get_volume", {-1}, INT_MIN},
        {"soundchannel_get_volume", {200}, -1},
        {"soundchannel_set_volume", {200, 100}, 0},
        {"soundchannel_mute", {-2}, INT_MIN},
        {"soundchannel_pause", {256}, INT_MIN},
        {"songchannel_stop", {24}, INT_MIN},
        {"cdchannel_resume", {-1}, 0},
        {"soundchannel_fade", {0, 2, 10}, INT_MIN},
        {"soundchannel_fade", {0, 1, -1}, INT_MIN},
        {"soundchannel_fade", {INT_MIN, 1, 10}, INT_MIN},
        {"soundchannel_set_loop", {0, 2}, INT_MIN},
        {"soundchannel_set_loopcount", {0, -1}, INT_MIN},
        {"soundchannel_set_time", {0, -1}, INT_MIN},
        {"soundchannel_set_time", {0, INT_MAX}, 0},
        {"soundchannel_set_timems", {0, INT_MAX}, 0},
        {"soundchannel_set_pos", {0, INT_MAX}, 0},
        {"soundchannel_set_speed", {0, INT_MIN}, 1},
        {"soundchannel_set_pan", {0, INT_MAX}, 1},
        {"soundchannel_is_playing", {-1}, 0},
        {"soundchannel_is_paused", {256}, 0},
        {"soundchannel_is_fading", {INT_MAX}, 0},
        {"soundchannel_is_muted", {INT_MIN}, 0},
        {"soundchannel_get_memoryusage", {999, none}, 0},
        {"songchannel_get_memoryusage", {0, none}, 0},
        {"cdchannel_get_frequency", {0}, -1},
        {"soundchannel_get_frequency", {0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.host->call_with(c.function, c.arguments).int_value, c.result) << c.function;
    }
    EXPECT_EQ(s.level(), 0.0) << "speed 0 holds the sound where it stands";
    // INT_MAX was held to the right end of the pan range, and none of the refused calls after it
    // moved it.
    EXPECT_EQ(s.call("soundchannel_get_pan", 0), 512);
}

}  // namespace
}  // namespace qzv::test
