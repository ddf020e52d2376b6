// The engine that every back end shares: settings, loading, the voices and the statistics over one Mixer. A back
// end gives the outputs and moves the samples: the machine's audio thread calls `mix`, or the memory back end's
// render does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <thread>

#include "audio.h"
#include "mixer.h"

namespace qzv::audio {

class MixerEngine : public Engine {
public:
    ~MixerEngine() override;
    MixerEngine(const MixerEngine&) = delete;
    MixerEngine& operator=(const MixerEngine&) = delete;

    Status start(const Settings& settings, std::string* detail = nullptr) override;
    void stop() override;
    bool started() const override { return started_; }
    Settings settings() const override { return settings_; }
    void update() override;

    Loaded load(const std::string& path, const LoadOptions& options) override;
    Status mount_image(const std::string& cue_path) override;
    int drive_count() override;
    std::string drive_name(int drive) override;
    Loaded open_drive(int drive, bool loop) override;

    Voice play(Sound& sound, const PlayOptions& options) override;
    Status stop(Voice voice) override { return mixer_.stop(voice); }
    bool playing(Voice voice) override { return mixer_.playing(voice); }
    std::optional<bool> paused(Voice voice) override { return mixer_.paused(voice); }
    Status set_paused(Voice voice, bool paused) override { return mixer_.set_paused(voice, paused); }
    Status set_muted(Voice voice, bool muted) override { return mixer_.set_muted(voice, muted); }
    std::optional<float> volume(Voice voice) override { return mixer_.volume(voice); }
    Status set_volume(Voice voice, float volume) override { return mixer_.set_volume(voice, volume); }
    Status set_pan(Voice voice, float pan) override { return mixer_.set_pan(voice, pan); }
    std::optional<float> frequency(Voice voice) override { return mixer_.frequency(voice); }
    Status set_frequency(Voice voice, float frequency) override { return mixer_.set_frequency(voice, frequency); }
    Status set_loop(Voice voice, bool loop) override { return mixer_.set_loop(voice, loop); }
    Status set_loop_count(Voice voice, int count) override { return mixer_.set_loop_count(voice, count); }
    Status set_group(Voice voice, Group group) override { return mixer_.set_group(voice, group); }
    std::optional<std::int64_t> position(Voice voice, Unit unit) override { return mixer_.position(voice, unit); }
    Status set_position(Voice voice, std::int64_t position, Unit unit) override {
        return mixer_.set_position(voice, position, unit);
    }
    MemoryUse memory(Voice voice) override { return mixer_.memory(voice); }

    Status set_group_volume(Group group, float volume) override { return mixer_.set_group_volume(group, volume); }
    Status set_group_paused(Group group, bool paused) override { return mixer_.set_group_paused(group, paused); }
    Status stop_group(Group group) override { return mixer_.stop_group(group); }

    int voices_playing() override { return mixer_.playing_count(); }
    CpuUse cpu() override;
    MemoryUse memory() override;

    // For the sounds: the voices of a sound that goes, and what the loaded sounds hold.
    void forget(const void* sound) { mixer_.stop_owner(sound); }
    void hold(const MemoryUse& use) { held_ += use; }
    void let_go(const MemoryUse& use);

protected:
    // `threaded`: whether streams are fed by a thread of the layer's own (the machine's output), or by `feed`
    // before each mix (memory).
    explicit MixerEngine(bool threaded) : threaded_(threaded) {}

    // The back end's output: opened with the settings (which it may adjust to what the machine grants), closed.
    virtual Status open_output(Settings& settings, std::string* detail) = 0;
    virtual void close_output() = 0;

    // Fills every playing stream; the feeder thread's work, or render's.
    void feed();
    void mix(float* out, int frames) { mixer_.mix(out, frames); }

private:
    Loaded load_file(const std::string& path, const LoadOptions& options);
    void feeder_loop();
    void stop_feeder();

    bool threaded_;
    bool started_ = false;
    Settings settings_;
    Mixer mixer_;
    std::vector<std::string> images_;
    MemoryUse held_;

    std::thread feeder_;
    std::mutex feeder_lock_;
    std::condition_variable feeder_wake_;
    bool feeder_stopping_ = false;
    std::atomic<std::uint64_t> feeding_ns_{0};

    // The readings at the last cpu() call.
    std::chrono::steady_clock::time_point cpu_read_at_ = std::chrono::steady_clock::now();
    std::uint64_t cpu_mixing_ns_ = 0;
    std::uint64_t cpu_feeding_ns_ = 0;
    std::uint64_t cpu_frames_ = 0;
    std::uint64_t update_ns_ = 0;
};

// The sounds' side of loading: a clip decoded whole, or a stream over the decoder.
std::unique_ptr<Sound> make_clip_sound(MixerEngine& engine, Format format, Decoder& decoder, const std::string& name,
                                       bool loop, Status& status);
std::unique_ptr<Sound> make_stream_sound(MixerEngine& engine, Format format, std::unique_ptr<Decoder> decoder,
                                         const std::string& name, bool loop, int stream_frames);
// What `play` needs of a sound of ours.
Source source_of(Sound& sound, bool& loop, int& repeats);

}  // namespace qzv::audio
