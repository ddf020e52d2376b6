// Counts every allocation of the process and makes one fail on demand, for the tests of what the engine does when
// memory runs out. Every operator new of the test program and of the modules it loads goes through here.
#pragma once

#include <cstddef>

namespace qzv::test {

// The allocation of exactly `bytes` bytes that comes after `passed` others of that size throws std::bad_alloc; later
// ones succeed again. Any failure armed before, the second one included, is disarmed.
void fail_allocation_of(std::size_t bytes, std::size_t passed = 0);
// Besides it, the next allocation of exactly `bytes` bytes fails: memory that has run out for the one runs out for
// what is asked after it.
void also_fail_allocation_of(std::size_t bytes);
// Counts the allocations of exactly `bytes` bytes from now on, and fails none of them.
void count_allocations_of(std::size_t bytes);
std::size_t allocations_counted();
// True once the allocation that was asked to fail has failed.
bool allocation_failed();
// Allocations made so far, of every form.
std::size_t allocations_made();

}  // namespace qzv::test
