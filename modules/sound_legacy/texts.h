// The texts that the module's getters give.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "common/script/script_types.h"

namespace qzv::sound_legacy {

// What a getter gives for a slot, channel or drive that holds nothing.
inline constexpr const char* null_text = "(null)";

// A name goes into a result buffer of 256 bytes: at most 255 of it, and its end.
inline constexpr std::size_t name_limit = 255;

inline Text name_text(std::string name) {
    if (name.size() > name_limit) name.resize(name_limit);
    return {std::move(name)};
}

}  // namespace qzv::sound_legacy
