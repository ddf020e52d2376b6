#include "script_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>

#include "platform/memory/poison.h"

// Under AddressSanitizer the region's free bytes are poisoned, so that a read or write outside every live block is
// a finding, as it is on the heap.
namespace qzv::script_memory {

detail::FoundBlock detail::found;

namespace {

constexpr std::size_t alignment = 16;
constexpr std::size_t region_sizes[] = {std::size_t{1} << 30, std::size_t{1} << 28, std::size_t{1} << 26};

// Bytes that belong to no live block are poisoned, where the sanitizer can.
void set_poisoned(std::uintptr_t start, std::size_t bytes, bool poisoned) {
    const auto* p = reinterpret_cast<const void*>(start);
    if (poisoned) {
        poison::mark(p, bytes);
    } else {
        poison::clear(p, bytes);
    }
}

struct Region {
    std::uintptr_t base = 0;
    std::size_t size = 0;
    std::map<std::uintptr_t, std::size_t> free;  // start -> size, never two touching ranges
    std::map<std::uintptr_t, std::size_t> live;  // start -> size
    std::size_t in_use = 0;

    bool map_once() {
        if (base != 0) return true;
        for (std::size_t bytes : region_sizes) {
            // MAP_32BIT places the mapping in the low 2 GiB; pages cost nothing until they are touched.
            void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT | MAP_NORESERVE, -1, 0);
            if (p == MAP_FAILED) continue;
            base = reinterpret_cast<std::uintptr_t>(p);
            size = bytes;
            free.emplace(base, size);
            set_poisoned(base, size, true);
            return true;
        }
        return false;
    }

    void* allocate(std::size_t wanted) {
        if (!map_once() || wanted > size) return nullptr;
        const std::size_t bytes = (wanted == 0 ? alignment : wanted + alignment - 1) & ~(alignment - 1);
        for (auto it = free.begin(); it != free.end(); ++it) {
            if (it->second < bytes) continue;
            const auto [start, length] = *it;
            free.erase(it);
            if (length > bytes) free.emplace(start + bytes, length - bytes);
            live.emplace(start, bytes);
            in_use += bytes;
            void* block = reinterpret_cast<void*>(start);
            set_poisoned(start, bytes, false);
            std::memset(block, 0, bytes);
            return block;
        }
        return nullptr;
    }

    void release(void* block) {
        auto it = live.find(reinterpret_cast<std::uintptr_t>(block));
        if (it == live.end()) return;
        auto [start, length] = *it;
        live.erase(it);
        if (start == detail::found.start) detail::found = {};
        in_use -= length;
        set_poisoned(start, length, true);
        auto next = free.lower_bound(start);
        if (next != free.end() && start + length == next->first) {
            length += next->second;
            next = free.erase(next);
        }
        if (next != free.begin()) {
            auto previous = std::prev(next);
            if (previous->first + previous->second == start) {
                previous->second += length;
                return;
            }
        }
        free.emplace(start, length);
    }

    // The bytes from `address` to the end of the live block that holds it, or 0 when no live block does.
    std::size_t room_at(std::uintptr_t address) const {
        detail::FoundBlock& found = detail::found;
        if (address - found.start < found.size) return found.start + found.size - address;
        auto it = live.upper_bound(address);
        if (it == live.begin()) return 0;
        --it;
        if (address - it->first >= it->second) return 0;
        found = {it->first, it->second};
        return it->first + it->second - address;
    }
};

// Made as the library loads, before any module: made at the first allocation, which comes once the modules are
// loaded, it would put its exit handler after theirs, and the C library would keep the slots of their handlers from
// the modules loaded next.
Region the_region;

Region& region() { return the_region; }

}  // namespace

void* allocate(std::size_t size) { return region().allocate(size); }

void release(void* block) { region().release(block); }

bool detail::owns_searched(const void* address, std::size_t size) {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    const std::size_t room = region().room_at(a);
    return room != 0 && size <= room;
}

std::optional<std::size_t> string_length(const void* address) {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    const std::size_t room = region().room_at(a);
    if (room == 0) return std::nullopt;
    const void* end = std::memchr(address, 0, room);
    if (end == nullptr) return std::nullopt;
    return static_cast<const char*>(end) - static_cast<const char*>(address);
}

std::size_t bytes_in_use() { return region().in_use; }

bool poisons_free_bytes() { return poison::watched; }

void fill_anyway(void* address, int value, std::size_t size) {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    set_poisoned(a, size, false);
    std::memset(address, value, size);
    // Poisoned again, all but the parts of live blocks, which are whole granules of the sanitizer.
    set_poisoned(a, size, true);
    const Region& r = region();
    auto it = r.live.upper_bound(a);
    if (it != r.live.begin()) --it;
    for (; it != r.live.end() && it->first < a + size; ++it) {
        const std::uintptr_t from = std::max(it->first, a);
        const std::uintptr_t to = std::min(it->first + it->second, a + size);
        if (from < to) set_poisoned(from, to - from, false);
    }
}

}  // namespace qzv::script_memory
