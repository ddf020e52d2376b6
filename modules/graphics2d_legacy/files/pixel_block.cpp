#include "pixel_block.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/memory/poison.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d {

// One block that an arena lent: where it lies (null once it was freed or moved out), its bytes, and where its owner
// keeps its address (null until told).
struct LentBlock {
    std::uint8_t* pixels;
    std::size_t size;
    void** kept_at;
};

// The start of an arena's allocation: its bytes in all, whether the arena still lends from it, and the blocks that
// it lent, in order, with the bytes of all of them and of those still lent.
struct ArenaHead {
    std::size_t allocated;
    bool lending;
    LentBlock* blocks;
    std::size_t count, room;
    std::size_t live;  // blocks still lent
    std::size_t lent_bytes, live_bytes;
    ArenaHead* next_waiting;  // in the list of arenas that wait for their blocks to be moved out
    bool waiting;
};

namespace {

constexpr std::size_t block_spare = 32;  // room for the alignment and the heap address below the pixels
constexpr std::size_t cache_line = 64;
constexpr std::size_t first_room = 64;  // blocks an arena has room to count before its list grows

// The word below a block's pixels: the address of its heap block, which is even, or that of the head of the arena
// that lent it with this bit set. A lent block keeps its place in the arena's list in the word below that one.
constexpr std::uintptr_t lent_mark = 1;
constexpr std::size_t lent_words = 2 * sizeof(std::uintptr_t);
static_assert(lent_words + pixel_block_alignment - 1 <= PixelArena::lend_room);

// Arenas below half lent while blocks may not be moved, and how many PixelsMovedLater live.
struct Waiting {
    std::size_t holds = 0;
    ArenaHead* first = nullptr;
};
Waiting waiting;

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

// The head of the arena that lent a block, or null for a block of its own.
ArenaHead* lender_of(const void* pixels) {
    if (pixels == nullptr || script_memory::owns(pixels, 1)) return nullptr;
    const std::uintptr_t below = word_below(pixels, 1);
    return (below & lent_mark) == 0 ? nullptr : reinterpret_cast<ArenaHead*>(below & ~lent_mark);
}

LentBlock& entry_of(ArenaHead& head, const void* pixels) { return head.blocks[word_below(pixels, 2)]; }

void stop_waiting(ArenaHead* head) {
    if (!head->waiting) return;
    ArenaHead** link = &waiting.first;
    while (*link != head) link = &(*link)->next_waiting;
    *link = head->next_waiting;
    head->waiting = false;
}

void free_arena(ArenaHead* head) {
    stop_waiting(head);
    std::free(head->blocks);
    poison::clear(head, head->allocated);
    std::free(head);
}

// A block is lent no more: it is poisoned with its words, so that touching it again, or freeing it twice, is a
// finding.
void forget(ArenaHead& head, LentBlock& block) {
    poison::mark(block.pixels - lent_words, lent_words + block.size);
    block.pixels = nullptr;
    --head.live;
    head.live_bytes -= block.size;
}

// The blocks that remain, each moved to a block of its own where its owner said where it keeps it; the arena goes
// once none remains.
void move_out(ArenaHead* head) {
    for (std::size_t i = 0; i < head->count; ++i) {
        LentBlock& block = head->blocks[i];
        if (block.pixels == nullptr || block.kept_at == nullptr) continue;
        void* own = block_alloc(static_cast<std::int64_t>(block.size), false);
        if (own == nullptr) continue;  // it stays where it is
        std::memcpy(own, block.pixels, block.size);
        *block.kept_at = own;
        forget(*head, block);
    }
    if (head->live == 0) free_arena(head);
}

// What an arena that no longer lends does after one of its blocks went: it is freed with its last block, and its
// blocks move out when less than half of what it lent is still lent.
void settle(ArenaHead* head) {
    if (head->lending) return;
    if (head->live == 0) return free_arena(head);
    if (head->live_bytes * 2 >= head->lent_bytes) return;
    if (waiting.holds == 0) return move_out(head);
    if (head->waiting) return;
    head->next_waiting = waiting.first;
    head->waiting = true;
    waiting.first = head;
}

}  // namespace

void* pixels_alloc(std::int64_t size) { return block_alloc(size, true); }

void pixels_free(void* pixels) {
    if (pixels == nullptr) return;
    if (script_memory::owns(pixels, 1)) return script_memory::release(pixels);
    ArenaHead* head = lender_of(pixels);
    if (head == nullptr) return std::free(reinterpret_cast<void*>(word_below(pixels, 1)));
    forget(*head, entry_of(*head, pixels));
    settle(head);
}

void pixels_kept_at(void** place) {
    ArenaHead* head = lender_of(*place);
    if (head != nullptr) entry_of(*head, *place).kept_at = place;
}

PixelsMovedLater::PixelsMovedLater() { ++waiting.holds; }

PixelsMovedLater::~PixelsMovedLater() {
    if (--waiting.holds != 0) return;
    while (ArenaHead* head = waiting.first) {
        stop_waiting(head);
        move_out(head);
    }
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

PixelBlock pixel_block_unzeroed(std::int32_t width, std::int32_t height, std::int32_t depth) {
    if (width < 0 || height < 0) return nullptr;
    return PixelBlock(static_cast<std::uint8_t*>(block_alloc(picture_bytes(width, height, depth), false)));
}

PixelArena::PixelArena(std::size_t size, std::size_t phase) {
    const std::size_t allocated = sizeof(ArenaHead) + cache_line + size;
    head_ = static_cast<ArenaHead*>(std::malloc(allocated));
    if (head_ == nullptr) return;
    *head_ = {};
    head_->allocated = allocated;
    head_->lending = true;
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
    ArenaHead& head = *head_;
    if (head.count == head.room) {
        const std::size_t room = head.room == 0 ? first_room : 2 * head.room;
        auto* blocks = static_cast<LentBlock*>(std::realloc(head.blocks, room * sizeof(LentBlock)));
        if (blocks == nullptr) return nullptr;
        head.blocks = blocks;
        head.room = room;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    auto* pixels = reinterpret_cast<std::uint8_t*>(address & ~std::uintptr_t{pixel_block_alignment - 1});
    if (pixels != at) std::memmove(pixels, at, size);
    poison::mark(passed_, static_cast<std::size_t>(pixels - lent_words - passed_));
    put_below(pixels, 2, head.count);
    put_below(pixels, 1, reinterpret_cast<std::uintptr_t>(head_) | lent_mark);
    head.blocks[head.count++] = {pixels, size, nullptr};
    ++head.live;
    head.lent_bytes += size;
    head.live_bytes += size;
    passed_ = pixels + size;
    return PixelBlock(pixels);
}

// The bytes after the last block lent are read no more either.
void PixelArena::let_go() {
    if (head_ == nullptr) return;
    poison::mark(passed_, static_cast<std::size_t>(bytes_ + size_ - passed_));
    ArenaHead* head = std::exchange(head_, nullptr);
    head->lending = false;
    settle(head);
}

}  // namespace qzv::graphics2d
