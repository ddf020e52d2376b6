// Replaces the global operator new and delete, plain, array and nothrow, with malloc and free, a count and one
// failure on demand.
#include "failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> failing_size{0};
std::atomic<bool> failed{false};
std::atomic<std::size_t> made{0};

}  // namespace

namespace qzv::test {

void fail_allocation_of(std::size_t bytes) {
    failed = false;
    failing_size = bytes;
}

bool allocation_failed() { return failed; }

std::size_t allocations_made() { return made; }

}  // namespace qzv::test

namespace {

// Every form of plain and array new comes here, so that each block is freed by the free that matches its malloc.
void* allocate(std::size_t size) noexcept {
    made.fetch_add(1, std::memory_order_relaxed);
    std::size_t armed = size;
    if (size != 0 && failing_size.compare_exchange_strong(armed, 0)) {
        failed = true;
        return nullptr;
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
