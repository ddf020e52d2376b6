/*
 * Decodes a song ahead into a ring and tells where the frame being heard stands. fill writes chunk
 * after chunk at the written count, and the mixer follows with the read count; both counts only
 * grow until a restart sets them to zero, and are reduced to ring positions where they are used.
 * Marks set during decoding let place turn a frame count back into a song position.
 */
#include "stream.h"

#include <algorithm>
#include <bit>

#include "resample.h"

namespace qzv::audio {

// Members initialise in declaration order, and each size here rests on the one before. A request
// for 5000 frames gives 8192, in 16 chunks; the least is 2048.
Stream::Stream(std::unique_ptr<Decoder> decoder, int frames)
    : decoder_(std::move(decoder)),
      channels_(decoder_->channels()),
      capacity_(std::bit_ceil(static_cast<std::uint64_t>(std::max(frames, 4 * chunk_frames)))),
      ring_(capacity_ * static_cast<std::uint64_t>(channels_)),
      chunks_(capacity_ / chunk_frames) {}

// Records the decoder's place for the frame it will give next, so it must be called before that
// frame is read.
void Stream::mark(Chunk& chunk, int offset) {
    if (chunk.mark_count == marks_per_chunk) return;  // a jump this close to three others is not told apart
    chunk.marks[static_cast<std::size_t>(chunk.mark_count++)] = {offset, decoder_->place()};
}

bool Stream::fill_chunk() {
    const std::uint64_t w = written_.load(std::memory_order_relaxed);
    // The kernel still reads a few frames behind the read count: those stay.
    if (w + chunk_frames + max_taps_before > read_.load(std::memory_order_acquire) + capacity_) return false;
    // The count is a multiple of 512 here, since a shorter chunk comes only at the end, so a chunk
    // never wraps inside the ring. With 8192 frames, count 8704 gives chunk 1 at frame 512.
    Chunk& chunk = chunks_[(w / chunk_frames) % chunks_.size()];
    float* out = ring_.data() + (w & (capacity_ - 1)) * static_cast<std::uint64_t>(channels_);
    chunk.mark_count = 0;
    mark(chunk, 0);
    int filled = 0;
    bool restarted = false;
    while (filled < chunk_frames) {
        const int n = decoder_->read(out + std::ptrdiff_t{filled} * channels_, chunk_frames - filled);
        if (n > 0) {
            filled += n;
            restarted = false;
            // The decoder may have stopped short at a jump, so what follows gets its own mark.
            if (filled < chunk_frames) mark(chunk, filled);
            continue;
        }
        const int repeats = repeats_.load(std::memory_order_relaxed);
        if (restarted || !loop_.load(std::memory_order_relaxed) || repeats == 0 || !decoder_->seek(0)) {
            finished_.store(true, std::memory_order_release);
            break;
        }
        // Two repeats play the song three times; -1 is never counted down.
        if (repeats > 0) repeats_.store(repeats - 1, std::memory_order_relaxed);
        restarted = true;  // a song that gives nothing from its start ends rather than loops for ever
        mark(chunk, filled);
    }
    // The release makes the samples and marks visible to a reader that acquires this count.
    written_.store(w + static_cast<std::uint64_t>(filled), std::memory_order_release);
    return filled == chunk_frames;
}

void Stream::fill() {
    std::lock_guard lock(decoder_lock_);
    while (!finished_.load(std::memory_order_relaxed) && fill_chunk()) {
    }
}

void Stream::empty_ring() {
    written_.store(0, std::memory_order_relaxed);
    read_.store(0, std::memory_order_relaxed);
    finished_.store(false, std::memory_order_relaxed);
    // Silence the ring, as the kernel also reads behind the first frame.
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    start_ = decoder_->place();
}

// The ring is emptied even when the seek fails, whereas restart_at_order leaves everything as it
// was on refusal.
bool Stream::restart(std::int64_t frame) {
    const bool moved = decoder_->seek(frame);
    empty_ring();
    return moved;
}

bool Stream::restart_at_order(int order) {
    if (!decoder_->seek_order(order)) return false;
    empty_ring();
    return true;
}

Place Stream::place() const {
    const std::uint64_t w = written();
    const std::uint64_t r = read_count();
    if (w == 0) return start_;
    // Past the last frame written, the place runs on from it.
    const std::uint64_t n = std::min(r, w - 1);
    const Chunk& chunk = chunks_[(n / chunk_frames) % chunks_.size()];
    const int offset = static_cast<int>(n % chunk_frames);
    const Mark* at = &chunk.marks[0];
    for (int m = 1; m < chunk.mark_count; ++m) {
        // Offsets never fall, so the last match wins, also when a loop back to the start marks the
        // same offset twice.
        if (chunk.marks[static_cast<std::size_t>(m)].offset <= offset) at = &chunk.marks[static_cast<std::size_t>(m)];
    }
    Place place = at->place;
    const auto ahead = static_cast<std::int64_t>(offset - at->offset) + static_cast<std::int64_t>(r - n);
    // Order, pattern and row stay those of the mark; only the frame counts move on.
    place.frame += ahead;
    place.track_frame += ahead;
    return place;
}

}  // namespace qzv::audio
