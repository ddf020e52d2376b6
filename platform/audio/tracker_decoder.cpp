// Tracker modules (MOD, S3M, XM, IT) through libopenmpt, rendered as stereo at a rate of our choice.
#include <cmath>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>
#include <ostream>
#include <streambuf>

#include "decoder.h"

namespace qzv::audio {
namespace {

constexpr int tracker_rate = 44100;
constexpr int tracker_frame_bytes = 4;  // 16-bit stereo
// libopenmpt's own state beside the file it keeps, the mixer's channels and buffers, as measured on a module of
// four channels.
constexpr std::uint64_t library_state_bytes = std::uint64_t{1280} * 1024;

// libopenmpt's messages go nowhere: a file that it refuses is told by the result. Each module has a sink of its own,
// since it may write there from the thread that feeds its stream.
class Discard final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

struct Log {
    Discard discard;
    std::ostream stream{&discard};
};

class TrackerDecoder final : public Decoder {
public:
    TrackerDecoder(std::unique_ptr<Log> log, std::unique_ptr<openmpt::module_ext> module, std::size_t file_bytes)
        : log_(std::move(log)),
          module_(std::move(module)),
          interactive_(static_cast<openmpt::ext::interactive*>(module_->get_interface(openmpt::ext::interactive_id))),
          file_bytes_(file_bytes) {
        frames_ = frames_of(module_->get_duration_seconds(), tracker_rate);
    }

    int channels() const override { return 2; }
    int rate() const override { return tracker_rate; }
    int bytes_per_frame() const override { return tracker_frame_bytes; }
    std::int64_t frames() const override { return frames_; }
    std::string title() const override { return module_->get_metadata("title"); }
    std::uint64_t memory() const override { return file_bytes_ * 2 + library_state_bytes; }

    int read(float* out, int frames) override {
        if (at_end_) return 0;
        const std::size_t n = module_->read_interleaved_stereo(tracker_rate, static_cast<std::size_t>(frames), out);
        position_ += static_cast<std::int64_t>(n);
        return static_cast<int>(n);
    }

    bool seek(std::int64_t frame) override {
        at_end_ = false;
        const double at = module_->set_position_seconds(static_cast<double>(frame) / tracker_rate);
        position_ = frames_of(at, tracker_rate);
        return true;
    }

    // An order at or past the last stands at the song's end, as a frame there does: the next read gives nothing,
    // so a stream that does not loop ends and one that loops starts again.
    bool seek_order(int order) override {
        if (order < 0) return false;
        at_end_ = order >= module_->get_num_orders();
        position_ = at_end_ ? frames_ : frames_of(module_->set_position_order_row(order, 0), tracker_rate);
        return true;
    }

    Place place() const override {
        return {.frame = position_,
                .order = module_->get_current_order(),
                .pattern = module_->get_current_pattern(),
                .row = module_->get_current_row()};
    }

    int music_channels() const override { return module_->get_num_channels(); }
    float music_channel_volume(int channel) const override {
        return interactive_ == nullptr ? 1.0f : static_cast<float>(interactive_->get_channel_volume(channel));
    }
    void set_music_channel_volume(int channel, float volume) override {
        if (interactive_ != nullptr) interactive_->set_channel_volume(channel, volume);
    }

    int orders() const override { return module_->get_num_orders(); }
    int patterns() const override { return module_->get_num_patterns(); }
    int rows(int pattern) const override { return module_->get_pattern_num_rows(pattern); }

private:
    std::unique_ptr<Log> log_;
    std::unique_ptr<openmpt::module_ext> module_;
    openmpt::ext::interactive* interactive_;
    std::size_t file_bytes_;
    std::int64_t frames_ = 0;
    std::int64_t position_ = 0;
    bool at_end_ = false;  // sought past the last order, until the next seek
};

}  // namespace

Decoded open_tracker(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {nullptr, Status::not_found};
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    try {
        auto log = std::make_unique<Log>();
        auto module = std::make_unique<openmpt::module_ext>(bytes, log->stream);
        return {std::make_unique<TrackerDecoder>(std::move(log), std::move(module), bytes.size()), Status::ok};
    } catch (const std::exception&) {
        return {nullptr, Status::broken};
    }
}

}  // namespace qzv::audio
