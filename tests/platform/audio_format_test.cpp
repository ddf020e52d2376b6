// Every format that the audio layer reads: told apart by content, heard at its pitch, and the places inside a song
// (orders and rows, music channels, disc tracks) that a player asks for.
#include <gtest/gtest.h>
#include <malloc.h>

#include "audio_rig.h"

namespace qzv::audio {
namespace {

using test::audio_folder;

TEST(AudioFormats, TellsFormatsApartByContentAndRefusesNoise) {
    const auto dir = audio_folder("identify");
    const test::MidiNote a4;
    test::write_bytes(dir / "a.bin", test::mod_bytes({}));  // names say nothing: the content decides
    test::write_bytes(dir / "b.bin", test::xm_bytes({}));
    test::write_bytes(dir / "c.bin", test::midi_bytes({&a4, 1}, 1));
    ASSERT_TRUE(test::write_tone(dir / "d.bin", test::ToneFile::wav16, {}));
    ASSERT_TRUE(test::write_tone(dir / "e.bin", test::ToneFile::ogg, {}));
    ASSERT_TRUE(test::write_tone(dir / "f.bin", test::ToneFile::mp3, {}));
    std::vector<std::uint8_t> s3m(96, 0), it(8, 0), xm(64, 0);
    std::copy_n("SCRM", 4, s3m.begin() + 44);
    std::copy_n("IMPM", 4, it.begin());
    test::write_bytes(dir / "g.bin", s3m);
    std::copy_n("Extended Module: ", 17, xm.begin());
    // Headers that end at the tag, a WAV whose header ends early, a MIDI track longer than the file.
    test::write_bytes(dir / "h.bin", it);
    test::write_bytes(dir / "i.bin",
                      std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm'});
    test::write_bytes(dir / "j.bin", xm);
    auto midi = test::midi_bytes({&a4, 1}, 1);
    midi.resize(midi.size() - 5);
    test::write_bytes(dir / "k.bin", midi);
    test::write_bytes(dir / "l.bin", test::s3m_bytes({}));
    test::write_bytes(dir / "m.bin", test::it_bytes({}));
    test::write_bytes(dir / "n.bin", test::mp2_bytes({}));
    test::write_bytes(dir / "empty.bin", {});
    struct Case {
        const char* file;
        Status status;
        Format format;
    };
    for (const Case c : {
             Case{"a.bin", Status::ok, Format::mod},
             Case{"b.bin", Status::ok, Format::xm},
             Case{"c.bin", Status::ok, Format::midi},
             Case{"d.bin", Status::ok, Format::wav},
             Case{"e.bin", Status::ok, Format::ogg_vorbis},
             Case{"f.bin", Status::ok, Format::mpeg},
             Case{"g.bin", Status::broken, Format::s3m},
             Case{"h.bin", Status::broken, Format::it},
             Case{"i.bin", Status::broken, Format::wav},
             Case{"j.bin", Status::broken, Format::xm},
             Case{"k.bin", Status::broken, Format::midi},
             Case{"l.bin", Status::ok, Format::s3m},
             Case{"m.bin", Status::ok, Format::it},
             Case{"n.bin", Status::ok, Format::mpeg},
             Case{"empty.bin", Status::unrecognised, Format::raw_pcm8},
             Case{"missing.bin", Status::not_found, Format::raw_pcm8},
         }) {
        const Identified found = identify(dir / c.file);
        EXPECT_EQ(found.status, c.status) << c.file;
        EXPECT_EQ(found.format, c.format) << c.file;
    }
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        std::vector<std::uint8_t> bytes = test::noise(4096 + seed * 37, seed);
        if (seed % 2 == 0) bytes[0] = 0xFF, bytes[1] = 0xFB;  // noise that starts as an MPEG frame would
        test::write_bytes(dir / "noise.bin", bytes);
        EXPECT_EQ(identify(dir / "noise.bin").status, Status::unrecognised) << "seed " << seed;
    }
}

struct Pitched {
    const char* name;
    bool stream;
    double pitch = 441;
    float rate = 22050;
    std::int64_t ms = 1000;
};

// Tones of amplitude 0.5: a second of 441 Hz at 22.05 kHz through libsndfile's writers, and 50 frames of MPEG layer
// II whose second subband carries 1125 Hz.
TEST(AudioFormats, EveryFileFormatPlaysAtItsPitchWholeOrStreamed) {
    const auto dir = audio_folder("pitch");
    for (const auto& [name, kind] :
         {std::pair{"tone.wav", test::ToneFile::wav16}, std::pair{"tone8.wav", test::ToneFile::wav8},
          std::pair{"tone.ogg", test::ToneFile::ogg}, std::pair{"tone.mp3", test::ToneFile::mp3}}) {
        ASSERT_TRUE(
            test::write_tone(dir / name, kind, {.frequency = 441, .seconds = 1, .amplitude = 0.5, .rate = 22050}));
    }
    test::write_bytes(dir / "tone.mp2", test::mp2_bytes({.subband = 1, .amplitude = 0.5, .seconds = 1.2}));
    test::Rig rig;
    for (const Pitched c :
         {Pitched{"tone.wav", false}, Pitched{"tone8.wav", false}, Pitched{"tone.ogg", false},
          Pitched{"tone.mp3", false}, Pitched{"tone.mp2", false, 1125, 48000, 1200}, Pitched{"tone.wav", true},
          Pitched{"tone.ogg", true}, Pitched{"tone.mp3", true}, Pitched{"tone.mp2", true, 1125, 48000, 1200}}) {
        Loaded loaded = rig.engine.load(dir / c.name, {.stream = c.stream});
        ASSERT_EQ(loaded.status, Status::ok) << c.name;
        EXPECT_EQ(loaded.sound->frequency(), c.rate) << c.name;
        EXPECT_EQ(loaded.sound->length(Unit::ms), c.ms) << c.name;
        ASSERT_TRUE(rig.engine.play(*loaded.sound, {}));
        rig.render(0.1);  // past the start of MPEG's synthesis filter, which is no tone yet
        const auto left = test::channel_of(rig.render(0.5), 2, 0);
        EXPECT_NEAR(test::crossing_frequency(left, test::rate), c.pitch, 1) << c.name << (c.stream ? " streamed" : "");
        EXPECT_NEAR(test::rms(left), 0.354, 0.02) << c.name;
    }
}

TEST(AudioFormats, RawPcmIsUnsignedEightBitMonoAt11025) {
    const auto dir = audio_folder("raw");
    test::write_raw_tone(dir / "tone.raw", {.frequency = 500, .seconds = 1, .amplitude = 0.8, .rate = raw_pcm_rate});
    ASSERT_EQ(identify(dir / "tone.raw").status, Status::unrecognised);
    test::Rig rig;
    Loaded loaded = rig.engine.load(dir / "tone.raw", {.raw = true});
    ASSERT_EQ(loaded.status, Status::ok);
    EXPECT_EQ(loaded.sound->format(), Format::raw_pcm8);
    EXPECT_EQ(loaded.sound->length(Unit::bytes), raw_pcm_rate) << "one byte a frame";
    ASSERT_TRUE(rig.engine.play(*loaded.sound, {}));
    const auto left = test::channel_of(rig.render(0.5), 2, 0);
    EXPECT_NEAR(test::crossing_frequency(left, test::rate), 500, 1);
    EXPECT_NEAR(test::rms(left), 0.8 * 0.707, 0.02) << "centred on 128, not on 0";
    EXPECT_EQ(rig.engine.load(dir / "missing.raw", {.raw = true}).status, Status::not_found);
}

// A tracker tone: the PAL clock over the period, over the bytes of the sample's cycle.
double mod_frequency(int period, int cycle) { return 3546895.0 / period / cycle; }

TEST(AudioFormats, TrackerModulesPlayAtTheirNotesAndTellTheirPlace) {
    const auto dir = audio_folder("tracker");
    test::write_bytes(dir / "song.mod", test::mod_bytes({.period = 214, .cycle = 32, .orders = 3, .rows = 16}));
    test::write_bytes(dir / "song.xm", test::xm_bytes({.note = 61, .cycle = 32}));  // C-5: 16726 Hz over 32 bytes
    test::write_bytes(dir / "song.s3m", test::s3m_bytes({.rate = 11025, .cycle = 32, .orders = 4}));
    test::write_bytes(dir / "song.it", test::it_bytes({.rate = 22050, .cycle = 32, .orders = 3, .rows = 32}));
    test::Rig rig;
    struct Case {
        const char* file;
        double frequency;
        std::int64_t orders, rows;
    };
    for (const Case c : {Case{"song.mod", mod_frequency(214, 32), 3, 64}, Case{"song.xm", 16726.0 / 32, 2, 64},
                         Case{"song.s3m", 11025.0 / 32, 4, 64}, Case{"song.it", 22050.0 / 32, 3, 32}}) {
        Loaded song = rig.engine.load(dir / c.file, {.stream = true});
        ASSERT_EQ(song.status, Status::ok) << c.file;
        EXPECT_EQ(song.sound->length(Unit::order), c.orders) << c.file;
        EXPECT_EQ(song.sound->length(Unit::pattern), 1) << c.file;
        EXPECT_EQ(song.sound->length(Unit::row), c.rows) << c.file;
        const Voice v = rig.engine.play(*song.sound, {});
        const auto left = test::channel_of(rig.render(0.5), 2, 0);
        EXPECT_NEAR(test::crossing_frequency(left, test::rate), c.frequency, 1.5) << c.file;
        EXPECT_EQ(rig.engine.position(v, Unit::order), 0) << c.file;
        EXPECT_EQ(rig.engine.position(v, Unit::row), 4) << c.file << ": a row lasts 0.12 s";
        rig.engine.stop(v);
    }
    // The MOD's pattern breaks after 16 rows: 1.92 s an order. Orders follow the play and can be sought.
    Loaded song = rig.engine.load(dir / "song.mod", {.stream = true});
    const Voice v = rig.engine.play(*song.sound, {});
    rig.render(2.0);
    EXPECT_EQ(rig.engine.position(v, Unit::order), 1);
    EXPECT_EQ(rig.engine.position(v, Unit::row), 0);
    EXPECT_EQ(rig.engine.position(v, Unit::ms), 2000);
    EXPECT_EQ(rig.engine.set_position(v, 2, Unit::order), Status::ok);
    rig.render(0.25);
    EXPECT_EQ(rig.engine.position(v, Unit::order), 2);
    EXPECT_EQ(rig.engine.position(v, Unit::row), 2);
    rig.render(2.0);
    EXPECT_FALSE(rig.engine.playing(v)) << "the song ended without a loop";
}

// An order at or past the last is the song's end, as a frame there is: a voice that does not loop ends and is heard
// no more, one that loops starts again from the first order.
TEST(AudioFormats, AnOrderAtOrPastTheLastEndsTheSong) {
    const auto dir = audio_folder("tracker_end");
    test::write_bytes(dir / "song.mod", test::mod_bytes({.period = 214, .cycle = 32, .orders = 3, .rows = 16}));
    struct Case {
        std::int64_t order;
        bool loop;
    };
    for (const Case c :
         {Case{3, false}, Case{4, false}, Case{INT64_MAX, false}, Case{3, true}, Case{INT64_MAX, true}}) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << (c.loop ? ", looping" : ""));
        test::Rig rig;
        Loaded song = rig.engine.load(dir / "song.mod", {.stream = true});
        ASSERT_EQ(song.status, Status::ok);
        const Voice v = rig.engine.play(*song.sound, {.loop = c.loop});
        rig.render(2.5);
        EXPECT_EQ(rig.engine.set_position(v, c.order, Unit::order), Status::ok);
        const auto heard = test::channel_of(rig.render(0.3), 2, 0);
        EXPECT_EQ(rig.engine.playing(v), c.loop);
        if (c.loop) {
            EXPECT_EQ(rig.engine.position(v, Unit::order), 0);
            EXPECT_EQ(rig.engine.position(v, Unit::row), 2);
            EXPECT_NEAR(test::crossing_frequency(heard, test::rate), mod_frequency(214, 32), 1.5);
        } else {
            EXPECT_EQ(test::rms(heard), 0.0);
        }
    }
}

// Half a second of a song from `from` seconds, with the music channels' volumes set right after its start.
std::vector<float> with_channel_volumes(const std::filesystem::path& file, std::span<const float> volumes,
                                        double from = 0.5) {
    test::Rig rig;
    Loaded song = rig.engine.load(file, {.stream = true});
    EXPECT_EQ(song.status, Status::ok);
    rig.engine.play(*song.sound, {});
    for (std::size_t c = 0; c < volumes.size(); ++c) {
        EXPECT_EQ(song.sound->set_music_channel_volume(static_cast<int>(c), volumes[c]), Status::ok);
    }
    rig.render(from);
    return rig.render(0.5);
}

TEST(AudioFormats, MusicChannelVolumesOfTrackerAndMidiSongs) {
    const auto dir = audio_folder("channels");
    test::write_bytes(dir / "two.mod", test::mod_bytes({.period = 214, .right_period = 428}));
    const test::MidiNote notes[] = {{.channel = 0, .key = 69}, {.channel = 1, .key = 76}};  // 440 Hz and 659 Hz
    test::write_bytes(dir / "two.mid", test::midi_bytes(notes, 2));
    test::Rig rig;
    Loaded mod = rig.engine.load(dir / "two.mod", {.stream = true});
    ASSERT_EQ(mod.status, Status::ok);
    EXPECT_EQ(mod.sound->music_channels(), 4);
    EXPECT_EQ(mod.sound->music_channel_volume(0), 1.0f);
    EXPECT_EQ(mod.sound->music_channel_volume(4), std::nullopt);
    EXPECT_EQ(mod.sound->set_music_channel_volume(4, 1), Status::invalid);
    EXPECT_EQ(mod.sound->set_music_channel_volume(0, -1), Status::invalid);
    Loaded midi = rig.engine.load(dir / "two.mid", {.stream = true});
    ASSERT_EQ(midi.status, Status::ok);
    EXPECT_EQ(midi.sound->music_channels(), 16);
    EXPECT_EQ(midi.sound->length(Unit::ms), 2000);
    EXPECT_EQ(midi.sound->length(Unit::order), std::nullopt);

    // The MOD's channel 0 plays the upper tone, channel 1 the lower one.
    const double upper = mod_frequency(214, 32), lower_tone = mod_frequency(428, 32);
    const std::vector<float> whole = {1, 1};
    const auto mod_whole = test::channel_of(with_channel_volumes(dir / "two.mod", whole), 2, 0);
    for (const auto& [volume, ratio] : {std::pair{0.5f, 0.5}, std::pair{0.0f, 0.0}}) {
        const auto out = test::channel_of(with_channel_volumes(dir / "two.mod", std::vector<float>{volume, 1}), 2, 0);
        EXPECT_NEAR(test::dft_amplitude(out, test::rate, upper) / test::dft_amplitude(mod_whole, test::rate, upper),
                    ratio, 0.02);
        EXPECT_NEAR(
            test::dft_amplitude(out, test::rate, lower_tone) / test::dft_amplitude(mod_whole, test::rate, lower_tone),
            1.0, 0.02);
    }
    // The MIDI song's channel 1 plays the upper note.
    const std::vector<float> upper_off = {1, 0};
    const auto both = test::channel_of(with_channel_volumes(dir / "two.mid", whole), 2, 0);
    const auto lower = test::channel_of(with_channel_volumes(dir / "two.mid", upper_off), 2, 0);
    EXPECT_GT(test::dft_amplitude(both, test::rate, 659.26), 0.001);
    EXPECT_LT(test::dft_amplitude(lower, test::rate, 659.26), 0.1 * test::dft_amplitude(both, test::rate, 659.26));
    EXPECT_NEAR(test::dft_amplitude(lower, test::rate, 440) / test::dft_amplitude(both, test::rate, 440), 1.0, 0.02);
}

// An S3M and an IT whose note falls to half its volume at row 8, 0.96 s in: the pattern's volume is heard, and the
// music channel's volume over it.
TEST(AudioFormats, S3mAndItSongsAreHeardAtThePatternsAndTheMusicChannelsVolume) {
    const auto dir = audio_folder("tracker-volumes");
    test::write_bytes(dir / "half.s3m", test::s3m_bytes({.half_row = 8}));
    test::write_bytes(dir / "half.it", test::it_bytes({.half_row = 8}));
    struct Case {
        const char* file;
        std::vector<float> volumes;
        double from, level;
    };
    const Case cases[] = {
        {"half.s3m", {1, 1}, 1.2, 0.5},   {"half.s3m", {0.5f, 1}, 0.2, 0.5}, {"half.s3m", {0.5f, 1}, 1.2, 0.25},
        {"half.s3m", {1, 0}, 0.2, 1},     {"half.it", {1}, 1.2, 0.5},        {"half.it", {0.5f}, 0.2, 0.5},
        {"half.it", {0.25f}, 1.2, 0.125},
    };
    for (const Case& c : cases) {
        const std::vector<float> whole(c.volumes.size(), 1.0f);
        const auto full = test::channel_of(with_channel_volumes(dir / c.file, whole, 0.2), 2, 0);
        const auto heard = test::channel_of(with_channel_volumes(dir / c.file, c.volumes, c.from), 2, 0);
        EXPECT_NEAR(test::crossing_frequency(heard, test::rate), 441, 1.5) << c.file;
        EXPECT_NEAR(test::rms(heard) / test::rms(full), c.level, 0.01) << c.file << " from " << c.from;
    }
}

// The MIDI songs below: channel 0 plays A4 and channel 1 E5, both on the flute.
constexpr double midi_lower = 440, midi_upper = 659.26;
const test::MidiNote midi_notes[] = {{.channel = 0, .key = 69}, {.channel = 1, .key = 76}};

// The upper note's level over the lower one's.
double upper_over_lower(std::span<const float> stereo) {
    const auto left = test::channel_of(stereo, 2, 0);
    return test::dft_amplitude(left, test::rate, midi_upper) / test::dft_amplitude(left, test::rate, midi_lower);
}

// The two notes' levels after each change of channel 1's volume, made while both notes sound and heard once the
// stream has decoded past it.
std::vector<std::pair<double, double>> levels_after(const std::filesystem::path& file, std::span<const float> volumes) {
    test::Rig rig;
    Loaded song = rig.engine.load(file, {.stream = true});
    EXPECT_EQ(song.status, Status::ok);
    rig.engine.play(*song.sound, {});
    rig.render(0.25);
    std::vector<std::pair<double, double>> levels;
    for (const float volume : volumes) {
        EXPECT_EQ(song.sound->set_music_channel_volume(1, volume), Status::ok);
        rig.render(0.25);
        const auto left = test::channel_of(rig.render(0.25), 2, 0);
        levels.emplace_back(test::dft_amplitude(left, test::rate, midi_lower),
                            test::dft_amplitude(left, test::rate, midi_upper));
    }
    return levels;
}

TEST(AudioFormats, AMidiChannelsVolumeChangesTheNotesThatSound) {
    const auto dir = audio_folder("midi-volume");
    test::write_bytes(dir / "two.mid", test::midi_bytes(midi_notes, 4));
    // A note that sounded at volume 0 comes back.
    const std::vector<float> volumes = {0.5f, 0.0f, 1.0f, 0.25f}, whole(volumes.size(), 1.0f);
    const auto changed = levels_after(dir / "two.mid", volumes);
    const auto reference = levels_after(dir / "two.mid", whole);
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        EXPECT_NEAR(changed[i].second / reference[i].second, volumes[i], 0.02) << volumes[i];
        EXPECT_NEAR(changed[i].first / reference[i].first, 1.0, 0.02) << volumes[i] << ": channel 0";
    }
}

TEST(AudioFormats, AMidiChannelsVolumeOutlastsTheSongsOwnResets) {
    const auto dir = audio_folder("midi-resets");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> reset;
    };
    for (const Case& c : {Case{"a reset of channel 1's controllers", {0xB1, 121, 0}},
                          Case{"a General MIDI system reset", {0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}}) {
        // At 1 s the song resets, then strikes both notes again.
        const test::MidiEvent more[] = {
            {1, c.reset}, {1, {0x80, 69, 0}}, {1, {0x81, 76, 0}}, {1, {0x90, 69, 100}}, {1, {0x91, 76, 100}}};
        test::write_bytes(dir / "song.mid", test::midi_bytes(midi_notes, 2, 73, more));
        const std::vector<float> whole = {1, 1}, half = {1, 0.5};
        const double ratio = upper_over_lower(with_channel_volumes(dir / "song.mid", half, 1.25)) /
                             upper_over_lower(with_channel_volumes(dir / "song.mid", whole, 1.25));
        EXPECT_NEAR(ratio, 0.5, 0.03) << c.name;
    }
}

TEST(AudioFormats, DiscImagesPlayTheirTrackListAndTellTheTrack) {
    const auto dir = audio_folder("disc");
    const test::DiscTrack tracks[] = {{441, 1}, {882, 1}, {1323, 2}};
    const auto cue = test::write_disc(dir, tracks);
    test::Rig rig;
    const int machine_drives = rig.engine.drive_count();
    EXPECT_EQ(rig.engine.mount_image(dir / "none.cue"), Status::not_found);
    ASSERT_EQ(rig.engine.mount_image(cue), Status::ok);
    ASSERT_EQ(rig.engine.drive_count(), machine_drives + 1);
    EXPECT_EQ(rig.engine.drive_name(machine_drives), cue.string());
    EXPECT_EQ(rig.engine.open_drive(machine_drives + 1, false).status, Status::not_found);

    Loaded disc = rig.engine.open_drive(machine_drives, false);
    ASSERT_EQ(disc.status, Status::ok);
    EXPECT_EQ(disc.sound->format(), Format::cd);
    EXPECT_EQ(disc.sound->track_count(), 3);
    EXPECT_EQ(disc.sound->track_length_ms(2), 2000);
    EXPECT_EQ(disc.sound->track_name(0), "Track 01");
    const int from_second[] = {1, 2};
    ASSERT_EQ(disc.sound->set_track_list(from_second), Status::ok);
    EXPECT_EQ(disc.sound->length(Unit::ms), 3000);
    const Voice v = rig.engine.play(*disc.sound, {.group = Group::cd});
    auto left = test::channel_of(rig.render(0.5), 2, 0);
    EXPECT_NEAR(test::crossing_frequency(left, test::rate), 882, 1);
    EXPECT_EQ(rig.engine.position(v, Unit::track), 0);
    EXPECT_EQ(rig.engine.position(v, Unit::track_ms), 500);
    rig.render(0.75);
    left = test::channel_of(rig.render(0.5), 2, 0);
    EXPECT_NEAR(test::crossing_frequency(left, test::rate), 1323, 1);
    EXPECT_EQ(rig.engine.position(v, Unit::track), 1) << "the list's second entry, the disc's third track";
    EXPECT_EQ(rig.engine.position(v, Unit::track_ms), 750);
    EXPECT_EQ(rig.engine.position(v, Unit::ms), 1750);
    rig.render(1.5);
    EXPECT_FALSE(rig.engine.playing(v));

    const int bad[] = {3};
    EXPECT_EQ(disc.sound->set_track_list(bad), Status::invalid);
    test::write_bytes(dir / "data.cue", std::vector<std::uint8_t>{'x'});
    ASSERT_EQ(rig.engine.mount_image(dir / "data.cue"), Status::ok);
    EXPECT_NE(rig.engine.open_drive(machine_drives + 1, false).status, Status::ok) << "no audio disc there";
}

std::uint64_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A song of ten minutes streamed: what its load and its first second of play add to the heap, and the layer's
// estimate of it. A MIDI song also holds a synthesiser and the presets of the programs it names. What a library
// sets up once a process (FluidSynth's tables and types, some 0.4 MiB) is not the song's, so each song is loaded
// and let go once before it is measured. The sanitizers keep a heap of their own, which the C library's count does
// not see.
TEST(AudioFormats, ATenMinuteSongAddsLittleMemoryAndTheEstimateSaysHowMuch) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the heap is the sanitizer's";
#endif
    const auto dir = audio_folder("ten-minutes");
    constexpr double ten_minutes = 600;
    ASSERT_TRUE(test::write_tone(dir / "song.wav", test::ToneFile::wav16, {.seconds = ten_minutes, .rate = 22050}));
    ASSERT_TRUE(test::write_tone(dir / "song.ogg", test::ToneFile::ogg, {.seconds = ten_minutes, .rate = 8000}));
    test::write_bytes(dir / "song.mod", test::mod_bytes({.orders = 79}));
    const test::MidiNote a4;
    test::write_bytes(dir / "song.mid", test::midi_bytes({&a4, 1}, ten_minutes));
    test::Rig rig;
    constexpr std::uint64_t mebibyte = 1 << 20;
    constexpr std::uint64_t limit = 8 * mebibyte;
    for (const char* name : {"song.wav", "song.ogg", "song.mod", "song.mid"}) {
        ASSERT_EQ(rig.engine.load(dir / name, {.stream = true}).status, Status::ok) << name;
        const std::uint64_t before = heap_in_use();
        Loaded song = rig.engine.load(dir / name, {.stream = true});
        ASSERT_EQ(song.status, Status::ok) << name;
        EXPECT_GE(song.sound->length(Unit::ms), 600000) << name;
        rig.engine.play(*song.sound, {});
        rig.render(1.0);
        const std::uint64_t added = heap_in_use() - before;
        std::printf("%s adds %.2f MiB, estimated %.2f MiB\n", name, static_cast<double>(added) / mebibyte,
                    static_cast<double>(song.sound->memory().total()) / mebibyte);
        EXPECT_LT(added, limit) << name;
        EXPECT_NEAR(static_cast<double>(song.sound->memory().total()), static_cast<double>(added), 0.5 * mebibyte)
            << name;
    }
}

}  // namespace
}  // namespace qzv::audio
