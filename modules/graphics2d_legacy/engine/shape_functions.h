// The script functions that draw pixels, lines, rectangles, ellipses and circles in one colour, on a graphic
// (map_put_*) or on the ground (ground_put_*). Each checks the graphic, then the colour against the screen depth,
// then its sizes and its flag, and makes one call of the drawing slot of the graphics service table, which clips
// to the bitmap and addresses it by its own depth; the result is 1 whatever the slot drew.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"

namespace qzv::graphics2d {

// One pixel; with keep_alpha 1 a 32-bit pixel keeps its alpha byte. put_pixel is the older name, which takes the
// colour as an int and reports as ground_put_pixel.
Result<std::int32_t> map_put_pixel(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y, Dword colour);
Result<std::int32_t> map_put_pixel_keep_alpha(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                              Dword colour, std::int32_t keep_alpha);
Result<std::int32_t> ground_put_pixel(std::int32_t x, std::int32_t y, Dword colour);
Result<std::int32_t> ground_put_pixel_keep_alpha(std::int32_t x, std::int32_t y, Dword colour, std::int32_t keep_alpha);
std::int32_t put_pixel(std::int32_t x, std::int32_t y, std::int32_t colour);

// Both ends included; a line of one row (y0 = y1, even when x0 = x1 too) or of one column is drawn as a span.
Result<std::int32_t> map_put_line(std::int32_t file, std::int32_t graph, std::int32_t x0, std::int32_t y0,
                                  std::int32_t x1, std::int32_t y1, Dword colour);
Result<std::int32_t> ground_put_line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                     std::int32_t colour);

// The shapes take a filled flag, 0 outline or 1 filled. Rectangles and ellipses by two corners take any corners;
// by a corner or the centre and a size, the size is at least 1 on both axes; a circle's radius is at least 1.
Result<std::int32_t> map_put_rect(std::int32_t file, std::int32_t graph, std::int32_t x0, std::int32_t y0,
                                  std::int32_t x1, std::int32_t y1, Dword colour, std::int32_t filled);
Result<std::int32_t> ground_put_rect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, Dword colour,
                                     std::int32_t filled);
Result<std::int32_t> map_put_srect(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, Dword colour, std::int32_t filled);
Result<std::int32_t> ground_put_srect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                      Dword colour, std::int32_t filled);
Result<std::int32_t> map_put_csrect(std::int32_t file, std::int32_t graph, std::int32_t cx, std::int32_t cy,
                                    std::int32_t width, std::int32_t height, Dword colour, std::int32_t filled);
// Gives 0, not INT_MIN, for a size or a flag that it refuses.
Result<std::int32_t> ground_put_csrect(std::int32_t cx, std::int32_t cy, std::int32_t width, std::int32_t height,
                                       Dword colour, std::int32_t filled);
Result<std::int32_t> map_put_ellipse(std::int32_t file, std::int32_t graph, std::int32_t x0, std::int32_t y0,
                                     std::int32_t x1, std::int32_t y1, Dword colour, std::int32_t filled);
Result<std::int32_t> ground_put_ellipse(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                        Dword colour, std::int32_t filled);
Result<std::int32_t> map_put_csellipse(std::int32_t file, std::int32_t graph, std::int32_t cx, std::int32_t cy,
                                       std::int32_t rx, std::int32_t ry, Dword colour, std::int32_t filled);
Result<std::int32_t> ground_put_csellipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
                                          Dword colour, std::int32_t filled);
Result<std::int32_t> map_put_circle(std::int32_t file, std::int32_t graph, std::int32_t cx, std::int32_t cy,
                                    std::int32_t radius, Dword colour, std::int32_t filled);
Result<std::int32_t> ground_put_circle(std::int32_t cx, std::int32_t cy, std::int32_t radius, Dword colour,
                                       std::int32_t filled);

}  // namespace qzv::graphics2d
