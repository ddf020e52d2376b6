// The image script functions: picture files of any format loaded as loose graphics of library 0, any graphic
// saved in one of those formats, and the loose graphics of picture files unloaded; with the older PCX-only forms.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"

namespace qzv::graphics2d {

// The picture of whatever format's probe takes the file first (MAP, then the image codecs); its code. A file
// that cannot be opened is 143, one that no probe takes or whose reader fails 144.
Result<std::int32_t> image_load(String name);
Result<std::int32_t> image_load_key(String name, String key);

// Saves (file, graph) in `format`, with `option` -1 .. 1 (-1 when left out) and, for MAP files, a key.
Result<std::int32_t> image_save(std::int32_t file, std::int32_t graph, String name, std::int32_t format);
Result<std::int32_t> image_save_option(std::int32_t file, std::int32_t graph, String name, std::int32_t format,
                                       std::int32_t option);
Result<std::int32_t> image_save_key(std::int32_t file, std::int32_t graph, String name, std::int32_t format,
                                    std::int32_t option, String key);

// Unloads the loose graphic at `code`, or every one for -1, that a picture file other than MAP made; how many.
Result<std::int32_t> image_unload(std::int32_t code);

// PCX files alone: a missing file is 144, as any other that the probe refuses.
Result<std::int32_t> load_pcx(String name);
Result<std::int32_t> save_pcx(std::int32_t file, std::int32_t graph, String name);
// Only the graphics of PCX files, whichever function loaded them.
Result<std::int32_t> unload_pcx(std::int32_t code);

}  // namespace qzv::graphics2d
