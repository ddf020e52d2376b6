// The library script functions: making, copying, emptying and asking about graphic libraries, and the files that
// hold them.
#pragma once

#include <cstdint>
#include <optional>

#include "common/script/result.h"
#include "common/script/script_types.h"

namespace qzv::graphics2d {

// A free record for a claim, other than `except`: there is one, or the list grew to give one.
std::optional<ErrorCode> library_room(std::int32_t except = -1);

// fpg_files.cpp
Result<std::int32_t> fpg_load(String name);
// A key that the container refuses is reported at argument 2, other failures to open at argument
// 1.
Result<std::int32_t> fpg_load_key(String name, String key);
// Returns `graph`, or 0 when the records end before that code is found. Both numbers are checked
// before the file is opened.
Result<std::int32_t> fpg_load_map(String name, std::int32_t file, std::int32_t graph);
Result<std::int32_t> fpg_load_map_key(String name, String key, std::int32_t file, std::int32_t graph);
// Returns 1 once the file is written and closed, or 0 when the library holds no graphics for a
// file. A graphic of another depth than the screen's fails the save before the file is created.
Result<std::int32_t> fpg_save(std::int32_t file, String name);
// Any nonzero `compress` asks for a packed file.
Result<std::int32_t> fpg_save_packed(std::int32_t file, String name, std::int32_t compress, String key);

// fpg_functions.cpp
Result<std::int32_t> fpg_new();
Result<std::int32_t> fpg_new_map(std::int32_t file, std::int32_t graph, std::int32_t width, std::int32_t height);
Result<std::int32_t> fpg_new_map_colour(std::int32_t file, std::int32_t graph, std::int32_t width, std::int32_t height,
                                        std::int32_t colour);
// `alpha` must be 0 or 1.
Result<std::int32_t> fpg_new_map_alpha(std::int32_t file, std::int32_t graph, std::int32_t width, std::int32_t height,
                                       std::int32_t colour, std::int32_t alpha);
// The centre must lie inside the graphic: x in 0 .. width - 1, y in 0 .. height - 1.
Result<std::int32_t> fpg_new_map_point(std::int32_t file, std::int32_t graph, std::int32_t width, std::int32_t height,
                                       std::int32_t x, std::int32_t y, std::int32_t colour);
Result<std::int32_t> fpg_new_map_point_alpha(std::int32_t file, std::int32_t graph, std::int32_t width,
                                             std::int32_t height, std::int32_t x, std::int32_t y, std::int32_t colour,
                                             std::int32_t alpha);
Result<std::int32_t> fpg_clone(std::int32_t file);
// Returns `graph`; an empty source slot is refused.
Result<std::int32_t> fpg_add_map(std::int32_t file, std::int32_t graph, std::int32_t source_file,
                                 std::int32_t source_graph);
// Takes -1 for all libraries and returns how many were released.
Result<std::int32_t> fpg_unload(std::int32_t file);
// Returns 1 if a graphic was removed, otherwise 0.
Result<std::int32_t> fpg_unload_map(std::int32_t file, std::int32_t graph);
Result<std::int32_t> fpg_is_full(std::int32_t file);
Result<std::int32_t> fpg_is_empty(std::int32_t file);
Result<std::int32_t> fpg_get_nummaps(std::int32_t file);
Result<Dword> fpg_get_memoryusage(std::int32_t file);
std::int32_t fpg_exists(std::int32_t file);

}  // namespace qzv::graphics2d
