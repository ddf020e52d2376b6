// The map script functions: what a graphic of any library is, its texts, and the loose graphics of library 0
// that are made, copied, loaded from MAP files, saved to them and unloaded.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"

namespace qzv::graphics2d {

Result<std::int32_t> graphic_info(std::int32_t file, std::int32_t graph, std::int32_t info);
Result<std::int32_t> map_get_width(std::int32_t file, std::int32_t graph);
Result<std::int32_t> map_get_height(std::int32_t file, std::int32_t graph);
Result<std::int32_t> map_get_numcpoints(std::int32_t file, std::int32_t graph);
Result<std::int32_t> map_has_alphachannel(std::int32_t file, std::int32_t graph);
Result<Dword> map_get_memoryusage(std::int32_t file, std::int32_t graph);
Result<Text> map_get_desc(std::int32_t file, std::int32_t graph);
Result<Text> map_get_name(std::int32_t file, std::int32_t graph);
Result<std::int32_t> map_set_desc(std::int32_t file, std::int32_t graph, String text);
Result<std::int32_t> map_set_name(std::int32_t file, std::int32_t graph, String text);
std::int32_t map_exists(std::int32_t file, std::int32_t graph);

Result<std::int32_t> map_clone(std::int32_t file, std::int32_t graph);
// The colour is the word as the script gave it; an 8- or 16-bit screen compares it as a signed value.
Result<std::int32_t> map_new_size(std::int32_t width, std::int32_t height);
Result<std::int32_t> map_new_colour(std::int32_t width, std::int32_t height, std::int32_t colour);
Result<std::int32_t> map_new_alpha(std::int32_t width, std::int32_t height, std::int32_t colour, std::int32_t alpha);
Result<std::int32_t> map_new_centre(std::int32_t width, std::int32_t height, std::int32_t cx, std::int32_t cy,
                                    std::int32_t colour);
Result<std::int32_t> map_new_all(std::int32_t width, std::int32_t height, std::int32_t cx, std::int32_t cy,
                                 std::int32_t colour, std::int32_t alpha);
Result<std::int32_t> map_unload(std::int32_t graph);

Result<std::int32_t> map_load(String name);
Result<std::int32_t> map_load_key(String name, String key);
Result<std::int32_t> map_save(std::int32_t file, std::int32_t graph, String name);
Result<std::int32_t> map_save_packed(std::int32_t file, std::int32_t graph, String name, std::int32_t compress,
                                     String key);

}  // namespace qzv::graphics2d
