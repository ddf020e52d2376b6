// Loose graphics: the pictures that the single-file loaders put into library 0 from code 1000 up, and their
// unloading by the kind that made them.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "picture.h"

namespace qzv::graphics2d {

// What differs between the loaders: who the free-code array says made the graphic, and the usage that its slot
// starts from before 12 bytes per defined control point and the pixels are added.
struct LooseKind {
    std::int32_t made_by;
    std::int32_t base_usage;
    // A picture widened to 32 bits has no coverage in its alpha bytes, so it loses its has-alpha byte; the image
    // loaders drop it after any widening, map_load keeps it on a 16-bit one.
    bool alpha_kept_at_16 = false;
};

inline constexpr std::int32_t map_base_usage = 620;    // map_load, load_pcx
inline constexpr std::int32_t image_base_usage = 608;  // image_load

// Turns the picture that a reader delivered into the graphic at the free loose code `code`, at the screen depth:
// an 8-bit picture on an 8-bit screen takes the palette step (the first file palette is adopted, a forced one
// remaps) with the colours that the reader left in the engine's image palette; a shallower one is widened. The slot's
// name is the part of `name` after its last '/', or else its last '\'. Fails with 100, at argument 1 with the name,
// leaving no slot, count or block changed.
Result<std::int32_t> load_loose(Picture picture, std::int32_t code, const LooseKind& kind, const char* name);

// Which kinds of loose graphic an unload function takes.
using KindTest = bool (*)(std::int32_t made_by);

// Unloads the loose graphic at `code`, or every one for -1, that the test takes; how many went. A code outside
// the loose codes is refused without a report.
Result<std::int32_t> unload_loose(std::int32_t code, KindTest takes);

}  // namespace qzv::graphics2d
