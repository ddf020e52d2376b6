// The mixer on a thread of its own while the host's thread changes every voice: SDL's dummy output, which plays
// in real time as a machine's would, and the memory output rendered from a second thread. Run under
// ThreadSanitizer, these are the tests of the layer's locks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "audio_rig.h"
#include "platform/audio/decoder.h"

namespace qzv::audio {
namespace {

using test::audio_folder;

struct Files {
    std::filesystem::path tone, song, mod, midi;
    Files() {
        const auto dir = audio_folder("threads");
        tone = dir / "tone.wav";
        song = dir / "song.ogg";
        mod = dir / "song.mod";
        midi = dir / "song.mid";
        EXPECT_TRUE(test::write_tone(tone, test::ToneFile::wav16, {.seconds = 0.2}));
        EXPECT_TRUE(test::write_tone(song, test::ToneFile::ogg, {.seconds = 3}));
        test::write_bytes(mod, test::mod_bytes({.right_period = 300}));
        const test::MidiNote notes[] = {{.channel = 0, .key = 69}, {.channel = 1, .key = 76}};
        test::write_bytes(midi, test::midi_bytes(notes, 1));
    }
};

// What a game does to the engine in the frames of one run: sounds started and changed, songs sought and their
// channels' volumes set (a MIDI song's synthesiser loads its samples as it plays), the master paused and resumed.
void churn(Engine& engine, const Files& files, const std::function<void()>& between_frames) {
    Loaded tone = engine.load(files.tone, {});
    Loaded song = engine.load(files.song, {.stream = true, .loop = true});
    Loaded mod = engine.load(files.mod, {.stream = true});
    Loaded midi = engine.load(files.midi, {.stream = true, .loop = true});
    ASSERT_EQ(tone.status, Status::ok);
    ASSERT_EQ(song.status, Status::ok);
    ASSERT_EQ(mod.status, Status::ok);
    ASSERT_EQ(midi.status, Status::ok);
    const Voice music = engine.play(*song.sound, {.group = Group::songs});
    Voice tracker = engine.play(*mod.sound, {.group = Group::songs});
    const Voice synthesiser = engine.play(*midi.sound, {.group = Group::songs});
    std::vector<Voice> voices;
    for (int frame = 0; frame < 120; ++frame) {
        voices.push_back(engine.play(*tone.sound, {.volume = 0.3f, .pan = static_cast<float>(frame % 3) - 1.0f}));
        for (const Voice v : voices) {
            engine.set_frequency(v, 22050.0f + 100.0f * static_cast<float>(frame));
            engine.set_volume(v, 0.5f);
            engine.position(v, Unit::ms);
        }
        if (frame % 10 == 0) engine.set_position(music, std::int64_t{20} * frame, Unit::ms);
        if (frame % 15 == 0) tracker = engine.play(*mod.sound, {.group = Group::songs});
        mod.sound->set_music_channel_volume(frame % 4, 0.5f);
        midi.sound->set_music_channel_volume(frame % 2, 0.25f * static_cast<float>(frame % 5));
        if (frame % 25 == 0) engine.set_position(synthesiser, std::int64_t{5} * frame, Unit::ms);
        engine.position(tracker, Unit::row);
        engine.set_group_paused(Group::master, frame % 20 == 5);
        if (voices.size() > 30) {
            engine.stop(voices.front());
            voices.erase(voices.begin());
        }
        engine.update();
        engine.cpu();
        between_frames();
    }
    EXPECT_TRUE(engine.playing(music));
    EXPECT_TRUE(engine.playing(synthesiser));
}

TEST(AudioThreads, TheMachinesOutputMixesWhileTheHostChangesVoices) {
    auto engine = open({.backend = Backend::sdl});
    ASSERT_GE(engine->driver_count(), 1) << "SDL's dummy output is asked for by the test's environment";
    EXPECT_EQ(engine->driver_caps(0), DriverCaps{}) << "no emulated mixer";
    EXPECT_EQ(engine->driver_caps(engine->driver_count()), std::nullopt);
    ASSERT_EQ(engine->start({.buffer_frames = 512}), Status::ok);
    const Files files;
    churn(*engine, files, [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });

    Loaded song = engine->load(files.song, {.stream = true});
    const Voice v = engine->play(*song.sound, {});
    // The output plays at its own pace: the song moves on within a few of its buffers.
    for (int wait = 0; wait < 500 && engine->position(v, Unit::ms).value_or(0) == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(engine->position(v, Unit::ms).value_or(0), 0);
    engine->stop();
    EXPECT_FALSE(engine->playing(v));
}

TEST(AudioThreads, MemoryOutputRenderedOnAnotherThread) {
    MemoryAudio engine;
    ASSERT_EQ(engine.start({}), Status::ok);
    const Files files;
    std::atomic<bool> done{false};
    std::thread mixer([&] {
        std::vector<float> block(std::size_t{2} * 512);
        while (!done.load()) engine.render(block);
    });
    churn(engine, files, [] { std::this_thread::yield(); });
    done = true;
    mixer.join();
}

// The engine with its mixer and nothing more: `mix_block` mixes as the machine's audio thread does, and no feeder
// runs, so that nothing but the mixer waits for a lock.
class BareEngine final : public MixerEngine {
public:
    BareEngine() : MixerEngine(/*threaded=*/false) {}
    ~BareEngine() override { stop(); }
    BareEngine(const BareEngine&) = delete;
    BareEngine& operator=(const BareEngine&) = delete;

    int driver_count() override { return 1; }
    std::string driver_name(int) override { return "bare"; }
    std::optional<DriverCaps> driver_caps(int) override { return DriverCaps{}; }
    void mix_block() {
        std::vector<float> out(std::size_t{2} * 256);
        mix(out.data(), 256);
    }

private:
    Status open_output(Settings&, std::string*) override { return Status::ok; }
    void close_output() override {}
};

// A second of silence whose every seek stands for a file being sought: it calls `while_seeking`.
class SeekingDecoder final : public Decoder {
public:
    explicit SeekingDecoder(std::function<void()> while_seeking) : while_seeking_(std::move(while_seeking)) {}
    int channels() const override { return 2; }
    int rate() const override { return test::rate; }
    int bytes_per_frame() const override { return 4; }
    std::int64_t frames() const override { return test::rate; }
    std::uint64_t memory() const override { return 0; }
    int read(float* out, int frames) override {
        const int n = static_cast<int>(std::min<std::int64_t>(frames, test::rate - position_));
        std::fill_n(out, std::ptrdiff_t{2} * n, 0.0f);
        position_ += n;
        return n;
    }
    bool seek(std::int64_t frame) override {
        while_seeking_();
        position_ = frame;
        return true;
    }
    Place place() const override { return {.frame = position_}; }

private:
    std::function<void()> while_seeking_;
    std::int64_t position_ = 0;
};

// A stream's start and a move of its voice seek its file, which the mixer does not wait for: a block mixed on
// another thread during each seek is done before the seek ends.
TEST(AudioThreads, TheMixerDoesNotWaitForAStreamBeingSought) {
    BareEngine engine;
    ASSERT_EQ(engine.start({}), Status::ok);
    std::vector<std::future<void>> mixes;
    int unhindered = 0;
    auto decoder = std::make_unique<SeekingDecoder>([&] {
        mixes.push_back(std::async(std::launch::async, [&engine] { engine.mix_block(); }));
        if (mixes.back().wait_for(std::chrono::seconds(2)) == std::future_status::ready) ++unhindered;
    });
    const std::unique_ptr<Sound> song = make_stream_sound(engine, Format::wav, std::move(decoder), "song", false, 4096);
    const Voice v = engine.play(*song, {});
    ASSERT_TRUE(v);
    EXPECT_EQ(engine.set_position(v, 500, Unit::ms), Status::ok);
    EXPECT_EQ(engine.set_position(v, 10, Unit::bytes), Status::ok);
    for (std::future<void>& mix : mixes) mix.wait();
    EXPECT_EQ(mixes.size(), 3u);
    EXPECT_EQ(unhindered, 3);
}

}  // namespace
}  // namespace qzv::audio
