// Rows as a decoder gives them, red first, turned into a picture's 32-bit pixels (blue, green, red, then alpha or
// 0), vectorised for the processor that runs them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qzv::graphics2d {

// The bytes past the end of a row of three bytes a pixel that rgb_to_bgr0 may read (and never uses): its vectors
// take three bytes in four.
inline constexpr std::size_t decoded_row_slack = 16;

// `count` pixels of r, g, b bytes as b, g, r, 0; `from` is readable for decoded_row_slack bytes past its last
// pixel. The two rows do not overlap.
void rgb_to_bgr0(std::uint8_t* to, const std::uint8_t* from, std::size_t count);
// `count` pixels of r, g, b, a bytes as b, g, r, a. The two rows do not overlap.
void rgba_to_bgra(std::uint8_t* to, const std::uint8_t* from, std::size_t count);

}  // namespace qzv::graphics2d
