#include "block_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qzv::graphics2d {
namespace {

// Large enough that a library of small graphics takes few calls to the host and to the system, small enough to
// stay in the processor's second-level cache while its bytes are copied out.
constexpr std::size_t block_size = std::size_t{1024} * 1024;
constexpr std::int32_t seek_forward = 1;

}  // namespace

BlockReader::BlockReader(files::HostStream& stream, std::vector<std::uint8_t>* block) : stream_(stream) {
    if (block == nullptr) return;
    try {
        block->resize(block_size);
        block_ = block;
    } catch (const std::bad_alloc&) {
        block_ = nullptr;  // the reads go one by one to the stream
    }
}

std::size_t BlockReader::read(void* out, std::size_t size, bool decipher) {
    if (!buffered()) return stream_.read(out, size, decipher);
    auto* to = static_cast<std::uint8_t*>(out);
    std::size_t done = std::min(size, held());
    std::memcpy(to, block_->data() + at_, done);
    at_ += done;
    if (done == size) return done;
    if (size - done >= block_->size()) return done + stream_.read(to + done, size - done);
    end_ = stream_.read(block_->data(), block_->size());
    at_ = std::min(size - done, end_);
    std::memcpy(to + done, block_->data(), at_);
    return done + at_;
}

bool BlockReader::skip(std::int64_t count) {
    if (count < 0) return false;
    const auto ahead = static_cast<std::uint64_t>(count);
    if (ahead <= held()) {
        at_ += static_cast<std::size_t>(ahead);
        return true;
    }
    const std::int64_t beyond = count - static_cast<std::int64_t>(held());
    at_ = end_ = 0;
    return stream_.seek(beyond, seek_forward);
}

}  // namespace qzv::graphics2d
