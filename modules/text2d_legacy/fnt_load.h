#pragma once

#include <cstdint>

#include "common/script/binding.h"

namespace qzv::text2d_legacy {

// fnt_load(name[, key]): the font in the first free record from 1 up, whose index is its id.
Result<std::int32_t> fnt_load(String name);
Result<std::int32_t> fnt_load_key(String name, String key);

}  // namespace qzv::text2d_legacy
