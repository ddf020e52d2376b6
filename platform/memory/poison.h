// Bytes that nothing may read or write, marked so where AddressSanitizer watches: touching them is then a finding,
// as touching a freed heap block is. Without the sanitizer both calls do nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QZV_POISON_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QZV_POISON_MEMORY 1
#endif
#endif
#ifdef QZV_POISON_MEMORY
#include <sanitizer/asan_interface.h>
#endif

namespace qzv::poison {

#ifdef QZV_POISON_MEMORY
inline constexpr bool watched = true;
inline void mark(const void* start, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(start, bytes); }
inline void clear(const void* start, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(start, bytes); }
#else
inline constexpr bool watched = false;
inline void mark(const void* /*start*/, std::size_t /*bytes*/) {}
inline void clear(const void* /*start*/, std::size_t /*bytes*/) {}
#endif

}  // namespace qzv::poison
