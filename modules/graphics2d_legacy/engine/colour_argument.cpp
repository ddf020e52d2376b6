/*
 * Checks a colour against the current mode's depth and hands back a finished script result for the
 * caller to return, or nullopt to go on.
 */
#include "colour_argument.h"

#include "engine.h"

namespace qzv::graphics2d {
namespace {

constexpr std::uint32_t highest_index = 255;
constexpr std::uint32_t highest_rgb565 = 65535;

}  // namespace

// Unsigned, so -1 arrives as 4294967295 and fails at 8 and 16 bits.
std::optional<Result<std::int32_t>> colour_refusal(std::uint32_t colour, std::int32_t position) {
    const std::int32_t depth = mode().depth;
    if (depth == 8 && colour > highest_index) {
        return Result<std::int32_t>{
            ScriptError{ErrorCode::bad_colour_index, position, static_cast<std::int32_t>(colour)}};
    }
    if (depth == 16 && colour > highest_rgb565) return Result<std::int32_t>{refused};
    return std::nullopt;
}

}  // namespace qzv::graphics2d
