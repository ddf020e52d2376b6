// Pixel blocks: the memory behind a bitmap's pixels, and what a file reader fills for a bitmap to take over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qzv::graphics2d {

// A zeroed block of `size` bytes whose start is 16-byte aligned, with room for its heap address below it; null
// when the size is negative or above INT32_MAX, or without the memory. pixels_free takes null, a block that was
// moved to script memory, and one that an arena lent.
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
// The same block left as the heap gives it, for a reader that writes every byte before it hands the block on.
PixelBlock pixel_block_unzeroed(std::int32_t width, std::int32_t height, std::int32_t depth);

// Tells a block that an arena lent where its owner keeps its address, so that the block can be moved out of the
// arena, the address at `place` then changed to its new one. The place must stay valid until the block is freed;
// anything else at `place` is left alone.
void pixels_kept_at(void** place);

// While one lives, blocks are not moved out of their arenas: an arena that falls below half lent waits until the
// last one ends. A library let go of whole thus frees its arena with its last graphic and copies none first.
class PixelsMovedLater {
public:
    PixelsMovedLater();
    ~PixelsMovedLater();
    PixelsMovedLater(const PixelsMovedLater&) = delete;
    PixelsMovedLater& operator=(const PixelsMovedLater&) = delete;
};

struct ArenaHead;  // the start of an arena's allocation

// One allocation that the rest of a file is read into, out of which the pixel blocks of its records are lent where
// they lie, so that a library's pixels are neither copied nor allocated graphic by graphic. A lent block is freed
// on its own by pixels_free, as any other. Once the arena is let go, the allocation goes with the last of its
// blocks; and when less than half of the bytes that it lent are still lent, the blocks that remain are moved to
// blocks of their own (those whose owner said where it keeps them, by pixels_kept_at) and the allocation is freed,
// so that graphics kept from a file never keep more than as much again of its memory. Where AddressSanitizer
// watches, every byte of the allocation outside a live block is poisoned once the arena has passed it.
class PixelArena {
public:
    PixelArena() = default;
    // `size` bytes, the first of them `phase` bytes past a cache line's start: a file read into them from a place
    // of that phase is copied line onto line, which the system does fastest. Empty without the memory.
    PixelArena(std::size_t size, std::size_t phase);
    PixelArena(PixelArena&& other) noexcept;
    PixelArena& operator=(PixelArena&& other) noexcept;
    PixelArena(const PixelArena&) = delete;
    PixelArena& operator=(const PixelArena&) = delete;
    ~PixelArena();

    explicit operator bool() const { return head_ != nullptr; }
    std::uint8_t* bytes() const { return bytes_; }
    std::size_t size() const { return size_; }

    // The bytes before a block that lending may write over: the block moves down onto the alignment of pixel
    // blocks, and below it go the words that pixels_free reads.
    static constexpr std::size_t lend_room = 32;
    // The `size` bytes at `at` as a pixel block of their own, where nothing reads the lend_room bytes before them
    // any more. Null unless they lie in the arena, that far past the last block lent.
    PixelBlock lend(std::uint8_t* at, std::size_t size);

private:
    void let_go();

    ArenaHead* head_ = nullptr;
    std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::uint8_t* passed_ = nullptr;  // the end of the last block lent, before which nothing is read again
};

}  // namespace qzv::graphics2d
