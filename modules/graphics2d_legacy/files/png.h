// PNG files through libpng: grey, grey with alpha, RGB, RGBA and palette pictures of 1 to 16 bits a sample.
#pragma once

#include <cstdint>
#include <optional>

#include "codecs.h"

namespace qzv::graphics2d {

bool png_file_probe(const char* name);
// Grey and palette files give 8-bit pictures (grey as its own ramp), the others 32-bit ones; 16-bit samples keep
// their high byte. Transparency chunks are not applied.
std::optional<Picture> png_file_read(const char* name, const ReadContext& context);
// The grey ramp of a grey file or the entries of a palette file; false for the other colour types.
bool png_palette_read(const char* name, Palette& palette);
// `level` 0..9 is the compression level; any other value takes the library's default.
bool png_file_write(const char* name, const PictureView& picture, std::int32_t level);

}  // namespace qzv::graphics2d
