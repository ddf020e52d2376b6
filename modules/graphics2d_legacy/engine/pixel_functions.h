// The script functions that read the pixels of a graphic or of the ground, give a graphic's pixels an address
// that a game program can use, and change every pixel of a graphic at once: clear it, replace one colour, remap
// its palette indices. Pixels are read and written at the graphic's own depth; colour arguments are checked
// against the screen depth.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"

namespace qzv::graphics2d {

// The pixel at (x, y), 0 outside the graphic; on a 32-bit screen a graphic without alpha channel gives its pixels
// with alpha byte 0, and so does the ground, which reports nothing.
Result<std::int32_t> map_get_pixel(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y);
std::int32_t ground_get_pixel(std::int32_t x, std::int32_t y);

// The pixel's channels, 0 .. 255, into whichever pointers are not null: 1, or 0 on an 8-bit screen or graphic, or
// after a report. A 16-bit pixel leaves the alpha variable as it was.
Result<std::int32_t> map_get_rgb(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                 std::int32_t* red, std::int32_t* green, std::int32_t* blue);
Result<std::int32_t> map_get_rgba(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                  std::int32_t* red, std::int32_t* green, std::int32_t* blue, std::int32_t* alpha);

// The script address of the graphic's first pixel: the pixels move to script memory the first time that they are
// asked for, and a game reads and writes them there until the graphic is resized or unloaded. 0 for a graphic
// whose pixels cannot move, and after a report.
Result<std::int32_t> map_get_buffer(std::int32_t file, std::int32_t graph);

// Every pixel becomes the colour; with keep_alpha 1 a 32-bit pixel keeps its alpha byte. The colour is tested
// before the library is.
Result<std::int32_t> map_clear(std::int32_t file, std::int32_t graph, std::int32_t colour);
Result<std::int32_t> map_clear_keep_alpha(std::int32_t file, std::int32_t graph, std::int32_t colour,
                                          std::int32_t keep_alpha);

// Every pixel of the old value becomes the new one.
Result<std::int32_t> map_set_color(std::int32_t file, std::int32_t graph, Dword old_colour, Dword new_colour);

// Each index p of an 8-bit graphic on an 8-bit screen becomes the low byte of entry p of a table of 256 ints at
// a script address. Only the entries of indices that occur are read; 0, with nothing changed, at any other depth
// or when one of those entries lies outside script memory.
Result<std::int32_t> map_convert_palette(std::int32_t file, std::int32_t graph, std::int32_t table);

}  // namespace qzv::graphics2d
