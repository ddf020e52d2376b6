// The mixer: a table of voices, each a clip or a stream read at its own rate, weighted and added into the output.
//
// Everything here is guarded by one lock, the mix lock, which `mix` holds for one block and every voice operation
// for the few instructions it needs. Nothing under the lock waits for a file, allocates or frees: what an ended
// voice held is let go by `collect`, on the host's thread, and a stream is sought under its decoder's lock alone,
// while its voice is held out of the mix.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "audio.h"
#include "resample.h"
#include "stream.h"

namespace qzv::audio {

// A sound decoded whole: clip_padding silent frames, then the frames, then clip_padding more.
struct Clip {
    std::vector<float> samples;
    std::int64_t frames = 0;
    int channels = 1;
    const float* start() const { return samples.data() + static_cast<std::ptrdiff_t>(clip_padding) * channels; }
};

// What a voice plays and how it starts.
struct Source {
    const void* owner = nullptr;  // the sound, so that its voices can be found when it goes
    std::shared_ptr<const Clip> clip;
    std::shared_ptr<Stream> stream;
    int rate = 44100;
    int bytes_per_frame = 2;
};

class Mixer {
public:
    // The output's rate and channels, the resampler and the voices that may play at once.
    void configure(int rate, int channels, Resampler resampler, int voices);

    // A stream comes ready to be heard from its start: restarted under its decoder's lock, which the caller holds.
    Voice play(Source source, const PlayOptions& options, bool loop, int repeats);
    Status stop(Voice voice);
    // Stops every voice of the owner (or of every owner); gives back the streams that they played.
    void stop_owner(const void* owner);
    void stop_all();
    bool playing(Voice voice);
    std::optional<bool> paused(Voice voice);
    Status set_paused(Voice voice, bool paused);
    Status set_muted(Voice voice, bool muted);
    std::optional<float> volume(Voice voice);
    Status set_volume(Voice voice, float volume);
    Status set_pan(Voice voice, float pan);
    std::optional<float> frequency(Voice voice);
    Status set_frequency(Voice voice, float frequency);
    Status set_loop(Voice voice, bool loop);
    Status set_loop_count(Voice voice, int count);
    Status set_group(Voice voice, Group group);
    std::optional<std::int64_t> position(Voice voice, Unit unit);
    Status set_position(Voice voice, std::int64_t position, Unit unit);
    MemoryUse memory(Voice voice);

    Status set_group_volume(Group group, float volume);
    Status set_group_paused(Group group, bool paused);
    Status stop_group(Group group);

    int playing_count();
    // The streams of the voices that play, for the feeder.
    std::vector<std::shared_ptr<Stream>> streams();
    // Lets go of what ended voices held. The host's thread.
    void collect();
    MemoryUse memory();

    // Mixes `frames` frames of the output's channels into `out`. The audio thread, or render.
    void mix(float* out, int frames);

    // Nanoseconds spent mixing and the frames mixed, for the statistics.
    std::uint64_t mixing_nanoseconds() const { return mixing_ns_.load(std::memory_order_relaxed); }
    std::uint64_t mixed_frames() const { return mixed_frames_.load(std::memory_order_relaxed); }

private:
    struct Slot {
        std::uint32_t generation = 0;
        bool active = false;  // playing or paused
        Source source;
        std::uint64_t position = 0;  // clips: 32.32 frames; streams: the fraction past the read count
        float frequency = 0;
        std::uint64_t step = 0;
        float volume = 1;
        float pan = 0;
        bool muted = false;
        bool paused = false;
        bool loop = false;
        int repeats = 0;  // repeats left after this pass; -1 for ever
        Group group = Group::sounds;
        bool held = false;  // a stream's, while its ring is made anew: the mix passes it over
    };

    Slot* find(Voice voice);  // under the lock
    // `f` applied to the voice's slot under the lock: invalid for a voice that is no longer there.
    template <class F>
    Status change(Voice voice, F f) {
        std::lock_guard lock(lock_);
        Slot* slot = find(voice);
        if (slot == nullptr) return Status::invalid;
        f(*slot);
        return Status::ok;
    }
    template <class T, class F>
    std::optional<T> read(Voice voice, F f) {
        std::lock_guard lock(lock_);
        const Slot* slot = find(voice);
        if (slot == nullptr) return std::nullopt;
        return f(*slot);
    }
    void set_step(Slot& slot, float frequency);
    Gains gains(const Slot& slot) const;
    void mix_clip(Slot& slot, float* mix, int frames, Gains gains);
    void mix_stream(Slot& slot, float* mix, int frames, Gains gains);
    std::int64_t frame_of(const Slot& slot) const;
    Status seek(Slot& slot, std::int64_t frame);
    // Holds the voice of the stream out of the mix, or lets it in again at the ring's start; false when the voice
    // no longer plays it.
    bool hold(Voice voice, const std::shared_ptr<Stream>& stream, bool held);

    std::mutex lock_;
    std::array<Slot, max_voices> slots_{};
    int voices_ = 0;
    int rate_ = 44100;
    int channels_ = 2;
    Resampler resampler_ = Resampler::linear;
    std::array<float, group_count> group_volume_{1, 1, 1, 1};
    std::array<bool, group_count> group_paused_{};
    std::vector<float> block_;  // the stereo sum of one block
    std::atomic<std::uint64_t> mixing_ns_{0};
    std::atomic<std::uint64_t> mixed_frames_{0};
};

}  // namespace qzv::audio
