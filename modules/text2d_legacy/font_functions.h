// The script functions over whole fonts: unloading, cloning, colour changes and measuring.
#pragma once

#include <cstdint>

#include "common/script/binding.h"

namespace qzv::text2d_legacy {

Result<std::int32_t> fnt_unload(std::int32_t id);
Result<std::int32_t> fnt_clone(std::int32_t id);
Result<std::int32_t> fnt_set_color(std::int32_t id, Dword old_colour, Dword new_colour, std::int32_t texts_too);
Result<std::int32_t> fnt_convert_palette(std::int32_t id, std::int32_t* table, std::int32_t texts_too);
Result<std::int32_t> fnt_get_strwidth(std::int32_t id, String text);
Result<std::int32_t> fnt_get_strheight(std::int32_t id, String text);
Result<Dword> fnt_get_memoryusage(std::int32_t id);

}  // namespace qzv::text2d_legacy
