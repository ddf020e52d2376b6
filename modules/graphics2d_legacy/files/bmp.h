// Windows bitmap files: every header size from the core one to the 72-byte one, 1 to 32 bits a pixel, RLE8,
// RLE4 and bit fields when reading; 8 bits (plain or RLE8), 16 bits with masks, 24 and 32 bits when writing.
#pragma once

#include <cstdint>
#include <optional>

#include "codecs.h"

namespace qzv::graphics2d {

bool bmp_file_probe(const char* name);
std::optional<Picture> bmp_file_read(const char* name, const ReadContext& context);
bool bmp_palette_read(const char* name, Palette& palette);
// Option 1 writes an 8-bit picture with RLE8 codes.
bool bmp_file_write(const char* name, const PictureView& picture, std::int32_t option);

// The RLE8 codes of one row of `width` indices, without its end of line; `out` holds 2 x width bytes. The count
// of bytes written.
std::int32_t bmp_rle8_encode_row(const std::uint8_t* row, std::int32_t width, std::uint8_t* out);

}  // namespace qzv::graphics2d
