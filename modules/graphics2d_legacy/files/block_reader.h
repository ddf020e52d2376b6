// Reads of a host file through a block of the reader's own, so that a file of many small records costs few calls
// to the host: a read that the block holds is copied from it, and one at least as large as the block goes
// straight to the file. A reader may instead take the rest of the file into an arena, and lend the pixel blocks of
// its records where they lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/files/container.h"
#include "pixel_block.h"

namespace qzv::graphics2d {

class BlockReader {
public:
    // Reads ahead into `block`, which the caller keeps from file to file so that it is made once. Without a block
    // every call goes to the stream as it is: for reads that decipher, whose cipher runs by the stream's
    // position, and for handles that the host reads in chunks of its own.
    BlockReader(files::HostStream& stream, std::vector<std::uint8_t>* block);

    files::HostStream& stream() { return stream_; }
    bool buffered() const { return data_ != nullptr; }

    // From now on reads what is left of a buffered stream into an arena made to the stream's length, a step at a
    // time as the reads reach it, and serves every read from it. False, and the reader as it was, when the
    // stream cannot tell its length or there is no memory. A compressed stream is inflated to its end to tell
    // its length, so the caller asks this only of a plain one.
    bool read_rest_into_arena();

    // Up to `size` bytes; the count read. A buffered reader never deciphers.
    std::size_t read(void* out, std::size_t size, bool decipher = false);
    bool read_all(void* out, std::size_t size, bool decipher = false) { return read(out, size, decipher) == size; }
    // Passes over `count` bytes ahead; false when the stream refuses the seek.
    bool skip(std::int64_t count);

    // A pixel block of `size` bytes with what the file holds of them, `got` bytes, and zeros after: lent where it
    // lies when the arena holds it whole. Null as pixels_alloc gives it.
    PixelBlock read_pixels(std::int64_t size, bool decipher, std::size_t& got);

private:
    std::size_t held() const { return end_ - at_; }
    // Reads on into the arena until it holds `wanted` bytes ahead, or the file's end.
    void fill_arena(std::size_t wanted);

    files::HostStream& stream_;
    std::uint8_t* data_ = nullptr;  // the block or the arena's bytes
    std::size_t capacity_ = 0;
    std::size_t at_ = 0, end_ = 0;
    PixelArena arena_;
};

}  // namespace qzv::graphics2d
