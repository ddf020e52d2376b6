// The bytes of a file from where it stands, read in large blocks, for decoders that take them a few at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stdio_file.h"

namespace qzv::graphics2d {

class ByteStream {
public:
    explicit ByteStream(StdioFile& file);

    // The next byte, or end_of_file.
    int next() {
        if (at_ == end_ && !refill()) return end_of_file;
        return buffer_[at_++];
    }
    // Up to `size` bytes into `out`; the count, short only at the end of the file.
    std::size_t take(std::uint8_t* out, std::size_t size);

    static constexpr int end_of_file = -1;

private:
    bool refill();

    StdioFile& file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0, end_ = 0;
};

}  // namespace qzv::graphics2d
