// Layout rules shared by every table and record that crosses between the host and a module.
//
// A table is an array of pointer-sized slots. The interface names each slot by its byte offset on a 32-bit
// machine, so slot 0x5c is pointer number 0x5c / 4 on every target. Integer members of a table are widened to a
// whole slot with `QZV_SLOT`, and unused slots are kept as padding, so the slot numbers survive the move to 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>

// Aligns an integer member to a whole slot: 4 bytes on 32-bit targets, 8 on 64-bit ones.
#define QZV_SLOT alignas(void*)

namespace qzv {

// The slot number of a member, for the static_asserts that pin each table.
constexpr std::size_t slot_of(std::size_t byte_offset) { return byte_offset / sizeof(void*); }

// The slot number that the interface gives as a 32-bit byte offset.
constexpr std::size_t slot(std::size_t offset32) { return offset32 / 4; }

inline constexpr bool is_32_bit = sizeof(void*) == 4;

// Unused slots between named members.
template <std::size_t N>
struct SlotPadding {
    void* unused[N];
};

}  // namespace qzv

// Pins a member to its slot on every target, and to its byte offset on 32-bit targets.
#define QZV_PIN(type, member, offset32)                                                              \
    static_assert(::qzv::slot_of(offsetof(type, member)) == ::qzv::slot(offset32), #member " slot"); \
    static_assert(!::qzv::is_32_bit || offsetof(type, member) == (offset32), #member " offset")
