/*
 * Holds a script's two colour arguments to the range of the screen's depth, testing the old colour
 * before the new, so when both are too large on an 8-bit screen the error names position 2.
 */
#include "colour_argument.h"

namespace qzv::text2d_legacy {
namespace {

constexpr std::uint32_t largest_index = 255;
constexpr std::uint32_t largest_565 = 0xffff;

}  // namespace

std::optional<Result<std::int32_t>> colour_refusal(std::int32_t depth, Dword old_colour, Dword new_colour) {
    if (depth == 8) {
        if (old_colour.value > largest_index) {
            // The value is reported signed: 0xffffffff appears as -1.
            return ScriptError{ErrorCode::bad_colour_index, 2, static_cast<std::int32_t>(old_colour.value)};
        }
        if (new_colour.value > largest_index) {
            return ScriptError{ErrorCode::bad_colour_index, 3, static_cast<std::int32_t>(new_colour.value)};
        }
    } else if (depth == 16 && (old_colour.value > largest_565 || new_colour.value > largest_565)) {
        return refused;
    }
    return std::nullopt;
}

}  // namespace qzv::text2d_legacy
