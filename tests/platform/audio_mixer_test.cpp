// The mixer as a player hears it: each voice setting changed while it plays, groups, loops and positions, the
// resamplers, values that make no sense, and the engine's states and statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "audio_rig.h"

namespace qzv::audio {
namespace {

using test::audio_folder;
using test::channel_of;
using test::rms;

// About 0.354. The default mono tone shows this level on both sides at full volume and centre pan,
// so the expected levels below are fractions of it.
constexpr double sine_rms = 0.5 * 0.70710678;  // of the tones below, amplitude 0.5

// A rig with a mono tone of 441 Hz, 44.1 kHz, `seconds` long.
struct ToneRig : test::Rig {
    // A member of the derived struct is destroyed before the base, so the sound goes while the
    // rig's engine still exists.
    std::unique_ptr<Sound> tone;
    // EXPECT and not ASSERT, since a constructor cannot take the return that ASSERT makes. A
    // failed load is therefore recorded and the test body still runs.
    explicit ToneRig(double seconds = 1, Settings settings = {}) : test::Rig(settings) {
        const auto dir = audio_folder("tone");
        EXPECT_TRUE(test::write_tone(dir / "tone.wav", test::ToneFile::wav16, {.seconds = seconds}));
        Loaded loaded = engine.load(dir / "tone.wav", {});
        EXPECT_EQ(loaded.status, Status::ok);
        tone = std::move(loaded.sound);
    }
};

// The frames until the output falls silent for good.
std::int64_t heard_frames(std::span<const float> stereo) {
    // Scans from the back, so silent gaps before the last loud sample count as heard. `i - 1` is
    // that sample's index, and `(i + 1) / 2` rounds up to whole frames: a last loud sample at
    // index 4 or 5, either side of frame 2, gives 3.
    for (std::size_t i = stereo.size(); i > 0; --i) {
        if (std::abs(stereo[i - 1]) > 1e-6f) return static_cast<std::int64_t>((i + 1) / 2);
    }
    return 0;
}

TEST(AudioMixer, EverySettingOfAVoiceChangesWhilePlaying) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Voice)> change;
        // Expected RMS of each side and the tone heard; a frequency of 0 stands for silence.
        double left, right, frequency;
    };
    // The pan cases fix a balance law: the side panned to keeps its full level and the other falls
    // in proportion, so pan 0.5 leaves the left at 1 - 0.5 = half. The frequency is the rate at
    // which the tone's frames are played: 88200 on a 44.1 kHz file doubles 441 Hz to 882 Hz.
    const Case cases[] = {
        {"as started", [](Engine&, Voice) {}, sine_rms, sine_rms, 441},
        {"volume", [](Engine& e, Voice v) { e.set_volume(v, 0.25f); }, sine_rms / 4, sine_rms / 4, 441},
        {"pan left", [](Engine& e, Voice v) { e.set_pan(v, -1); }, sine_rms, 0, 441},
        {"pan right", [](Engine& e, Voice v) { e.set_pan(v, 1); }, 0, sine_rms, 441},
        {"pan half right", [](Engine& e, Voice v) { e.set_pan(v, 0.5f); }, sine_rms / 2, sine_rms, 441},
        {"frequency", [](Engine& e, Voice v) { e.set_frequency(v, 2 * 44100.0f); }, sine_rms, sine_rms, 882},
        {"muted", [](Engine& e, Voice v) { e.set_muted(v, true); }, 0, 0, 0},
        {"paused", [](Engine& e, Voice v) { e.set_paused(v, true); }, 0, 0, 0},
        {"group volume", [](Engine& e, Voice) { e.set_group_volume(Group::sounds, 0.5f); }, sine_rms / 2, sine_rms / 2,
         441},
        {"master volume", [](Engine& e, Voice) { e.set_group_volume(Group::master, 0.5f); }, sine_rms / 2, sine_rms / 2,
         441},
        {"other group's volume", [](Engine& e, Voice) { e.set_group_volume(Group::songs, 0); }, sine_rms, sine_rms,
         441},
        {"moved to a silent group",
         [](Engine& e, Voice v) {
             // The group is silent before the voice joins it, so silence here shows that a voice
             // follows the volume of the group it is in now, not of the one it started in.
             e.set_group_volume(Group::cd, 0);
             e.set_group(v, Group::cd);
         },
         0, 0, 0},
        {"group paused", [](Engine& e, Voice) { e.set_group_paused(Group::sounds, true); }, 0, 0, 0},
        {"master paused", [](Engine& e, Voice) { e.set_group_paused(Group::master, true); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new rig for each case, as group volumes and pauses belong to the engine and would
        // carry over. Four seconds outlast the 0.6 s rendered even at double frequency, which uses
        // up 0.1 + 2 * 0.5 = 1.1 s of the tone.
        ToneRig rig(4);
        const Voice v = rig.engine.play(*rig.tone, {});
        // This output is dropped: it only makes sure that the voice is already sounding when the
        // change arrives.
        rig.render(0.1);
        c.change(rig.engine, v);
        const auto out = rig.render(0.5);
        const auto left = channel_of(out, 2, 0), right = channel_of(out, 2, 1);
        EXPECT_NEAR(rms(left), c.left, 0.003) << c.name;
        EXPECT_NEAR(rms(right), c.right, 0.003) << c.name;
        // Measured on the left unless the left should be silent, as with the pan to the right,
        // where only the right has a tone to count.
        EXPECT_NEAR(test::crossing_frequency(c.left > 0 ? left : right, test::rate), c.frequency, 1) << c.name;
    }
}

TEST(AudioMixer, AVoiceStartsWithItsSettingsInForce) {
    ToneRig rig;
    const Voice v = rig.engine.play(*rig.tone, {.volume = 0.5f, .pan = 1, .frequency = 22050.0f, .paused = false});
    const auto out = rig.render(0.25);
    // Frame 1 and not frame 0, because a sine that begins at zero is silent in its first frame at
    // whatever pan.
    EXPECT_EQ(channel_of(out, 2, 0)[1], 0.0f) << "no sample of the left at the old pan";
    // Pan 1 leaves the right side at full level, so the halving comes from the volume alone.
    EXPECT_NEAR(rms(channel_of(out, 2, 1)), sine_rms / 2, 0.003);
    EXPECT_NEAR(test::crossing_frequency(channel_of(out, 2, 1), test::rate), 220.5, 0.5);
    EXPECT_EQ(rig.engine.volume(v), 0.5f);
    EXPECT_EQ(rig.engine.frequency(v), 22050.0f);

    // Two separate holds: the pause keeps the position at 0 through the first render, and once it
    // is lifted the voice advances although it is still muted. Muting silences a voice without
    // stopping it.
    const Voice held = rig.engine.play(*rig.tone, {.paused = true, .muted = true});
    rig.render(0.25);
    EXPECT_EQ(rig.engine.paused(held), true);
    EXPECT_EQ(rig.engine.position(held, Unit::frames), 0);
    EXPECT_EQ(rig.engine.set_paused(held, false), Status::ok);
    rig.render(0.25);
    EXPECT_EQ(rig.engine.position(held, Unit::frames), rig.engine.settings().rate / 4);
}

TEST(AudioMixer, LoopsRepeatTheirCountAfterTheFirstPass) {
    constexpr std::int64_t tenth = 4410;  // the tone's frames
    struct Case {
        const char* name;
        PlayOptions options;
        // Empty where nothing changes while playing. An empty std::function converts to false, and
        // the loop below uses that to choose its path.
        std::function<void(Engine&, Voice)> change;
        // In frames. One second is rendered, which is 10 * tenth, so that value means the voice
        // filled the whole render and is still going.
        std::int64_t heard;
    };
    // The count is of repeats, not passes: 2 gives 1 + 2 = 3 passes, 13230 frames, and 0 gives
    // just the first. -1 has no end, and a count has no effect while the loop is off.
    const Case cases[] = {
        {"no loop", {}, {}, tenth},
        {"loop, twice more", {.loop = true, .loop_count = 2}, {}, 3 * tenth},
        {"loop, none more", {.loop = true, .loop_count = 0}, {}, tenth},
        {"count without the loop", {.loop = false, .loop_count = 5}, {}, tenth},
        {"for ever", {.loop = true, .loop_count = -1}, {}, 10 * tenth},
        {"loop ended while playing", {.loop = true}, [](Engine& e, Voice v) { e.set_loop(v, false); }, tenth},
        {"count set while playing", {.loop = true}, [](Engine& e, Voice v) { e.set_loop_count(v, 1); }, 2 * tenth},
        {"loop started while playing", {}, [](Engine& e, Voice v) { e.set_loop(v, true); }, 10 * tenth},
    };
    for (const Case& c : cases) {
        // A stream has decoded its short sound ahead before a change lands: changes are heard on clips here.
        for (const bool stream : c.change ? std::vector{false} : std::vector{false, true}) {
            test::Rig rig;
            const auto dir = audio_folder("loops");
            ASSERT_TRUE(test::write_tone(dir / "tenth.wav", test::ToneFile::wav16, {.seconds = 0.1}));
            Loaded tenth_tone = rig.engine.load(dir / "tenth.wav", {.stream = stream});
            const Voice v = rig.engine.play(*tenth_tone.sound, c.options);
            std::vector<float> out;
            if (c.change) {
                out = rig.render(0.05);  // the change lands during the first pass
                c.change(rig.engine, v);
            }
            // Clips with a change have had 0.05 s already, so both paths add up to the same second
            // and `heard` means the same in each.
            const auto rest = rig.render(1.0 - (c.change ? 0.05 : 0.0));
            out.insert(out.end(), rest.begin(), rest.end());
            const std::int64_t allowance = stream ? 8 : 1;  // a stream's last few frames are the kernel's
            EXPECT_NEAR(static_cast<double>(heard_frames(out)), static_cast<double>(c.heard), allowance)
                << c.name << (stream ? ", streamed" : "");
            // Holds in both directions: endless voices must still play after the second, and the
            // finite ones must have ended by themselves.
            EXPECT_EQ(rig.engine.playing(v), c.heard == 10 * tenth) << c.name << (stream ? ", streamed" : "");
        }
    }
}

TEST(AudioMixer, AStreamLoopEndsWhenItIsTurnedOffWhilePlaying) {
    test::Rig rig;
    const auto dir = audio_folder("stream-loop");
    ASSERT_TRUE(test::write_tone(dir / "second.wav", test::ToneFile::wav16, {.seconds = 1}));
    // The loop is asked for at load, and the play below passes no options, so this also checks
    // that a voice takes the loop from its sound. Otherwise it would end after 1 s and the
    // position check would fail.
    Loaded second = rig.engine.load(dir / "second.wav", {.stream = true, .loop = true});
    const Voice v = rig.engine.play(*second.sound, {});
    auto out = rig.render(1.5);
    EXPECT_EQ(rig.engine.position(v, Unit::ms), 500) << "in its second pass";
    // Turning the loop off does not cut the current pass. The second one plays to its end, giving
    // 2 * 44100 frames, and the last half second of the render is silent.
    EXPECT_EQ(rig.engine.set_loop(v, false), Status::ok);
    const auto rest = rig.render(1.0);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_NEAR(static_cast<double>(heard_frames(out)), 2 * 44100, 8);
    EXPECT_FALSE(rig.engine.playing(v));
}

TEST(AudioMixer, PositionsInTimeFramesAndBytesAreSetAndRead) {
    ToneRig rig(2);
    const Voice v = rig.engine.play(*rig.tone, {});
    rig.render(0.5);
    EXPECT_EQ(rig.engine.position(v, Unit::ms), 500);
    EXPECT_EQ(rig.engine.position(v, Unit::frames), 22050);
    EXPECT_EQ(rig.engine.position(v, Unit::bytes), 44100) << "16-bit mono";
    EXPECT_EQ(rig.engine.position(v, Unit::order), std::nullopt);
    struct Case {
        std::int64_t position;
        Unit unit;
        std::int64_t frames;
    };
    // At 44.1 kHz, 1500 ms is 1.5 * 44100 = 66150 frames; with 2 bytes to a mono frame, 1000 bytes
    // is frame 500. No render comes between setting and reading, so a new position must be
    // readable at once.
    for (const Case c : {Case{1500, Unit::ms, 66150}, Case{1000, Unit::frames, 1000}, Case{1000, Unit::bytes, 500}}) {
        ASSERT_EQ(rig.engine.set_position(v, c.position, c.unit), Status::ok);
        EXPECT_EQ(rig.engine.position(v, Unit::frames), c.frames);
    }
    EXPECT_EQ(rig.engine.set_position(v, -1, Unit::ms), Status::invalid);
    EXPECT_EQ(rig.engine.set_position(v, 3, Unit::order), Status::invalid) << "a clip has no orders";

    // Exactly at the end: a voice that does not loop ends, a looping one starts again.
    ASSERT_EQ(rig.engine.set_position(v, 2000, Unit::ms), Status::ok);
    // Setting a position at the end succeeds; the voice is found to be over in the render that
    // follows.
    rig.render(0.01);
    EXPECT_FALSE(rig.engine.playing(v));
    const Voice looping = rig.engine.play(*rig.tone, {.loop = true});
    // Multiplying this many milliseconds by the rate would overflow 64 bits. The value has to
    // count as the end of the tone instead, so the loop restarts at 0 and 0.01 s later stands at
    // frame 441.
    ASSERT_EQ(rig.engine.set_position(looping, std::numeric_limits<std::int64_t>::max(), Unit::ms), Status::ok);
    rig.render(0.01);
    EXPECT_EQ(rig.engine.position(looping, Unit::frames), 441);
    EXPECT_EQ(rig.engine.set_position(looping, 0, Unit::frames), Status::ok);
    EXPECT_EQ(rig.engine.set_position(v, 0, Unit::frames), Status::invalid) << "an ended voice is no handle";
}

TEST(AudioMixer, ValuesThatMakeNoSenseNeitherOverrunNorStall) {
    ToneRig rig(1);
    constexpr float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Frequency 0 and NaN hold the position; an unbounded one runs to the end at the mixer's greatest step.
    for (const float held : {0.0f, nan, -5.0f}) {
        // Starts at a slow but real frequency, so that the position to be held has already moved
        // on from the start.
        const Voice v = rig.engine.play(*rig.tone, {.frequency = 1000.0f});
        rig.render(0.1);
        const auto at = rig.engine.position(v, Unit::frames);
        rig.engine.set_frequency(v, held);
        rig.render(0.5);
        EXPECT_EQ(rig.engine.position(v, Unit::frames), at) << held;
        EXPECT_EQ(rig.engine.frequency(v), 0.0f) << held;
        // A held voice is not an ended one: it keeps its slot until it is stopped, which is why
        // the loop stops it before the next value.
        EXPECT_EQ(rig.engine.voices_playing(), 1);
        rig.engine.stop(v);
    }
    // 3e38 is finite but close to the largest float, about 3.4e38, so a check for infinity alone
    // would not catch it.
    for (const float huge : {inf, 3e38f}) {
        const Voice v = rig.engine.play(*rig.tone, {.frequency = huge});
        // Just 441 output frames have to run through the tone's 44100, so the greatest step must
        // be about 100 frames or more.
        rig.render(0.01);
        EXPECT_FALSE(rig.engine.playing(v)) << huge;
        const Voice looping = rig.engine.play(*rig.tone, {.frequency = huge, .loop = true, .loop_count = INT32_MAX});
        const auto out = rig.render(1.0);
        EXPECT_TRUE(rig.engine.playing(looping)) << "a second of passes is far from the count";
        // Also fails on NaN, as a comparison with NaN is false, so a single NaN sample in the
        // output would show here.
        EXPECT_LE(rms(out), 1.0);
        rig.engine.stop(looping);
    }
    const Voice v = rig.engine.play(*rig.tone, {.volume = nan, .pan = nan});
    EXPECT_EQ(rig.engine.volume(v), 0.0f);
    EXPECT_EQ(rig.engine.set_volume(v, inf), Status::ok);
    EXPECT_EQ(rig.engine.volume(v), 1.0f);
    EXPECT_EQ(rig.engine.set_pan(v, nan), Status::ok);
    const auto out = rig.render(0.1);
    EXPECT_NEAR(rms(channel_of(out, 2, 0)), sine_rms, 0.003) << "a NaN pan is the centre";
    // -1, for ever, is accepted above; other negative counts are refused. A setter reports that
    // with a status, while play, which returns a voice, gives an empty one.
    EXPECT_EQ(rig.engine.set_loop_count(v, -2), Status::invalid);
    EXPECT_FALSE(rig.engine.play(*rig.tone, {.loop_count = -7}));
    EXPECT_EQ(rig.engine.set_volume(Voice{12345}, 1), Status::invalid);
    // Master can be given a volume and a pause, but a voice cannot be placed in it.
    EXPECT_EQ(rig.engine.set_group(v, Group::master), Status::invalid);
}

// The tone's error after the resampler: what is left once the 1 kHz sine is taken out, over the sine's level.
double residual(Resampler resampler) {
    // The resampler is chosen in the engine's settings, so each one is measured on a rig of its
    // own.
    test::Rig rig({.resampler = resampler});
    const auto dir = audio_folder("resample");
    EXPECT_TRUE(test::write_tone(dir / "low.wav", test::ToneFile::wav16, {.frequency = 1000, .rate = 11025}));
    Loaded low = rig.engine.load(dir / "low.wav", {});
    rig.engine.play(*low.sound, {});
    rig.render(0.1);
    const auto left = channel_of(rig.render(0.5), 2, 0);
    EXPECT_NEAR(test::crossing_frequency(left, test::rate), 1000, 1);
    // The DFT gives the sine's peak, and 0.7071 turns it into an RMS to compare with `all`. The
    // half second holds 500 whole periods of 1 kHz, so the sine does not leak out of its bin and
    // pass for error.
    const double tone = test::dft_amplitude(left, test::rate, 1000) * 0.70710678;
    const double all = rms(left);
    // Powers of a sine and of what is unrelated to it add up, so the error is the root of their
    // difference. With `all` 0.36 and `tone` 0.35 that is sqrt(0.1296 - 0.1225) / 0.35, about
    // 0.24. The max keeps a tiny negative difference from rounding from becoming NaN.
    return std::sqrt(std::max(all * all - tone * tone, 0.0)) / tone;
}

TEST(AudioMixer, EachResamplerIsFinerThanTheOneBefore) {
    const double nearest = residual(Resampler::nearest), linear = residual(Resampler::linear),
                 cubic = residual(Resampler::cubic), spline = residual(Resampler::spline),
                 sinc = residual(Resampler::sinc);
    // Gives the chain a fixed start; the rest are bounds relative to another resampler. Spline and
    // sinc are each compared with cubic, and no order between the two is asserted.
    EXPECT_GT(nearest, 0.1);
    EXPECT_LT(linear, nearest / 2);
    EXPECT_LT(cubic, linear / 2);
    EXPECT_LT(spline, cubic);
    EXPECT_LT(sinc, cubic);
}

TEST(AudioMixer, VoicesAreCountedAndBoundedAndHandlesGoStale) {
    ToneRig rig(0.1, {.voices = 3});
    std::vector<Voice> voices(0);
    voices.reserve(3);
    for (int i = 0; i < 3; ++i) voices.push_back(rig.engine.play(*rig.tone, {}));
    // With all three slots taken, play returns an empty voice and does not steal one: the count
    // stays at 3.
    EXPECT_FALSE(rig.engine.play(*rig.tone, {})) << "every voice plays";
    EXPECT_EQ(rig.engine.voices_playing(), 3);
    // The slot is free as soon as stop returns, with no render needed, and the handle is dead for
    // a second stop.
    EXPECT_EQ(rig.engine.stop(voices[1]), Status::ok);
    EXPECT_EQ(rig.engine.stop(voices[1]), Status::invalid);
    const Voice again = rig.engine.play(*rig.tone, {});
    EXPECT_TRUE(again);
    EXPECT_NE(again, voices[1]) << "a slot used again gives a new handle";
    EXPECT_FALSE(rig.engine.playing(voices[1]));
    rig.render(0.2);
    EXPECT_EQ(rig.engine.voices_playing(), 0) << "all ended";
    rig.engine.update();

    EXPECT_TRUE(rig.engine.play(*rig.tone, {}));
    // Destroys the sound while a voice is playing it. The engine must end that voice then and
    // there, as the count is read without another render.
    rig.tone.reset();
    EXPECT_EQ(rig.engine.voices_playing(), 0) << "a sound that goes takes its voices";
    // Stopping a group in which nothing plays is a success, not an error.
    EXPECT_EQ(rig.engine.stop_group(Group::master), Status::ok);
}

TEST(AudioMixer, EngineStartsOnlyOnAnOutputAndStopsEverything) {
    EXPECT_EQ(open({.backend = Backend::memory})->version(), layer_version);
    auto none = open({.backend = Backend::none});
    EXPECT_EQ(none->driver_count(), 0);
    EXPECT_EQ(none->driver_caps(0), std::nullopt);
    EXPECT_EQ(none->start({}), Status::no_device) << "no device: the output is not opened, quietly";
    EXPECT_FALSE(none->started());

    MemoryAudio engine;
    EXPECT_EQ(engine.load("anything.wav", {}).status, Status::no_device) << "nothing loads before a start";
    // A driver index that the output does not have is refused in the same way as no device at all.
    EXPECT_EQ(engine.start({.driver = 1}), Status::no_device);
    engine.refuse_start = true;
    std::string detail;
    EXPECT_EQ(engine.start({}, &detail), Status::failed);
    EXPECT_FALSE(detail.empty());
    engine.refuse_start = false;
    // The same engine starts after the refusals above, so a failed start leaves nothing that
    // blocks the next. A request for 1000 voices is cut to the limit, not rejected.
    ASSERT_EQ(engine.start({.rate = 22050, .channels = 1, .voices = 1000}), Status::ok);
    EXPECT_EQ(engine.settings().voices, max_voices);

    const auto dir = audio_folder("engine");
    ASSERT_TRUE(test::write_tone(dir / "tone.wav", test::ToneFile::wav16, {}));
    Loaded tone = engine.load(dir / "tone.wav", {});
    const Voice v = engine.play(*tone.sound, {.pan = -1});
    // 0.1 s at 22050 Hz with one channel, so one float is one frame.
    std::vector<float> mono(2205);
    engine.render(mono);
    // Pan -1 gives a full left and an empty right, whose mean is half the level.
    EXPECT_NEAR(rms(mono), sine_rms / 2, 0.003) << "mono is the mean of both sides";
    EXPECT_NEAR(test::crossing_frequency(mono, 22050), 441, 1);
    engine.stop();
    // Stopping the engine ends its voices but leaves the sound object in place; playing it then
    // gives an empty voice.
    EXPECT_FALSE(engine.playing(v));
    EXPECT_FALSE(engine.play(*tone.sound, {}));
    // The buffer still holds the tone from before, so exact zeros prove that a stopped engine
    // writes silence over it and does not leave it untouched.
    engine.render(mono);
    EXPECT_EQ(rms(mono), 0.0);
}

TEST(AudioMixer, StatisticsEstimateTheWorkAndTheMemory) {
    ToneRig rig(1);
    const MemoryUse before = rig.engine.memory();
    // 44100 frames of 4 bytes, 176400 in all: a clip is counted at the size of float samples
    // although the file has 16 bits.
    EXPECT_GE(before.samples, 44100u * sizeof(float)) << "the tone's samples";
    const auto dir = audio_folder("statistics");
    ASSERT_TRUE(test::write_tone(dir / "two.wav", test::ToneFile::wav16, {.seconds = 2, .channels = 2}));
    Loaded two = rig.engine.load(dir / "two.wav", {});
    EXPECT_EQ(rig.engine.memory().samples - before.samples, two.sound->memory().samples);
    // Two channels of 88200 frames at 4 bytes, at least 705600 bytes.
    EXPECT_GE(two.sound->memory().samples, std::uint64_t{2} * 88200 * sizeof(float));
    Loaded stream = rig.engine.load(dir / "two.wav", {.stream = true});
    EXPECT_GT(stream.sound->memory().streams, 0u);
    const Voice v = rig.engine.play(*stream.sound, {});
    EXPECT_GT(rig.engine.memory(v).streams, 0u);
    two.sound.reset();
    // Back to the exact figure from before while the stream is still loaded and playing, so a
    // stream adds nothing to `samples`; its memory is counted under `streams`.
    EXPECT_EQ(rig.engine.memory().samples, before.samples);

    rig.engine.cpu();
    // Looping, since the tone lasts just as long as the render and the load should stay on
    // throughout. The two-second stream started above also plays on, which gives `streaming`
    // something to measure.
    for (int i = 0; i < 40; ++i) rig.engine.play(*rig.tone, {.loop = true});
    rig.render(1.0);
    rig.engine.update();
    const CpuUse use = rig.engine.cpu();
    EXPECT_GT(use.mixing, 0.0f);
    EXPECT_LT(use.mixing, 100.0f) << "the memory output mixes faster than it plays";
    EXPECT_GT(use.streaming, 0.0f);
    EXPECT_FLOAT_EQ(use.total, use.mixing + use.streaming + use.update);
}

}  // namespace
}  // namespace qzv::audio
