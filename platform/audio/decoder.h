// A decoder turns one file (or one disc) into float frames, one or two channels interleaved, at its own rate.
// A decoder is used by one thread at a time: the loader while a sound is decoded whole, the stream's feeder while
// it plays, or the host's thread under the stream's lock.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio.h"

namespace qzv::audio {

// Where the next frame that a decoder gives stands, beyond its frame number.
struct Place {
    std::int64_t frame = 0;
    std::int32_t order = -1;  // tracker modules
    std::int32_t pattern = -1;
    std::int32_t row = -1;
    std::int32_t track = -1;  // CD: the entry of the track list
    std::int64_t track_frame = 0;
};

// The longest that the layer takes a length to be, whatever a file says: 2^42 frames, some three years at 44.1 kHz,
// so that every count of ms or bytes made from one fits in 64 bits; told in seconds, a year.
inline constexpr std::int64_t longest_frames = std::int64_t{1} << 42;
inline constexpr double longest_seconds = 365.0 * 24 * 60 * 60;

inline std::int64_t held_frames(std::int64_t frames) { return std::clamp<std::int64_t>(frames, 0, longest_frames); }

// A length in seconds, as a library tells it, in frames at `rate`: NaN and below 0 are 0, and it is held to
// longest_frames.
inline std::int64_t frames_of(double seconds, int rate) {
    if (!(seconds > 0)) return 0;
    return std::llround(std::min(seconds * rate, static_cast<double>(longest_frames)));
}

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual int channels() const = 0;  // 1 or 2
    virtual int rate() const = 0;
    virtual int bytes_per_frame() const = 0;  // of the source's own samples, as the PCM unit counts them
    virtual std::int64_t frames() const = 0;  // the whole length
    virtual std::string title() const { return {}; }
    virtual std::uint64_t memory() const = 0;

    // Up to `frames` frames into `out`: fewer at the end, and where the place jumps (a disc's next track); 0 only
    // at the end.
    virtual int read(float* out, int frames) = 0;
    // False when the position cannot be reached; the decoder then stands where it stood.
    virtual bool seek(std::int64_t frame) = 0;
    virtual Place place() const = 0;

    virtual int music_channels() const { return 0; }
    virtual float music_channel_volume(int /*channel*/) const { return 0; }
    virtual void set_music_channel_volume(int /*channel*/, float /*volume*/) {}

    virtual int orders() const { return 0; }
    virtual int patterns() const { return 0; }
    virtual int rows(int /*pattern*/) const { return 0; }
    // To the start of an order, or to the end for an order at or past the last; false without orders.
    virtual bool seek_order(int /*order*/) { return false; }

    virtual int tracks() const { return 0; }
    virtual std::int64_t track_frames(int /*track*/) const { return 0; }
    virtual std::string track_name(int /*track*/) const { return {}; }
    // The tracks that reads run through, in order; the decoder then stands at the first one's start.
    virtual bool set_track_list(std::span<const int> /*tracks*/) { return false; }
};

struct Decoded {
    std::unique_ptr<Decoder> decoder;
    Status status = Status::ok;
};

// The decoders, each for the formats that identify() gives it.
Decoded open_sndfile(const std::string& path, Format format);  // raw_pcm8, wav, ogg_vorbis, mpeg
Decoded open_tracker(const std::string& path);                 // mod, s3m, xm, it
Decoded open_midi(const std::string& path);
Decoded open_disc(const std::string& drive);
// The machine's CD drives, by the names that open_disc takes.
std::vector<std::string> machine_drives();

// The decoder of a file whose format is known.
Decoded open_decoder(const std::string& path, Format format);
// Whether the format's decoder takes the file, found without building what only playing needs.
bool readable(const std::string& path, Format format);
bool midi_readable(const std::string& path);

// The format that a file's content names, without asking its decoder: ok with the format, not_found, or
// unrecognised. The file is read no further than a few KiB past its start or past an ID3v2 tag, however large the
// tag says that it is.
Identified signature_of(const std::string& path);

}  // namespace qzv::audio
