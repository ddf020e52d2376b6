#include "memory_audio.h"

#include <algorithm>

namespace qzv::audio {
namespace {

// Streams are fed before each slice of this many frames, as the machine's feeder would keep up with its device.
constexpr int feed_frames = 1024;

}  // namespace

Status MemoryAudio::open_output(Settings&, std::string* detail) {
    if (!refuse_start) return Status::ok;
    if (detail != nullptr) *detail = "the memory output was told to refuse";
    return Status::failed;
}

void MemoryAudio::render(std::span<float> out) {
    const int channels = settings().channels;
    if (!started()) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    const auto frames = static_cast<std::int64_t>(out.size()) / channels;
    for (std::int64_t done = 0; done < frames;) {
        const int n = static_cast<int>(std::min<std::int64_t>(feed_frames, frames - done));
        feed();
        mix(out.data() + done * channels, n);
        done += n;
    }
}

}  // namespace qzv::audio
