#include "block_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace qzv::graphics2d {
namespace {

// Large enough that a library of small graphics takes few calls to the host and to the system, small enough to
// stay in the processor's second-level cache while its bytes are copied out.
constexpr std::size_t block_size = std::size_t{1024} * 1024;
// An arena is filled a step at a time as the reads reach it, so that the records of each step are lent while its
// bytes are still in that cache.
constexpr std::size_t arena_step = std::size_t{256} * 1024;
constexpr std::int32_t seek_forward = 1;

}  // namespace

BlockReader::BlockReader(files::HostStream& stream, std::vector<std::uint8_t>* block) : stream_(stream) {
    if (block == nullptr) return;
    try {
        block->resize(block_size);
        data_ = block->data();
        capacity_ = block->size();
    } catch (const std::bad_alloc&) {
        // the reads go one by one to the stream
    }
}

bool BlockReader::read_rest_into_arena() {
    if (!buffered() || arena_) return false;
    const std::optional<std::int64_t> place = stream_.position(), length = stream_.length();
    // The host tells places in 32 bits: at the top of that range a longer file cannot be told from this one.
    if (!place || !length || *length < *place || *length >= INT32_MAX) return false;
    // What the block holds ahead comes first, so the stream's bytes start `kept` bytes in.
    const std::size_t kept = held();
    PixelArena arena(kept + static_cast<std::size_t>(*length - *place), static_cast<std::size_t>(*place) - kept);
    if (!arena) return false;
    std::memcpy(arena.bytes(), data_ + at_, kept);
    arena_ = std::move(arena);
    data_ = arena_.bytes();
    capacity_ = arena_.size();
    at_ = 0;
    end_ = kept;
    return true;
}

void BlockReader::fill_arena(std::size_t wanted) {
    while (held() < wanted && end_ < capacity_) {
        const std::size_t step = std::min(capacity_ - end_, std::max(arena_step, wanted - held()));
        const std::size_t got = stream_.read(data_ + end_, step);
        end_ += got;
        if (got < step) capacity_ = end_;  // the file ended before its length said
    }
}

std::size_t BlockReader::read(void* out, std::size_t size, bool decipher) {
    if (!buffered()) return stream_.read(out, size, decipher);
    if (arena_) fill_arena(size);
    auto* to = static_cast<std::uint8_t*>(out);
    const std::size_t done = std::min(size, held());
    std::memcpy(to, data_ + at_, done);
    at_ += done;
    // The arena holds all that the stream had.
    if (done == size || arena_) return done;
    if (size - done >= capacity_) return done + stream_.read(to + done, size - done);
    end_ = stream_.read(data_, capacity_);
    at_ = std::min(size - done, end_);
    std::memcpy(to + done, data_, at_);
    return done + at_;
}

bool BlockReader::skip(std::int64_t count) {
    if (count < 0) return false;
    const auto ahead = static_cast<std::uint64_t>(count);
    if (arena_ && ahead <= capacity_) fill_arena(static_cast<std::size_t>(ahead));
    if (ahead <= held()) {
        at_ += static_cast<std::size_t>(ahead);
        return true;
    }
    const std::int64_t beyond = count - static_cast<std::int64_t>(held());
    if (arena_) {
        at_ = capacity_ = end_;  // the stream moves on past the arena, which takes no more
    } else {
        at_ = end_ = 0;
    }
    return stream_.seek(beyond, seek_forward);
}

PixelBlock BlockReader::read_pixels(std::int64_t size, bool decipher, std::size_t& got) {
    if (arena_ && size >= 0 && static_cast<std::uint64_t>(size) <= capacity_)
        fill_arena(static_cast<std::size_t>(size));
    if (arena_ && size >= 0 && static_cast<std::uint64_t>(size) <= held()) {
        const auto bytes = static_cast<std::size_t>(size);
        if (PixelBlock lent = arena_.lend(data_ + at_, bytes)) {
            at_ += bytes;
            got = bytes;
            return lent;
        }
    }
    // A zeroed block, so that the bytes of a record cut short are zero without being written: the system gives a
    // large block as untouched pages, and the file costs what it holds, not what its record claims.
    PixelBlock block(static_cast<std::uint8_t*>(pixels_alloc(size)));
    if (block == nullptr) return block;
    got = read(block.get(), static_cast<std::size_t>(size), decipher);
    return block;
}

}  // namespace qzv::graphics2d
