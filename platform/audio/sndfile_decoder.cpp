// WAV, Ogg Vorbis, MPEG and raw 8-bit PCM through libsndfile.
#include <sndfile.h>

#include <algorithm>
#include <vector>

#include "decoder.h"

namespace qzv::audio {
namespace {

// What libsndfile keeps for an open file, beyond its buffers that we count: measured for a Vorbis stream, the
// largest of the four.
constexpr std::uint64_t library_state_bytes = std::uint64_t{160} * 1024;
constexpr int compressed_sample_bytes = 2;  // compressed sources count their PCM as 16-bit

// Every format other than the three named here falls to raw, which open_sndfile compares with what
// the library reports.
int major_of(Format format) {
    switch (format) {
        case Format::wav:
            return SF_FORMAT_WAV;
        case Format::ogg_vorbis:
            return SF_FORMAT_OGG;
        case Format::mpeg:
            return SF_FORMAT_MPEG;
        default:
            return SF_FORMAT_RAW;
    }
}

// Gives the size for byte counts, not for read(), which hands out floats whatever the file stores.
// A 24-bit file of six channels counts 3 * 2 = 6 bytes a frame, since channels() stops at two.
int sample_bytes(int subtype) {
    switch (subtype) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            return 1;
        case SF_FORMAT_PCM_16:
            return 2;
        case SF_FORMAT_PCM_24:
            return 3;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return 4;
        case SF_FORMAT_DOUBLE:
            return 8;
        default:
            return compressed_sample_bytes;
    }
}

class SndfileDecoder final : public Decoder {
public:
    // Takes over the open handle, which the destructor closes. The title is copied into a string,
    // because the library's pointer does not outlive the handle; a null one leaves title_ empty.
    SndfileDecoder(SNDFILE* file, const SF_INFO& info) : file_(file), info_(info) {
        if (const char* title = sf_get_string(file_, SF_STR_TITLE)) title_ = title;
    }
    ~SndfileDecoder() override { sf_close(file_); }
    // A copy would close the same handle twice.
    SndfileDecoder(const SndfileDecoder&) = delete;
    SndfileDecoder& operator=(const SndfileDecoder&) = delete;

    int channels() const override { return std::min(info_.channels, 2); }
    int rate() const override { return info_.samplerate; }
    int bytes_per_frame() const override { return sample_bytes(info_.format & SF_FORMAT_SUBMASK) * channels(); }
    std::int64_t frames() const override { return info_.frames; }
    std::string title() const override { return title_; }
    // wide_ stays empty until the first read of a file with more than two channels, so the figure
    // can rise after opening: 4096 frames of six channels add at least 98304 bytes.
    std::uint64_t memory() const override { return library_state_bytes + wide_.capacity() * sizeof(float); }

    int read(float* out, int frames) override {
        if (info_.channels <= 2) {
            const sf_count_t n = sf_readf_float(file_, out, frames);
            position_ += n;
            return static_cast<int>(n);
        }
        // More than two channels: the first two are kept.
        wide_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info_.channels));
        const sf_count_t n = sf_readf_float(file_, wide_.data(), frames);
        for (sf_count_t f = 0; f < n; ++f) {
            // With six channels, frame 2 takes wide_[12] and wide_[13] to out[4] and out[5].
            out[2 * f] = wide_[static_cast<std::size_t>(f * info_.channels)];
            out[2 * f + 1] = wide_[static_cast<std::size_t>(f * info_.channels + 1)];
        }
        position_ += n;
        return static_cast<int>(n);
    }

    bool seek(std::int64_t frame) override {
        // The library answers with the frame reached, or -1; a failed seek leaves position_ as it
        // was.
        const sf_count_t at = sf_seek(file_, frame, SEEK_SET);
        if (at < 0) return false;
        position_ = at;
        return true;
    }

    Place place() const override { return {.frame = position_}; }

private:
    SNDFILE* file_;
    SF_INFO info_;
    std::string title_;
    std::int64_t position_ = 0;
    std::vector<float> wide_;
};

}  // namespace

Decoded open_sndfile(const std::string& path, Format format) {
    SF_INFO info{};
    // Headerless data cannot describe itself, so libsndfile needs the rate, channels and format
    // filled in beforehand. For the other formats info must go in zeroed.
    if (format == Format::raw_pcm8) {
        info.samplerate = raw_pcm_rate;
        info.channels = 1;
        info.format = SF_FORMAT_RAW | SF_FORMAT_PCM_U8;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return {nullptr, Status::broken};
    const int major = info.format & SF_FORMAT_TYPEMASK;
    // A WAV file with the extensible header is reported under a major type of its own.
    const bool same = major == major_of(format) || (format == Format::wav && major == SF_FORMAT_WAVEX);
    // Callers divide by the rate and by the channel count, so neither may be zero past this point.
    const bool usable = same && info.channels >= 1 && info.samplerate > 0 && info.frames >= 0;
    if (!usable) {
        // No decoder owns the handle yet, so it is closed by hand here.
        sf_close(file);
        return {nullptr, Status::broken};
    }
    return {std::make_unique<SndfileDecoder>(file, info), Status::ok};
}

}  // namespace qzv::audio
