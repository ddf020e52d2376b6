// Pixel blocks: the memory behind a bitmap's pixels, and what a file reader fills for a bitmap to take over.
#pragma once

#include <cstdint>
#include <memory>

namespace qzv::graphics2d {

// A zeroed block of `size` bytes whose start is 16-byte aligned, with room for its heap address below it; null
// when the size is negative or above INT32_MAX, or without the memory. pixels_free takes null, and a block that
// was moved to script memory.
void* pixels_alloc(std::int64_t size);
void pixels_free(void* pixels);

// The block's `size` bytes moved to script memory, where a game program can address them in 32 bits, and the
// heap block freed; a block already there is given back as it is. Null when script memory has no room: the
// block then stays where it was.
void* pixels_to_script_memory(void* pixels, std::int64_t size);

struct PixelsFree {
    void operator()(std::uint8_t* pixels) const noexcept { pixels_free(pixels); }
};
using PixelBlock = std::unique_ptr<std::uint8_t, PixelsFree>;

// The bytes of a width x height picture at `depth` bits, in 64 bits, so that no product wraps.
inline std::int64_t picture_bytes(std::int32_t width, std::int32_t height, std::int32_t depth) {
    return std::int64_t{width} * height * (depth / 8);
}

// A zeroed block for a width x height picture at `depth` bits; null when the picture would pass INT32_MAX bytes,
// or without the memory.
PixelBlock pixel_block(std::int32_t width, std::int32_t height, std::int32_t depth);

// The same block with its bytes not yet set, for a reader that fills it at once: whatever the file does not
// give, the reader zeroes (zero_tail), so that no byte is left unset.
PixelBlock pixel_block_to_fill(std::int32_t width, std::int32_t height, std::int32_t depth);
void zero_tail(std::uint8_t* block, std::size_t filled, std::size_t size);

}  // namespace qzv::graphics2d
