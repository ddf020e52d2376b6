// Replaces the global operator new and delete with malloc and free and one failure on demand.
#include "failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> failing_size{0};
std::atomic<bool> failed{false};

}  // namespace

namespace qzv::test {

void fail_allocation_of(std::size_t bytes) {
    failed = false;
    failing_size = bytes;
}

bool allocation_failed() { return failed; }

}  // namespace qzv::test

void* operator new(std::size_t size) {
    std::size_t armed = size;
    if (size != 0 && failing_size.compare_exchange_strong(armed, 0)) {
        failed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
