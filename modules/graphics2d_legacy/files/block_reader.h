// Reads of a host file through a block of the reader's own, so that a file of many small records costs few calls
// to the host: a read that the block holds is copied from it, and one at least as large as the block goes
// straight to the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/files/container.h"

namespace qzv::graphics2d {

class BlockReader {
public:
    // Reads ahead into `block`, which the caller keeps from file to file so that it is made once. Without a block
    // every call goes to the stream as it is: for reads that decipher, whose cipher runs by the stream's
    // position, and for handles that the host reads in chunks of its own.
    BlockReader(files::HostStream& stream, std::vector<std::uint8_t>* block);

    files::HostStream& stream() { return stream_; }
    bool buffered() const { return block_ != nullptr; }

    // Up to `size` bytes; the count read. A buffered reader never deciphers.
    std::size_t read(void* out, std::size_t size, bool decipher = false);
    bool read_all(void* out, std::size_t size, bool decipher = false) { return read(out, size, decipher) == size; }
    // Passes over `count` bytes ahead; false when the stream refuses the seek.
    bool skip(std::int64_t count);

private:
    std::size_t held() const { return end_ - at_; }

    files::HostStream& stream_;
    std::vector<std::uint8_t>* block_ = nullptr;
    std::size_t at_ = 0, end_ = 0;
};

}  // namespace qzv::graphics2d
