// The registration: properties, constants, the declaration texts, every record in its order, the hooks, and the
// service table that the module publishes while it runs.
#include <gmock/gmock.h>

#include <fstream>
#include <set>

#include "qzv/sound_services.h"
#include "sound_host.h"
#include "tests/support/recorded_registration.h"

namespace qzv::test {
namespace {

// Most of these tests compare one recording of the module's registration with lists and texts,
// some read from files and some written here; the recording is read by reference and not changed.
// Order is part of what is compared, for the calls as a whole and for the constants and functions
// within them. The last test runs the module in a host instead, and follows the service table from
// before the start until the host is destroyed.
const RecordedRegistration& registration() { return recorded_registration("QZV_mod_soundlgy"); }

TEST(SoundRegistration, PropertiesAndTheOrderOfCalls) {
    const RecordedRegistration& r = registration();
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.properties, (std::vector<std::int32_t>{1, 1}));
    EXPECT_TRUE(r.dependencies.empty());
    // The whole list is compared, so an extra call, a missing one or two in another order would
    // fail.
    EXPECT_EQ(r.calls,
              (std::vector<std::string>{"int_constants", "types", "globals", "functions", "hooks", "get_host_api"}));
    EXPECT_EQ(r.hook_kinds(), (std::vector<std::int32_t>{1, 2, 4}));
}

// Every constant, name and value, in its place.
TEST(SoundRegistration, ConstantsInTheirOrder) {
    std::vector<std::pair<std::string, std::int32_t>> expected;
    std::ifstream golden(QZV_SOUND_CONSTANTS);
    // The test stops if the list cannot be opened, and the message gives the path that was tried.
    ASSERT_TRUE(golden) << QZV_SOUND_CONSTANTS;
    std::string name;
    std::int32_t value = 0;
    while (golden >> name >> value) expected.emplace_back(name, value);
    // Reading stops without an error at the first pair that does not parse, so the count tells a
    // list cut short from a complete one.
    EXPECT_EQ(expected.size(), 36u);
    EXPECT_EQ(registration().ints, expected);
}

TEST(SoundRegistration, DeclaresTheTypesAndGlobals) {
    const RecordedRegistration& r = registration();
    // The text is long, so its beginning and its end are compared and a mismatch prints the whole
    // of it. The globals below are compared in full, default values included.
    EXPECT_TRUE(
        r.types.starts_with("type audio_cpu_usage float dsp;float stream;float geometry;float update;float total;end "
                            "type audio_memory_usage dword other;dword stringdata;dword system;"))
        << r.types;
    EXPECT_TRUE(r.types.ends_with("dword eventenvelopepoint;dword eventinstancepool;end ")) << r.types;
    EXPECT_EQ(r.globals,
              "int channel[304];"
              "struct audio_setup int driver = 0;int mixer = 1;int mixerbuffer = 1024;int mixerlatency = 4;"
              "int streambuffer = 16384;int rate = 44100;int bits = 16;int speaker = 2;int sound_channels = 64;"
              "int song_channels = 1;int cd_channels = 1;int master_volume = 256;int sound_volume = 256;"
              "int song_volume = 256;int cdaudio_volume = 256;end "
              "struct setup int card = 0;int port = 0;int irq = 0;int dma = 0;int dma2 = 0;int mixer = 1;"
              "int rate = 44100;int bits = 16;int master = 15;int sound_fx = 15;int cd_audio = 15;end ");
}

// Every record, its result and its blocking flag, in the order written down once; older names share the native
// of the functions that they name.
TEST(SoundRegistration, TheRecordsInTheirOrder) {
    std::vector<std::string> expected;
    std::ifstream list(QZV_SOUND_RECORDS);
    ASSERT_TRUE(list) << QZV_SOUND_RECORDS;
    // A record holds spaces, so it is read by the line and not by the word. An empty line in the
    // list would count as a record and fail the comparison.
    for (std::string line; std::getline(list, line);) expected.push_back(line);
    const auto& f = registration().functions;
    std::vector<std::string> registered;
    // A set keeps one entry for each distinct native, which lets the last check count how many
    // records share one.
    std::set<NativeFunction> natives;
    for (const auto& record : f) {
        // The text built here has to match the list's form exactly, with the blocking mark added
        // only to the records that have it.
        registered.push_back(record.signature + " -> " + record.return_code + (record.blocking ? " blocking" : ""));
        natives.insert(record.native);
    }
    EXPECT_EQ(registered, expected);
    ASSERT_EQ(f.size(), 227u);
    const auto native = [&](const std::string& signature) {
        for (const auto& record : f) {
            if (record.signature == signature) return record.native;
        }
        // A signature that is not found must fail by itself: two missing names would both give an
        // empty function and compare as equal.
        ADD_FAILURE() << signature;
        return NativeFunction{};
    };
    // Both names of a pair must lead to the same native. Two of the old names, unload_pcm and
    // unload_wav, share sound_unload, so three records meet there.
    for (const auto& [old_name, current] : std::vector<std::pair<std::string, std::string>>{
             {"change_sound(I,I,I)", "soundchannel_change(I,I,I)"},
             {"is_playing_sound(I)", "soundchannel_is_playing(I)"},
             {"sound(I,I,I)", "sound_play(I,I,I)"},
             {"stop_sound(I)", "soundchannel_stop(I)"},
             {"unload_pcm(I)", "sound_unload(I)"},
             {"unload_wav(I)", "sound_unload(I)"},
             {"get_song_line()", "songchannel_get_row()"},
             {"get_song_pos()", "songchannel_get_pos()"},
             {"is_playing_song()", "songchannel_is_playing()"},
             {"load_song(S,I)", "song_load(S,I)"},
             {"set_song_pos(I)", "songchannel_set_pos(I)"},
             {"song(I)", "song_play(I)"},
             {"stop_song()", "songchannel_stop()"},
             {"unload_song(I)", "song_unload(I)"},
             {"is_playing_cd()", "cdchannel_is_playing()"},
             {"play_cd(I,I)", "cd_play(I,I)"},
             {"stop_cd()", "cdchannel_stop()"},
         }) {
        EXPECT_EQ(native(old_name), native(current)) << old_name;
    }
    // Each of the 17 old names adds a record but no native, which leaves 210. Fewer would mean
    // that some other functions share a native as well, more that an old name has one of its own.
    EXPECT_EQ(natives.size(), 227u - 17u);
}

// The service table is there from the start to the end of the module's run, and pauses everything with the
// master group, leaving each channel's own pause alone.
TEST(SoundRegistration, PublishesTheServiceTableWhileItRuns) {
    SoundHost s;
    EXPECT_EQ(s.host->api().sound_services, nullptr);
    s.host->start();
    const auto* services = static_cast<const SoundServices*>(s.host->api().sound_services);
    ASSERT_NE(services, nullptr);
    const auto dir = audio_folder("services");
    ASSERT_TRUE(write_tone(dir / "tone.wav", ToneFile::wav16, {.seconds = 2}));
    const std::int32_t id = s.call("sound_load", (dir / "tone.wav").string());
    const std::int32_t playing = s.call("sound_play", id);
    // The sound is played twice on purpose: one channel runs and the other gets its own pause, so
    // that the two kinds of pause can be told apart.
    const std::int32_t paused = s.call("sound_play", id);
    EXPECT_EQ(s.call("soundchannel_pause", paused), 1);
    // The low byte of 0x101 is 1, which pauses; that of 0x100 further down is 0, which resumes.
    // The upper bits are set in both to show that they do not matter.
    EXPECT_EQ(services->pause_all(0x100 | 1), 0);
    // The comparison is exact because a paused master group must give plain silence, not just a
    // low level.
    EXPECT_EQ(rms(s.play(0.2)), 0.0);
    EXPECT_EQ(services->pause_all(0x100), 0) << "only the low byte counts";
    EXPECT_GT(rms(s.play(0.2)), 0.1);
    // The channel states are asked after the resume: the running channel was not marked as paused,
    // and the paused one was not set going.
    EXPECT_EQ(s.call("soundchannel_is_paused", playing), 0);
    EXPECT_EQ(s.call("soundchannel_is_paused", paused), 1);
    // Destroying the host ends the module's run. The table pointer is not used past this point,
    // and the audio output is asked through the installed one because the host is gone.
    s.host.reset();
    EXPECT_EQ(audio::installed()->started(), false);
}

}  // namespace
}  // namespace qzv::test
