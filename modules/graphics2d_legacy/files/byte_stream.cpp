/*
 * Hands out a file's bytes from one buffer, refilled only when used up, so the file's own position
 * runs ahead of what was taken.
 */
#include "byte_stream.h"

#include <algorithm>
#include <cstring>

namespace qzv::graphics2d {
namespace {

constexpr std::size_t block_size = std::size_t{64} * 1024;

}  // namespace

ByteStream::ByteStream(StdioFile& file) : file_(file), buffer_(block_size) {}

bool ByteStream::refill() {
    at_ = 0;
    end_ = file_.read(buffer_.data(), buffer_.size());
    return end_ != 0;
}

std::size_t ByteStream::take(std::uint8_t* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // A request may span several refills; an empty one marks the file's end and leaves the
        // count short.
        if (at_ == end_ && !refill()) break;
        const std::size_t n = std::min(size - done, end_ - at_);
        std::memcpy(out + done, buffer_.data() + at_, n);
        at_ += n;
        done += n;
    }
    return done;
}

}  // namespace qzv::graphics2d
