// Replaces the global operator new and delete, plain, array and nothrow, with malloc and free, a count and one
// failure on demand.
#include "failing_allocation.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<std::size_t> failing_size{0};
std::atomic<std::int64_t> to_pass{0};  // allocations of that size that succeed before the one that fails
std::atomic<bool> failed{false};
std::atomic<std::size_t> second_size{0};  // the size of the second failure, 0 once it is spent
std::atomic<std::size_t> made{0};
constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();

}  // namespace

namespace qzv::test {

void fail_allocation_of(std::size_t bytes, std::size_t passed) {
    second_size = 0;
    failed = false;
    failing_size = 0;
    to_pass = static_cast<std::int64_t>(passed);
    failing_size = bytes;
}

void also_fail_allocation_of(std::size_t bytes) { second_size = bytes; }

void count_allocations_of(std::size_t bytes) { fail_allocation_of(bytes, never); }

std::size_t allocations_counted() { return static_cast<std::size_t>(never - to_pass); }

bool allocation_failed() { return failed; }

std::size_t allocations_made() { return made; }

}  // namespace qzv::test

namespace {

// Every form of plain and array new comes here, so that each block is freed by the free that matches its malloc.
void* allocate(std::size_t size) noexcept {
    made.fetch_add(1, std::memory_order_relaxed);
    if (std::size_t second = size; size != 0 && second_size == size && second_size.compare_exchange_strong(second, 0)) {
        return nullptr;
    }
    if (size != 0 && failing_size == size && to_pass.fetch_sub(1) <= 0) {
        std::size_t armed = size;
        if (failing_size.compare_exchange_strong(armed, 0)) {
            failed = true;
            return nullptr;
        }
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_or_throw(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
