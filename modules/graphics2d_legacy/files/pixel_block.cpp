#include "pixel_block.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/memory/poison.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d {

// The start of an arena's allocation: how many hold it (the arena itself and each block that it lent and that is
// not yet freed) and how many bytes it has in all.
struct ArenaHead {
    std::size_t holders;
    std::size_t allocated;
};

namespace {

constexpr std::size_t block_spare = 32;  // room for the alignment and the heap address below the pixels
constexpr std::size_t cache_line = 64;

// The word below a block's pixels: the address of its heap block, which is even, or that of the head of the arena
// that lent it with this bit set. A lent block keeps its size in the word below that one.
constexpr std::uintptr_t lent_mark = 1;
constexpr std::size_t lent_words = 2 * sizeof(std::uintptr_t);
static_assert(lent_words + pixel_block_alignment - 1 <= PixelArena::lend_room);

std::uintptr_t word_below(const void* pixels, std::size_t words) {
    std::uintptr_t word = 0;
    std::memcpy(&word, static_cast<const std::uint8_t*>(pixels) - words * sizeof word, sizeof word);
    return word;
}

void put_below(void* pixels, std::size_t words, std::uintptr_t word) {
    std::memcpy(static_cast<std::uint8_t*>(pixels) - words * sizeof word, &word, sizeof word);
}

void* block_alloc(std::int64_t size, bool zeroed) {
    if (size < 0 || size > INT32_MAX) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(size) + block_spare;
    void* block = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
    if (block == nullptr) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    auto* pixels =
        reinterpret_cast<std::uint8_t*>((address & ~std::uintptr_t{pixel_block_alignment - 1}) + block_spare);
    put_below(pixels, 1, address);
    return pixels;
}

// One holder lets go of an arena's allocation; the last one frees it.
void release(ArenaHead* head) {
    if (--head->holders != 0) return;
    poison::clear(head, head->allocated);
    std::free(head);
}

}  // namespace

void* pixels_alloc(std::int64_t size) { return block_alloc(size, true); }

void pixels_free(void* pixels) {
    if (pixels == nullptr) return;
    if (script_memory::owns(pixels, 1)) return script_memory::release(pixels);
    const std::uintptr_t below = word_below(pixels, 1);
    if ((below & lent_mark) == 0) return std::free(reinterpret_cast<void*>(below));
    // A lent block is poisoned with its words, so that touching it again, or freeing it twice, is a finding.
    const std::size_t size = word_below(pixels, 2);
    poison::mark(static_cast<std::uint8_t*>(pixels) - lent_words, lent_words + size);
    release(reinterpret_cast<ArenaHead*>(below & ~lent_mark));
}

void* pixels_to_script_memory(void* pixels, std::int64_t size) {
    if (script_memory::owns(pixels, 1)) return pixels;
    if (size < 0 || size > INT32_MAX) return nullptr;
    void* moved = script_memory::allocate(static_cast<std::size_t>(size));
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, pixels, static_cast<std::size_t>(size));
    pixels_free(pixels);
    return moved;
}

PixelBlock pixel_block(std::int32_t width, std::int32_t height, std::int32_t depth) {
    if (width < 0 || height < 0) return nullptr;
    return PixelBlock(static_cast<std::uint8_t*>(block_alloc(picture_bytes(width, height, depth), true)));
}

PixelArena::PixelArena(std::size_t size, std::size_t phase) {
    const std::size_t allocated = sizeof(ArenaHead) + cache_line + size;
    head_ = static_cast<ArenaHead*>(std::malloc(allocated));
    if (head_ == nullptr) return;
    *head_ = {1, allocated};
    const auto after_head = reinterpret_cast<std::uintptr_t>(head_ + 1);
    bytes_ = reinterpret_cast<std::uint8_t*>(after_head + (phase - after_head) % cache_line);
    size_ = size;
    passed_ = bytes_;
}

PixelArena::PixelArena(PixelArena&& other) noexcept
    : head_(std::exchange(other.head_, nullptr)), bytes_(other.bytes_), size_(other.size_), passed_(other.passed_) {}

PixelArena& PixelArena::operator=(PixelArena&& other) noexcept {
    if (this != &other) {
        let_go();
        head_ = std::exchange(other.head_, nullptr);
        bytes_ = other.bytes_;
        size_ = other.size_;
        passed_ = other.passed_;
    }
    return *this;
}

PixelArena::~PixelArena() { let_go(); }

PixelBlock PixelArena::lend(std::uint8_t* at, std::size_t size) {
    std::uint8_t* const end = bytes_ + size_;
    if (head_ == nullptr || at < passed_ || at > end) return nullptr;
    if (static_cast<std::size_t>(at - passed_) < lend_room || size > static_cast<std::size_t>(end - at)) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    auto* pixels = reinterpret_cast<std::uint8_t*>(address & ~std::uintptr_t{pixel_block_alignment - 1});
    if (pixels != at) std::memmove(pixels, at, size);
    poison::mark(passed_, static_cast<std::size_t>(pixels - lent_words - passed_));
    put_below(pixels, 2, size);
    put_below(pixels, 1, reinterpret_cast<std::uintptr_t>(head_) | lent_mark);
    passed_ = pixels + size;
    ++head_->holders;
    return PixelBlock(pixels);
}

// The bytes after the last block lent are read no more either.
void PixelArena::let_go() {
    if (head_ == nullptr) return;
    poison::mark(passed_, static_cast<std::size_t>(bytes_ + size_ - passed_));
    release(std::exchange(head_, nullptr));
}

}  // namespace qzv::graphics2d
