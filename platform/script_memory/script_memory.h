// Memory that a game program can address in 32 bits.
//
// Everything that script code sees by address (globals, process local blocks, host strings, the string result
// buffer, buffers handed out by address) comes from here. The region is mapped below 2 GiB once, so an address in
// it fits a script_ptr. One allocator serves the whole process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qzv::script_memory {

namespace detail {
// The live block that a look-up found last, since calls pass the same blocks again and again; both 0 when none.
// Only a release ends it, since blocks never move or change size.
struct FoundBlock {
    std::uintptr_t start = 0;
    std::size_t size = 0;
};
extern FoundBlock found;
bool owns_searched(const void* address, std::size_t size);
}  // namespace detail

// A zeroed block of at least `size` bytes, 16-byte aligned, or nullptr when the region is full.
void* allocate(std::size_t size);

// Returns a block to the region. Null is ignored; a pointer that is not a live block's start is ignored too.
void release(void* block);

// True when [address, address + size) lies inside one live block. The block found last is compared inline.
inline bool owns(const void* address, std::size_t size) {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    const detail::FoundBlock& f = detail::found;
    if (a - f.start < f.size) return size <= f.start + f.size - a;
    return detail::owns_searched(address, size);
}

// The length of the text at `address` when it lies inside a live block and ends with a 0 byte in that block.
std::optional<std::size_t> string_length(const void* address);

// Bytes in live blocks, for tests that look for leaks.
std::size_t bytes_in_use();

// True in a build with AddressSanitizer, where the bytes of no live block are poisoned, so that touching them is a
// finding as it is on the heap.
bool poisons_free_bytes();

// For tests: writes over bytes of the region whether or not a live block holds them, as a program may write over
// memory that it let go. Free bytes stay poisoned.
void fill_anyway(void* address, int value, std::size_t size);

}  // namespace qzv::script_memory
