// Pixels of a shallower depth made into a deeper one: how a graphic read from a file takes the screen's depth.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qzv::files {

// Writes `count` pixels of `to_depth` bits from `count` pixels of `from_depth` bits (8 -> 16, 8 -> 32, 16 -> 32),
// rows packed. An index takes its colour from `palette` (256 x {r, g, b}, 8-bit components). The low bits are not
// made up and the alpha byte is 0:
//   8 -> 16   (r & 0xf8) << 8 | (g & 0xfc) << 3 | b >> 3
//   8 -> 32   r << 16 | g << 8 | b
//   16 -> 32  (v & 0xf800) << 8 | (v & 0x07e0) << 5 | (v & 0x001f) << 3
void widen(const std::uint8_t* from, std::int32_t from_depth, std::uint8_t* to, std::int32_t to_depth,
           std::size_t count, const std::uint8_t* palette);

}  // namespace qzv::files
