// JPEG files through libjpeg: grey pictures as 8-bit ones with the grey ramp, colour and CMYK ones as 32-bit ones.
#pragma once

#include <cstdint>
#include <optional>

#include "codecs.h"

namespace qzv::graphics2d {

bool jpeg_file_probe(const char* name);
// Grayscale, RGB, YCbCr, CMYK and YCCK files; CMYK ones through their embedded CMYK profile when they carry one.
// A file that the library finds broken, or that ends before its last row, gives nothing.
std::optional<Picture> jpeg_file_read(const char* name, const ReadContext& context);
// The grey ramp for a grayscale file; false for the others.
bool jpeg_palette_read(const char* name, Palette& palette);
// `option` 0..100 sets the quality to 100 - option; any other value keeps the library's default quality.
bool jpeg_file_write(const char* name, const PictureView& picture, std::int32_t option);

}  // namespace qzv::graphics2d
