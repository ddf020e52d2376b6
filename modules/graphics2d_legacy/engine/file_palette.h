// What the loaders of 8-bit graphics do with a file's palette on an 8-bit screen.
#pragma once

#include <cstdint>
#include <span>

#include "picture.h"

namespace qzv::graphics2d {

// The palette checksum: h := 8h + 8r + 4g + 2b over the entries in order, from 0, in 32 bits; that is, each byte
// added and the sum doubled.
std::uint32_t palette_checksum(std::span<const std::uint8_t> bytes);

// The form of the file palette that a loader sums: FPG files their stored 6-bit bytes, MAP files and pictures the
// 8-bit ones.
enum class ChecksumForm { six_bit, eight_bit };

// The palette step of a loader, for an 8-bit file on an 8-bit screen, with the file's palette in 8-bit
// components. The first palette taken becomes the current one, with a fade out and in. While the palette is
// forced it builds the remap table and answers whether the file's graphics must be remapped: unless the sum
// and the bytes summed are those of the palette that palette_load took, since a sum alone leaves out all but
// the last bytes.
bool take_file_palette(const Palette& file, ChecksumForm form);

// Remembers the palette that palette_load took, as the form of bytes that it summed.
void note_loaded_palette(std::span<const std::uint8_t> summed);

}  // namespace qzv::graphics2d
