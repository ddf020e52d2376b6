// A stream: a decoder decoded a little ahead of the mixer into a ring of chunks.
//
// One writer, the feeder (the layer's thread, or render itself in memory), fills free chunks while it holds the
// decoder's lock. One reader, the mixer, reads frames under the engine's mix lock and moves the read count on.
// The two meet only through the written and read counts, so the mixer never waits for a decoder. A chunk keeps
// where its frames stand in the song (frame, order and row, track), so that a position is that of the frame being
// heard, not of the frame being decoded.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "decoder.h"

namespace qzv::audio {

class Stream {
public:
    // A ring of at least `frames` frames.
    Stream(std::unique_ptr<Decoder> decoder, int frames);

    // The decoder and its lock: whoever touches the decoder holds it (the feeder holds it while it fills).
    std::mutex& decoder_lock() { return decoder_lock_; }
    Decoder& decoder() { return *decoder_; }
    const Decoder& decoder() const { return *decoder_; }
    int channels() const { return channels_; }

    // The feeder: decodes into free chunks until the ring is full or the song ends. Takes the decoder's lock.
    void fill();

    // Empties the ring and moves the decoder to `frame`; the caller holds the decoder's lock, and no voice is mixing
    // the stream (none plays it, or its voice is held out of the mix).
    bool restart(std::int64_t frame);
    // The same to the start of an order of a tracker module, or to its end for an order at or past the last.
    bool restart_at_order(int order);

    // What passes once the song ends: the repeats left (-1 for ever) while the loop is on. Any thread.
    void set_loop(bool loop) { loop_.store(loop, std::memory_order_relaxed); }
    void set_repeats(int repeats) { repeats_.store(repeats, std::memory_order_relaxed); }

    // The mixer's side, under the mix lock.
    const float* ring() const { return ring_.data(); }
    std::uint64_t mask() const { return capacity_ - 1; }
    std::uint64_t read_count() const { return read_.load(std::memory_order_relaxed); }
    std::uint64_t written() const { return written_.load(std::memory_order_acquire); }
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    void consume(std::uint64_t frames) { read_.store(read_count() + frames, std::memory_order_release); }
    // Where the next frame to be heard stands; under the mix lock.
    Place place() const;

    std::uint64_t memory() const { return ring_.capacity() * sizeof(float) + sizeof(*this); }

private:
    static constexpr int chunk_frames = 512;
    static constexpr int marks_per_chunk = 4;
    struct Mark {
        int offset = 0;
        Place place;
    };
    struct Chunk {
        std::array<Mark, marks_per_chunk> marks;
        int mark_count = 0;
    };

    // Decodes one chunk at the written count; false when nothing more comes.
    bool fill_chunk();
    void empty_ring();
    void mark(Chunk& chunk, int offset);

    std::mutex decoder_lock_;
    std::unique_ptr<Decoder> decoder_;
    int channels_;
    std::uint64_t capacity_;  // frames, a power of two and a whole number of chunks
    std::vector<float> ring_;
    std::vector<Chunk> chunks_;
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> loop_{false};
    std::atomic<int> repeats_{-1};
    Place start_;  // where the ring's first frame stands after a restart
};

}  // namespace qzv::audio
