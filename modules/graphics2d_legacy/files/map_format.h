// MAP files: one graphic with its size, a number, a description, for 8 bits the palette, its control points, the
// has-alpha bit and the pixels, stored plain or inside the host's containers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "codecs.h"
#include "common/files/container.h"
#include "common/script/error_codes.h"
#include "picture.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d {

// The points word: the number of control points that follow, and the has-alpha bit.
inline constexpr std::uint32_t map_point_count_mask = 0x0fff;
inline constexpr std::uint32_t map_alpha_bit = 0x1000;
// An undefined control point, as the file stores it.
inline constexpr std::uint16_t map_undefined_point = 0xffff;

// What a MAP file holds besides its pixels, as the writer takes it from a graphic.
struct MapGraphic {
    PictureView picture;                   // at the depth that the file is written at
    std::int32_t code = 1;                 // the number kept with the graphic
    std::string_view description;          // at most 255 characters are kept
    std::uint32_t points_word = 0;         // as the caller counted it
    std::span<const ControlPoint> points;  // the graphic's; points that the word counts beyond them are undefined
};

// Writes the graphic, inside the compressed container when `compress`, enciphering its pixels with a non-empty
// key. False when the file cannot be made or written in full.
bool map_file_write(const char* name, bool compress, files::Key key, const MapGraphic& graphic);

// The read of a MAP file: the picture, or the script error that its caller reports.
struct MapRead {
    std::optional<Picture> picture;
    ErrorCode error = ErrorCode::out_of_memory;  // when there is no picture
};

// Reads the graphic: an 8-bit file's colours go into the context's palette, as 8-bit components. Fails with 143
// (the file cannot be opened), 105 (its compressed stream cannot be), 194 (the key is refused), 144 (not a MAP
// file, deeper than the screen or cut short before its pixels) or 100 (a size of 0 or too large for a bitmap).
// Pixels that a cut file lacks are 0. The control points come back unsigned; an undefined point 0 is the centre.
MapRead map_file_read(const char* name, files::Key key, const ReadContext& context);

// Whether the file, inside any container, starts with a MAP magic; the key is passed on, never tested.
bool map_file_probe(const char* name, files::Key key);

}  // namespace qzv::graphics2d
