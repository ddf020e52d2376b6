// Truevision TGA files: colour-mapped, true-colour and grey, plain or in run-length packets, from any of the four
// corners.
#pragma once

#include <cstdint>
#include <optional>

#include "codecs.h"

namespace qzv::graphics2d {

// The file has no signature: the probe tests that the header's fields fit together.
bool tga_file_probe(const char* name);
std::optional<Picture> tga_file_read(const char* name, const ReadContext& context);
bool tga_palette_read(const char* name, Palette& palette);
// Option 1 writes run-length packets.
bool tga_file_write(const char* name, const PictureView& picture, std::int32_t option);

}  // namespace qzv::graphics2d
