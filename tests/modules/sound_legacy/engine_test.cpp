// The audio engine as a game program drives it: the start, the settings of `audio_setup` and `setup` and what a
// rebuild takes of each, the group volumes, muting, the statistics, and machines without a working output.
#include <gmock/gmock.h>

#include <array>
#include <cmath>

#include "sound_host.h"

namespace qzv::test {
namespace {

using ::testing::ElementsAre;

constexpr double tone_rms = 0.5 * 0.70710678;  // a sine of amplitude 0.5

// A host with one tone of 441 Hz loaded as sound 0 and as song 0.
struct ToneHost : SoundHost {
    explicit ToneHost(audio::Backend backend = audio::Backend::memory) : SoundHost(backend) {
        const auto dir = audio_folder("engine");
        EXPECT_TRUE(write_tone(dir / "tone.wav", ToneFile::wav16, {.seconds = 4}));
        file = (dir / "tone.wav").string();
    }
    std::string file;
};

double left_rms(const std::vector<float>& out) { return rms(channel_of(out, 2, 0)); }

TEST(SoundEngine, StartsWithTheDeclaredSettingsAndEveryChannelClear) {
    ToneHost s;
    s.host->start();
    using Flags = std::array<std::int32_t, 304>;
    for (std::int32_t flag : s.host->global<Flags>("channel")) EXPECT_EQ(flag, 0);
    EXPECT_EQ(s.engine->settings().rate, 44100);
    EXPECT_EQ(s.engine->settings().voices, 66);
    EXPECT_EQ(s.engine->settings().resampler, audio::Resampler::linear);
    struct Case {
        const char* query;
        std::int32_t value;
    };
    for (const Case c :
         {Case{"audiolib_get_soundchannels", 64}, Case{"audiolib_get_songchannels", 1},
          Case{"audiolib_get_cdchannels", 1}, Case{"audiolib_get_numdrivers", 1}, Case{"audiolib_get_driver", 0},
          Case{"audiolib_get_softwarechannels", 66}, Case{"audiolib_get_hardwarechannels", 0},
          Case{"audiolib_get_soundsloaded", 0}, Case{"audiolib_get_channelsplaying", 0}}) {
        EXPECT_EQ(s.call(c.query), c.value) << c.query;
    }
    EXPECT_EQ(s.text("audiolib_get_drivername"), "Memory output");
    EXPECT_TRUE(s.engine_errors().empty());
}

// No output at all: the driver cannot be chosen, which is no error, and there are no channels.
// A name fills the 256 bytes of the result buffer with 255 of its own and its end: a sound's and a song's title, a
// disc track's and the driver's.
TEST(SoundEngine, NamesAreCutToTheResultBuffer) {
    SoundHost s;
    const auto dir = audio_folder("names");
    const std::string title(300, 't');
    ASSERT_TRUE(write_tone(dir / "titled.wav", ToneFile::wav16, {.title = title}));
    const DiscTrack track[] = {{.title = title}};
    ASSERT_EQ(s.engine->mount_image(write_disc(dir, track)), audio::Status::ok);
    s.memory().name = title;
    const std::string file = (dir / "titled.wav").string();
    EXPECT_EQ(s.call("cd_play", s.engine->drive_count() - 1, 1, 0), 0);
    struct Case {
        const char* getter;
        std::int32_t argument;
    };
    for (const Case c : {Case{"sound_get_name", s.call("sound_load", file)},
                         Case{"song_get_name", s.call("song_load", file)}, Case{"cdchannel_get_trackname", 0}}) {
        EXPECT_EQ(s.text(c.getter, c.argument), title.substr(0, 255)) << c.getter;
    }
    EXPECT_EQ(s.text("audiolib_get_drivername"), title.substr(0, 255));
}

TEST(SoundEngine, WithoutAnOutputThereAreNoChannelsAndNoReport) {
    ToneHost s(audio::Backend::none);
    s.host->start();
    EXPECT_TRUE(s.host->reports().empty());
    EXPECT_EQ(s.call("audiolib_get_soundchannels"), 0);
    EXPECT_EQ(s.call("audiolib_get_numdrivers"), 0);
    EXPECT_EQ(s.call("audiolib_get_driver"), -1);
    EXPECT_EQ(s.text("audiolib_get_drivername"), "Unknown Sound Driver");
    struct Case {
        const char* function;
        std::vector<host::Argument> arguments;
        std::int32_t result;
    };
    const Case cases[] = {
        {"sound_play", {0}, -1},
        {"soundchannel_get_volume", {0}, -1},
        {"soundchannel_set_volume", {0, 10}, -1},
        {"soundchannel_is_playing", {0}, 0},
        {"soundchannel_is_muted", {-1}, 0},
        {"soundchannel_stop", {-1}, -1},
        {"change_channel", {0, 256, 128}, INT_MIN},
        {"sound_reserve_channels", {0}, -1},
        {"song_play", {0}, -1},
        {"songchannel_get_pos", {}, -1},
        {"songchannel_is_playing", {}, 0},
        {"song_is_channelmuted", {0, 0}, 0},
        {"cd_play", {1, 0}, -1},
        {"cdchannel_get_trackplaying", {0}, -1},
        {"cdchannel_set_track", {0, 1}, -1},
        {"cdchannel_is_paused", {0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(s.host->call_with(c.function, c.arguments).int_value, c.result) << c.function;
    // The driver is held to the drivers there are, of which there are none.
    s.global("audio_setup.driver") = 5;
    EXPECT_EQ(s.call("reset_sound"), 0);
    EXPECT_EQ(s.global("audio_setup.driver"), 0);
    EXPECT_TRUE(s.host->reports().empty());
}

// An output that will not open is reported, with the machine's words on the standard output, and a later
// rebuild that it takes brings the engine back.
TEST(SoundEngine, AnOutputThatWillNotOpenIsReported) {
    ToneHost s;
    s.memory().refuse_start = true;
    ::testing::internal::CaptureStdout();
    s.host->start();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "AUDIO INIT: the memory output was told to refuse\n");
    EXPECT_THAT(s.engine_errors(), ElementsAre("Error to initialize AUDIO Engine"));
    EXPECT_EQ(s.call("sound_load", s.file), INT_MIN);
    EXPECT_EQ(s.host->reports().back().code, 128);
    s.memory().refuse_start = false;
    s.global("audio_setup.rate") = 22050;
    EXPECT_EQ(s.call("reset_sound"), 1);
    EXPECT_EQ(s.call("sound_play", s.call("sound_load", s.file)), 0);
}

// An output whose mixing is emulated plays blocks of 1024 frames, four queued, whatever the script asks, and the
// script is told so; another plays the blocks asked for.
TEST(SoundEngine, AnEmulatedMixerTakesBlocksOfItsOwn) {
    struct Case {
        bool emulated;
        std::int32_t frames, blocks;
    };
    for (const Case c : {Case{false, 4096, 8}, Case{true, 1024, 4}}) {
        SoundHost s;
        s.memory().caps.emulated_mixing = c.emulated;
        s.host->start();
        s.global("audio_setup.mixerbuffer") = 4096;
        s.global("audio_setup.mixerlatency") = 8;
        EXPECT_EQ(s.call("reset_sound"), 1);
        EXPECT_EQ(s.global("audio_setup.mixerbuffer"), c.frames) << c.emulated;
        EXPECT_EQ(s.global("audio_setup.mixerlatency"), c.blocks) << c.emulated;
        EXPECT_EQ(s.engine->settings().buffer_frames, c.frames) << c.emulated;
        EXPECT_EQ(s.engine->settings().buffer_count, c.blocks) << c.emulated;
        EXPECT_EQ(s.call("reset_sound"), 0) << c.emulated << ": what the script says is in force";
    }
}

TEST(SoundEngine, ARebuildTakesTheNewerSettingUnlessOnlyTheOlderOneChanged) {
    ToneHost s;
    const std::int32_t id = s.call("sound_load", s.file);
    EXPECT_EQ(s.call("reset_sound"), 0) << "nothing changed";
    struct Step {
        std::int32_t audio_rate, legacy_rate;
        std::int32_t result, rate;
    };
    for (const Step step : {Step{44100, 22050, 1, 22050}, Step{48000, 11025, 1, 48000}, Step{48000, 11025, 1, 11025},
                            Step{48000, 11025, 0, 11025}}) {
        s.global("audio_setup.rate") = step.audio_rate;
        s.global("setup.rate") = step.legacy_rate;
        EXPECT_EQ(s.call("reset_sound"), step.result);
        EXPECT_EQ(s.engine->settings().rate, step.rate);
    }
    // The sound came back into its slot and plays at its own pitch at the new rate.
    EXPECT_EQ(s.call("audiolib_get_soundsloaded"), 1);
    EXPECT_EQ(s.call("sound_play", id), 0);
    EXPECT_NEAR(crossing_frequency(channel_of(s.play(0.5), 2, 0), 11025), 441, 2);
}

TEST(SoundEngine, ResetHoldsTheSettingsToTheirRangesAndClearsTheFirstChannelFlags) {
    ToneHost s;
    using Flags = std::array<std::int32_t, 304>;
    auto& channel = s.host->global<Flags>("channel");
    channel.fill(7);
    struct Field {
        const char* name;
        std::int32_t set, held;
    };
    const Field fields[] = {
        {"audio_setup.mixer", 9, 3},
        {"audio_setup.mixerbuffer", 1, 64},
        {"audio_setup.mixerlatency", 99, 32},
        {"audio_setup.streambuffer", 1 << 30, 1048576},
        {"audio_setup.rate", 100, 8000},
        {"audio_setup.bits", 64, 33},
        {"audio_setup.speaker", 0, 1},
        {"audio_setup.sound_channels", 300, 256},
        {"audio_setup.song_channels", -4, 0},
        {"audio_setup.cd_channels", 25, 24},
        {"setup.mixer", -5, -1},
        {"setup.rate", 1000000, 192000},
        {"setup.bits", 0, 8},
    };
    for (const Field& f : fields) s.global(f.name) = f.set;
    EXPECT_EQ(s.call("reset_sound"), 1);
    for (const Field& f : fields) EXPECT_EQ(s.global(f.name), f.held) << f.name;
    EXPECT_EQ(s.call("audiolib_get_soundchannels"), 256);
    EXPECT_EQ(s.engine->settings().voices, 256 + 24);
    for (int i = 0; i < 304; ++i) EXPECT_EQ(channel[i], i < 132 ? 0 : 7) << i;
    EXPECT_EQ(s.engine->settings().rate, 8000);
    // The older fields changed in the same call: the next one takes them.
    EXPECT_EQ(s.call("audio_refresh_setup", 0), 1);
    EXPECT_EQ(s.engine->settings().rate, 192000);
    EXPECT_EQ(s.engine->settings().resampler, audio::Resampler::sinc);
    EXPECT_EQ(s.engine->settings().format, audio::SampleFormat::pcm8);
    EXPECT_EQ(s.call("audio_refresh_setup", 0), 0);
    EXPECT_EQ(s.call("audio_refresh_setup", 1), 0);
    EXPECT_EQ(s.call("audio_refresh_setup", 2), INT_MIN);
}

// What is heard of a sound and of a song at each volume setting: the newer fields on the 256 scale, the older ones
// on a scale of 16 steps where 15 is full and 14 is 238.
TEST(SoundEngine, GroupVolumesFromEitherStructure) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::int32_t>> set;
        std::int32_t result;
        double sound, song;
    };
    const Case cases[] = {
        {"nothing changed", {}, 0, 1, 1},
        {"older sound_fx", {{"setup.sound_fx", 14}}, 1, 238.0 / 256, 238.0 / 256},
        {"newer song volume wins", {{"setup.sound_fx", 14}, {"audio_setup.song_volume", 64}}, 1, 238.0 / 256, 0.25},
        {"newer sound volume wins", {{"setup.sound_fx", 0}, {"audio_setup.sound_volume", 128}}, 1, 0.5, 1},
        {"master", {{"audio_setup.master_volume", 128}}, 1, 0.5, 0.5},
        {"older master held to full", {{"setup.master", 99}}, 0, 1, 1},
        {"older master", {{"setup.master", 7}}, 1, 7 * 17 / 256.0, 7 * 17 / 256.0},
        {"newer volume held", {{"audio_setup.sound_volume", 1000}}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        ToneHost s;
        s.call("sound_play", s.call("sound_load", s.file));
        const std::int32_t song = s.call("song_load", s.file);
        for (const auto& [field, value] : c.set) s.global(field) = value;
        EXPECT_EQ(s.call("set_volume"), c.result) << c.name;
        const double sound_level = left_rms(s.play(0.2)) / tone_rms;
        s.call("soundchannel_stop", -1);
        s.call("song_play", song);
        s.play(0.1);
        const double song_level = left_rms(s.play(0.2)) / tone_rms;
        EXPECT_NEAR(sound_level, c.sound, 0.01) << c.name;
        EXPECT_NEAR(song_level, c.song, 0.01) << c.name;
    }
}

TEST(SoundEngine, MutingEveryChannelAndAskingWhetherAllAre) {
    ToneHost s;
    const std::int32_t id = s.call("sound_load", s.file);
    s.call("sound_play", id);
    s.call("sound_play", id);
    EXPECT_EQ(s.call("audio_mute"), 1);
    EXPECT_EQ(rms(s.play(0.1)), 0.0);
    EXPECT_EQ(s.call("soundchannel_is_muted", 1), 1);
    EXPECT_EQ(s.call("audio_is_muted"), 0) << "the free channels keep their flags clear";
    EXPECT_EQ(s.call("audio_unmute"), 1);
    EXPECT_NEAR(left_rms(s.play(0.1)), 2 * tone_rms, 0.01);
}

TEST(SoundEngine, TheStatisticsFillTheirRecordsOrOnlyAnswer) {
    ToneHost s;
    s.call("sound_play", s.call("sound_load", s.file));
    s.play(0.2);
    const host::Pointer memory{"TP(audio_memory_usage)", s.host->allocate(188)};
    const host::Pointer none{"TP(audio_memory_usage)", 0};
    const auto total = static_cast<std::uint32_t>(s.call("audio_get_memoryusage", memory));
    EXPECT_GT(total, 4u * 44100 * 4) << "four seconds of decoded samples";
    const auto* fields = reinterpret_cast<const std::uint32_t*>(static_cast<std::uintptr_t>(memory.address));
    std::uint64_t sum = 0;
    for (int i = 0; i < 47; ++i) sum += fields[i];
    EXPECT_EQ(sum, total);
    EXPECT_EQ(static_cast<std::uint32_t>(s.call("audio_get_memoryusage", none)), total);
    EXPECT_EQ(static_cast<std::uint32_t>(s.call("audiolib_get_memoryusage")), total);
    EXPECT_EQ(s.call("audiolib_get_channelsplaying"), 1);

    const host::Pointer cpu{"TP(audio_cpu_usage)", s.host->allocate(20)};
    s.play(0.2);
    const float share = s.host->call<float>("audiolib_get_cpuusage", cpu);
    const auto* parts = reinterpret_cast<const float*>(static_cast<std::uintptr_t>(cpu.address));
    EXPECT_GT(share, 0.0f);
    EXPECT_EQ(parts[4], share);
    EXPECT_EQ(parts[0] + parts[1] + parts[2] + parts[3], share);
    EXPECT_GE(s.host->call<float>("audiolib_get_cpuusage", host::Pointer{"TP(audio_cpu_usage)", 0}), 0.0f);
}

}  // namespace
}  // namespace qzv::test
