// The script types of a render entity and its parts, for script functions that take or give them.
#pragma once

#include <string_view>

#include "common/script/script_types.h"
#include "qzv/render.h"

namespace qzv {

template <>
struct ScriptStruct<RenderEntity> {
    static constexpr std::string_view name = "render_entity";
};
template <>
struct ScriptStruct<RenderEntity::Fx> {
    static constexpr std::string_view name = "render_fx";
};
template <>
struct ScriptStruct<IntPair> {
    static constexpr std::string_view name = "ivec2";
};
template <>
struct ScriptStruct<IntTriple> {
    static constexpr std::string_view name = "ivec3";
};

}  // namespace qzv
