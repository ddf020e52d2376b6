// The script functions that draw one graphic onto another or onto the ground, and the ground back into a
// graphic. Each fills the shared blit record with the fields that it owns and hands it to one front-end through
// the graphics service table, giving the front-end's result: 1 drawn, 0 refused or clipped away.
#pragma once

#include <cstdint>

#include "common/script/result.h"

namespace qzv::graphics2d {

// One file for both graphs, or a file for each. The source's anchor lands at (x, y).
Result<std::int32_t> map_put(std::int32_t file, std::int32_t destination, std::int32_t source, std::int32_t x,
                             std::int32_t y);
Result<std::int32_t> map_put_two_files(std::int32_t destination_file, std::int32_t destination,
                                       std::int32_t source_file, std::int32_t source, std::int32_t x, std::int32_t y);

// Turned by `angle` (thousandths of a degree), sized by `size` percent on both axes, with transform flags.
Result<std::int32_t> map_xput(std::int32_t file, std::int32_t destination, std::int32_t source, std::int32_t x,
                              std::int32_t y, std::int32_t angle, std::int32_t size, std::int32_t flags);
Result<std::int32_t> map_xput_two_files(std::int32_t destination_file, std::int32_t destination,
                                        std::int32_t source_file, std::int32_t source, std::int32_t x, std::int32_t y,
                                        std::int32_t angle, std::int32_t size, std::int32_t flags);

// A width x height block of the source from (source_x, source_y) to (x, y) of the destination.
Result<std::int32_t> map_block_copy(std::int32_t file, std::int32_t destination, std::int32_t x, std::int32_t y,
                                    std::int32_t source, std::int32_t source_x, std::int32_t source_y,
                                    std::int32_t width, std::int32_t height);
Result<std::int32_t> map_block_copy_two_files(std::int32_t destination_file, std::int32_t destination, std::int32_t x,
                                              std::int32_t y, std::int32_t source_file, std::int32_t source,
                                              std::int32_t source_x, std::int32_t source_y, std::int32_t width,
                                              std::int32_t height);

// Onto the ground, clipped by region 0: centred on the screen over a cleared ground, or at (x, y).
Result<std::int32_t> ground_put_centred(std::int32_t file, std::int32_t graph);
Result<std::int32_t> ground_put(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y);
// Onto the ground as map_xput puts it, clipped by a defined region.
Result<std::int32_t> ground_xput(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                 std::int32_t angle, std::int32_t size, std::int32_t flags, std::int32_t region);
// The whole ground into a graphic of the screen's size, colour 0 included.
Result<std::int32_t> ground_get(std::int32_t file, std::int32_t graph);

}  // namespace qzv::graphics2d
