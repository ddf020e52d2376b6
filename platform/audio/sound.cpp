// Loaded sounds: clips decoded whole at load, and streams whose decoder the feeder runs while they play.
#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine.h"

namespace qzv::audio {
namespace {

constexpr int decode_frames = 4096;
// What a sound decoded whole may hold of samples: some twelve minutes of stereo at 44.1 kHz. A longer one is a
// song's, to be streamed.
constexpr std::uint64_t max_clip_bytes = std::uint64_t{256} << 20;
// A clip is addressed in 32.32 fixed point, so its frames stay below 2^31.
static_assert(max_clip_bytes / sizeof(float) < std::numeric_limits<std::int32_t>::max());

// The frames that a clip of `channels` may hold, padding aside.
std::int64_t max_clip_frames(int channels) {
    // For stereo, 2^28 bytes make 67108864 floats and so 33554432 frames, less the padding at both
    // ends. The caller must pass at least one channel.
    return static_cast<std::int64_t>(max_clip_bytes / sizeof(float) / static_cast<std::uint64_t>(channels)) -
           std::int64_t{2} * clip_padding;
}

// A sound holds either a clip or a stream, handed over by one call of take() after construction;
// the other pointer stays null. Methods that need a decoder test stream_ first, directly or
// through a count that is 0 for a clip.
class LoadedSound final : public Sound {
public:
    // What is needed of the decoder is copied here, so a clip's decoder may go once the clip is
    // made. A title in the file wins over the name passed in.
    LoadedSound(MixerEngine& engine, Format format, const Decoder& decoder, std::string name, bool loop)
        : engine_(engine),
          format_(format),
          rate_(decoder.rate()),
          bytes_per_frame_(decoder.bytes_per_frame()),
          name_(decoder.title().empty() ? std::move(name) : decoder.title()),
          loop_(loop) {}
    // Gives back exactly what take() registered, so held_ must not change in between. The engine
    // is held by reference and has to outlive the sound.
    ~LoadedSound() override {
        engine_.forget(this);
        engine_.let_go(held_);
    }
    LoadedSound(const LoadedSound&) = delete;
    LoadedSound& operator=(const LoadedSound&) = delete;

    void take(std::shared_ptr<const Clip> clip) {
        clip_ = std::move(clip);
        frames_ = clip_->frames;
        // Capacity rather than size is counted, so the padding and whatever the vector reserved
        // beyond its samples are included.
        held_ = {.samples = clip_->samples.capacity() * sizeof(float)};
        engine_.hold(held_);
    }
    void take(std::shared_ptr<Stream> stream) {
        stream_ = std::move(stream);
        frames_ = held_frames(stream_->decoder().frames());
        // This is a snapshot: a decoder whose memory() grows later does not alter it, and hold and
        // let_go stay equal.
        held_ = {.streams = stream_->memory(), .decoders = stream_->decoder().memory()};
        engine_.hold(held_);
    }

    Format format() const override { return format_; }
    float frequency() const override { return static_cast<float>(rate_); }
    float volume() const override { return 1.0f; }
    int bytes_per_frame() const override { return bytes_per_frame_; }
    std::string name() const override { return name_; }
    MemoryUse memory() const override { return held_; }

    // Lengths in time and bytes derive from frames_ in whole numbers, rounding down. At 44100 Hz
    // with 4 bytes a frame, 66150 frames give 1500 ms and 264600 bytes.
    std::optional<std::int64_t> length(Unit unit) const override {
        switch (unit) {
            case Unit::ms:
                return frames_ * 1000 / rate_;
            case Unit::frames:
                return frames_;
            case Unit::bytes:
                return frames_ * bytes_per_frame_;
            case Unit::order:
            case Unit::pattern:
            case Unit::row:
                return tracker_length(unit);
            case Unit::track:
                // A sound without tracks answers with no value rather than 0.
                return track_count() > 0 ? std::optional<std::int64_t>(track_count()) : std::nullopt;
            // One number cannot answer for several tracks; track_length_ms takes the track.
            case Unit::track_ms:
                return std::nullopt;
        }
        return std::nullopt;
    }

    void set_loop(bool loop) override { loop_ = loop; }
    bool loop() const override { return loop_; }
    Status set_loop_count(int count) override {
        if (count < -1) return Status::invalid;
        loop_count_ = count;
        return Status::ok;
    }
    int loop_count() const override { return loop_count_; }

    int music_channels() const override {
        return stream_ == nullptr ? 0 : with_decoder([](const Decoder& d) { return d.music_channels(); });
    }
    std::optional<float> music_channel_volume(int channel) const override {
        // music_channels() locks and unlocks the decoder by itself before with_decoder locks
        // again, so the two locks do not nest. For a clip it gives 0, which turns away every
        // channel before stream_ is touched.
        if (channel < 0 || channel >= music_channels()) return std::nullopt;
        return with_decoder([&](const Decoder& d) { return d.music_channel_volume(channel); });
    }
    Status set_music_channel_volume(int channel, float volume) override {
        // Written as a negated comparison so that NaN is refused along with negative volumes.
        // Values above 1 are lowered to 1 further down.
        if (channel < 0 || channel >= music_channels() || !(volume >= 0.0f)) return Status::invalid;
        std::lock_guard lock(stream_->decoder_lock());
        stream_->decoder().set_music_channel_volume(channel, std::min(volume, 1.0f));
        return Status::ok;
    }

    int track_count() const override {
        return stream_ == nullptr ? 0 : with_decoder([](const Decoder& d) { return d.tracks(); });
    }
    std::optional<std::int64_t> track_length_ms(int track) const override {
        if (track < 0 || track >= track_count()) return std::nullopt;
        return with_decoder([&](const Decoder& d) { return d.track_frames(track) * 1000 / d.rate(); });
    }
    std::string track_name(int track) const override {
        if (track < 0 || track >= track_count()) return {};
        return with_decoder([&](const Decoder& d) { return d.track_name(track); });
    }
    Status set_track_list(std::span<const int> tracks) override {
        // A track count above 0 also proves that stream_ is set, which the lines below rely on.
        if (track_count() == 0 || tracks.empty()) return Status::invalid;
        engine_.forget(this);  // the list is the decoder's, which a playing voice's feeder reads
        std::lock_guard lock(stream_->decoder_lock());
        if (!stream_->decoder().set_track_list(tracks)) return Status::invalid;
        // The length depends on the chosen tracks, so it is taken anew while the lock is still
        // held. A refused list leaves frames_ alone.
        frames_ = held_frames(stream_->decoder().frames());
        return Status::ok;
    }

    // The shared pointers let the receiver keep the samples or the stream alive, while owner is a
    // bare pointer that is good only as long as this sound.
    Source source() {
        return {.owner = this, .clip = clip_, .stream = stream_, .rate = rate_, .bytes_per_frame = bytes_per_frame_};
    }

private:
    // Runs f with the decoder locked and const. The result is made before the lock is released, so
    // f should return values, not references into the decoder.
    template <class F>
    std::invoke_result_t<F, const Decoder&> with_decoder(F f) const {
        std::lock_guard lock(stream_->decoder_lock());
        return f(std::as_const(*stream_).decoder());
    }

    // A decoder with no orders is not a tracker's and has none of these lengths. Rows are those of
    // the pattern at the decoder's present place, so the answer can change during play; a negative
    // pattern is read as 0.
    std::optional<std::int64_t> tracker_length(Unit unit) const {
        if (stream_ == nullptr) return std::nullopt;
        return with_decoder([&](const Decoder& d) -> std::optional<std::int64_t> {
            if (d.orders() == 0) return std::nullopt;
            if (unit == Unit::order) return d.orders();
            if (unit == Unit::pattern) return d.patterns();
            return d.rows(std::max(d.place().pattern, 0));
        });
    }

    MixerEngine& engine_;
    Format format_;
    int rate_;
    int bytes_per_frame_;
    std::string name_;
    bool loop_;
    int loop_count_ = -1;
    std::int64_t frames_ = 0;
    std::shared_ptr<const Clip> clip_;
    std::shared_ptr<Stream> stream_;
    MemoryUse held_;
};

}  // namespace

// A file whose length, said or decoded, is past what a clip holds is refused as broken, before anything is decoded
// where it says so.
std::unique_ptr<Sound> make_clip_sound(MixerEngine& engine, Format format, Decoder& decoder, const std::string& name,
                                       bool loop, Status& status) {
    // Set first so that each early return below reports it; the last step replaces it with ok.
    status = Status::broken;
    auto clip = std::make_shared<Clip>();
    clip->channels = decoder.channels();
    const std::int64_t most = max_clip_frames(clip->channels);
    const std::int64_t expected = decoder.frames();
    if (expected < 0 || expected > most) return nullptr;
    const auto padding = static_cast<std::size_t>(clip_padding) * static_cast<std::size_t>(clip->channels);
    // Room for the announced frames and both paddings at once, so a decoder that keeps its word
    // causes no reallocation. The range check above keeps this product small.
    clip->samples.reserve(static_cast<std::size_t>(expected) * static_cast<std::size_t>(clip->channels) + 2 * padding);
    clip->samples.assign(padding, 0.0f);
    std::vector<float> block(static_cast<std::size_t>(decode_frames * clip->channels));
    std::int64_t frames = 0;
    for (int n; (n = decoder.read(block.data(), decode_frames)) > 0;) {
        // The announced length may be too low, so the decoded count is held to the same limit,
        // before the block is added.
        if (frames + n > most) return nullptr;
        clip->samples.insert(clip->samples.end(), block.begin(), block.begin() + std::ptrdiff_t{n} * clip->channels);
        frames += n;
    }
    clip->samples.insert(clip->samples.end(), padding, 0.0f);
    // Counts what was decoded, without the padding; a decoder that ends early makes a shorter
    // clip, not a failure.
    clip->frames = frames;
    auto sound = std::make_unique<LoadedSound>(engine, format, decoder, name, loop);
    sound->take(std::move(clip));
    status = Status::ok;
    return sound;
}

std::unique_ptr<Sound> make_stream_sound(MixerEngine& engine, Format format, std::unique_ptr<Decoder> decoder,
                                         const std::string& name, bool loop, int stream_frames) {
    auto stream = std::make_shared<Stream>(std::move(decoder), stream_frames);
    // The decoder now belongs to the stream, and the pointer passed in is empty, so it is reached
    // through the stream.
    auto sound = std::make_unique<LoadedSound>(engine, format, stream->decoder(), name, loop);
    sound->take(std::move(stream));
    return sound;
}

// For a Sound of another class the result is an empty Source, and loop and repeats keep the values
// that the caller gave them.
Source source_of(Sound& sound, bool& loop, int& repeats) {
    auto* ours = dynamic_cast<LoadedSound*>(&sound);
    if (ours == nullptr) return {};
    loop = ours->loop();
    repeats = ours->loop_count();
    return ours->source();
}

}  // namespace qzv::audio
