// Every format that the audio layer reads: told apart by content, and heard at its pitch.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/memory_audio.h"
#include "tests/support/audio_fixtures.h"

namespace qzv::audio {
namespace {

using test::audio_folder;

constexpr int rate = 44100;

struct Rig {
    MemoryAudio engine;
    explicit Rig(Settings settings = {}) {
        settings.rate = rate;
        EXPECT_EQ(engine.start(settings), Status::ok);
    }
    std::vector<float> render(double seconds) {
        std::vector<float> out(2 * static_cast<std::size_t>(seconds * rate));
        engine.render(out);
        return out;
    }
};

TEST(AudioFormats, Probe) {
    const auto dir = audio_folder("probe");
    std::vector<std::uint8_t> mod = test::mod_bytes({});
    test::write_bytes(dir / "song.mod", mod);
    test::write_bytes(dir / "song.xm", test::xm_bytes({}));
    const test::MidiNote a4;
    test::write_bytes(dir / "song.mid", test::midi_bytes({&a4, 1}, 1));
    ASSERT_TRUE(test::write_tone(dir / "tone.wav", test::ToneFile::wav16, {}));
    ASSERT_TRUE(test::write_tone(dir / "tone.ogg", test::ToneFile::ogg, {}));
    ASSERT_TRUE(test::write_tone(dir / "tone.mp3", test::ToneFile::mp3, {}));
    for (const char* name : {"song.mod", "song.xm", "song.mid", "tone.wav", "tone.ogg", "tone.mp3"}) {
        const Identified found = identify(dir / name);
        std::printf("%s status %d format %d\n", name, static_cast<int>(found.status), static_cast<int>(found.format));
    }
    Rig rig;
    for (const char* name : {"song.mod", "song.xm", "song.mid", "tone.wav", "tone.ogg", "tone.mp3"}) {
        Loaded loaded = rig.engine.load(dir / name, {.stream = true});
        ASSERT_EQ(loaded.status, Status::ok) << name;
        const Voice v = rig.engine.play(*loaded.sound, {});
        ASSERT_TRUE(v);
        const auto out = rig.render(0.5);
        const auto left = test::channel_of(out, 2, 0);
        std::printf("%s rms %.3f freq %.1f peak %.1f len %lld\n", name, test::rms(left),
                    test::crossing_frequency(left, rate), test::peak_frequency(left, rate, 100, 2000, 1),
                    (long long)loaded.sound->length(Unit::ms).value_or(-1));
    }
}

}  // namespace
}  // namespace qzv::audio
