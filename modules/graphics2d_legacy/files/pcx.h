// PCX files of version 5: run-length encoded, 8 bits a plane, one plane with a 256-colour palette or three
// planes of red, green and blue.
#pragma once

#include <cstdint>
#include <optional>

#include "codecs.h"

namespace qzv::graphics2d {

bool pcx_file_probe(const char* name);
std::optional<Picture> pcx_file_read(const char* name, const ReadContext& context);
bool pcx_palette_read(const char* name, Palette& palette);
// The option is not used: PCX has one encoding.
bool pcx_file_write(const char* name, const PictureView& picture, std::int32_t option);

// The run codes of `count` bytes; `out` holds 2 x count bytes. The count of bytes written.
std::int32_t pcx_rle_encode(const std::uint8_t* in, std::uint8_t* out, std::int32_t count);

}  // namespace qzv::graphics2d
